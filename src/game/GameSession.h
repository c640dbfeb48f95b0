#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/DateTime.h"
#include "state/GameState.h"

namespace fog {

class IChatInterface;
class IGuideWindow;
class IUIRoot;

// "2040-01-01 21:30:00" (or "2040-01-01T21:30:00", seconds optional) as a local time.
std::optional<DateTime> ParseLocalTime(const std::string& text);

// The resource root beside the running program: build/bin → build/res; an installed
// PREFIX/bin → PREFIX/share/fogtalk/res.
std::string DefaultResourceRoot(const char* argv0);

// How a session starts: the same for the game's window, the headless driver and the text
// player.
struct SessionOptions {
    std::string resDir;                 // the resource root (folder or archive)
    std::string dataDir;                // empty: FOGTALK_DATA_DIR, else the XDG default
    std::optional<DateTime> now;        // the local wall clock at start
    std::optional<std::uint64_t> seed;  // every random draw; empty: from the system
    // Time passes only through frames (headless driver, text player). Such a clock goes on
    // from where the last session left it when the save lies ahead of the system clock.
    bool manualClock = false;
    // Play from this state instead of the save files (a writer's preset); the save file is
    // written as the game goes on, the preset's own file never.
    std::optional<GameState> preset;
};

// The start-up and frame sequence that every way of playing shares. Start: mount the resource
// root, read the cipher settings, choose the data folder, read the save file once, set the
// clocks and the random source, create and initialise the gameplay manager. The host then
// plugs in its screens, says Loaded (the dialog-sheet engine resumes the conversations in
// progress), and runs frames: timers, then the screens, then the rules.
class GameSession {
public:
    static constexpr int FRAMES_PER_SECOND = 60;

    // Where the game state came from.
    enum class Source { SaveFile, SavePoint, NewGame, Preset };

    GameSession() = default;
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // False with `error` set when the resource root, the cipher settings or the content index
    // are unusable; nothing is left mounted then.
    bool Start(const SessionOptions& options, std::string& error);
    bool IsRunning() const { return m_running; }
    Source StartedFrom() const { return m_source; }
    static const char* SourceName(Source source);
    // What start-up has to tell the player about the save files (kept copies of unreadable
    // ones, members that took their defaults, a folder that cannot be written); empty when the
    // game started from a preset.
    std::vector<std::string> StartupNews() const;
    std::string StartupNewsForPlayer() const;

    // The screens the rules talk to (any may be nullptr); unplugged again by Stop.
    void PlugSeams(IChatInterface* chat, IUIRoot* root, IGuideWindow* guide);
    void UnplugSeams();
    // Everything is in place: broadcasts the load-complete event once.
    void Loaded();

    // One frame of `dt` seconds on the session's clocks, for hosts without a frame loop of
    // their own: the manual wall clock and the frame clock move, timers run, then `screens`,
    // then the rules.
    template <typename Screens>
    void Frame(double dt, Screens&& screens) {
        BeginFrame(dt);
        screens();
        UpdateRules();
    }
    void Frame(double dt) {
        Frame(dt, [] {});
    }
    // The frame's clocks and timers (moves the manual wall clock by exact ticks, so that
    // 60 frames are exactly one second).
    void BeginFrame(double dt);
    // Moves only the manual wall clock, as a frame loop with its own frame clock does.
    void AdvanceWallClock(double dt);
    // The rules' tick with this frame's time.
    void UpdateRules();

    // Unplugs the seams, forgets the gameplay manager and its timers, unmounts. The save files
    // stay as the game left them.
    void Stop();

private:
    bool m_running = false;
    bool m_loaded = false;
    Source m_source = Source::NewGame;
    double m_manualSeconds = 0.0;       // seconds moved by frames so far
    std::int64_t m_wallTicksMoved = 0;  // wall-clock ticks moved by frames so far
    bool m_manualClock = false;
};

}  // namespace fog
