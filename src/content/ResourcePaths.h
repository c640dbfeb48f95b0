#pragma once

#include <string>
#include <string_view>

namespace fog {

// Where the content lies in the resource root: one list for the game, the text player and the
// content tools. Paths have no extension; the file is "<path>.json". The content texts hold
// {"content": "<cipher envelope>"}; the two designer records are plain JSON.
struct ResourcePaths {
    ResourcePaths() = delete;

    static constexpr const char* EXTENSION = ".json";

    // Designer records.
    static constexpr const char* CONTENT_INDEX = "data/HelpData/GameDataHelpData";
    static constexpr const char* TUNING = "data/HelpData/GameplayConfig";

    // Content texts.
    static constexpr const char* ITEMS = "data/item/items";
    static constexpr const char* STORY_CONTENTS = "data/story/storycontents";
    static constexpr const char* ARTICLE_FOLDER = "data/story/article/";  // + article id
    static constexpr const char* CHARACTER_DEFAULT_STATE =
        "data/DefaultGameState/CharacterDefaultState";
    static constexpr const char* CHAPTER_DESCRIPTION = "data/DefaultGameState/ChapterDescription";
    static constexpr const char* GUIDE_DATA = "data/DefaultGameState/GuideData";
    static constexpr const char* DIALOG_SHEET = "data/ds/{0}/{1}";  // character id, file name

    // Voice clips named by sentences (Ogg files, not content texts).
    static constexpr const char* VOICE_FOLDER = "data/sound/";

    // "data/ds/{character}/{fileName}".
    static std::string DialogSheet(int characterId, std::string_view fileName) {
        return "data/ds/" + std::to_string(characterId) + "/" + std::string(fileName);
    }
    // The file of a resource path.
    static std::string File(std::string_view path) { return std::string(path) + EXTENSION; }
};

}  // namespace fog
