/*
 * Gathers the cipher's key and IV, checks them and hands them to EncryptHelper. The resource and
 * file loaders only fetch text and name its origin; both end in LoadFromText, which does the
 * merging and checking. A source that is not found is passed on as empty text, so the environment
 * alone can still supply both values.
 */
#include "core/CipherSettings.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/base/Hex.h"
#include "platform/base/Resources.h"

namespace fog {

namespace {

bool Fail(std::string* error, std::string message) {
    if (error)
        *error = std::move(message);
    return false;
}

// A variable that is set but empty counts as not set, so it does not hide the value in the
// settings file.
std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

}  // namespace

bool CipherSettings::ParseHex(std::string_view hex, EncryptHelper::Block& out) {
    if (hex.size() != 16)
        return false;
    for (std::size_t i = 0; i < 8; ++i) {
        const int hi = HexDigitValue(hex[2 * i]);
        const int lo = HexDigitValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return true;
}

bool CipherSettings::LoadFromText(std::string_view text, const std::string& origin,
                                  std::string* error) {
    std::optional<std::string> key = Env("FOGTALK_CIPHER_KEY");
    std::optional<std::string> iv = Env("FOGTALK_CIPHER_IV");
    if (!text.empty()) {
        // With exceptions turned off, bad JSON comes back as a discarded value. It fails the load
        // even when the environment gives both values.
        const auto json = nlohmann::json::parse(text, nullptr, false);
        if (json.is_discarded() || !json.is_object()) {
            return Fail(error, "cipher settings " + origin + " are not a JSON object");
        }
        // The environment was read first, so the file fills only what is still open; key and IV
        // may come from different sources.
        if (!key && json.contains("key") && json["key"].is_string())
            key = json["key"];
        if (!iv && json.contains("iv") && json["iv"].is_string())
            iv = json["iv"];
    }
    if (!key || !iv) {
        return Fail(error, "no cipher key configured: " + origin +
                               " gives no \"key\" and \"iv\", and FOGTALK_CIPHER_KEY/"
                               "FOGTALK_CIPHER_IV are not set");
    }
    EncryptHelper::Block keyBytes{};
    EncryptHelper::Block ivBytes{};
    if (!ParseHex(*key, keyBytes)) {
        return Fail(error, "cipher key from " + origin + " is not 16 hex digits");
    }
    if (!EncryptHelper::IsUsableKey(keyBytes)) {
        return Fail(error, "cipher key from " + origin + " is a weak DES key");
    }
    if (!ParseHex(*iv, ivBytes)) {
        return Fail(error, "cipher IV from " + origin + " is not 16 hex digits");
    }
    // Reached only when both values have passed, so a failed load leaves an earlier key in place.
    EncryptHelper::SetKey(keyBytes, ivBytes);
    return true;
}

bool CipherSettings::LoadFromResources(std::string* error) {
    std::string text;
    const std::string origin = std::string("resource ") + RESOURCE_PATH;
    if (!Resources::IsMounted() || !Resources::Exists(RESOURCE_PATH)) {
        return LoadFromText(text, origin + " (not found)", error);
    }
    // A failed read becomes empty text and is then treated like an absent file.
    text = Resources::ReadText(RESOURCE_PATH).value_or("");
    return LoadFromText(text, origin, error);
}

bool CipherSettings::LoadFromFile(const std::string& path, std::string* error) {
    std::string text;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return LoadFromText(text, path + " (not found)", error);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return LoadFromText(text, path, error);
}

}  // namespace fog
