/*
 * Brings the game's process-wide services up in a fixed order, moves them on frame by frame and
 * takes them down again. Start mounts the resources, chooses where the state comes from, sets the
 * clocks and the random source, and gives the state to a newly created gameplay manager. After
 * that the host plugs in its screens and calls Loaded, then runs frames. Stop undoes this and may
 * be called at any time, as Start and the destructor do.
 */
#include "game/GameSession.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include <fmt/format.h>

#include "content/ResourcePaths.h"
#include "core/CipherSettings.h"
#include "core/CommonDefine.h"
#include "core/DebugLogDefine.h"
#include "core/EventNames.h"
#include "platform/base/DataFolder.h"
#include "platform/base/FrameTime.h"
#include "platform/base/Logger.h"
#include "platform/base/Messenger.h"
#include "platform/base/Random.h"
#include "platform/base/Resources.h"
#include "platform/base/Timers.h"
#include "platform/base/WallClock.h"
#include "rules/GameplayManager.h"
#include "rules/ScreenSeams.h"
#include "state/SaveFiles.h"

namespace fog {

namespace {}  // namespace

std::optional<DateTime> ParseLocalTime(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char sep = 0;
    const int n =
        std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &y, &mo, &d, &sep, &h, &mi, &s);
    // "2040-01-01 21:30" fills six fields and leaves the seconds at 0; "2040-01-01 21" fills five
    // and is refused. The separator counts as a field because %c stores it.
    if (n < 6 || (sep != ' ' && sep != 'T'))
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || y < 1)
        return std::nullopt;
    return DateTime::FromCivil(y, mo, d, h, mi, s);
}

std::string DefaultResourceRoot(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Where the link cannot be read, the path given on the command line is the fallback.
    if (ec)
        exe = fs::absolute(argv0, ec);
    const fs::path bin = exe.parent_path();
    const fs::path built = bin / ".." / "res";
    const fs::path installed = bin / ".." / "share" / "fogtalk" / "res";
    // The build folder wins when it exists, and also when neither folder does, so a later mount
    // error names that path. The result is normalised: /a/build/bin/../res becomes /a/build/res.
    const fs::path& root =
        fs::is_directory(built, ec) || !fs::is_directory(installed, ec) ? built : installed;
    return root.lexically_normal().string();
}

GameSession::~GameSession() {
    Stop();
}

std::vector<std::string> GameSession::StartupNews() const {
    // A preset start does not read the save files, so the last start-up report would not be about
    // this session.
    if (m_source == Source::Preset)
        return {};
    return SaveFiles::LastStartup().Lines();
}

std::string GameSession::StartupNewsForPlayer() const {
    if (m_source == Source::Preset)
        return {};
    return SaveFiles::LastStartup().ForPlayer();
}

const char* GameSession::SourceName(Source source) {
    switch (source) {
        case Source::SaveFile:
            return "save file";
        case Source::SavePoint:
            return "save point";
        case Source::Preset:
            return "state preset";
        case Source::NewGame:
            break;
    }
    return "content";
}

bool GameSession::Start(const SessionOptions& options, std::string& error) {
    // Start may be called on a running session: the old one is ended first, so its manager and
    // mount do not linger.
    Stop();
    DataFolder::Reset();
    if (!options.dataDir.empty())
        DataFolder::Set(options.dataDir);

    if (!Resources::Mount(options.resDir)) {
        error = fmt::format("cannot mount the resource root \"{}\"", options.resDir);
        return false;
    }
    std::string cipherError;
    if (!CipherSettings::LoadFromResources(&cipherError)) {
        error = "cipher settings: " + cipherError;
        // m_running is still false here, so Stop would return early; each failure after the mount
        // has to unmount by itself.
        Resources::Unmount();
        return false;
    }
    const std::string indexFile = ResourcePaths::File(ResourcePaths::CONTENT_INDEX);
    if (!Resources::Exists(indexFile)) {
        error = fmt::format("\"{}\" holds no content index ({})", options.resDir, indexFile);
        Resources::Unmount();
        return false;
    }

    // The game state is read here, once: the save file, else the save point, else a new game
    // built from the content index; the gameplay manager takes it as it is.
    GameplayManager::Setup setup;
    // A file that is there but cannot be read is kept beside itself before anything can write
    // over it, and the start-up report says so (SaveFiles::LastStartup).
    GameState state;
    if (options.preset) {
        state = *options.preset;
        m_source = Source::Preset;
    } else {
        switch (SaveFiles::ReadAtStartUp(state)) {
            case SaveFiles::StartSource::SaveFile:
                m_source = Source::SaveFile;
                break;
            case SaveFiles::StartSource::SavePoint:
                m_source = Source::SavePoint;
                break;
            case SaveFiles::StartSource::NewGame:
                m_source = Source::NewGame;
                break;
        }
    }

    m_manualClock = options.manualClock;
    WallClock::UseSystem();
    WallClock::SetOffsetSeconds(0);
    // options.now wins outright. Otherwise a save stamped 3 January with the system at 1 January
    // starts the clock on 3 January, while an older save starts at the system time. A new game has
    // no stamp to compare, as its state is built further down.
    if (m_manualClock) {
        // A simulated day may lie ahead of the system clock: the clock goes on from the local
        // time of the last periodic save.
        DateTime start = WallClock::Now();
        if (options.now) {
            start = *options.now;
        } else if (m_source != Source::NewGame) {
            start = std::max(start, state.Player.OfflineTime.Time);
        }
        WallClock::UseManual(start);
    } else if (options.now) {
        // The system clock keeps running and only a shift is added: a requested time one hour
        // ahead gives an offset of 3600 seconds.
        WallClock::SetOffsetSeconds(
            static_cast<double>(options.now->ticks - WallClock::Now().ticks) /
            DateTime::kTicksPerSecond);
    }
    FrameTime::Reset();
    Timers::Clear();
    // Seeded before the new game is built and the manager initialised, so with a fixed seed their
    // draws repeat too.
    Random::Seed(options.seed ? *options.seed
                              : static_cast<std::uint64_t>(
                                    std::chrono::steady_clock::now().time_since_epoch().count()));
    // A new game's time stamps are read from the session's clock, so it is built only now.
    if (m_source == Source::NewGame) {
        GameDataManager index;
        index.Init();
        // Starts from a blank state, whatever the attempt to read the save files left in it.
        state = GameState{};
        state.LoadDefault(index);
        setup.Index = index.Data();
    }
    // The manual clock was just set afresh, so the running totals that AdvanceWallClock compares
    // must restart with it.
    m_manualSeconds = 0.0;
    m_wallTicksMoved = 0;
    m_loaded = false;

    setup.State = std::move(state);
    GameplayManager::Create();
    GameplayManager::Instance()->Init(std::move(setup));
    // Set last, once the manager is initialised; Loaded and Stop do nothing before this.
    m_running = true;
    return true;
}

void GameSession::PlugSeams(IChatInterface* chat, IUIRoot* root, IGuideWindow* guide) {
    ScreenSeams::SetChatInterface(chat);
    ScreenSeams::SetUIRoot(root);
    ScreenSeams::SetGuideWindow(guide);
}

void GameSession::UnplugSeams() {
    ScreenSeams::Reset();
}

void GameSession::Loaded() {
    if (m_loaded || !m_running)
        return;
    // Set before the broadcast, so a listener that calls Loaded again does not send the event
    // twice.
    m_loaded = true;
    Messenger::Broadcast(EventNames::MSG_GAME_LOAD_COMPLETE);
}

void GameSession::AdvanceWallClock(double dt) {
    if (!m_manualClock || !WallClock::IsManual())
        return;
    // The total is rounded, not each step, so rounding errors do not add up. If a second had 100
    // ticks, frames of 1/60 s would move 2, 1 and 2 ticks, making 5 after three frames and 100
    // after sixty; rounding each frame alone would give 120.
    m_manualSeconds += dt;
    const auto target = static_cast<std::int64_t>(
        std::llround(m_manualSeconds * static_cast<double>(DateTime::kTicksPerSecond)));
    WallClock::AdvanceManual(static_cast<double>(target - m_wallTicksMoved) /
                             DateTime::kTicksPerSecond);
    m_wallTicksMoved = target;
}

void GameSession::BeginFrame(double dt) {
    // Both clocks move before the timers run, so a timer that fires sees this frame's time.
    FrameTime::Advance(dt);
    AdvanceWallClock(dt);
    Timers::Tick();
}

void GameSession::UpdateRules() {
    if (GameplayManager* gm = GameplayManager::Instance())
        gm->Update(FrameTime::DeltaTime());
}

void GameSession::Stop() {
    if (!m_running)
        return;
    m_running = false;
    m_loaded = false;
    // The seams go first, so the manager cannot reach a screen while it is destroyed; resources
    // and data folder are released after it, so they are still in place during its teardown.
    ScreenSeams::Reset();
    GameplayManager::Destroy();
    Timers::Clear();
    WallClock::UseSystem();
    WallClock::SetOffsetSeconds(0);
    FrameTime::Reset();
    Resources::Unmount();
    DataFolder::Reset();
}

}  // namespace fog
