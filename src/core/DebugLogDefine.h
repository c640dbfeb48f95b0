#pragma once

namespace fog {

// Log tags. "MESSENGER" belongs to the named-event messenger itself.
struct DebugLogDefine {
    DebugLogDefine() = delete;
    static constexpr const char* MESSENGER = "MESSENGER";
    static constexpr const char* CHARACTER = "CHARACTER";
    static constexpr const char* CHAT = "CHAT";
    static constexpr const char* ITEM = "ITEM";
    static constexpr const char* DSEVENT = "DSEVENT";
    static constexpr const char* STORY = "STORY";
    static constexpr const char* SYSTEM = "SYSTEM";
};

}  // namespace fog
