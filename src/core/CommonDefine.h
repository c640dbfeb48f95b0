#pragma once

#include <array>
#include <string>
#include <string_view>

namespace fog {

// Values shared by every layer of the game. A static holder, never instantiated.
struct CommonDefine {
    CommonDefine() = delete;

    static constexpr int INVALID_CHARACTER_ID = 0;
    static constexpr int INVALID_DS_ID = 0;
    static constexpr int INVALID_CHAPTER_ID = 0;
    static constexpr int INVALID_ITEM_ID = 0;
    static constexpr int INVALID_TERM_ID = 0;
    static constexpr int INVALID_SENTECE_ID = -1;
    static constexpr int INVALID_VALUE = -1;

    // The characters in the order of their chat records (character c sits at index c - 1).
    static constexpr std::array<int, 10> CHARACTER_IDS = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Display names indexed by character id; 0 is no character.
    static constexpr std::array<std::string_view, 11> CHARACTER_NAMES = {
        "", "N", "苏岚", "周可可", "韩若溪", "卫然", "赵德明", "顾远", "严立刚", "邵小川", "莫白"};

    // The display name of a character id, empty for an id outside the table.
    static std::string_view CharacterName(int characterId);

    // The persistent data folder + "/FogtalkSave" and + "/FogtalkSaveTemp" (the save point).
    // Fixed on first use of the data folder: set it (DataFolder::Set) before reading these.
    static std::string SAVE_PATH();
    static std::string SAVE_TEMP_PATH();
};

}  // namespace fog
