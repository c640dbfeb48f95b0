/*
 * Builds, writes and reads the whole game state. LoadDefault fills the saved parts for a new game
 * from the content text and the data index, and LoadNonSaveData fills the chapter and guide data,
 * which the parsers do not read. ToJson writes the text; Parse and ParseLenient both go through
 * ParseWith, which reads into a separate object and replaces the caller's state only on success.
 * Apart from the objects passed in, calls share just the size of the last text written.
 */
#include "state/GameState.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "content/ContentText.h"
#include "content/GameDataManager.h"
#include "core/CommonDefine.h"
#include "core/DebugLogDefine.h"
#include "platform/base/DeviceId.h"
#include "platform/base/Logger.h"

namespace fog {

// A size hint for ToJson's buffer; it has no effect on the text produced.
std::size_t GameState::s_lastJsonSize = 0;

namespace {

// A text with none of these keys is not taken for a game state. A member added to the chain in
// ParseWith belongs here too, or a text holding it alone would be turned down.
constexpr const char* kSavedMembers[] = {"Character", "Chat",   "Event", "Item",
                                         "Story",     "Player", "dui"};

// Without the shipped default state every character is locked and alive, so a broken content
// package still starts a game the story can unlock.
AllCharacterState FallbackCharacters() {
    AllCharacterState all;
    // Character c is looked up at index c - 1, so CHARACTER_IDS has to run 1, 2, 3 and so on for
    // this order to fit.
    for (int id : CommonDefine::CHARACTER_IDS)
        all.CharacterList.push_back({id, false, 0, true});
    return all;
}

}  // namespace

void GameState::LoadDefault(const GameDataManager& index) {
    if (auto characters =
            ContentText::Load<AllCharacterState>(ContentText::CHARACTER_DEFAULT_STATE)) {
        Character = std::move(*characters);
    } else {
        Logger::Error(DebugLogDefine::SYSTEM, "Content text {0} could not be read",
                      ContentText::CHARACTER_DEFAULT_STATE);
        Character = FallbackCharacters();
    }
    // A new game starts without a resurrection and with no unlock history, whatever the default
    // text holds.
    Character.ResurrectionCharacterId = 0;
    Character.UnlockList.clear();

    Chat = ChatState{};
    Chat.LastChatCharacterId = 0;
    for (int id : CommonDefine::CHARACTER_IDS) {
        ChatCharacterState chat;
        chat.LoadDefault(id);
        // One chat for each id in the order of CHARACTER_IDS, since GetCharacterChatState uses the
        // id less 1 as the index.
        Chat.ChatList.push_back(std::move(chat));
    }

    Event = GameEventState{};
    // Event was just reset, so when the index has nothing to give, the member stays empty and the
    // new game goes on. The sets, items and terms below work the same way.
    if (auto ids = index.GetStackAIDSIdList())
        Event.InStackAIDSIdList = std::move(*ids);
    if (auto set = index.GetWaitToTriggerItemDsHs())
        Event.WaitToTriggerItemDsHs = std::move(*set);
    if (auto set = index.GetWaitToTriggerPlayerDsHs()) {
        Event.WaitToTriggerPlayerDsHs = std::move(*set);
    }

    Item = ItemState{};
    if (auto items = index.GetItemStateDic())
        Item.ItemStateDic = std::move(*items);
    if (auto terms = index.GetTermStateDic())
        Item.TermStateDic = std::move(*terms);

    Story = StoryState{};

    Player = PlayerState{};
    Player.LoadDefault();

    dui = DeviceId::Get();
}

void GameState::LoadNonSaveData() {
    // Replaced by a fresh object first, so a repeated call does not build on what the last one
    // left.
    ChapterDesc = AllChapterDesc{};
    ChapterDesc.LoadDefault();
    GuideData = AllGuideData{};
    GuideData.LoadDefault();
}

std::string GameState::ToJson() const {
    std::string text;
    // Room for the last size, an eighth more and 256 bytes, to avoid regrowing the string: after a
    // text of 80000 bytes, 90256 are reserved.
    text.reserve(s_lastJsonSize + s_lastJsonSize / 8 + 256);
    JsonWriter writer(text);
    WriteJson(writer, *this);
    s_lastJsonSize = text.size();
    return text;
}

namespace {

GameState::ParseResult ParseWith(JsonReader& reader, GameState& out,
                                 GameState::ParseReport* report);

}  // namespace

GameState::ParseResult GameState::Parse(std::string_view text, GameState& out) {
    JsonReader reader(text);
    return ParseWith(reader, out, nullptr);
}

GameState::ParseResult GameState::ParseLenient(std::string_view text, GameState& out,
                                               ParseReport& report) {
    JsonReader reader(text);
    // Warnings go straight into the caller's report while reading; ParseWith adds the place only
    // when the read fails.
    reader.SetLenient(&report.warnings);
    return ParseWith(reader, out, &report);
}

namespace {

GameState::ParseResult ParseWith(JsonReader& reader, GameState& out,
                                 GameState::ParseReport* report) {
    using ParseResult = GameState::ParseResult;
    try {
        if (reader.Peek() != JsonReader::Kind::Object) {
            // The value is still read to its end, so that broken text is told apart: "[1]" gives
            // NotAGameState, but an unclosed "[1" is a syntax error and gives NotJson.
            reader.Skip();
            reader.End();
            return ParseResult::NotAGameState;
        }
        // Reading into a local leaves `out` untouched when something throws or no known key turns
        // up.
        GameState read;
        bool any = false;
        reader.ReadMembers([&](const std::string& key) {
            // One known key is enough; {} and {"a": 1} leave this false and end as NotAGameState.
            any = any || std::find(std::begin(kSavedMembers), std::end(kSavedMembers), key) !=
                             std::end(kSavedMembers);
            if (key == "Character") {
                // The second argument can make the member's default value; as a function it costs
                // nothing unless the reader calls it.
                reader.ReadField(read.Character, [] { return GameState{}.Character; });
            } else if (key == "Chat") {
                reader.ReadField(read.Chat, [] { return GameState{}.Chat; });
            } else if (key == "Event") {
                reader.ReadField(read.Event, [] { return GameState{}.Event; });
            } else if (key == "Item") {
                reader.ReadField(read.Item, [] { return GameState{}.Item; });
            } else if (key == "Story") {
                reader.ReadField(read.Story, [] { return GameState{}.Story; });
            } else if (key == "Player") {
                reader.ReadField(read.Player, [] { return GameState{}.Player; });
            } else if (key == "dui") {
                reader.ReadField(read.dui, [] { return GameState{}.dui; });
            } else {
                // The value must be consumed even for an unknown key, so that the reader stands at
                // the next member.
                reader.Skip();
            }
        });
        reader.End();
        if (!any)
            return ParseResult::NotAGameState;
        // These two are not read from the text, so the caller's own are carried over before `out`
        // is replaced.
        read.ChapterDesc = std::move(out.ChapterDesc);
        read.GuideData = std::move(out.GuideData);
        out = std::move(read);
        return ParseResult::Ok;
    } catch (const JsonReader::SyntaxError&) {
        if (report)
            report->where = reader.Where();
        return ParseResult::NotJson;
    } catch (const JsonReader::TypeError&) {
        // Strictly read, a member of the wrong type fails the whole text; a lenient read gets
        // here only when a saved member itself is no object.
        if (report) {
            report->where = reader.Where();
            return ParseResult::NotAGameState;
        }
        return ParseResult::NotJson;
    }
}

}  // namespace

bool GameState::FromJson(const std::string& text, GameState& out) {
    // Folds NotJson and NotAGameState into false; a caller that must tell them apart uses Parse.
    return Parse(text, out) == ParseResult::Ok;
}

}  // namespace fog
