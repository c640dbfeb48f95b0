#include "state/GameState.h"

#include <utility>

#include "content/ContentText.h"
#include "content/GameDataManager.h"
#include "core/CommonDefine.h"
#include "core/DebugLogDefine.h"
#include "platform/base/DeviceId.h"
#include "platform/base/Logger.h"

namespace fog {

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
    const nlohmann::ordered_json json = *this;
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

GameState::ParseResult GameState::Parse(std::string_view text, GameState& out) {
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
        return ParseResult::NotJson;
    if (!json.is_object())
        return ParseResult::NotAGameState;
    bool any = false;
    for (const char* member : kSavedMembers)
        any = any || json.contains(member);
    if (!any)
        return ParseResult::NotAGameState;
    try {
        GameState read = json.get<GameState>();
        read.ChapterDesc = std::move(out.ChapterDesc);
        read.GuideData = std::move(out.GuideData);
        out = std::move(read);
        return ParseResult::Ok;
    } catch (const nlohmann::json::exception&) {
        return ParseResult::NotJson;
    }
}

bool GameState::FromJson(const std::string& text, GameState& out) {
    return Parse(text, out) == ParseResult::Ok;
}

}  // namespace fog
