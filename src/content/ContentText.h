#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "content/ResourcePaths.h"
#include "core/JsonRecord.h"
#include "core/Utils.h"

namespace fog {

// The content texts of the game and how a record is read from one.
struct ContentText {
    ContentText() = delete;

    static constexpr const char* ITEMS = ResourcePaths::ITEMS;
    static constexpr const char* STORY_CONTENTS = ResourcePaths::STORY_CONTENTS;
    static constexpr const char* CHARACTER_DEFAULT_STATE = ResourcePaths::CHARACTER_DEFAULT_STATE;
    static constexpr const char* CHAPTER_DESCRIPTION = ResourcePaths::CHAPTER_DESCRIPTION;
    static constexpr const char* GUIDE_DATA = ResourcePaths::GUIDE_DATA;

    // "data/ds/{character}/{fileName}": where a dialog sheet's text lies.
    static std::string DialogSheetPath(int dsid, const std::string& fileName);

    // The JSON object of a text, or nullopt when the text is empty, not a JSON object, or holds
    // a number no content field can take (logged with where it stands).
    static std::optional<nlohmann::json> ParseObject(std::string_view text);

    // Content numbers are ids, counts, delays and positions: every one fits a 32-bit integer.
    // Converting a larger one to a field would be undefined, so such a text is refused. Gives
    // the first offender as "ChapterDesList[2].BGMPosition = 1e+40", or nullopt.
    static std::optional<std::string> FindOutOfRange(const nlohmann::json& json);

    // A record read from a text: nullopt when the text is empty, is not a JSON object, or has
    // a member of the wrong type.
    template <typename T>
    static std::optional<T> Parse(std::string_view text) {
        auto json = ParseObject(text);
        if (!json)
            return std::nullopt;
        try {
            return json->get<T>();
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }

    // A record read from the content text at `path` (deciphered).
    template <typename T>
    static std::optional<T> Load(std::string_view path) {
        return Parse<T>(Utils::GetJsonFileText(path));
    }
};

}  // namespace fog
