#pragma once

// PlayBot: plays a plan (BotPlan.h) through the real screens of a HeadlessGame, deciding
// only from what is on screen: the visible nodes, their words and the driver's taps. A step
// whose target never shows is a fault of the game, reported with the plan's line, what the
// screen showed and the state, and the play stops there.
//
// At a restart (a game killed and started again on the same data folder) the bot may not
// know how far the last run got before its last save: with `resync` it looks for the first
// of the next steps whose target shows, as a player who half remembers would. What it
// reads of the game state goes to the progress file only, to report, never to decide.

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BotClock.h"
#include "BotPlan.h"
#include "platform/base/Logger.h"
#include "platform/math/Geometry.h"

namespace fog {

class HeadlessGame;
struct GameState;

struct PlayBotFigures {
    std::vector<double> frameMs;  // every frame the bot ran, in machine time
    long rssStartKb = 0;
    long rssEndKb = 0;
    long fileStartKb = 0;  // of those, pages of files mapped in
    long fileEndKb = 0;
    double gameSeconds = 0;
};

struct PlayBotOptions {
    std::string shotsDir;      // screenshots, when set
    std::string progressFile;  // appended one line per event, flushed at once, when set
    std::size_t resync = 0;    // at the first step, how many steps further a target may be
    bool trace = false;        // every tap, swipe and closed tip to stderr
    double slowMs = 0;         // every frame slower than this to stderr, when above 0
    bool ending = true;        // the steps end where the story does: its last look follows
    bool keepPace = false;     // waits never end ahead of the transcript's clock (BotClock)
    // At the first step from this one that begins on a main view, the bot asks to leave and
    // holds the quit window open a while, then stays (a moment for the soak to kill it in).
    std::size_t quitWindowAt = static_cast<std::size_t>(-1);
};

class PlayBot {
public:
    PlayBot(HeadlessGame& game, PlayBotOptions options);
    ~PlayBot();
    PlayBot(const PlayBot&) = delete;
    PlayBot& operator=(const PlayBot&) = delete;

    // Plays steps [first, end); false at the first fault (Fault() says what).
    bool Play(const std::vector<BotStep>& steps, std::size_t first = 0);
    const std::string& Fault() const { return m_fault; }
    std::size_t StepsDone() const { return m_done; }
    // Where play began after a resync (the first step otherwise).
    std::size_t ResumedAt() const { return m_resumedAt; }
    PlayBotFigures& Figures() { return m_figures; }
    // The player's progress as one line of JSON counts, read from the game state.
    static std::string Summary();
    static std::string Summary(const GameState& state);

private:
    struct Seen {
        std::string path, kind, text;
        float x = 0, y = 0, w = 0, h = 0;  // canvas units, y down
        bool off = false;                  // a greyed button
        bool grey = false;                 // a picture drawn in grey
    };
    bool Do(const BotStep& step);
    // The first step of [first, first + resync] whose target shows; false when none does.
    bool Resync(std::size_t first, std::size_t& at);
    // The plan's waits in steps [first, at), in seconds.
    double WaitsBefore(std::size_t first, std::size_t at) const;
    // Whether step `at`'s target shows within `seconds`, going where the step is played.
    bool Probe(std::size_t at, double seconds);
    // The plan's last step of `kind` before `at`, or nullptr.
    const BotStep* Before(std::size_t at, BotStep::Kind kind) const;
    // The reply button showing `words` (a target), waiting up to `seconds`; empty when none.
    std::string FindReply(const std::string& words, double seconds);
    // Scrolls the article until the `occurrence`th (from 0) place showing `words` is in view;
    // their first character's point (world).
    bool ScrollToWords(const std::string& words, float& x, float& y, int occurrence = 0);
    // A clue marker (scanned: true) or a collected clue's line lies over the world point.
    bool MarkAt(float x, float y, bool scanned);
    // A collected clue's line lies under one of the places showing `word`.
    bool Underlined(const std::string& word);
    // The target of the article's finish button, reading down to it; empty when none shows
    // (`finished` when the article's finished stamp shows instead).
    std::string FindFinish(const std::string& words, bool& finished);
    void Progress(const std::string& line);
    void Trace(const std::string& what);
    bool Open(const std::string& name);
    bool Reply(const std::string& words);
    bool Present(const BotStep& step);
    bool Read(const std::string& title);
    bool Finish(const std::string& words);
    bool Scan(const BotStep& step);
    bool Collect(const std::string& word);
    bool Think(const std::string& name);
    // Opens the card `name` if the notebook shows it (`found`), and its think table.
    bool ThinkAboutCard(const std::string& name, bool& found);
    // Scrolls the notebook's file of that title into view and opens it.
    bool TapFile(const std::string& title);
    bool Start(const std::string& name);
    bool Shake();
    bool Home();
    // Opens the quit window from a main view, holds it open, and stays.
    bool HoldQuitWindow();
    // Follows a clue's unlock view to its article, once its button takes a tap; whether one
    // showed.
    bool FollowUnlock();

    void Frames(int count);
    void WaitSeconds(double seconds);
    bool Run(const std::string& script, std::string* why = nullptr);
    std::vector<Seen> Tree();
    bool Visible(const std::string& target);
    // Reads and closes the tips that show; whether there were any.
    bool DismissTips();
    // Taps `target` as soon as it shows uncovered, within `seconds` of game time.
    bool TapWithin(const std::string& target, double seconds);
    void WaitForTaps();
    // Taps `words` in the article's body, scrolling the article to bring them into view.
    bool TapArticleWords(const std::string& words, int occurrence = 0);
    float CanvasUnitsPerWorld();
    // The canvas's top-left corner in world units (the tree's canvas units start there).
    Vector2 CanvasTopLeftWorld();
    // A finger's tap at a point of the canvas, whatever is on top there.
    void TapCanvas(float x, float y);
    bool Fail(const std::string& what);
    void Shot(const std::string& name);
    // Screen kinds and story parts pictured once each ("contacts", "chapter-1", …).
    void Tour(const std::string& kind, bool late = false);
    // What the step brought that later screens must show.
    void AfterStep(const BotStep& step);
    bool CheckContacts();
    bool CheckSaid(const std::string& name);
    // The contact list with its dead, and the settings, once the plan is played.
    bool Ending();

    HeadlessGame& m_game;
    PlayBotOptions m_options;
    std::FILE* m_progress = nullptr;
    const std::vector<BotStep>* m_steps = nullptr;
    std::size_t m_resumedAt = 0;
    bool m_probing = false;  // faults while looking are no faults
    std::string m_fault;
    std::string m_lastWhy;
    std::string m_contact;  // the chat the bot last opened
    const BotStep* m_step = nullptr;
    std::size_t m_done = 0;
    BotClock m_clock;
    std::set<std::string> m_toured;
    std::string m_chapter;                      // the part begun, not pictured yet
    int m_parts = 0;                            // story parts begun
    std::map<std::string, bool> m_grey;         // contact → greyed (dead) or not (revived)
    std::map<std::string, std::string> m_said;  // contact → their last words
    PlayBotFigures m_figures;
};

}  // namespace fog
