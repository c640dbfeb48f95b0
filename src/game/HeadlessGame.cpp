/*
 * Runs the whole game in-process on SDL's dummy drivers, with time moved by the caller. The
 * constructor redirects the log, registers the scenes with a manual clock, creates the app and its
 * test driver, and loads the first scene; the other methods work through that driver or look up
 * nodes under the app's root. The destructor goes back through these steps, and the order there
 * matters because the pieces refer to each other.
 */
#include "game/HeadlessGame.h"

#include <SDL.h>

#include <cstdlib>
#include <ostream>

#include "game/GameScenes.h"
#include "game/GameSession.h"
#include "game/UiScript.h"
#include "game/UiTarget.h"
#include "platform/runtime/App.h"
#include "platform/scene/Node.h"
#include "platform/testing/UiTestDriver.h"

namespace fog {

HeadlessGame::HeadlessGame(HeadlessOptions options) : m_options(std::move(options)) {
    m_out = m_options.out ? m_options.out : &m_buffer;
    // No window and no sound device, whatever the environment says.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // SDL reads these variables when its subsystems start, so they must be set before the App is
    // made.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    m_previousLogEnabled = Logger::IsEnabled();
    // The sink captures this object and writes through m_out, so the destructor has to put the
    // previous sink back.
    m_previousSink = Logger::SetSink(
        [this](const LogEntry& entry) { *m_out << "log: " << entry.Line() << "\n"; });
    Logger::SetEnabled(true);
    Pace::Set(m_options.pace);

    SessionOptions session;
    session.resDir = m_options.resDir;
    session.dataDir = m_options.dataDir;
    session.now = m_options.now;
    session.seed = m_options.seed;
    session.manualClock = true;
    // The scene builder starts the session from these options, so they are registered before any
    // scene is loaded.
    GameScenes::Register(session);

    AppOptions app;
    app.headless = true;
    app.width = 720;
    app.height = 1280;
    m_app = std::make_unique<App>(app);
    if (!m_app->Ok()) {
        m_error = "no surface to draw on";
        // The driver does not exist yet at this point, so Wait and Driver may be used only after
        // Ok has returned true.
        return;
    }
    m_driver = std::make_unique<UiTestDriver>(*m_app, kFrameSeconds);
    const char* scene = m_options.startAt == HeadlessOptions::StartAt::Main ? GameScenes::kMain
                                                                            : GameScenes::kStart;
    m_app->LoadSceneNow(scene);
    // Register emptied the error text, so any text here comes from the scene just loaded.
    if (!GameScenes::StartError().empty()) {
        m_error = GameScenes::StartError();
        return;
    }
    m_ok = true;
}

HeadlessGame::~HeadlessGame() {
    // The rules must not call into screens that are being destroyed.
    GameScenes::Session().UnplugSeams();
    // The driver was built on a reference to the app and therefore goes first. The session stops
    // only after the app and its scenes are gone.
    m_driver.reset();
    m_app.reset();
    GameScenes::Shutdown();
    Pace::Set(PaceMode::Real);
    Logger::SetSink(m_previousSink);
    Logger::SetEnabled(m_previousLogEnabled);
    SDL_Quit();
}

GameSession& HeadlessGame::Session() {
    return GameScenes::Session();
}

Node& HeadlessGame::Canvas() {
    return m_app->Root();
}

void HeadlessGame::Wait(double seconds) {
    m_driver->Seconds(seconds);
}

Node* HeadlessGame::Find(std::string_view target) {
    std::string error;
    const auto parsed = UiTarget::Parse(target, error);
    return parsed ? parsed->Find(Canvas()) : nullptr;
}

bool HeadlessGame::IsVisible(std::string_view target) {
    const Node* node = Find(target);
    return node && IsVisible(*node);
}

bool HeadlessGame::IsVisible(const Node& node) {
    return UiTarget::IsVisible(node, Canvas());
}

bool HeadlessGame::QuitRequested() const {
    return m_app && m_app->QuitRequested();
}

std::pair<int, std::string> HeadlessGame::RunScript(std::string_view script) {
    // A game that did not start reports 2, the same code as a faulty script, and the script is not
    // looked at.
    const int code = m_ok ? UiScript::Run(*this, script) : 2;
    return {code, TakeOutput()};
}

std::string HeadlessGame::TakeOutput() {
    std::string text = m_buffer.str();
    // Emptying the buffer makes each call return just what was printed since the one before; with
    // options.out set it stays empty.
    m_buffer.str({});
    return text;
}

}  // namespace fog
