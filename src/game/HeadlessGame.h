#pragma once

// HeadlessGame: the real game (start scene, main scene, every screen) in-process, without a
// window, on a manual clock: time passes only when a test or a script says so.
//
// C++ screen tests (link fogtalk_game and fogtalk_fixtures or use FOGTALK_RES_DIR):
//
//     HeadlessOptions options;
//     options.resDir = FOGTALK_RES_DIR;          // the resource root (shipped story) or a
//     options.dataDir = scratchFolder;           // test root; a fresh data folder per test
//     options.now = DateTime::FromCivil(2040, 1, 1, 21, 0, 0);
//     options.startAt = HeadlessOptions::StartAt::Main;   // skip the 9.5 s splash
//     HeadlessGame game(options);
//     ASSERT_TRUE(game.Ok()) << game.Error();
//     game.Wait(1.0);                            // 60 frames of game time, wall clock too
//     Node* story = game.Find("*/Toggles/Story");   // script target syntax, see UiTarget.h
//     ASSERT_TRUE(game.Driver().Tap(*story));    // the real pointer path, hit test included
//     EXPECT_TRUE(game.IsVisible("*/StoryInterface"));
//     auto [code, output] =
//         game.RunScript("tap */Toggles/Chat\nexpect text */Header/Title \"雾语\"\n");
//     EXPECT_EQ(code, 0) << output;
//     AudioManager::TakeRequestLog();            // or the script's `sounds`
//
// The game's log lines ("log: TAG: message") and each failed expectation
// ("expect failed at LINE: COMMAND: why") go to options.out, or are kept for TakeOutput().
// RunScript's exit code: 0 when everything held, 1 when an expectation failed, 2 when the
// script is wrong (nothing is run then; each wrong line is named).
//
// Only one HeadlessGame may live at a time (the game's managers are process-wide). The
// canvas is 720 × 1280 units drawn at scale 1, so canvas units are window pixels here. The
// random source is seeded with options.seed (1 unless set), the pace is options.pace, and
// the player's settings file is not read, so runs repeat exactly. Every UiTestDriver call
// (Tap, Drag, Frames…) runs whole game frames: the wall clock moves with them.
//
// Scripts (`fogtalk --ui-script FILE`) take one command a line, `#` starting a comment:
//   wait S | until TARGET [S] | tap TARGET ["words"] | press TARGET S |
//   drag TARGET DX DY [S] (canvas units, y down) | scroll TARGET | swipe left|right|up|down |
//   back | shake | clock +S|-S | expect [no] TARGET | expect text TARGET "words" |
//   shot FILE.png | tree [TARGET] | sounds | state | quit
// CTest: fogtalk_add_ui_script(NAME n SCRIPT file [RES dir] [ARGS ...]) in cmake/Fogtalk.cmake.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/DateTime.h"
#include "platform/base/Logger.h"
#include "rules/Pace.h"

namespace fog {

class App;
class GameSession;
class Node;
class UiTestDriver;

struct HeadlessOptions {
    enum class StartAt { Start, Main };

    std::string resDir;           // the resource root to play
    std::string dataDir;          // empty: FOGTALK_DATA_DIR, else the XDG default
    std::optional<DateTime> now;  // the local wall clock at start; empty: the
                                  // system's (or a save's that lies ahead)
    std::uint64_t seed = 1;       // every random draw
    PaceMode pace = PaceMode::Real;
    StartAt startAt = StartAt::Start;
    std::ostream* out = nullptr;  // nullptr: kept for TakeOutput()
};

class HeadlessGame {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit HeadlessGame(HeadlessOptions options);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // False when no surface could be made or the game could not start (Error says why).
    bool Ok() const { return m_ok; }
    const std::string& Error() const { return m_error; }

    App& GetApp() { return *m_app; }
    UiTestDriver& Driver() { return *m_driver; }
    GameSession& Session();
    Node& Canvas();

    // Runs `seconds` of game time at 60 frames a second (the wall clock moves with it).
    void Wait(double seconds);
    // Target lookup as scripts write it (UiTarget.h); nullptr when absent or malformed.
    Node* Find(std::string_view target);
    bool IsVisible(std::string_view target);
    bool IsVisible(const Node& node);
    // The game asked to quit (the quit window, or a script's quit).
    bool QuitRequested() const;

    // Runs a script; the exit code and everything printed since the last TakeOutput (or
    // only the exit code when options.out is set: the output went there).
    std::pair<int, std::string> RunScript(std::string_view script);
    std::ostream& Out() { return *m_out; }
    std::string TakeOutput();

private:
    HeadlessOptions m_options;
    std::ostringstream m_buffer;
    std::ostream* m_out = nullptr;
    std::unique_ptr<App> m_app;
    std::unique_ptr<UiTestDriver> m_driver;
    LogSink m_previousSink;
    bool m_previousLogEnabled = true;
    bool m_ok = false;
    std::string m_error;
};

}  // namespace fog
