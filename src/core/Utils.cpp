/*
 * Turns a resource path into the text of its JSON file, either raw for designer records or
 * unwrapped and deciphered for content texts. ContentTextFile builds the wrapper that
 * GetJsonFileText takes apart.
 */
#include "core/Utils.h"

#include <nlohmann/json.hpp>

#include "core/DebugLogDefine.h"
#include "core/EncryptHelper.h"
#include "platform/base/Logger.h"
#include "platform/base/Resources.h"

namespace fog {

namespace {

std::string ResourceFile(std::string_view path) {
    return std::string(path) + ".json";
}

}  // namespace

std::string Utils::GetJsonFileText(std::string_view path) {
    if (path.empty())
        return {};
    const std::string file = ResourceFile(path);
    // An unsafe path is refused (and logged) by Exists.
    if (!Resources::Exists(file))
        return {};
    const auto text = Resources::ReadText(file);
    if (!text)
        return {};
    // With exceptions switched off, bad JSON comes back as a discarded value, which the next test
    // catches.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    // The order matters: the type and the member are confirmed before json[...] is used, since
    // indexing a non-const object would insert a missing key.
    if (json.is_discarded() || !json.is_object() || !json.contains(CONTENT_MEMBER) ||
        !json[CONTENT_MEMBER].is_string()) {
        Logger::Error(DebugLogDefine::SYSTEM, "Content text {0} has no \"content\" string",
                      std::string(path));
        return {};
    }
    return EncryptHelper::DecryptDES(json[CONTENT_MEMBER].get_ref<const std::string&>());
}

std::string Utils::ContentTextFile(std::string_view envelope) {
    return nlohmann::json{{CONTENT_MEMBER, envelope}}.dump();
}

std::string Utils::GetDesignerRecordText(std::string_view path) {
    if (path.empty())
        return {};
    const std::string file = ResourceFile(path);
    if (!Resources::Exists(file))
        return {};
    // A file that exists but cannot be read gives the same empty text as a missing one.
    return Resources::ReadText(file).value_or("");
}

}  // namespace fog
