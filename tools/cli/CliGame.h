#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CliChatWindow.h"
#include "CliGuideWindow.h"
#include "CliOptions.h"
#include "CliOutput.h"
#include "CliUIRoot.h"
#include "CliView.h"
#include "game/GameSession.h"
#include "platform/base/Logger.h"
#include "platform/base/Messenger.h"

namespace fog {

class GameplayManager;

// The game without its screens: starts it through the session that the game's scenes share,
// plugs in the text player's screens, and runs the frame loop at 60 frames per simulated
// second, moving the frame clock, the real clock and the local wall clock together.
class CliGame {
public:
    static constexpr int FRAMES_PER_SECOND = GameSession::FRAMES_PER_SECOND;

    explicit CliGame(CliOutput& out);
    ~CliGame();
    CliGame(const CliGame&) = delete;
    CliGame& operator=(const CliGame&) = delete;

    // False (with an error line) when the resource root or the cipher settings are unusable.
    bool Start(const CliOptions& options);
    // Unplugs the screens and forgets the game; the save files stay as the game left them.
    void Stop();
    bool IsRunning() const { return m_running; }

    void RunFrames(std::int64_t frames);
    // Moves only the local wall clock (the device's clock was changed).
    void MoveWallClock(double seconds);
    void SetLogEcho(bool on);

    GameplayManager& Gm();
    CliChatWindow& Chat() { return m_chat; }
    CliView& View() { return m_view; }
    std::int64_t FrameCount() const { return m_frames; }

private:
    void Frame();
    void AddListeners();
    void RemoveListeners();
    template <typename F>
    void Listen(const char* name, F&& callback);

    CliOutput& m_out;
    CliView m_view;
    CliChatWindow m_chat;
    CliUIRoot m_root;
    CliGuideWindow m_guide;
    bool m_running = false;
    bool m_logEcho = false;
    LogSink m_previousSink;
    bool m_previousLogEnabled = true;
    GameSession m_session;
    std::int64_t m_frames = 0;
    float m_contactCheckTime = 0.0f;
    bool m_phoneListened = false;  // a shake sheet waited at the last contact check
    std::vector<std::pair<const char*, Messenger::ListenerId>> m_listeners;
};

}  // namespace fog
