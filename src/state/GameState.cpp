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

std::size_t GameState::s_lastJsonSize = 0;

namespace {

constexpr const char* kSavedMembers[] = {"Character", "Chat",   "Event", "Item",
                                         "Story",     "Player", "dui"};

// Without the shipped default state every character is locked and alive, so a broken content
// package still starts a game the story can unlock.
AllCharacterState FallbackCharacters() {
    AllCharacterState all;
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
    Character.ResurrectionCharacterId = 0;
    Character.UnlockList.clear();

    Chat = ChatState{};
    Chat.LastChatCharacterId = 0;
    for (int id : CommonDefine::CHARACTER_IDS) {
        ChatCharacterState chat;
        chat.LoadDefault(id);
        Chat.ChatList.push_back(std::move(chat));
    }

    Event = GameEventState{};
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
    ChapterDesc = AllChapterDesc{};
    ChapterDesc.LoadDefault();
    GuideData = AllGuideData{};
    GuideData.LoadDefault();
}

std::string GameState::ToJson() const {
    std::string text;
    text.reserve(s_lastJsonSize + s_lastJsonSize / 8 + 256);
    JsonWriter writer(text);
    WriteJson(writer, *this);
    s_lastJsonSize = text.size();
    return text;
}

GameState::ParseResult GameState::Parse(std::string_view text, GameState& out) {
    JsonReader reader(text);
    try {
        if (reader.Peek() != JsonReader::Kind::Object) {
            reader.Skip();
            reader.End();
            return ParseResult::NotAGameState;
        }
        GameState read;
        bool any = false;
        reader.ReadMembers([&](const std::string& key) {
            any = any || std::find(std::begin(kSavedMembers), std::end(kSavedMembers), key) !=
                             std::end(kSavedMembers);
            if (key == "Character") {
                ReadJson(reader, read.Character);
            } else if (key == "Chat") {
                ReadJson(reader, read.Chat);
            } else if (key == "Event") {
                ReadJson(reader, read.Event);
            } else if (key == "Item") {
                ReadJson(reader, read.Item);
            } else if (key == "Story") {
                ReadJson(reader, read.Story);
            } else if (key == "Player") {
                ReadJson(reader, read.Player);
            } else if (key == "dui") {
                ReadJson(reader, read.dui);
            } else {
                reader.Skip();
            }
        });
        reader.End();
        if (!any)
            return ParseResult::NotAGameState;
        read.ChapterDesc = std::move(out.ChapterDesc);
        read.GuideData = std::move(out.GuideData);
        out = std::move(read);
        return ParseResult::Ok;
    } catch (const JsonReader::SyntaxError&) {
        return ParseResult::NotJson;
    } catch (const JsonReader::TypeError&) {
        return ParseResult::NotJson;
    }
}

bool GameState::FromJson(const std::string& text, GameState& out) {
    return Parse(text, out) == ParseResult::Ok;
}

}  // namespace fog
