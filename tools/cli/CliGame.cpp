/*
 * Runs the game for the text player one simulated frame at a time. Start takes over the logger,
 * opens the session, plugs in the screens, registers the listeners and only then tells the session
 * that loading is done; Stop takes these down again. RunFrames repeats Frame, which advances the
 * session, calls the root screen back and writes out the pending saves. What the rules broadcast
 * on the way comes back through the listeners and is printed as event lines on the shared output.
 */
#include "CliGame.h"

#include <fmt/format.h>

#include "CliText.h"
#include "core/CommonDefine.h"
#include "core/EventNames.h"
#include "platform/base/FrameTime.h"
#include "platform/base/WallClock.h"
#include "rules/CharacterStateManager.h"
#include "rules/GameEventManager.h"
#include "rules/GameplayManager.h"
#include "rules/Pace.h"
#include "state/SaveFiles.h"

namespace fog {

namespace {

// The contact list checks its marks (and so whether a shake is awaited) every 2 s.
constexpr float CONTACT_CHECK_INTERVAL = 2.0f;

}  // namespace

// m_root keeps references to m_view and m_chat, so both have to live as long as it does; Start and
// Stop reset them in place and the references stay valid.
CliGame::CliGame(CliOutput& out)
    : m_out(out), m_chat(out), m_root(out, m_view, m_chat), m_guide(out) {}

CliGame::~CliGame() {
    // The log sink and the listeners capture `this`, so they have to be gone before the members
    // are destroyed.
    Stop();
}

GameplayManager& CliGame::Gm() {
    return *GameplayManager::Instance();
}

bool CliGame::Start(const CliOptions& options) {
    Stop();
    m_logEcho = options.log;
    // The logger's switch and sink are shared state, so the earlier values are kept here and put
    // back by Stop, or further down when the session fails to start.
    m_previousLogEnabled = Logger::IsEnabled();
    m_previousSink = Logger::SetSink([this](const LogEntry& entry) {
        if (m_logEcho)
            m_out.Line("log: " + entry.Line());
    });
    Logger::SetEnabled(m_logEcho);

    Pace::Set(options.pace.value_or(PaceMode::Real));
    SessionOptions session;
    session.resDir = options.resDir;
    session.dataDir = options.dataDir;
    session.now = options.now;
    session.seed = options.seed;
    session.manualClock = true;
    session.preset = options.preset;
    std::string error;
    if (!m_session.Start(session, error)) {
        // m_running is still false here, so a later Stop would return at once; this path has to
        // restore the logger itself.
        m_out.Error(error);
        Logger::SetSink(m_previousSink);
        Logger::SetEnabled(m_previousLogEnabled);
        return false;
    }
    m_frames = 0;
    m_contactCheckTime = 0.0f;
    m_phoneListened = false;
    m_view = CliView{};
    m_chat.Hide();

    // The main scene's driver: the screens exist, then the engine resumes the conversations.
    m_session.PlugSeams(&m_chat, &m_root, &m_guide);
    AddListeners();
    m_running = true;
    // A player whose progress is gone must hear it, not find a new game without a word.
    for (const std::string& news : m_session.StartupNews())
        m_out.Line("fogtalk-cli: " + news);
    const auto source = m_session.StartedFrom();
    const bool fresh = source == GameSession::Source::NewGame;
    m_out.Line(fmt::format("fogtalk-cli: {} from {}, clock {}", fresh ? "new game" : "game",
                           GameSession::SourceName(source), WallClock::Now()));
    // Comes after AddListeners, so that events broadcast while the conversations resume are
    // already printed, below the start line.
    m_session.Loaded();
    return true;
}

void CliGame::Stop() {
    if (!m_running)
        return;
    m_running = false;
    // The listeners go before the session does, so nothing broadcast during its shutdown is
    // printed.
    RemoveListeners();
    m_session.Stop();
    m_chat.Hide();
    m_view = CliView{};
    Logger::SetSink(m_previousSink);
    Logger::SetEnabled(m_previousLogEnabled);
}

// At 60 frames per simulated second, 150 frames move the game on by 2.5 s. A count of zero or less
// runs no frame but still flushes.
void CliGame::RunFrames(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames; ++i)
        Frame();
    m_out.Flush();
}

void CliGame::Frame() {
    ++m_frames;
    m_session.Frame(1.0 / FRAMES_PER_SECOND, [this] { m_root.Frame(); });
    // The text player has no frame to keep short: a frame's saves are on disk before the next
    // frame, so nothing the player reads is ahead of the save.
    SaveFiles::FlushWrites();
    GameplayManager& gm = Gm();
    // The frame's time is added after this test and the sum must exceed 2 s, so at 1/60 s a frame
    // the check runs about every 120 frames, the first one about 2 s after Start.
    if (m_contactCheckTime > CONTACT_CHECK_INTERVAL) {
        m_contactCheckTime = 0.0f;
        gm.EventMgr->GetHaveAIShakeDs();
        // The contact list's shake mark is all the screen shows; say it once as it appears.
        if (gm.EventMgr->IsCanShake && !m_phoneListened) {
            m_out.Event("waiting for a shake: " +
                        CliText::Character(GameEventManager::SHAKE_CHARACTER_ID));
        }
        // Keeps the mark for the next check, so the line is printed only when it turns on: checks
        // that see off, on, on, off, on print it twice.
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

// Stores the name's pointer, not a copy, so the string must outlive the registration;
// RemoveListeners needs both the name and the id.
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
    // The event carries only the character's id, so the new value is read from the manager when
    // the line is printed.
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
        // An id of 0 means that nobody was revived and leaves the second pair of brackets empty.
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
