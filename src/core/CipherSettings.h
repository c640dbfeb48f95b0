#pragma once

#include <string>
#include <string_view>

#include "core/EncryptHelper.h"

namespace fog {

// Where the cipher's key and IV come from: a settings file {"key": "<16 hex>", "iv": "<16 hex>"}
// (config/cipher.json in the resource root), each value overridable by the environment
// variables FOGTALK_CIPHER_KEY and FOGTALK_CIPHER_IV. The game and the tools load it once at
// start-up, before any content text or save is touched; on success the key is handed to
// EncryptHelper. Nothing is logged: callers report `error` their own way.
class CipherSettings {
public:
    static constexpr const char* RESOURCE_PATH = "config/cipher.json";

    // From the mounted resource root.
    static bool LoadFromResources(std::string* error = nullptr);
    // From a settings file on disk (a missing file is fine when the environment has both).
    static bool LoadFromFile(const std::string& path, std::string* error = nullptr);
    // From settings text; `text` may be empty (no file), `origin` names it in errors.
    static bool LoadFromText(std::string_view text, const std::string& origin,
                             std::string* error = nullptr);

    // 16 hex digits -> 8 bytes.
    static bool ParseHex(std::string_view hex, EncryptHelper::Block& out);
};

}  // namespace fog
