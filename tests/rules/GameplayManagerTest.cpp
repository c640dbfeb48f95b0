#include <filesystem>
#include <fstream>

#include "FixtureEnvironment.h"
#include "core/CommonDefine.h"
#include "core/EventNames.h"
#include "platform/base/Messenger.h"
#include "platform/base/Resources.h"
#include "platform/base/Timers.h"
#include "platform/base/WallClock.h"
#include "rules/CharacterStateManager.h"
#include "rules/ChatStateManager.h"
#include "rules/GameEventManager.h"
#include "rules/ItemStateManager.h"
#include "rules/PlayerStateManager.h"
#include "rules/RulesTestSupport.h"
#include "rules/StoryStateManager.h"
#include "state/SaveFiles.h"

namespace fog::test {
namespace {

GameplayManager& Instance() {
    return *GameplayManager::Instance();
}

class GameplayManagerTest : public RulesTest {
protected:
    // Character 1's sheet that kills character 5 when it starts, and the one that kills
    // character 1 when it ends; both started by the player.
    const int kKills5 = CharacterStateManager::DS_KILLS_CHARACTER_5;
    const int kKills1 = CharacterStateManager::DS_KILLS_CHARACTER_1;

    void SetUp() override {
        RulesTest::SetUp();
        AddLinearSheet(Info(kKills5, DSTriggerType::TRI_PLAYER), {"出事了"});
        AddLinearSheet(Info(kKills1, DSTriggerType::TRI_PLAYER), {"再见"});
    }
};

TEST_F(GameplayManagerTest, SaveOnASheetStartHoldsTheStateBeforeTheOthersReacted) {
    Start();
    ASSERT_TRUE(Gm().TryToStartOneDs(kKills5, false));
    const GameState saved = ReadSaveFile();
    EXPECT_EQ(saved.Chat.ChatList[0].CurDSId, kKills5);
    EXPECT_TRUE(saved.Character.CharacterList[4].IsAlive);
    EXPECT_TRUE(saved.Event.WaitToTriggerPlayerDsHs.Contains(kKills5));
    // In memory the characters and the scheduler have reacted since.
    EXPECT_FALSE(Gm().CharacterMgr->IsCharacterAlive(5));
    EXPECT_FALSE(Gm().State().Event.WaitToTriggerPlayerDsHs.Contains(kKills5));
}

TEST_F(GameplayManagerTest, SaveOnASheetEndPrecedesTheDeathItCauses) {
    Start();
    Gm().TryToStartOneDs(kKills1, false);
    Run(1.05);
    ASSERT_TRUE(Gm().ChatMgr->IsDsTriggerd(kKills1));
    const GameState saved = ReadSaveFile();
    EXPECT_EQ(saved.Chat.ChatList[0].FinishedDialogList, std::vector<int>{kKills1});
    EXPECT_TRUE(saved.Character.CharacterList[0].IsAlive);
    EXPECT_FALSE(Gm().CharacterMgr->IsCharacterAlive(1));
}

TEST_F(GameplayManagerTest, ListenersOfASheetStartRunInTheirFixedOrder) {
    // A listener added after the managers runs after all of them: by then the character is
    // dead and the sheet has left its pool, and the save file was written before either.
    Start();
    bool deadWhenLast = false;
    bool outOfPoolWhenLast = false;
    const auto id = Messenger::AddListener(EventNames::MSG_DS_START, [&](int) {
        deadWhenLast = !Gm().CharacterMgr->IsCharacterAlive(5);
        outOfPoolWhenLast = !Gm().State().Event.WaitToTriggerPlayerDsHs.Contains(kKills5);
    });
    Gm().TryToStartOneDs(kKills5, false);
    Messenger::RemoveListener(EventNames::MSG_DS_START, id);
    EXPECT_TRUE(deadWhenLast);
    EXPECT_TRUE(outOfPoolWhenLast);
}

struct CatchUpCase {
    const char* name;
    int dsid;
    double seconds;  // played for this long after its start; the start saved, nothing since
    std::function<bool()> holds;
};

TEST_F(GameplayManagerTest, StorySheetEffectsMissingFromTheLastSaveAreCaughtUpAtStart) {
    // The save on a sheet's start or end is made before the characters react to it. A game
    // closed before the next save must still find the death or the resurrection the sheet
    // caused: the sheet never starts or ends again to cause it.
    const int clearsHead = CharacterStateManager::DS_CLEARS_PLAYER_HEAD;
    AddLinearSheet(Info(ResurrectionDs, DSTriggerType::TRI_PLAYER), {"我回来了"});
    AddLinearSheet(Info(clearsHead, DSTriggerType::TRI_PLAYER), {"看清了"});
    const GameplayManager::Setup content = setup;
    const CatchUpCase cases[] = {
        {"a start that kills", kKills5, 0,
         [] { return !Instance().CharacterMgr->IsCharacterAlive(5); }},
        {"the same start, once the sheet has ended", kKills5, 1.05,
         [] { return !Instance().CharacterMgr->IsCharacterAlive(5); }},
        {"an end that kills", kKills1, 1.05,
         [] { return !Instance().CharacterMgr->IsCharacterAlive(1); }},
        {"a resurrection", ResurrectionDs, 0,
         [] { return Instance().CharacterMgr->ResurrectionCharacterId() == 5; }},
        {"the end that clears the player's portrait", clearsHead, 1.05,
         [] { return Instance().PlayerMgr->IsShowPlayerHeadClear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(CommonDefine::SAVE_PATH());
        setup = content;
        Start();
        ASSERT_TRUE(Gm().TryToStartOneDs(c.dsid, false));
        Run(c.seconds);
        ASSERT_TRUE(c.holds());
        GameplayManager::Destroy();  // closed: the save file holds the state of the event's save

        setup = content;
        setup.State.reset();
        Start();
        EXPECT_TRUE(c.holds());
        EXPECT_TRUE(Gm().CharacterMgr->IsCharacterUnlocked(1));  // the save, not a new game
        GameplayManager::Destroy();
    }
}

TEST_F(GameplayManagerTest, EndOfASheetUnlocksItsArticleBeforeTheSchedulerRechecks) {
    // A sheet enabled by kKills1 and disabled once article 2001 is being read, which the end
    // of kKills1 unlocks. The story's listener runs before the scheduler's, so the scheduler
    // never sees the moment in which the sheet would qualify.
    setup.Index->UnlockDsIdChapterIdDic.Set(kKills1, 2001);
    setup.Story->contents = {StoryBasicContent{2001, "", ""}};
    DsBaseInfo late = Info(Ds(1, 3));
    late.enabledbydsid = kKills1;
    late.endchapterid = 2001;
    AddLinearSheet(late, {"来不及了"});
    Start();
    Gm().TryToStartOneDs(kKills1, false);
    spy->Clear();
    Run(1.05);
    ASSERT_TRUE(Gm().ChatMgr->IsDsTriggerd(kKills1));
    EXPECT_EQ(Gm().State().Event.InStackAIDSIdList, std::vector<int>{Ds(1, 3)});
    EXPECT_TRUE(Gm().State().Event.WaitToTriggerAIDsEventList.list.empty());
    // The nested unlock is delivered whole, its save point included, inside the end.
    EXPECT_EQ(
        spy->Only({EventNames::MSG_DS_END, EventNames::MSG_STORY_ARTICLE_UNLOCKED}),
        (std::vector<std::string>{"MSG_DS_END " + Id(kKills1), "MSG_STORY_ARTICLE_UNLOCKED 2001"}));
    GameState savePoint;
    ASSERT_EQ(SaveFiles::ReadSave(CommonDefine::SAVE_TEMP_PATH(), savePoint),
              SaveFiles::ReadResult::Ok);
    EXPECT_NE(savePoint.Story.ArticleReadingStateDic.Find(2001), nullptr);
    // The characters react before the story: the save point made inside the end already
    // holds the death the end caused.
    EXPECT_FALSE(savePoint.Character.CharacterList[0].IsAlive);
}

TEST_F(GameplayManagerTest, EveryReactionSaves) {
    setup.Story->contents = {StoryBasicContent{2001, "", ""}, StoryBasicContent{4001, "", ""}};
    setup.Items->items = {ItemData{10001, false, 0, "", "", {}}};
    state().Item.ItemStateDic.Set(10001, 3);
    state().Character.CharacterList[2].IsUnlock = false;
    Start();
    struct Step {
        const char* what;
        std::function<void()> act;
        int saves;
    };
    const Step steps[] = {
        {"sheet start", [&] { Gm().TryToStartOneDs(kKills5, false); }, 1},
        {"sheet end", [&] { Gm().ChatMgr->CompleteDs(kKills5); }, 1},
        {"character unlocked", [&] { Gm().CharacterMgr->UnlockCharacter(3); }, 1},
        {"item collected", [&] { Gm().ItemMgr->CollectItem(10001); }, 1},
        {"article unlocked: save file and save point", [&] { Gm().StoryMgr->UnlockArticle(2001); },
         2},
        {"article finished", [&] { Gm().StoryMgr->FinishArticle(2001); }, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const int before = Gm().SaveCount();
        step.act();
        EXPECT_EQ(Gm().SaveCount() - before, step.saves);
    }
    SaveFiles::FlushWrites();
    EXPECT_TRUE(std::filesystem::exists(CommonDefine::SAVE_PATH()));
    EXPECT_TRUE(std::filesystem::exists(CommonDefine::SAVE_TEMP_PATH()));
}

TEST_F(GameplayManagerTest, PeriodicSaveComesOnTheFirstFrameAfterFiveSeconds) {
    Start();
    Run(5.0);  // 300 frames of 1/60 s: the timer reaches 5 s on the last one
    EXPECT_EQ(Gm().SaveCount(), 0);
    WallClock::AdvanceManual(100);
    Run(1.0 / 60.0);
    EXPECT_EQ(Gm().SaveCount(), 1);
    EXPECT_EQ(ReadSaveFile().Player.OfflineTime.Time, Now());
    // The frame that saved added no time: the next save is 5 s and one frame later.
    Run(5.0);
    EXPECT_EQ(Gm().SaveCount(), 1);
    Run(1.0 / 60.0);
    EXPECT_EQ(Gm().SaveCount(), 2);
}

TEST_F(GameplayManagerTest, WithThePeriodicSaveOffOnlyEventsSave) {
    Start();
    const DateTime offline = Gm().State().Player.OfflineTime.Time;
    Gm().IsAutoSaveData = false;
    Run(20);
    EXPECT_EQ(Gm().SaveCount(), 0);
    Gm().TryToStartOneDs(kKills5, false);
    EXPECT_EQ(Gm().SaveCount(), 1);
    // Only the periodic save stamps the offline time.
    EXPECT_EQ(ReadSaveFile().Player.OfflineTime.Time, offline);
}

TEST_F(GameplayManagerTest, RefusedStartsAndTheirLogLines) {
    Start();
    Gm().TryToStartOneDs(kKills5, false);
    Run(1.05);
    ASSERT_TRUE(Gm().ChatMgr->IsDsTriggerd(kKills5));
    const int busy = Ds(9, 1, DSType::DS_CHAT);
    AddLinearSheet(Info(busy, DSTriggerType::TRI_PLAYER), {"忙"});
    Gm().ChatMgr->AddDSData(setup.Sheets.back());
    Gm().ChatMgr->StartOneNewDs(busy, false);

    struct Case {
        int dsid;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {0, {}}, {kKills1, {"AI DS Event is blocked. Id:" + Id(kKills1)}},  // character 1 is busy
    };
    for (const auto& c : cases) {
        log->Clear();
        EXPECT_FALSE(Gm().TryToStartOneDs(c.dsid, false));
        EXPECT_EQ(log->Lines(), c.lines);
    }
    Gm().ChatMgr->CompleteDs(busy);
    log->Clear();
    EXPECT_FALSE(Gm().TryToStartOneDs(kKills5, false));
    EXPECT_EQ(log->Lines(),
              (std::vector<std::string>{"CHAT: Ds " + Id(kKills5) + " is finished!",
                                        "AI DS Event is blocked. Id:" + Id(kKills5)}));
}

TEST_F(GameplayManagerTest, DeadOrLockedCharacterStartsNothingButTheResurrection) {
    state().Character.CharacterList[4].IsAlive = false;
    state().Character.CharacterList[6].IsUnlock = false;
    Start();
    log->Clear();
    EXPECT_FALSE(Gm().IsDSCanbeTriggered(Ds(1, 5)));
    EXPECT_TRUE(Gm().IsDSCanbeTriggered(ResurrectionDs));
    EXPECT_FALSE(Gm().IsDSCanbeTriggered(Ds(1, 7)));
    EXPECT_TRUE(Gm().IsDSCanbeTriggered(Ds(1, 6)));
    EXPECT_TRUE(log->Entries().empty());
}

TEST_F(GameplayManagerTest, UnlockingSheetUnlocksItsCharacterEvenWhenTheStartIsRefused) {
    const int dsid = Ds(1, 7);
    AddLinearSheet(Info(dsid, DSTriggerType::TRI_PLAYER), {"你好"});
    state().Character.CharacterList[6].IsUnlock = false;
    state().Chat.ChatList[6].FinishedDialogList.push_back(dsid);
    state().Chat.ChatList[6].FinishedSentenceList.push_back({{0}});
    setup.Config->m_characterUnlockDsList = {dsid};
    Start();
    EXPECT_FALSE(Gm().TryToStartOneDs(dsid, false));
    EXPECT_TRUE(Gm().CharacterMgr->IsCharacterUnlocked(7));
    EXPECT_EQ(spy->Count("MSG_CHARACTER_UNLOCKED 7"), 1);
    EXPECT_TRUE(log->Contains("CHAT: Ds " + Id(dsid) + " is finished!"));
}

TEST_F(GameplayManagerTest, SuspendTimeGivesATimeOut) {
    DsBaseInfo never = Info(Ds(1, 3), DSTriggerType::TRI_PLAYER);
    DsBaseInfo atOnce = Info(Ds(1, 4), DSTriggerType::TRI_PLAYER);
    atOnce.suspendtime = 0;
    AddLinearSheet(never, {"慢慢来"});
    AddLinearSheet(atOnce, {"马上结束"});
    Start();
    Gm().TryToStartOneDs(Ds(1, 3), false);
    Gm().TryToStartOneDs(Ds(1, 4), false);
    const auto& timeouts = Gm().State().Event.DsTimeoutDsEventList.list;
    ASSERT_EQ(timeouts.size(), 1u);
    EXPECT_EQ(timeouts[0].dsid, Ds(1, 4));
    EXPECT_TRUE(log->Contains("AI DS Event is triggered. Id:" + Id(Ds(1, 4))));
    // Due now, ended on the first later frame whose local time is past it.
    Run(1.0 / 60.0);
    EXPECT_EQ(Gm().ChatMgr->GetCurDSId(Ds(1, 4)), 0);
    EXPECT_EQ(Gm().ChatMgr->GetCurDSId(Ds(1, 3)), Ds(1, 3));
}

TEST_F(GameplayManagerTest, FinishingAnEarlyChapterArticleTakesTheCoverQuote) {
    setup.Story->contents = {StoryBasicContent{2001, "", ""}, StoryBasicContent{2002, "", ""},
                             StoryBasicContent{4001, "", ""}};
    setup.ChapterDesc->ChapterDesList = {ChapterDes{2002, 0, "", 0, 0, "第二篇的话", 0},
                                         ChapterDes{4001, 0, "", 0, 0, "第四章的话", 0}};
    Start();
    const std::string original = Gm().PlayerMgr->coverText().Text;
    Gm().StoryMgr->UnlockArticle(2001);
    Gm().StoryMgr->UnlockArticle(4001);
    Gm().StoryMgr->FinishArticle(4001);
    EXPECT_EQ(Gm().PlayerMgr->coverText().Text, original);
    Gm().StoryMgr->UnlockArticle(2002);
    Gm().StoryMgr->FinishArticle(2001);
    EXPECT_EQ(Gm().PlayerMgr->coverText().Text, "第二篇的话");
    EXPECT_EQ(ReadSaveFile().Player.coverText.Text, "第二篇的话");
}

TEST_F(GameplayManagerTest, CoverQuoteIsTakenBeforeTheFinishedArticleUnlocksTheNext) {
    // Finishing 2002 opens 2003. The manager reacts first, so the quote is that of 2002, the
    // newest article when it was finished, and not that of 2003.
    setup.Story->contents = {StoryBasicContent{2002, "", ""}, StoryBasicContent{2003, "", ""}};
    setup.ChapterDesc->ChapterDesList = {ChapterDes{2002, 0, "", 0, 0, "第二篇的话", 0},
                                         ChapterDes{2003, 0, "", 0, 0, "第三篇的话", 0}};
    setup.Index->UnlockDsIdChapterIdDic.Set(2002, 2003);
    Start();
    Gm().StoryMgr->UnlockArticle(2002);
    Gm().StoryMgr->FinishArticle(2002);
    EXPECT_EQ(Gm().StoryMgr->GetArticleReadState(2003), ArticleReadState::READING);
    EXPECT_EQ(Gm().PlayerMgr->NewUnlockChapterID(), 2003);
    EXPECT_EQ(Gm().PlayerMgr->coverText().Id, 2002);
    EXPECT_EQ(Gm().PlayerMgr->coverText().Text, "第二篇的话");
}

TEST_F(GameplayManagerTest, StartUpFallsBackToTheSavePointThenToANewGame) {
    // A save point with character 3 at affability 42, and a save file that is no record.
    GameState point = state();
    point.Character.CharacterList[2].Affability = 42;
    ASSERT_TRUE(SaveFiles::WriteSave(CommonDefine::SAVE_TEMP_PATH(), point));
    std::ofstream(CommonDefine::SAVE_PATH()) << "bm90IGEgc2F2ZQ==";
    setup.State.reset();
    Start();
    EXPECT_EQ(Gm().CharacterMgr->GetCharacterAffability(3), 42);
    EXPECT_EQ(Gm().State().Chat.ChatList.size(), 10u);
}

TEST_F(GameplayManagerTest, SaveWithShortListsAndStrayIdsPlaysOnWithoutACrash) {
    // A save edited by hand: four characters, three chat records, a sheet in progress that
    // the index does not know, and events and time-outs of unknown sheets.
    GameState& s = state();
    s.Character.CharacterList.resize(4);
    s.Chat.ChatList.resize(3);
    s.Chat.ChatList[2].CurDSId = Ds(40, 3);
    s.Chat.ChatList[2].CurSentenceList.Sentences = {7};
    s.Event.WaitToTriggerAIDsEventList.list.push_back(
        AIDsEvent{Ds(41, 9), -1, SerializebleDateTime(Now())});
    s.Event.WaitToTriggerAIDsEventList.list.push_back(
        AIDsEvent{Ds(42, 2), 5, SerializebleDateTime(Now())});
    s.Event.DsTimeoutDsEventList.list.push_back(
        DsTimeoutEvent{Ds(43, 8), SerializebleDateTime(Now())});
    s.Event.InStackAIDSIdList = {Ds(44, 1), 0, -5};
    s.Item.ItemStateDic.Set(10001, 99);
    s.Story.ArticleReadingStateDic.Set(2001, -3);
    Start();
    Messenger::Broadcast(EventNames::MSG_GAME_LOAD_COMPLETE);
    Messenger::Broadcast(EventNames::MSG_SHAKE_EVENT, true);
    Run(WaitSeconds * 2.5);
    for (int id = -1; id <= 11; ++id) {
        Gm().ChatMgr->GetLatestMsgText(id);
        Gm().ChatMgr->GetContactRankPriority(id);
        Gm().ChatMgr->PlayerHasReadAllMsg(id);
        std::vector<int> available;
        Gm().EventMgr->GetAvailablePlayerDsList(id, available);
        Gm().EventMgr->GetHaveAIWaitDs(id);
        Gm().TryToStartOneDs(Ds(1, id & 0xFF), true);
    }
    Gm().ItemMgr->CollectItem(10001);
    Gm().StoryMgr->FinishArticle(2001);
    Gm().EventMgr->GetHaveAIShakeDs();
    EXPECT_TRUE(log->Contains("CHARACTER: Character id 9 is invalid"));
    EXPECT_TRUE(log->Contains("DSEVENT: Ds " + Id(Ds(43, 8)) + " is completed by event"));
    EXPECT_EQ(Gm().State().Chat.ChatList[2].CurDSId, Ds(40, 3));
}

TEST_F(GameplayManagerTest, DestroyLeavesNoListenerAndNoTimer) {
    Start();
    Gm().TryToStartOneDs(kKills5, false);
    ASSERT_GT(Timers::Pending(), 0u);
    chat.Spy = nullptr;
    root.Spy = nullptr;
    spy.reset();
    GameplayManager::Destroy();
    EXPECT_EQ(GameplayManager::Instance(), nullptr);
    EXPECT_EQ(Timers::Pending(), 0u);
    for (const char* name :
         {EventNames::MSG_DS_START, EventNames::MSG_DS_END, EventNames::MSG_CHARACTER_UNLOCKED,
          EventNames::MSG_ITEM_COLLECTED, EventNames::MSG_STORY_ARTICLE_UNLOCKED,
          EventNames::MSG_STORY_ARTICLE_FINISHED, EventNames::MSG_CHARACTER_AFFABILITY_CHANGED,
          EventNames::MSG_SHAKE_EVENT, EventNames::MSG_GAME_LOAD_COMPLETE,
          EventNames::MSG_SHOW_GUIDE, EventNames::MSG_SHOW_GUIDE_POSITION,
          EventNames::MSG_HIDE_GUIDE}) {
        EXPECT_FALSE(Messenger::HasListeners(name)) << name;
    }
    // A fresh manager starts from the save the first one wrote.
    setup.State.reset();
    setup.Config = GameplayConfig{};
    setup.Index = GameDataHelperData{};
    Start();
    EXPECT_EQ(Gm().State().Chat.ChatList[0].CurDSId, kKills5);
}

}  // namespace
}  // namespace fog::test

namespace fog::test {
namespace {

// The game as it starts from the fixture resource root: content texts, index, tuning values
// and a new game built from them (no save yet).
class GameplayManagerOnFixturesTest : public RulesTest {
protected:
    static constexpr int kFirst = 66305;     // character 3, due 30 s after a new game starts
    static constexpr int kTimeout = 131842;  // after kFirst, due at once, ends after 60 s
    void SetUp() override {
        RulesTest::SetUp();
        MountFixtures();
    }
    void TearDown() override {
        RulesTest::TearDown();
        Resources::Unmount();
    }
    GameplayManager& StartGame() {
        GameplayManager* gm = GameplayManager::Create();
        gm->Init();
        return *gm;
    }
    // Replies with the first offered option as soon as one is offered, until the sheet ends.
    void PlayThrough(int dsid, double seconds) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            Run(1.0 / 60.0);
            if (chat.Calls.empty())
                continue;
            const std::string offer = "reply " + Id(dsid) + " ";
            const std::string& last = chat.Calls.back();
            if (last.rfind(offer, 0) == 0) {
                const int option = std::stoi(last.substr(offer.size()));
                Gm().ChatMgr->ReceiveOneChatMsg(dsid, option, true);
            }
            if (Gm().ChatMgr->IsDsTriggerd(dsid))
                return;
        }
    }
};

TEST_F(GameplayManagerOnFixturesTest, NewGameSchedulesItsFirstSheetAndSavesOnlyWhenDue) {
    StartGame();
    EXPECT_TRUE(Gm().CharacterMgr->IsCharacterUnlocked(3));
    EXPECT_FALSE(Gm().CharacterMgr->IsCharacterAlive(6));
    EXPECT_EQ(Gm().CharacterMgr->ResurrectionCharacterId(), 0);
    EXPECT_EQ(Gm().GameplayConfig.ResurrectionDsId(), 5899521);
    const auto& events = Gm().State().Event.WaitToTriggerAIDsEventList.list;
    ASSERT_EQ(events.size(), 2u);  // the first sheet and the first shake sheet
    EXPECT_FALSE(std::filesystem::exists(CommonDefine::SAVE_PATH()));
    Run(5.0);
    EXPECT_EQ(Gm().SaveCount(), 0);
    Run(1.0 / 60.0);
    EXPECT_EQ(Gm().SaveCount(), 1);
    Run(25);
    EXPECT_EQ(Gm().ChatMgr->GetCurDSId(kFirst), kFirst);
}

TEST_F(GameplayManagerOnFixturesTest, FirstConversationUnlocksItsCluesAndArticle) {
    StartGame();
    PlayThrough(kFirst, 90);
    ASSERT_TRUE(Gm().ChatMgr->IsDsTriggerd(kFirst));
    EXPECT_EQ(Gm().ItemMgr->GetItemState(10002), ItemAndTermState::UNLOCKED);
    EXPECT_EQ(Gm().ItemMgr->GetTermState(70002), ItemAndTermState::UNLOCKED);
    EXPECT_EQ(Gm().CharacterMgr->GetCharacterAffability(3), 5);
    EXPECT_EQ(Gm().StoryMgr->GetArticleReadState(1001), ArticleReadState::READING);
    GameState savePoint;
    ASSERT_EQ(SaveFiles::ReadSave(CommonDefine::SAVE_TEMP_PATH(), savePoint),
              SaveFiles::ReadResult::Ok);
    EXPECT_EQ(savePoint.Story.ArticleReadingStateDic.Find(1001) != nullptr, true);
    EXPECT_EQ(Gm().ChatMgr->GetLatestMsgText(3).empty(), false);

    // The time-out sheet is due at once and ends 60 s after it started.
    Run(1.0 / 60.0);
    EXPECT_EQ(Gm().ChatMgr->GetCurDSId(kTimeout), kTimeout);
    Run(61);
    EXPECT_TRUE(Gm().ChatMgr->IsDsTriggerd(kTimeout));
    EXPECT_TRUE(log->Contains("DSEVENT: Ds " + Id(kTimeout) + " is completed by event"));
}

TEST_F(GameplayManagerOnFixturesTest, RestartInTheMiddleOfASentenceTypesItAgain) {
    StartGame();
    Run(30.1);
    ASSERT_EQ(Gm().ChatMgr->GetCurDSId(kFirst), kFirst);
    ASSERT_TRUE(Gm().State().Chat.ChatList[2].CurSentenceList.Sentences.empty());
    GameplayManager::Destroy();  // as if the game were killed: the save of the start is on disk
    chat.Calls.clear();

    StartGame();
    EXPECT_EQ(Gm().ChatMgr->GetCurDSId(kFirst), kFirst);
    Run(5);
    EXPECT_TRUE(chat.Calls.empty());  // stalled until the main scene has loaded
    Messenger::Broadcast(EventNames::MSG_GAME_LOAD_COMPLETE);
    EXPECT_EQ(chat.Calls, std::vector<std::string>{"typing 3"});
    PlayThrough(kFirst, 90);
    EXPECT_TRUE(Gm().ChatMgr->IsDsTriggerd(kFirst));
}

TEST_F(GameplayManagerOnFixturesTest, SheetWhoseFileIsMissingIsStartedButNeverSpeaks) {
    StartGame();
    Gm().CharacterMgr->UnlockCharacter(9);
    ASSERT_TRUE(Gm().TryToStartOneDs(592131, false));
    EXPECT_EQ(Gm().ChatMgr->GetDSData(592131), nullptr);
    Run(3);
    EXPECT_EQ(Gm().ChatMgr->GetCurDSId(592131), 592131);
    Gm().ChatMgr->CompleteDs(592131);
    EXPECT_EQ(chat.Calls.back(), "end none 592131");
}

}  // namespace
}  // namespace fog::test
