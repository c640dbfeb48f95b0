#include "CliGame.h"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "CliText.h"
#include "core/CipherSettings.h"
#include "core/CommonDefine.h"
#include "core/EventNames.h"
#include "rules/GameplayManager.h"
#include "platform/base/DataFolder.h"
#include "platform/base/FrameTime.h"
#include "platform/base/Random.h"
#include "platform/base/Resources.h"
#include "platform/base/Timers.h"
#include "platform/base/WallClock.h"
#include "rules/CharacterStateManager.h"
#include "rules/GameEventManager.h"
#include "rules/ScreenSeams.h"
#include "state/SaveFiles.h"

namespace fog {

namespace {

constexpr const char* CONTENT_INDEX_FILE = "data/HelpData/GameDataHelpData.json";
// The contact list checks its marks (and so whether a shake is awaited) every 2 s.
constexpr float CONTACT_CHECK_INTERVAL = 2.0f;

// Which file start-up will take the game from, read the way start-up reads it.
// Why a save file that is there cannot be played; empty when it can, or is not there.
std::string SaveProblem(SaveFiles::ReadResult result) {
    switch (result) {
        case SaveFiles::ReadResult::Empty:
            return "it is empty";
        case SaveFiles::ReadResult::NotJson:
            return "it is not JSON";
        case SaveFiles::ReadResult::NotAGameState:
            return "it holds no game state";
        default:
            return {};
    }
}

const char* PeekSave(GameState& state, std::string& problem) {
    const auto result = SaveFiles::ReadSave(CommonDefine::SAVE_PATH(), state);
    if (result == SaveFiles::ReadResult::Ok)
        return "save file";
    problem = SaveProblem(result);
    if (SaveFiles::ReadSave(CommonDefine::SAVE_TEMP_PATH(), state) == SaveFiles::ReadResult::Ok) {
        return "save point";
    }
    return nullptr;
}

}  // namespace

CliGame::CliGame(CliOutput& out)
    : m_out(out), m_chat(out), m_root(out, m_view, m_chat), m_guide(out) {}

CliGame::~CliGame() {
    Stop();
}

GameplayManager& CliGame::Gm() {
    return *GameplayManager::Instance();
}

bool CliGame::Start(const CliOptions& options) {
    Stop();
    DataFolder::Reset();
    if (!options.dataDir.empty())
        DataFolder::Set(options.dataDir);

    if (!Resources::Mount(options.resDir)) {
        m_out.Error(fmt::format("cannot mount the resource root \"{}\"", options.resDir));
        return false;
    }
    std::string cipherError;
    if (!CipherSettings::LoadFromResources(&cipherError)) {
        m_out.Error("cipher settings: " + cipherError);
        Resources::Unmount();
        return false;
    }
    if (!Resources::Exists(CONTENT_INDEX_FILE)) {
        m_out.Error(
            fmt::format("\"{}\" holds no content index ({})", options.resDir, CONTENT_INDEX_FILE));
        Resources::Unmount();
        return false;
    }

    m_logEcho = options.log;
    m_previousLogEnabled = Logger::IsEnabled();
    m_previousSink = Logger::SetSink([this](const LogEntry& entry) {
        if (m_logEcho)
            m_out.Line("log: " + entry.Line());
    });
    Logger::SetEnabled(m_logEcho);

    // The clock goes on from where the last session left it: a save remembers the local time
    // of its last periodic save, and a simulated day may lie ahead of the system clock.
    GameState saved;
    std::string saveProblem;
    const char* source = PeekSave(saved, saveProblem);
    WallClock::UseSystem();
    DateTime start = WallClock::Now();
    if (options.now) {
        start = *options.now;
    } else if (source) {
        start = std::max(start, saved.Player.OfflineTime.Time);
    }
    WallClock::UseManual(start);
    FrameTime::Reset();
    Timers::Clear();
    Random::Seed(options.seed ? *options.seed
                              : static_cast<std::uint64_t>(
                                    std::chrono::steady_clock::now().time_since_epoch().count()));
    m_frames = 0;
    m_wallTicksMoved = 0;
    m_contactCheckTime = 0.0f;
    m_phoneListened = false;
    m_view = CliView{};
    m_chat.Hide();

    // The start scene.
    GameplayManager::Create();
    GameplayManager::Instance()->Init();
    // The main scene's driver: the screens exist, then the engine resumes the conversations.
    ScreenSeams::SetChatInterface(&m_chat);
    ScreenSeams::SetUIRoot(&m_root);
    ScreenSeams::SetGuideWindow(&m_guide);
    AddListeners();
    m_running = true;
    // A player whose progress is gone must hear it, not find a new game without a word.
    if (!saveProblem.empty()) {
        m_out.Line(fmt::format("fogtalk-cli: the save file {} cannot be read: {}",
                               CommonDefine::SAVE_PATH(), saveProblem));
    }
    m_out.Line(fmt::format("fogtalk-cli: {} from {}, clock {}", source ? "game" : "new game",
                           source ? source : "content", WallClock::Now()));
    Messenger::Broadcast(EventNames::MSG_GAME_LOAD_COMPLETE);
    return true;
}

void CliGame::Stop() {
    if (!m_running)
        return;
    m_running = false;
    RemoveListeners();
    ScreenSeams::Reset();
    GameplayManager::Destroy();
    Timers::Clear();
    m_chat.Hide();
    m_view = CliView{};
    Logger::SetSink(m_previousSink);
    Logger::SetEnabled(m_previousLogEnabled);
    WallClock::UseSystem();
    FrameTime::Reset();
    Resources::Unmount();
    DataFolder::Reset();
}

void CliGame::RunFrames(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames; ++i)
        Frame();
    m_out.Flush();
}

void CliGame::Frame() {
    constexpr double dt = 1.0 / FRAMES_PER_SECOND;
    FrameTime::Advance(dt);
    // Whole ticks, so that the wall clock moves exactly one second per 60 frames.
    ++m_frames;
    const std::int64_t target = m_frames * DateTime::kTicksPerSecond / FRAMES_PER_SECOND;
    WallClock::AdvanceManual(static_cast<double>(target - m_wallTicksMoved) /
                             DateTime::kTicksPerSecond);
    m_wallTicksMoved = target;
    Timers::Tick();
    m_root.Frame();
    GameplayManager& gm = Gm();
    gm.Update(FrameTime::DeltaTime());
    if (m_contactCheckTime > CONTACT_CHECK_INTERVAL) {
        m_contactCheckTime = 0.0f;
        gm.EventMgr->GetHaveAIShakeDs();
        // The contact list's shake mark is all the screen shows; say it once as it appears.
        if (gm.EventMgr->IsCanShake && !m_phoneListened) {
            m_out.Event("waiting for a shake: " +
                        CliText::Character(GameEventManager::SHAKE_CHARACTER_ID));
        }
        m_phoneListened = gm.EventMgr->IsCanShake;
    }
    m_contactCheckTime += FrameTime::DeltaTime();
}

void CliGame::MoveWallClock(double seconds) {
    WallClock::AddOffsetSeconds(seconds);
}

void CliGame::SetLogEcho(bool on) {
    m_logEcho = on;
    Logger::SetEnabled(on);
}

template <typename F>
void CliGame::Listen(const char* name, F&& callback) {
    m_listeners.emplace_back(name, Messenger::AddListener(name, std::forward<F>(callback)));
}

void CliGame::AddListeners() {
    using namespace EventNames;
    Listen(MSG_DS_START, [this](int dsid) {
        m_out.Event(fmt::format("start [{}] {}", dsid,
                                CliText::Character(DialogSheetData::GetCharacterIDFrom(dsid))));
    });
    Listen(MSG_CHARACTER_UNLOCKED,
           [this](int id) { m_out.Event("unlocked character " + CliText::Character(id)); });
    Listen(MSG_CHARACTER_AFFABILITY_CHANGED, [this](int id) {
        m_out.Event(fmt::format("affability {}: {}", CliText::Character(id),
                                Gm().CharacterMgr->GetCharacterAffability(id)));
    });
    Listen(MSG_CHARACTER_ALIVEORDEAD_CHANGE, [this]() {
        std::string dead;
        for (int id : CommonDefine::CHARACTER_IDS) {
            if (Gm().CharacterMgr->IsCharacterAlive(id))
                continue;
            dead += (dead.empty() ? "" : ", ") + CliText::Character(id);
        }
        const int revived = Gm().CharacterMgr->ResurrectionCharacterId();
        m_out.Event(fmt::format("characters: dead [{}] revived [{}]", dead,
                                revived ? CliText::Character(revived) : ""));
    });
    Listen(MSG_ITEM_UNLOCKED,
           [this](int id) { m_out.Event("unlocked item " + CliText::Item(id)); });
    Listen(MSG_ITEM_SCANNED, [this](int id) { m_out.Event("scanned item " + CliText::Item(id)); });
    Listen(MSG_ITEM_COLLECTED,
           [this](int id) { m_out.Event("collected item " + CliText::Item(id)); });
    Listen(MSG_TERM_UNLOCKED,
           [this](int id) { m_out.Event("unlocked term " + CliText::Term(id)); });
    Listen(MSG_TERM_SCANNED, [this](int id) { m_out.Event("scanned term " + CliText::Term(id)); });
    Listen(MSG_STORY_ARTICLE_UNLOCKED,
           [this](int id) { m_out.Event("unlocked article " + CliText::Article(id)); });
    Listen(MSG_STORY_ARTICLE_FINISHED,
           [this](int id) { m_out.Event("finished article " + CliText::Article(id)); });
}

void CliGame::RemoveListeners() {
    for (const auto& [name, id] : m_listeners)
        Messenger::RemoveListener(name, id);
    m_listeners.clear();
}

}  // namespace fog
