#pragma once

// PlayBot: plays a plan (BotPlan.h) through the real screens of a HeadlessGame, deciding
// only from what is on screen: the visible nodes, their words and the driver's taps. A step
// whose target never shows is a fault of the game, reported with the plan's line, what the
// screen showed and the state, and the play stops there.

#include <set>
#include <string>
#include <vector>

#include "BotPlan.h"

namespace fog {

class HeadlessGame;

struct PlayBotFigures {
    std::vector<double> frameMs;  // every frame the bot ran, in machine time
    long rssStartKb = 0;
    long rssEndKb = 0;
    double gameSeconds = 0;
};

class PlayBot {
public:
    PlayBot(HeadlessGame& game, std::string shotsDir);

    // Plays steps [first, end); false at the first fault (Fault() says what).
    bool Play(const std::vector<BotStep>& steps, std::size_t first = 0);
    const std::string& Fault() const { return m_fault; }
    std::size_t StepsDone() const { return m_done; }
    PlayBotFigures& Figures() { return m_figures; }

private:
    struct Seen {
        std::string path, kind, text;
        float x = 0, y = 0, w = 0, h = 0;  // canvas units, y down
    };
    bool Do(const BotStep& step);
    bool Open(const std::string& name);
    bool Reply(const std::string& words);
    bool Present(const BotStep& step);
    bool Read(const std::string& title);
    bool Finish(const std::string& words);
    bool Scan(const BotStep& step);
    bool Collect(const std::string& word);
    bool Think(const std::string& name);
    bool Start(const std::string& name);
    bool Shake();
    bool Home();

    void Frames(int count);
    void WaitSeconds(double seconds);
    bool Run(const std::string& script, std::string* why = nullptr);
    std::vector<Seen> Tree();
    bool Visible(const std::string& target);
    void DismissTips();
    // Taps `target` as soon as it shows uncovered, within `seconds` of game time.
    bool TapWithin(const std::string& target, double seconds);
    // Taps `words` in the article's body, scrolling the article to bring them into view.
    bool TapArticleWords(const std::string& words);
    float CanvasUnitsPerWorld();
    // A finger's tap at a point of the canvas, whatever is on top there.
    void TapCanvas(float x, float y);
    bool Fail(const std::string& what);
    void Shot(const std::string& name);
    void TourShot(const BotStep& step);

    HeadlessGame& m_game;
    std::string m_shotsDir;
    std::string m_fault;
    std::string m_lastWhy;
    std::string m_contact;  // the chat the bot last opened
    const BotStep* m_step = nullptr;
    std::size_t m_done = 0;
    int m_articleShots = 0;
    std::set<int> m_shotKinds;
    PlayBotFigures m_figures;
};

// The resident memory of this process, in kB (0 when unknown).
long ResidentKb();

}  // namespace fog
