#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fog {

// A dialog sheet as the story sources name it: CHARACTER:SERIAL:TYPE, the character by name
// (Latin letters in either case) or id, the serial 0-32767, the type main, branch or chat (or
// 1-3): "周可可:2:branch", "N:81:main". The whole number is a name too.
struct SheetName {
    // The sheet id, or nullopt with `reason` set.
    static std::optional<int> Parse(std::string_view text, std::string& reason);
    // "周可可:2:branch".
    static std::string Format(int dsid);
};

}  // namespace fog
