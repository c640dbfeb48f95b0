/*
 * Turns content text into a checked JSON object. ParseObject parses it, then has FindOutOfRange
 * walk the values before anything is converted, so the record templates in the header start from
 * numbers that fit 32 bits.
 */
#include "content/ContentText.h"

#include <utility>
#include <vector>

#include "content/DialogSheetData.h"
#include "core/DebugLogDefine.h"
#include "platform/base/Logger.h"

namespace fog {

// Sheet 197125 is 0x00030205, whose bits 8-15 give character 2, so file name "a" lies at
// "data/ds/2/a".
std::string ContentText::DialogSheetPath(int dsid, const std::string& fileName) {
    return ResourcePaths::DialogSheet(DialogSheetData::GetCharacterIDFrom(dsid), fileName);
}

std::optional<nlohmann::json> ContentText::ParseObject(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    // The false turns off parse exceptions: bad syntax yields a discarded value, tested below.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    if (const auto offender = FindOutOfRange(json)) {
        Logger::Error(DebugLogDefine::SYSTEM, "Content text has a number out of range: {0}",
                      *offender);
        return std::nullopt;
    }
    return json;
}

std::optional<std::string> ContentText::FindOutOfRange(const nlohmann::json& json) {
    constexpr double kLimit = 2147483647.0;
    // Iterative, so a deeply nested text cannot exhaust the stack.
    std::vector<std::pair<const nlohmann::json*, std::string>> pending{{&json, ""}};
    while (!pending.empty()) {
        // Moved out before the pop, since the pushes below may reallocate the vector.
        auto [value, path] = std::move(pending.back());
        pending.pop_back();
        if (value->is_object()) {
            for (auto it = value->begin(); it != value->end(); ++it)
                pending.emplace_back(&it.value(), path.empty() ? it.key() : path + "." + it.key());
        } else if (value->is_array()) {
            for (std::size_t i = 0; i < value->size(); ++i)
                pending.emplace_back(&(*value)[i], path + "[" + std::to_string(i) + "]");
        } else if (value->is_number()) {
            const double number = value->get<double>();
            // Both ends are allowed, -2147483648 and 2147483647; a fraction just above,
            // 2147483647.5, is refused.
            if (number > kLimit || number < -kLimit - 1)
                return path + " = " + value->dump();
        }
    }
    return std::nullopt;
}

}  // namespace fog
