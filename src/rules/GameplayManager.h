#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/ChapterDescManager.h"
#include "content/DialogSheetData.h"
#include "content/GameDataHelperData.h"
#include "content/GameDataManager.h"
#include "content/GameplayConfig.h"
#include "content/ItemData.h"
#include "content/StoryData.h"
#include "core/GameEnums.h"
#include "platform/base/Messenger.h"
#include "state/GameState.h"

namespace fog {

class CharacterStateManager;
class ChatStateManager;
class GameEventManager;
class GuideDataManager;
class ItemStateManager;
class PlayerStateManager;
class StoryStateManager;

// The one object that owns the game: the tuning values, the content index, the game state and
// the rule managers, which reach each other through Instance(). It decides whether any sheet
// may start now, ticks the rules every frame and saves on the events that matter and every
// five seconds of frame time.
class GameplayManager {
public:
    // What a tool or a test hands Init instead of the shipped resources. Each part left
    // empty is read exactly as the game reads it (resources, then the save files).
    struct Setup {
        std::optional<GameDataHelperData> Index;    // else "data/HelpData/GameDataHelpData"
        std::optional<fog::GameplayConfig> Config;  // else "data/HelpData/GameplayConfig"
        std::optional<GameState> State;             // else the save file, save point, new game
        std::optional<ItemDataList> Items;          // else "data/item/items"
        std::optional<StoryContents> Story;         // else "data/story/storycontents"
        std::vector<DialogSheetData> Sheets;        // put in the sheet cache before anything
        // Replace what the content texts give (these two are never saved either way).
        std::optional<AllChapterDesc>
            ChapterDesc;                        // else "data/DefaultGameState/ChapterDescription"
        std::optional<AllGuideData> GuideData;  // else "data/DefaultGameState/GuideData"
    };

    static constexpr float SAVE_INTERVAL_SECONDS = 5.0f;

    // Makes the one manager; the game calls it once per launch (a second call would replace
    // the first as Destroy would).
    static GameplayManager* Create();
    // The manager, or nullptr before Create (and after Destroy).
    static GameplayManager* Instance();
    // Tools and tests only: removes the manager's and the managers' listeners, cancels the
    // timers they own and forgets the manager, so that a fresh one can be created.
    static void Destroy();

    GameplayManager(const GameplayManager&) = delete;
    GameplayManager& operator=(const GameplayManager&) = delete;
    ~GameplayManager();

    // Registers the manager's reactions, loads the content index and the tuning values, loads
    // or builds the game state and creates the rule managers, in that fixed order.
    void Init();
    void Init(Setup setup);

    // The frame tick; dt is the frame time in seconds.
    void Update(float dt);

    bool IsDSCanbeTriggered(int dsid) const;
    // The one gate every sheet starts through; true when it was started. `sendNext` has no
    // effect: the first sentence is always prepared at once.
    bool TryToStartOneDs(int dsid, bool sendNext);

    int GetHideItemCountByChapterId(int chapterId) const;
    int GetHideItemIdByChapterId(int chapterId) const;
    ItemDsState GetItemDsState(int dsid) const;
    bool CanItemTriggerNewDs(int itemId) const;

    // Reads a save file into the game state; false when it is missing, empty, undecipherable
    // or not a game state.
    bool LoadGameStateFromSaving(const std::string& saveDataPath);
    // Takes the game state for the save file now (the save of the event reactions); it is
    // written in the background and told by a later Update (SaveFiles::QueuePlayerData).
    void SaveGameState();
    // The same, for the save point.
    void SaveGameStatePoint();
    // After the player restored the save point, the two files must stay what the next launch
    // reads: from here until the game quits no save of any kind writes them.
    void KeepSaveFilesUntilQuit() { m_saveFilesKept = true; }
    bool SaveFilesKept() const { return m_saveFilesKept; }

    GameState& State() { return m_gameState; }
    const GameState& State() const { return m_gameState; }
    // Saves attempted since Create (save file and save point alike), for tests and tools.
    int SaveCount() const { return m_saveCount; }

    fog::GameplayConfig GameplayConfig;
    GameDataManager GameDataMgr;
    std::unique_ptr<ChatStateManager> ChatMgr;
    std::unique_ptr<CharacterStateManager> CharacterMgr;
    std::unique_ptr<ItemStateManager> ItemMgr;
    std::unique_ptr<GameEventManager> EventMgr;
    std::unique_ptr<StoryStateManager> StoryMgr;
    std::unique_ptr<PlayerStateManager> PlayerMgr;
    std::unique_ptr<ChapterDescManager> ChapterDescMgr;
    std::unique_ptr<GuideDataManager> GuideDataMgr;
    // The periodic save is on; the settings screen turns it off around a save-point restore.
    bool IsAutoSaveData = true;

private:
    GameplayManager() = default;
    void RegisterListeners();
    void OnArticleFinished(int chapterId);

    GameState m_gameState;
    float m_saveTimer = 0.0f;
    float m_saveInterval = SAVE_INTERVAL_SECONDS;
    int m_saveCount = 0;
    bool m_saveFilesKept = false;
    std::vector<std::pair<const char*, Messenger::ListenerId>> m_listeners;

    static inline std::unique_ptr<GameplayManager> s_instance;
};

}  // namespace fog
