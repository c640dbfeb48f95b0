#pragma once

#include <string>
#include <string_view>

#include "content/ChapterDesc.h"
#include "content/GuideData.h"
#include "core/JsonRecord.h"
#include "state/CharacterState.h"
#include "state/ChatState.h"
#include "state/GameEventState.h"
#include "state/ItemState.h"
#include "state/PlayerState.h"
#include "state/StoryState.h"

namespace fog {

class GameDataManager;

// Everything the player has achieved. The gameplay manager owns the one record; each rule
// manager changes its sub-record in place. Saved as compact JSON with exactly the members
// Character, Chat, Event, Item, Story, Player, dui (ChapterDesc and GuideData are rebuilt from
// content at every start and never written).
struct GameState {
    // How a text reads as a game state: not JSON at all (or a member of the wrong type), JSON
    // that is no game state (not an object, or an object with none of the saved members), or
    // a record.
    enum class ParseResult { Ok, NotJson, NotAGameState };
    // What a lenient read found: where a text that is not JSON stops being JSON, and each
    // member that took its default because its value had the wrong type or was out of range.
    struct ParseReport {
        std::string where;
        std::vector<std::string> warnings;
    };

    AllCharacterState Character;
    ChatState Chat;
    GameEventState Event;
    ItemState Item;
    StoryState Story;
    PlayerState Player;
    AllChapterDesc ChapterDesc;  // not saved
    AllGuideData GuideData;      // not saved
    std::string dui;

    // Builds a new game's record from the content index (which must be loaded).
    void LoadDefault(const GameDataManager& index);
    // Fills ChapterDesc and GuideData from content; called after every load.
    void LoadNonSaveData();

    // The compact saved text, and its inverse (false when the text is not a game state).
    // `out` is replaced only by a record that was read whole; the containers' working forms
    // are rebuilt. ChapterDesc and GuideData of `out` are left as they were.
    std::string ToJson() const;
    static bool FromJson(const std::string& text, GameState& out);
    static ParseResult Parse(std::string_view text, GameState& out);
    // The save loader's read: what can be read is kept, a member of the wrong type or out of
    // range takes its default and is named in `report`; only a text that is no JSON, or no
    // game state at all, is refused.
    static ParseResult ParseLenient(std::string_view text, GameState& out, ParseReport& report);

private:
    // The size of the last text written, so the next one is written into one allocation.
    static std::size_t s_lastJsonSize;
};

FOG_JSON_RECORD(GameState, Character, Chat, Event, Item, Story, Player, dui)

}  // namespace fog
