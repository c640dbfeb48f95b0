/*
 * Owns the running game: one instance holds the game state, the content index, the tuning values
 * and the managers working on them. Init builds these in a fixed order, since the managers are
 * given references to parts of the state and reach each other through the instance. Afterwards
 * Update does the timed work, while Messenger broadcasts trigger saves. Sheets start through
 * TryToStartOneDs, which unlocks, checks and hands over to ChatStateManager; the item queries at
 * the end combine clue, story and scheduler state without changing it.
 */
#include "rules/GameplayManager.h"

#include <algorithm>

#include "content/ContentText.h"
#include "core/CipherSettings.h"
#include "core/CommonDefine.h"
#include "core/DebugLogDefine.h"
#include "core/EncryptHelper.h"
#include "core/EventNames.h"
#include "platform/base/Logger.h"
#include "rules/CharacterStateManager.h"
#include "rules/ChatStateManager.h"
#include "rules/GameEventManager.h"
#include "rules/GuideDataManager.h"
#include "rules/ItemStateManager.h"
#include "rules/PlayerStateManager.h"
#include "rules/StoryStateManager.h"
#include "state/SaveFiles.h"

namespace fog {

GameplayManager* GameplayManager::Create() {
    // The new game is stored before the old one is destroyed, so Instance() already returns the
    // new one while the old destructor runs. During Destroy it returns null.
    s_instance.reset(new GameplayManager());
    return s_instance.get();
}

GameplayManager* GameplayManager::Instance() {
    return s_instance.get();
}

void GameplayManager::Destroy() {
    s_instance.reset();
}

GameplayManager::~GameplayManager() {
    // The saves this game queued are on disk, and told, before it goes.
    SaveFiles::FlushWrites();
    for (const auto& [name, id] : m_listeners)
        Messenger::RemoveListener(name, id);
    // The managers remove their own listeners and cancel their own timers; the ones created
    // last go first, so nothing reaches a manager that is already gone.
    GuideDataMgr.reset();
    ChapterDescMgr.reset();
    EventMgr.reset();
    PlayerMgr.reset();
    StoryMgr.reset();
    ItemMgr.reset();
    ChatMgr.reset();
    CharacterMgr.reset();
    // A newer game may have set its own values by now; those must stay.
    if (&fog::GameplayConfig::Current() == &GameplayConfig)
        fog::GameplayConfig::SetCurrent(nullptr);
}

void GameplayManager::Init() {
    Init(Setup{});
}

// Parts present in setup replace what would be read from files and are moved out of it. A second
// call on the same instance would register the listeners twice.
void GameplayManager::Init(Setup setup) {
    // 1. The manager's own reactions come first, so its saves run before anyone else reacts.
    RegisterListeners();

    // Content texts and saves share the cipher; the start-up reads its settings once.
    if (!EncryptHelper::HasKey()) {
        std::string error;
        if (!CipherSettings::LoadFromResources(&error))
            Logger::Error(DebugLogDefine::SYSTEM, "Cipher settings could not be read: {0}", error);
    }

    // 2. Content index, then tuning values.
    if (setup.Index) {
        GameDataMgr.Init(std::move(*setup.Index));
    } else {
        GameDataMgr.Init();
    }
    if (setup.Config) {
        GameplayConfig = std::move(*setup.Config);
    } else {
        GameplayConfig.Load();
    }
    // The member GameplayConfig hides the type of the same name here, hence the fog:: prefix.
    fog::GameplayConfig::SetCurrent(&GameplayConfig);

    // 3. Game state: the save file, else the save point, else a new game.
    if (setup.State) {
        m_gameState = std::move(*setup.State);
        m_gameState.LoadNonSaveData();
    } else {
        SaveFiles::LoadAtStartUp(m_gameState, GameDataMgr);
    }
    // Comes after the state is in place, so the parts handed over win over what loading put there.
    if (setup.ChapterDesc)
        m_gameState.ChapterDesc = std::move(*setup.ChapterDesc);
    if (setup.GuideData)
        m_gameState.GuideData = std::move(*setup.GuideData);

    // 4. The managers, created and then initialised in their fixed order.
    CharacterMgr = std::make_unique<CharacterStateManager>();
    ChatMgr = std::make_unique<ChatStateManager>();
    ItemMgr = std::make_unique<ItemStateManager>();
    EventMgr = std::make_unique<GameEventManager>();
    StoryMgr = std::make_unique<StoryStateManager>();
    PlayerMgr = std::make_unique<PlayerStateManager>();
    ChapterDescMgr = std::make_unique<ChapterDescManager>();
    GuideDataMgr = std::make_unique<GuideDataManager>();

    // The manager objects all exist before the first Init, so one can reach another. EventMgr
    // follows the character, chat, item and story managers because its Init reads them at once to
    // re-check the waiting sheets.
    CharacterMgr->Init(m_gameState.Character);
    ChatMgr->Init(m_gameState.Chat);
    for (DialogSheetData& sheet : setup.Sheets)
        ChatMgr->AddDSData(std::move(sheet));
    if (setup.Items || setup.Story) {
        // Whatever was not handed over is read as the game reads it.
        if (!setup.Items)
            setup.Items =
                ContentText::Load<ItemDataList>(ContentText::ITEMS).value_or(ItemDataList{});
        // The terms are copied, not moved out, because setup.Story goes to StoryMgr as a whole
        // further down.
        std::vector<TermData> terms =
            setup.Story ? setup.Story->terms
                        : ContentText::Load<StoryContents>(ContentText::STORY_CONTENTS)
                              .value_or(StoryContents{})
                              .terms;
        ItemMgr->Init(m_gameState.Item, std::move(*setup.Items), std::move(terms));
    } else {
        ItemMgr->Init(m_gameState.Item);
    }
    if (setup.Story) {
        StoryMgr->Init(m_gameState.Story, std::move(*setup.Story));
    } else {
        StoryMgr->Init(m_gameState.Story);
    }
    PlayerMgr->Init(m_gameState.Player);
    // Before the scheduler's first re-check reads who is alive.
    CharacterMgr->CatchUpStorySheets(m_gameState.Chat);
    EventMgr->Init(m_gameState.Event);
    ChapterDescMgr->Init(&m_gameState.ChapterDesc);
    GuideDataMgr->Init(m_gameState.GuideData);
}

void GameplayManager::RegisterListeners() {
    auto save = [this](int) { SaveGameState(); };
    for (const char* name : {EventNames::MSG_DS_START, EventNames::MSG_DS_END,
                             EventNames::MSG_CHARACTER_UNLOCKED, EventNames::MSG_ITEM_COLLECTED}) {
        m_listeners.emplace_back(name, Messenger::AddListener(name, save));
    }
    // An unlocked article also refreshes the save point, which start-up falls back on after the
    // save file.
    m_listeners.emplace_back(
        EventNames::MSG_STORY_ARTICLE_UNLOCKED,
        Messenger::AddListener(EventNames::MSG_STORY_ARTICLE_UNLOCKED, [this](int) {
            SaveGameState();
            SaveGameStatePoint();
        }));
    m_listeners.emplace_back(EventNames::MSG_STORY_ARTICLE_FINISHED,
                             Messenger::AddListener(EventNames::MSG_STORY_ARTICLE_FINISHED,
                                                    [this](int id) { OnArticleFinished(id); }));
}

// SetConverText runs before the save, so whatever it changes in the game state is included.
// PlayerMgr can be null here because the listeners are registered before the managers are created.
void GameplayManager::OnArticleFinished(int chapterId) {
    const int type = StoryData::GetChapterTypeID(chapterId);
    if ((type == static_cast<int>(ChapterType::CHAPTER_MEMORY) ||
         type == static_cast<int>(ChapterType::CHAPTER_NOWADAYS) ||
         type == static_cast<int>(ChapterType::CHAPTER_NREPORTS)) &&
        PlayerMgr) {
        PlayerMgr->SetConverText();
    }
    SaveGameState();
}

// Counts saves queued, not saves already on disk. While m_saveFilesKept is set nothing is queued
// and the count stands still.
void GameplayManager::SaveGameState() {
    if (m_saveFilesKept)
        return;
    SaveFiles::QueuePlayerData(m_gameState);
    ++m_saveCount;
}

void GameplayManager::SaveGameStatePoint() {
    if (m_saveFilesKept)
        return;
    SaveFiles::QueueTempData(m_gameState);
    ++m_saveCount;
}

// Fills m_gameState in place. The sub-records keep their addresses, so the references the managers
// took in Init still hold; Init is not run again here.
bool GameplayManager::LoadGameStateFromSaving(const std::string& saveDataPath) {
    return SaveFiles::LoadGameStateFromSaving(saveDataPath, m_gameState);
}

void GameplayManager::Update(float dt) {
    // The saves of earlier frames that are on disk now are told.
    SaveFiles::DeliverWrites();
    if (EventMgr) {
        // Leftovers of played sheets are cleared first, since UpdateAIDsEvent would see them
        // refused and postpone them.
        EventMgr->CheckFinishedDsData();
        EventMgr->UpdateAIDsEvent();
        EventMgr->UpdateDsTimeoutEvent();
    }
    if (PlayerMgr)
        PlayerMgr->Update(dt);

    if (!IsAutoSaveData)
        return;
    // The frame's time is added after the test: with an interval of 10 and frames of 0.5, twenty
    // frames bring the timer to 10 and the twenty-first saves and resets it. The offline time is
    // stored first so that this save contains it.
    if (m_saveTimer >= m_saveInterval) {
        if (PlayerMgr)
            PlayerMgr->SaveOfflineTime();
        SaveGameState();
        m_saveTimer = 0.0f;
    } else {
        m_saveTimer += dt;
    }
}

// GetCurDSId answers for the sheet's character, so another sheet in progress with the same contact
// blocks this one. Story, clue and affability conditions are not tested here; callers that need
// them check beforehand.
bool GameplayManager::IsDSCanbeTriggered(int dsid) const {
    if (dsid == CommonDefine::INVALID_DS_ID || !CharacterMgr || !ChatMgr)
        return false;
    const int characterId = DialogSheetData::GetCharacterIDFrom(dsid);
    if (!CharacterMgr->IsCharacterUnlocked(characterId))
        return false;
    if (!CharacterMgr->IsCharacterAlive(characterId) && dsid != GameplayConfig.ResurrectionDsId())
        return false;
    if (ChatMgr->GetCurDSId(dsid) != CommonDefine::INVALID_DS_ID)
        return false;
    if (ChatMgr->IsDsTriggerd(dsid)) {
        Logger::Warning(DebugLogDefine::CHAT, "Ds {0} is finished!", dsid);
        return false;
    }
    return true;
}

// Unlocking comes first because IsDSCanbeTriggered refuses a locked character, and it is not taken
// back if the sheet is then refused. That test also fails without a ChatMgr, so the start below
// can use it unchecked.
bool GameplayManager::TryToStartOneDs(int dsid, bool sendNext) {
    if (dsid == CommonDefine::INVALID_DS_ID)
        return false;
    const int characterId = DialogSheetData::GetCharacterIDFrom(dsid);
    if (CharacterMgr && !CharacterMgr->IsCharacterUnlocked(characterId)) {
        const auto& unlocking = GameplayConfig.CharacterUnlockDsList();
        if (std::find(unlocking.begin(), unlocking.end(), dsid) != unlocking.end())
            CharacterMgr->UnlockCharacter(characterId);
    }
    if (!IsDSCanbeTriggered(dsid)) {
        Logger::Info("AI DS Event is blocked. Id:{0}", dsid);
        return false;
    }
    const DsBaseInfo* info = GameDataMgr.GetDsBaseInfo(dsid);
    // The time-out is listed before the start, so the save made on MSG_DS_START already holds it.
    // A suspendtime of -1 means no time-out.
    if (info != nullptr && info->suspendtime != -1 && EventMgr)
        EventMgr->AddDsTimeoutEvent(dsid, info->suspendtime);
    Logger::Info("AI DS Event is triggered. Id:{0}", dsid);
    ChatMgr->StartOneNewDs(dsid, true);
    return true;
}

// Entries with isdir set or without item data are left out. Of three clues in a chapter, one
// LOCKED, one UNLOCKED and one COLLECTED, the count is 1.
int GameplayManager::GetHideItemCountByChapterId(int chapterId) const {
    if (!ItemMgr)
        return 0;
    int count = 0;
    for (const auto& [itemId, article] : GameDataMgr.Data().StoryItemInfoDic) {
        if (article != chapterId)
            continue;
        const ItemData* data = ItemMgr->GetItemData(itemId);
        if (data == nullptr || data->isdir)
            continue;
        const ItemAndTermState state = ItemMgr->GetItemState(itemId);
        if (state != ItemAndTermState::LOCKED && state != ItemAndTermState::COLLECTED)
            ++count;
    }
    return count;
}

// With several unlocked clues, the first in the dictionary's iteration order is returned.
int GameplayManager::GetHideItemIdByChapterId(int chapterId) const {
    if (!ItemMgr)
        return CommonDefine::INVALID_ITEM_ID;
    for (const auto& [itemId, article] : GameDataMgr.Data().StoryItemInfoDic) {
        if (article != chapterId)
            continue;
        const ItemData* data = ItemMgr->GetItemData(itemId);
        if (data == nullptr || data->isdir)
            continue;
        if (ItemMgr->GetItemState(itemId) == ItemAndTermState::UNLOCKED)
            return itemId;
    }
    return CommonDefine::INVALID_ITEM_ID;
}

// The order of the tests matters: absence from the item pool means played only once the clue is
// collected, so the clue is tested first. A sheet with unlockchapterid 4 is WAIT until its clue is
// collected and article 4 is finished, then CAN_TRIGGER if IsDSCanbeTriggered agrees; when
// MSG_DS_START takes it out of the pool it becomes TRIGGERED.
ItemDsState GameplayManager::GetItemDsState(int dsid) const {
    const DsBaseInfo* info = GameDataMgr.GetDsBaseInfo(dsid);
    if (info == nullptr || info->triggertype != static_cast<int>(DSTriggerType::TRI_ITEM))
        return ItemDsState::NONE;
    if (!ItemMgr || !EventMgr || !StoryMgr)
        return ItemDsState::NONE;
    const int itemId = GameDataMgr.GetItemIdByDsId(dsid);
    if (itemId == CommonDefine::INVALID_ITEM_ID ||
        ItemMgr->GetItemState(itemId) != ItemAndTermState::COLLECTED) {
        return ItemDsState::WAIT;
    }
    if (!EventMgr->WaitToTriggerItemDsHsContainsDs(dsid))
        return ItemDsState::TRIGGERED;
    if (info->unlockchapterid != CommonDefine::INVALID_CHAPTER_ID &&
        StoryMgr->GetArticleReadState(info->unlockchapterid) != ArticleReadState::FINISHED) {
        return ItemDsState::WAIT;
    }
    return IsDSCanbeTriggered(dsid) ? ItemDsState::CAN_TRIGGER : ItemDsState::WAIT;
}

// One startable sheet is enough; an unknown clue or an empty forworddsids gives false.
bool GameplayManager::CanItemTriggerNewDs(int itemId) const {
    if (!ItemMgr)
        return false;
    const ItemData* data = ItemMgr->GetItemData(itemId);
    if (data == nullptr)
        return false;
    for (int dsid : data->forworddsids) {
        if (GetItemDsState(dsid) == ItemDsState::CAN_TRIGGER)
            return true;
    }
    return false;
}

}  // namespace fog
