// The frame tick of the rules in a busy late game: 200 scheduled character-initiated sheets
// not yet due, 10 sheets running (one per character, each waiting for its typed sentence,
// each with a pending time-out) and 50 player-started sheets waiting in their pool.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "core/CommonDefine.h"
#include "rules/GameplayManager.h"
#include "platform/base/DataFolder.h"
#include "platform/base/FrameTime.h"
#include "platform/base/Logger.h"
#include "platform/base/Messenger.h"
#include "platform/base/Timers.h"
#include "platform/base/WallClock.h"
#include "rules/ChatStateManager.h"
#include "rules/GameEventManager.h"
#include "rules/IUIRoot.h"
#include "rules/ScreenSeams.h"

namespace fog {
namespace {

class OpenRoot : public IUIRoot {
public:
    bool CanStartNewChatInCurView() const override { return true; }
    void ShowScreenEffect() override {}
};

struct BusyGame {
    BusyGame() {
        // Logging stays off unless BENCH_LOG is in the environment; its value is not looked at, so
        // even an empty one turns it on.
        Logger::SetEnabled(getenv("BENCH_LOG") != nullptr);
        // The process id keeps two bench processes apart, but two fixtures in one process would
        // share this folder, and the first destroyed would delete it for both.
        m_dir = (std::filesystem::temp_directory_path() /
                 ("fogtalk-rules-bench-" + std::to_string(getpid())))
                    .string();
        std::filesystem::create_directories(m_dir);
        DataFolder::Set(m_dir);
        Messenger::Clear();
        Timers::Clear();
        FrameTime::Reset();
        ScreenSeams::SetUIRoot(&m_root);

        GameplayManager::Setup setup;
        setup.Config = GameplayConfig{};
        setup.Config->m_sentenceDelayMin = 1.0e9f;  // the running sheets stay typing
        setup.Index = GameDataHelperData{};
        setup.Items = ItemDataList{};
        setup.Story = StoryContents{};
        setup.ChapterDesc = AllChapterDesc{};
        setup.GuideData = AllGuideData{};
        GameState state;
        for (int id : CommonDefine::CHARACTER_IDS) {
            state.Character.CharacterList.push_back(CharacterState{id, true, 0, true});
            ChatCharacterState chat;
            chat.LoadDefault(id);
            state.Chat.ChatList.push_back(chat);
        }
        state.Player.LoadDefault();
        // One due time shared by all 200 entries, two days ahead, so none comes due while the loop
        // runs.
        const DateTime later = WallClock::Now().AddDays(2);
        for (int serial = 1; serial <= 200; ++serial) {
            // The second argument cycles through 1 to 10: serial 1 gives 2, serial 9 gives 10,
            // serial 10 gives 1. That spreads the 200 sheets evenly, 20 to each character.
            const int dsid = DialogSheetData::MakeDsId(serial, 1 + serial % 10, DSType::DS_BRANCH);
            state.Event.WaitToTriggerAIDsEventList.list.push_back(
                AIDsEvent{dsid, -1, SerializebleDateTime(later)});
        }
        for (int serial = 1; serial <= 50; ++serial)
            state.Event.WaitToTriggerPlayerDsHs.Add(
                DialogSheetData::MakeDsId(serial, 1 + serial % 10, DSType::DS_CHAT));
        for (int c : CommonDefine::CHARACTER_IDS) {
            const int dsid = DialogSheetData::MakeDsId(500, c, DSType::DS_MAIN);
            DsBaseInfo info;
            info.dsid = dsid;
            info.triggertype = static_cast<int>(DSTriggerType::TRI_PLAYER);
            info.suspendtime = 86400;
            setup.Index->DsBaseInfoDic.Set(dsid, info);
            DialogSheetData sheet;
            sheet.dsid = dsid;
            SentenceData line;
            line.type = 1;
            line.text = "还在打字";
            sheet.sentences = {line, line};
            sheet.schildren = {{{1}}};
            setup.Sheets.push_back(sheet);
        }
        setup.State = std::move(state);
        GameplayManager* gm = GameplayManager::Create();
        gm->Init(std::move(setup));
        // Cleared before the first sheet starts, so the starts below already run with it off.
        gm->IsAutoSaveData = false;
        for (int c : CommonDefine::CHARACTER_IDS)
            gm->TryToStartOneDs(DialogSheetData::MakeDsId(500, c, DSType::DS_MAIN), false);
    }
    // The manager goes first, while the root and the folder it was given still exist. m_root is
    // destroyed only after this body, so the seam lets go of it in time.
    ~BusyGame() {
        GameplayManager::Destroy();
        ScreenSeams::Reset();
        Messenger::Clear();
        Timers::Clear();
        DataFolder::Reset();
        std::filesystem::remove_all(m_dir);
        Logger::SetEnabled(true);
    }

    OpenRoot m_root;
    std::string m_dir;
};

void BM_GameplayManagerUpdate(benchmark::State& st) {
    BusyGame game;
    GameplayManager& gm = *GameplayManager::Instance();
    for (auto _ : st) {
        // The clock moves first, since the timers and the delta passed to Update belong to the new
        // frame.
        FrameTime::Advance(1.0 / 60.0);
        Timers::Tick();
        gm.Update(FrameTime::DeltaTime());
    }
    st.counters["scheduled"] =
        static_cast<double>(gm.State().Event.WaitToTriggerAIDsEventList.list.size());
    st.counters["running"] = static_cast<double>(gm.ChatMgr->PendingSentenceCount());
}
BENCHMARK(BM_GameplayManagerUpdate)->Unit(benchmark::kMicrosecond);

// The scheduler's re-check, run on every sheet start and end, clue collected, article change,
// unlock and affability change: 200 character-initiated sheets whose conditions do not hold.
void BM_SchedulerRecheck(benchmark::State& st) {
    BusyGame game;
    GameplayManager& gm = *GameplayManager::Instance();
    // A copy, extended below and given back through Init before timing starts.
    GameDataHelperData index = gm.GameDataMgr.Data();
    for (int serial = 1; serial <= 200; ++serial) {
        // Serials 1001 to 1200 stay clear of the fixture's 1 to 200 and 500.
        const int dsid = DialogSheetData::MakeDsId(1000 + serial, 1 + serial % 10, DSType::DS_MAIN);
        DsBaseInfo info;
        info.dsid = dsid;
        info.triggertype = static_cast<int>(DSTriggerType::TRI_AI);
        info.beginchapterid = 1000 + serial;  // never finished
        info.enabledbydsid = dsid + 1;
        index.DsBaseInfoDic.Set(dsid, info);
        gm.State().Event.InStackAIDSIdList.push_back(dsid);
    }
    gm.GameDataMgr.Init(index);
    for (auto _ : st)
        gm.EventMgr->CheckNewAIDSEvent();
    // Read after the loop: 200 sheets were queued above, so a lower figure means some left the
    // list.
    st.counters["waiting"] = static_cast<double>(gm.State().Event.InStackAIDSIdList.size());
}
BENCHMARK(BM_SchedulerRecheck)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fog
