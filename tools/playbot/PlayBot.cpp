#include "PlayBot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sstream>
#include <thread>

#include "game/HeadlessGame.h"
#include "platform/base/ResidentMemory.h"
#include "platform/runtime/App.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/testing/UiTestDriver.h"
#include "platform/widgets/Text.h"
#include "rules/GameplayManager.h"
#include "state/SaveFiles.h"

namespace fog {
namespace {

constexpr double kStepSeconds = 600;  // how long a player waits for a target to show
constexpr int kPollFrames = 12;

std::string Quote(const std::string& words) {
    return "\"" + words + "\"";
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The time this thread has run, in ms.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

PlayBot::PlayBot(HeadlessGame& game, PlayBotOptions options)
    : m_game(game), m_options(std::move(options)) {
    if (!m_options.progressFile.empty())
        m_progress = std::fopen(m_options.progressFile.c_str(), "a");
    // A save is written after the frame that took it, while the game goes on: the step and
    // the counts are the record's, noted as it is taken and told once it is on disk.
    SaveFiles::SetWrittenHook([this](const GameState& state) {
        return [this, line = "saved " + std::to_string(m_done) + " " + Summary(state)] {
            Progress(line);
        };
    });
}

PlayBot::~PlayBot() {
    SaveFiles::FlushWrites();
    SaveFiles::SetWrittenHook(nullptr);
    if (m_progress)
        std::fclose(m_progress);
}

std::string PlayBot::Summary() {
    const GameplayManager* gm = GameplayManager::Instance();
    return gm ? Summary(gm->State()) : "{}";
}

std::string PlayBot::Summary(const GameState& state) {
    std::size_t sheets = 0, items = 0, read = 0, finished = 0, unlocked = 0, dead = 0;
    for (const ChatCharacterState& chat : state.Chat.ChatList)
        sheets += chat.FinishedDialogList.size();
    for (const auto& [id, value] : state.Item.ItemStateDic)
        items += value == static_cast<int>(ItemAndTermState::COLLECTED);
    for (const auto& [id, value] : state.Story.ArticleReadingStateDic) {
        read += value >= static_cast<int>(ArticleReadState::READING);
        finished += value == static_cast<int>(ArticleReadState::FINISHED);
    }
    for (const CharacterState& c : state.Character.CharacterList) {
        unlocked += c.IsUnlock;
        dead += c.IsUnlock && !c.IsAlive;
    }
    char line[200];
    std::snprintf(line, sizeof line,
                  "{\"sheets\":%zu,\"items\":%zu,\"read\":%zu,\"finished\":%zu,"
                  "\"unlocked\":%zu,\"dead\":%zu}",
                  sheets, items, read, finished, unlocked, dead);
    return line;
}

void PlayBot::Trace(const std::string& what) {
    if (m_options.trace)
        std::fprintf(stderr, "playbot: [%zu, %.1f s] %s\n", m_done, m_figures.gameSeconds,
                     what.c_str());
}

void PlayBot::Progress(const std::string& line) {
    if (!m_progress)
        return;
    std::fputs((line + "\n").c_str(), m_progress);
    std::fflush(m_progress);
}

bool PlayBot::Play(const std::vector<BotStep>& steps, std::size_t first) {
    m_steps = &steps;
    m_figures.rssStartKb = ResidentMemory::OfThisProcess();
    m_figures.fileStartKb = ResidentMemory::FileBackedOfThisProcess();
    m_done = first;
    // A player's first tap comes a moment after the screen shows.
    Frames(30);
    Progress("begin " + std::to_string(first) + " " + Summary());
    if (m_options.resync && first < steps.size()) {
        if (!Resync(first, first)) {
            m_step = &steps[m_done];
            return Fail("none of steps " + std::to_string(m_done) + " to " +
                        std::to_string(std::min(steps.size() - 1, m_done + m_options.resync)) +
                        " shows its target");
        }
        std::printf("playbot: resumed at step %zu\n", first);
        std::fflush(stdout);
        Progress("resumed " + std::to_string(first) + " " + Summary());
    }
    m_resumedAt = first;
    if (first < steps.size())
        m_clock.Begin(steps[first], m_figures.gameSeconds);
    for (std::size_t i = 0; i < first; ++i)
        m_parts += !steps[i].chapter.empty();
    bool quitHeld = false;
    for (m_done = first; m_done < steps.size(); ++m_done) {
        m_step = &steps[m_done];
        const std::string verb = m_step->command.substr(0, m_step->command.find(' '));
        // The quit window is asked for on a main view: before the first step from that one
        // on that leaves for a main view anyway, so the way goes on as planned.
        const BotStep::Kind k = m_step->kind;
        if (!quitHeld && m_done >= m_options.quitWindowAt &&
            (k == BotStep::Kind::Open || k == BotStep::Kind::Read || k == BotStep::Kind::Think ||
             k == BotStep::Kind::Shake)) {
            quitHeld = true;
            if (!HoldQuitWindow())
                return false;
        }
        Progress("step " + std::to_string(m_done) + " " + verb + " start");
        m_clock.Step(*m_step, m_figures.gameSeconds);
        if (!Do(*m_step))
            return false;
        Progress("step " + std::to_string(m_done) + " done");
        AfterStep(*m_step);
        if (m_game.QuitRequested())
            return Fail("the game quit");
    }
    if (m_options.ending && !Ending())
        return false;
    m_figures.rssEndKb = ResidentMemory::OfThisProcess();
    m_figures.fileEndKb = ResidentMemory::FileBackedOfThisProcess();
    return true;
}

const BotStep* PlayBot::Before(std::size_t at, BotStep::Kind kind) const {
    for (std::size_t i = at; i-- > 0;)
        if ((*m_steps)[i].kind == kind)
            return &(*m_steps)[i];
    return nullptr;
}

bool PlayBot::Resync(std::size_t first, std::size_t& at) {
    using Kind = BotStep::Kind;
    // Only a step that changes the story says where the player is; the ones that only look
    // around (waits, opening a chat or an article, closing, a card's think table) are played
    // again by its probe. A card stays in the notebook once its head has been asked: its
    // think step says nothing of how far the last run got.
    std::vector<std::size_t> candidates;
    const std::size_t last = std::min(m_steps->size() - 1, first + m_options.resync);
    for (std::size_t i = first; i <= last; ++i) {
        const Kind k = (*m_steps)[i].kind;
        if (k != Kind::Wait && k != Kind::Open && k != Kind::Close && k != Kind::Read &&
            k != Kind::Think)
            candidates.push_back(i);
    }
    if (candidates.empty()) {
        at = first;
        return true;
    }
    // A target may take a while to show after the restart (a message being typed again):
    // look at each in turn, the earliest first, for a while.
    m_probing = true;
    const double start = m_figures.gameSeconds;
    bool found = false;
    // The plan may wait a long while before its next target (a night, a character who writes
    // only after half an hour): the looking lasts as long as the plan's waits up to the last
    // candidate, and a player's patience beyond.
    const double patience = kStepSeconds + WaitsBefore(first, candidates.back());
    // An article step that shows (a clue not scanned yet, a marker to collect, the finish
    // button) says the article's own steps before it were played, nothing of the steps
    // elsewhere: several articles are open at once. A card's start button shows whenever the
    // card is in the notebook. Such a step is taken past an earlier step in another place
    // only once that one has had a long while to show.
    auto weak = [&](std::size_t i) {
        const Kind k = (*m_steps)[i].kind;
        const BotStep* place = nullptr;
        if (k == Kind::Scan || k == Kind::Collect || k == Kind::Finish)
            place = Before(i, Kind::Read);
        else if (k == Kind::Start)
            place = Before(i, Kind::Think);
        else
            return false;
        const std::size_t placeAt = place ? static_cast<std::size_t>(place - m_steps->data()) : 0;
        return std::any_of(candidates.begin(), candidates.end(),
                           [&](std::size_t j) { return j < placeAt; });
    };
    while (!found && m_figures.gameSeconds - start < patience) {
        const bool late = m_figures.gameSeconds - start > patience / 2;
        for (std::size_t i : candidates) {
            m_step = &(*m_steps)[i];
            if ((late || !weak(i)) && Probe(i, 3)) {
                at = i;
                found = true;
                break;
            }
        }
        // A later step that shows does not mean the earlier ones were played: a line typed
        // again after the restart brings its replies only later, and a conversation the
        // player opens is offered whenever none runs. Each earlier chat step has a longer
        // look, and the later step is taken only once the plan's waits before the earlier
        // one have passed, and a while more.
        bool lookedBack = false;
        std::size_t unseen = at;
        for (std::size_t j : candidates) {
            const Kind k = (*m_steps)[j].kind;
            if (!found || j >= at)
                break;
            if (k != Kind::Reply && k != Kind::Present)
                continue;
            m_step = &(*m_steps)[j];
            if (Probe(j, 30)) {
                at = j;
            } else {
                lookedBack = true;
                unseen = std::min(unseen, j);
            }
        }
        if (lookedBack && m_figures.gameSeconds - start < WaitsBefore(first, unseen) + 180)
            found = false;
        // The step taken is played from where its probe leaves the screen.
        if (found && lookedBack) {
            m_step = &(*m_steps)[at];
            Probe(at, 3);
        }
        // A conversation that fell due while a chat was open waits for it to close: between
        // rounds the player leaves the phone on the contact list for a while, or a chat
        // opened again and again would hold it back for ever.
        if (!found) {
            Home();
            TapWithin("*/Toggles/Chat", 5);
            WaitSeconds(30);
        }
    }
    m_probing = false;
    m_lastWhy.clear();
    return found;
}

double PlayBot::WaitsBefore(std::size_t first, std::size_t at) const {
    double seconds = 0;
    for (std::size_t i = first; i < at; ++i)
        if ((*m_steps)[i].kind == BotStep::Kind::Wait)
            seconds += (*m_steps)[i].seconds;
    return seconds;
}

bool PlayBot::Probe(std::size_t at, double seconds) {
    using Kind = BotStep::Kind;
    const BotStep& step = (*m_steps)[at];
    DismissTips();
    switch (step.kind) {
        case Kind::Reply:
        case Kind::Present: {
            const BotStep* open = Before(at, Kind::Open);
            if (open && !Open(open->text))
                return false;
            return !FindReply(step.kind == Kind::Reply ? step.text : step.evidence, seconds)
                        .empty();
        }
        case Kind::Scan:
        case Kind::Collect:
        case Kind::Finish: {
            const BotStep* read = Before(at, Kind::Read);
            if (!read || !Read(read->text))
                return false;
            // A clue not scanned yet shows nothing, as do all the article's clues before it
            // in a run that got no further: the ones the plan collects before this step must
            // be underlined already.
            for (const BotStep* s = read + 1; s < &step; ++s)
                if (s->kind == Kind::Collect && !Underlined(s->text))
                    return false;
            if (step.kind == Kind::Finish) {
                bool finished = false;
                return !FindFinish(step.text, finished).empty();
            }
            // The clue is one of the words' places in the article, not always the first: a
            // marker to collect shows at one of them; a clue not scanned yet shows none at any.
            float x = 0, y = 0;
            int shown = 0;
            for (; ScrollToWords(step.text, x, y, shown); ++shown) {
                if (MarkAt(x, y, true))
                    return step.kind == Kind::Collect;
                if (MarkAt(x, y, false))
                    return false;
            }
            return step.kind == Kind::Scan && shown > 0;
        }
        case Kind::Start: {
            const BotStep* think = Before(at, Kind::Think);
            if (think && !Think(think->text))
                return false;
            Run("scroll " + Quote(step.text));
            return Visible(Quote(step.text));
        }
        case Kind::Shake:
            Home();
            TapWithin("*/Toggles/Chat", 5);
            Frames(static_cast<int>(seconds * 60));
            for (const Seen& s : Tree())
                if (s.path.find("ContactWindow") != std::string::npos &&
                    EndsWith(s.path, "/Marks/ShakeTalk"))
                    return true;
            return false;
        default:
            return true;
    }
}

bool PlayBot::Underlined(const std::string& word) {
    float x = 0, y = 0;
    for (int n = 0; ScrollToWords(word, x, y, n); ++n)
        if (MarkAt(x, y, false))
            return true;
    return false;
}

bool PlayBot::Do(const BotStep& step) {
    using Kind = BotStep::Kind;
    DismissTips();
    switch (step.kind) {
        case Kind::Wait: {
            const double seconds = m_options.keepPace
                                       ? m_clock.WaitSeconds(step, m_figures.gameSeconds)
                                       : step.seconds;
            Trace("wait " + std::to_string(static_cast<int>(seconds)) +
                  " s, to the transcript's clock + " +
                  std::to_string(static_cast<int>(m_clock.Lag())) + " s");
            WaitSeconds(seconds);
            return true;
        }
        case Kind::Open:
            return Open(step.text);
        case Kind::Close:
            if (Visible("UIRoot/Header/ReturnBtn"))
                return TapWithin("UIRoot/Header/ReturnBtn", 5);
            return Run("back");
        case Kind::Reply:
            return Reply(step.text);
        case Kind::Present:
            return Present(step);
        case Kind::Read:
            return Read(step.text);
        case Kind::Scan:
            return Scan(step);
        case Kind::Collect:
            return Collect(step.text);
        case Kind::Finish:
            return Finish(step.text);
        case Kind::Think:
            return Think(step.text);
        case Kind::Start:
            return Start(step.text);
        case Kind::Shake:
            return Shake();
    }
    return true;
}

bool PlayBot::Home() {
    // Back out of a chat, an article or the think table the way a player does: the title
    // bar's return button, never the back key on a main view (that asks to leave).
    // A clue's unlock view hides the return button: the way out is through its article.
    for (int i = 0; i < 6 && (FollowUnlock() || Visible("UIRoot/Header/ReturnBtn")); ++i) {
        TapWithin("UIRoot/Header/ReturnBtn", 5);
        Frames(20);
        DismissTips();
    }
    return true;
}

bool PlayBot::HoldQuitWindow() {
    Home();
    if (!TapWithin("*/Toggles/Chat", 10))
        return Fail("the chat tab does not show");
    Frames(20);
    DismissTips();
    Run("back");  // on a main view the back key asks to leave
    bool shown = false;
    for (int f = 0; f < 120 && !(shown = Visible("*/QuitWindow/Panel/Stay")); f += kPollFrames)
        Frames(kPollFrames);
    if (!shown)
        return Fail("the back key on the contact list does not ask to leave");
    const std::string at = std::to_string(m_done);
    Progress("quit-window " + at + " open");
    // A player reads the question and thinks it over; the first second and a half goes at
    // the clock's own speed, so that a soak watching the progress file has time to kill.
    for (int f = 0; f < 90; ++f) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    Frames(10 * 60 - 90);
    if (!TapWithin("*/QuitWindow/Panel/Stay", 5))
        return Fail("the quit window's stay button does not take a tap");
    Frames(20);
    if (m_game.QuitRequested() || Visible("*/QuitWindow/Panel/Stay"))
        return Fail("staying did not close the quit window");
    Progress("quit-window " + at + " closed");
    return true;
}

bool PlayBot::FollowUnlock() {
    if (!Visible("*/UnlockView/UnlockButton"))
        return false;
    Tour("unlock");
    // The button is greyed until the clue's picture has shown; a tap before then does
    // nothing.
    for (int f = 0; f < 5 * 60; f += kPollFrames) {
        bool off = false;
        for (const Seen& s : Tree())
            off = off || (EndsWith(s.path, "/UnlockView/UnlockButton") && s.off);
        if (!off)
            break;
        Frames(kPollFrames);
    }
    TapWithin("*/UnlockView/UnlockButton", 5);
    Frames(60);
    DismissTips();
    return true;
}

bool PlayBot::Open(const std::string& name) {
    m_contact = name;
    Home();
    if (!TapWithin("*/Toggles/Chat", 10))
        return Fail("the chat tab does not show");
    Frames(20);
    DismissTips();
    if (!m_probing && !CheckContacts())
        return false;
    Tour("contacts", true);
    // A new contact shows once they write; a player waits a little for them.
    for (int f = 0; f < 60 * 60; f += 60) {
        bool shown = false;
        for (const Seen& s : Tree())
            shown = shown || (EndsWith(s.path, "/Name") && s.text == name &&
                              s.path.find("ContactWindow") != std::string::npos);
        if (shown)
            break;
        Run("scroll " + Quote(name));  // further down the list
        Frames(60);
    }
    for (const Seen& s : Tree())
        if (EndsWith(s.path, "/Name") && s.text == name &&
            s.path.find("ContactWindow") != std::string::npos) {
            const std::string contact = "*/" + s.path.substr(0, s.path.size() - 5);
            Run("scroll " + contact);
            if (!TapWithin(contact, 10))
                return Fail("the contact " + name + " does not take a tap");
            Frames(30);
            DismissTips();
            if (!m_probing && !CheckSaid(name))
                return false;
            Tour("chat");
            return true;
        }
    return Fail("no contact named " + name + " in the list");
}

std::string PlayBot::FindReply(const std::string& words, double seconds) {
    const int frames = static_cast<int>(seconds * 60);
    for (int f = 0;; f += kPollFrames) {
        DismissTips();
        // A clue's unlock view covers the replies: a player follows it to the article and
        // comes back to the chat.
        if (FollowUnlock()) {
            const std::string contact = m_contact;
            if (!Open(contact) || f >= frames)
                return {};
            continue;
        }
        // A folded reply table opens with its reply button.
        std::vector<Seen> seen = Tree();
        const bool answers = std::any_of(seen.begin(), seen.end(), [](const Seen& s) {
            return s.path.find("/Answers/Answer") != std::string::npos;
        });
        if (!answers && Visible("*/ReplyTable/ReplyButton")) {
            TapWithin("*/ReplyTable/ReplyButton", 5);
            Frames(30);
            seen = Tree();
        }
        for (const Seen& s : seen)
            if (s.path.find("/Answers/Answer") != std::string::npos && EndsWith(s.path, "/Label") &&
                s.text == words)
                return "*/" + s.path.substr(s.path.find("Answers/"),
                                            s.path.size() - 6 - s.path.find("Answers/"));
        if (f >= frames)
            return {};
        Frames(kPollFrames);
    }
}

bool PlayBot::Reply(const std::string& words) {
    const std::string answer = FindReply(words, kStepSeconds);
    if (answer.empty()) {
        if (!m_fault.empty())
            return false;  // the chat itself was lost
        return Fail("the reply " + Quote(words) + " is never offered");
    }
    if (!TapWithin(answer, 10))
        return Fail("the reply " + Quote(words) + " does not take a tap");
    Frames(10);
    return true;
}

bool PlayBot::Present(const BotStep& step) {
    if (!Reply(step.evidence))
        return false;
    Frames(30);
    std::string card;
    for (int f = 0; f < 30 * 60 && card.empty(); f += kPollFrames) {
        for (const Seen& s : Tree())
            if (s.text == step.text &&
                s.path.find("/ItemPanel/Content/Card") != std::string::npos &&
                EndsWith(s.path, "/Title"))
                card = "*/" + s.path.substr(s.path.find("ItemPanel/"),
                                            s.path.size() - 6 - s.path.find("ItemPanel/"));
        if (card.empty())
            Frames(kPollFrames);
    }
    if (!card.empty())
        Run("scroll " + card);  // the cards run off to the right
    Frames(20);
    Tour("evidence");
    if (card.empty() || !TapWithin(card, 10))
        return Fail("the evidence card " + Quote(step.text) + " is not among the cards shown");
    Frames(30);
    // A card may ask to be confirmed before it is shown to the character.
    for (const char* confirm : {"出示", "确定"})
        if (Visible(Quote(confirm)))
            TapWithin(Quote(confirm), 5);
    Frames(10);
    return true;
}

bool PlayBot::Read(const std::string& title) {
    Home();
    if (!TapWithin("*/Toggles/Story", 10))
        return Fail("the story tab does not show");
    Frames(30);
    DismissTips();
    Tour("chapters");
    // A player looks through each open chapter type for the article's title; right after
    // the game starts the list may still be filling.
    std::vector<std::string> options;
    for (int f = 0; f < 10 * 60 && options.empty(); f += kPollFrames) {
        for (const Seen& s : Tree())
            if (EndsWith(s.path, "/Heading") &&
                s.path.find("StoryChapterView") != std::string::npos)
                options.push_back(
                    "*/" + s.path.substr(s.path.find("Scroll/Content/"),
                                         s.path.size() - 8 - s.path.find("Scroll/Content/")));
        if (options.empty())
            Frames(kPollFrames);
    }
    // The cards above and below the window show as the list is scrolled.
    if (!options.empty()) {
        options.clear();
        for (int k = 1; k <= 12; ++k) {
            const std::string card = "*/StoryChapterView/Scroll/Content/Option" + std::to_string(k);
            if (m_game.Find(card))
                options.push_back(card);
        }
    }
    for (const std::string& option : options) {
        Run("scroll " + option);
        if (!Run("tap " + option))
            continue;
        Frames(40);
        DismissTips();
        if (Visible("*/StorySectionView")) {
            Tour("sections");
            Run("scroll " + Quote(title));
            Frames(20);
            // The row that reads the title itself, not a heading that contains it.
            bool tapped = false;
            for (const Seen& s : Tree())
                if (!tapped && s.text == title &&
                    s.path.find("StorySectionView") != std::string::npos && s.y + s.h / 2 > 120 &&
                    s.y + s.h / 2 < 1160) {
                    TapCanvas(s.x + s.w / 2, s.y + s.h / 2);
                    tapped = true;
                }
            if (!tapped)
                tapped = Visible(Quote(title)) && TapWithin(Quote(title), 5);
            if (tapped) {
                Frames(60);
                DismissTips();
                if (Visible("*/StoryArticleView")) {
                    Tour("article");
                    return true;
                }
            }
            Run("back");
            Frames(30);
        }
    }
    return Fail("the article " + Quote(title) + " is in no chapter the story tab opens");
}

std::string PlayBot::FindFinish(const std::string& words, bool& finished) {
    finished = false;
    Node* view = m_game.Find("*/StoryArticleView/Scroll");
    if (!view || !Visible("*/StoryArticleView"))
        return {};
    // The finish button closes the article's text: read down to it. A finished article
    // shows its stamp there instead.
    for (int drags = 0; drags < 40; ++drags) {
        DismissTips();
        const std::vector<Seen> seen = Tree();
        // Only what lies inside the article's window can be pressed; the tools cover the rest.
        float top = 0, bottom = 1280;
        for (const Seen& s : seen)
            if (EndsWith(s.path, "StoryArticleView/Scroll")) {
                top = s.y;
                bottom = s.y + s.h;
            }
        for (const Seen& s : seen) {
            if (s.path.find("Scroll/Content/") == std::string::npos)
                continue;
            const float cy = s.y + s.h / 2;
            if (s.text == words && cy > top && cy < bottom)
                return "*/" + s.path.substr(s.path.find("Scroll/Content/"));
            if (EndsWith(s.path, "/End/Stamp/Text") && s.text == "已读完") {
                finished = true;
                return {};
            }
        }
        Trace("swipe the article up");
        m_game.Driver().Drag(*view, {0, 600}, 20);
        Frames(40);
    }
    return {};
}

bool PlayBot::Finish(const std::string& words) {
    if (!Visible("*/StoryArticleView"))
        return Fail("no article is open to finish");
    bool finished = false;
    const std::string target = FindFinish(words, finished);
    // The finish tip's OK finishes the article for the player who scrolled past the button.
    if (finished)
        return true;
    if (target.empty())
        return Fail("the article shows no " + Quote(words) + " at its end");
    // The tip about the finish button may press it as it closes.
    if (!TapWithin(target, 10) && Visible(target))
        return Fail("the finish button " + Quote(words) + " does not take a tap");
    Frames(60);
    DismissTips();
    return true;
}

bool PlayBot::Scan(const BotStep& step) {
    if (!Visible("*/StoryArticleView"))
        return Fail("no article is open to scan");
    WaitForTaps();
    // The same words may stand in several places; a player scans one after the other until
    // the clue lights up.
    float x = 0, y = 0;
    for (int n = 0; ScrollToWords(step.text, x, y, n); ++n) {
        // The tutorial's own scan, or a scan nearby, may have lit it already.
        if (!step.term && MarkAt(x, y, true))
            return true;
        // The small think tool recovers after each use, greyed while its ring fills; a
        // player waits for it. Scrolling puts an armed tool down again: the words came
        // into view first.
        bool ready = false;
        for (int f = 0; f < 90 * 60 && !ready; f += 30) {
            DismissTips();
            for (const Seen& s : Tree())
                if (EndsWith(s.path, "/Tools/Small/Btn"))
                    ready = !s.off;
            if (!ready)
                Frames(30);
        }
        if (!ready)
            return Fail("the small think tool never recovers");
        if (!Run("tap */Tools/Small/Btn"))
            return Fail("the small think tool does not take a tap: " + m_lastWhy);
        Frames(10);
        DismissTips();
        if (!TapArticleWords(step.text, n))
            return Fail("the clue word " + Quote(step.text) + " cannot be tapped: " + m_lastWhy);
        // A found clue shows its marker once the scan's ripple has run; a term only turns
        // bold, which the bot cannot tell from the tree.
        if (step.term) {
            Frames(60);
            return true;
        }
        for (int f = 0; f < 4 * 60; f += kPollFrames) {
            Frames(kPollFrames);
            if (ScrollToWords(step.text, x, y, n) && MarkAt(x, y, true)) {
                Tour("scan");
                return true;
            }
        }
    }
    return Fail("the scanned clue " + Quote(step.text) + " shows no marker to collect");
}

bool PlayBot::Collect(const std::string& word) {
    if (!Visible("*/StoryArticleView"))
        return Fail("no article is open to collect from");
    WaitForTaps();
    float x = 0, y = 0;
    for (int n = 0; ScrollToWords(word, x, y, n); ++n) {
        if (!MarkAt(x, y, true))
            continue;
        if (!TapArticleWords(word, n))
            return Fail("the found clue " + Quote(word) + " cannot be tapped: " + m_lastWhy);
        Frames(30);
        Tour("collect");  // the clue's flight to the notebook
        Frames(60);
        // A collected clue is underlined in the article from then on.
        for (int f = 0; f < 10 * 60; f += kPollFrames) {
            if (ScrollToWords(word, x, y, n) && MarkAt(x, y, false))
                return true;
            Frames(kPollFrames);
        }
        return Fail("the collected clue " + Quote(word) + " is not underlined in the article");
    }
    // A tip's own action may have collected it already.
    if (Underlined(word))
        return true;
    return Fail("the clue " + Quote(word) + " shows no lit marker to collect");
}

bool PlayBot::TapFile(const std::string& title) {
    Run("scroll " + Quote(title));
    Frames(20);
    for (const Seen& s : Tree())
        if (EndsWith(s.path, "/CollectionFile/Title") && s.text == title) {
            const float cy = s.y + s.h / 2;
            if (cy < 120 || cy > 1160)
                return false;
            TapCanvas(s.x + s.w / 2, cy);
            return true;
        }
    return false;
}

bool PlayBot::ThinkAboutCard(const std::string& name, bool& found) {
    // The cards are siblings of one name: a player tells them by their titles, and the
    // 思考 under a title is that card's.
    auto title = [&](Seen& at) {
        for (const Seen& s : Tree())
            if (s.text == name && EndsWith(s.path, "CollectionItemCardView/Title")) {
                at = s;
                return true;
            }
        return false;
    };
    found = false;
    Run("scroll " + Quote(name));  // a card further down the file
    Frames(20);
    Seen t;
    if (!title(t))
        return false;
    found = true;
    if (t.y + t.h / 2 < 120 || t.y + t.h / 2 > 1160)
        return Fail("the card " + Quote(name) + " cannot be brought into view");
    // A new card is pinned with a tap; a pinned one offers 思考.
    TapCanvas(t.x + t.w / 2, t.y + t.h / 2);
    Frames(40);
    Tour("card", true);
    DismissTips();
    // The tutorial's tip opens the think table itself; a greyed 思考 has nothing to ask,
    // which the think table step then finds.
    if (Visible("*/ThinkTable"))
        return true;
    for (int tries = 0; tries < 3 && title(t); ++tries) {
        const Seen* button = nullptr;
        const std::vector<Seen> seen = Tree();
        for (const Seen& b : seen)
            if (EndsWith(b.path, "CollectionItemCardView/ThinkBtn") && b.y > t.y &&
                (!button || b.y < button->y))
                button = &b;
        if (!button || button->off)
            return true;
        const float cy = button->y + button->h / 2;
        if (cy > 160 && cy < 1120) {
            TapCanvas(button->x + button->w / 2, cy);
            Frames(40);
            DismissTips();
            return true;
        }
        // Under the tab bar: the cards are pushed up a little.
        if (Node* cards = m_game.Find("*/CollectionWindow/Cards"))
            m_game.Driver().Drag(*cards, {0, 640 - cy}, 20);
        Frames(40);
    }
    return true;
}

bool PlayBot::Think(const std::string& name) {
    Home();
    if (!TapWithin("*/Toggles/Collection", 10))
        return Fail("the notebook tab does not show");
    Frames(30);
    DismissTips();
    // A player leafs through the books (people, events, reasoning) and their files for
    // the card, scrolling down the files.
    bool found = false;
    for (int book = 1; book <= 3; ++book) {
        const std::string shelf = "*/Shelf/Book" + std::to_string(book);
        if (!TapWithin(shelf, 5))
            continue;
        Frames(30);
        // A tip shown as the notebook opens takes the first tap: the book is tapped again.
        if (DismissTips()) {
            TapWithin(shelf, 5);
            Frames(30);
        }
        if (ThinkAboutCard(name, found) || found)
            return found && m_fault.empty();
        // The files are siblings of one name: a player tells them by their titles.
        std::set<std::string> opened;
        for (bool more = true; more;) {
            more = false;
            std::vector<std::string> files;
            for (const Seen& s : Tree())
                if (EndsWith(s.path, "/CollectionFile/Title") && !s.text.empty() &&
                    !opened.count(s.text))
                    files.push_back(s.text);
            for (const std::string& file : files) {
                opened.insert(file);
                more = true;
                if (!TapFile(file))
                    continue;
                Frames(30);
                DismissTips();
                Tour("notebook", true);
                if (ThinkAboutCard(name, found) || found)
                    return found && m_fault.empty();
            }
        }
    }
    return Fail("the notebook holds no card " + Quote(name));
}

bool PlayBot::Start(const std::string& name) {
    Tour("think", true);
    Run("scroll " + Quote(name));
    if (!TapWithin(Quote(name), 10))
        return Fail("the think table shows no head for " + name);
    Frames(20);
    DismissTips();
    // The picked head is asked with the table's chat button (the tutorial's tip asks by
    // itself as it closes).
    if (Visible("*/ThinkTable") && !TapWithin(Quote("聊一聊"), 10))
        return Fail("the think table's chat button does not take a tap after picking " + name);
    Frames(60);
    DismissTips();
    return true;
}

bool PlayBot::Shake() {
    // A player shakes once the contact list shows a contact's shake mark.
    Home();
    TapWithin("*/Toggles/Chat", 10);
    for (int f = 0; f < kStepSeconds * 60; f += 60) {
        DismissTips();
        // A player scrolls down a long contact list for the mark.
        for (int k = 1; k <= 16; ++k) {
            const std::string mark =
                "*/ContactWindow/Scroll/Content/Contact" + std::to_string(k) + "/Marks/ShakeTalk";
            if (const Node* node = m_game.Find(mark); node && node->ActiveInHierarchy()) {
                Run("scroll " + mark);
                Frames(20);
                break;
            }
        }
        for (const Seen& s : Tree())
            if (s.path.find("ContactWindow") != std::string::npos &&
                EndsWith(s.path, "/Marks/ShakeTalk")) {
                Tour("shake");
                if (!Run("shake"))
                    return Fail("the shake is not taken");
                Frames(60);
                return true;
            }
        Frames(60);
    }
    return Fail("no contact ever shows a shake mark");
}

void PlayBot::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        const double cpuStart = ThreadCpuMs();
        const auto start = std::chrono::steady_clock::now();
        m_game.Driver().Frames(1);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        m_figures.frameMs.push_back(ms);
        // This thread's own time tells a frame's work from the machine's other load.
        if (m_options.slowMs > 0 && ms > m_options.slowMs)
            std::fprintf(stderr,
                         "playbot: slow frame %zu: %.2f ms (%.2f ms of its own) in scene %s, step "
                         "%zu %s\n",
                         m_figures.frameMs.size() - 1, ms, ThreadCpuMs() - cpuStart,
                         m_game.GetApp().CurrentScene().c_str(), m_done,
                         m_step ? m_step->command.c_str() : "(before the first)");
    }
    m_figures.gameSeconds += count * HeadlessGame::kFrameSeconds;
}

void PlayBot::WaitSeconds(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int done = 0; done < frames; done += 60) {
        Frames(std::min(60, frames - done));
        DismissTips();
    }
}

bool PlayBot::Run(const std::string& script, std::string* why) {
    auto [code, output] = m_game.RunScript(script + "\n");
    if (script.rfind("expect", 0) != 0)
        Trace(script + (code == 0 ? "" : " (refused)"));
    if (code != 0) {
        const auto at = output.find("expect failed at");
        m_lastWhy = at == std::string::npos ? output : output.substr(at);
        while (!m_lastWhy.empty() && m_lastWhy.back() == '\n')
            m_lastWhy.pop_back();
        if (why)
            *why = m_lastWhy;
    }
    return code == 0;
}

std::vector<PlayBot::Seen> PlayBot::Tree() {
    auto [code, output] = m_game.RunScript("tree\n");
    std::vector<Seen> seen;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("log:", 0) == 0)
            continue;
        Seen s;
        std::istringstream words(line);
        std::string rect;
        words >> s.path >> s.kind >> rect;
        std::sscanf(rect.c_str(), "%f,%f,%fx%f", &s.x, &s.y, &s.w, &s.h);
        for (std::string mark; words >> mark && mark[0] != '"';) {
            s.off = s.off || mark == "off";
            s.grey = s.grey || mark == "grey";
        }
        const auto quote = line.find(" \"");
        if (quote != std::string::npos && line.size() > quote + 2)
            s.text = line.substr(quote + 2, line.size() - quote - 3);
        seen.push_back(std::move(s));
    }
    return seen;
}

bool PlayBot::Visible(const std::string& target) {
    return Run("expect " + target);
}

bool PlayBot::DismissTips() {
    bool any = false;
    for (int i = 0; i < 8 && Visible("*/GuideWindow/Panel/Ok"); ++i) {
        any = true;
        if (m_options.trace)
            for (const Seen& s : Tree())
                if (EndsWith(s.path, "GuideWindow/Panel/Text"))
                    Trace("tip: " + s.text);
        Run("tap */GuideWindow/Panel/Ok");
        Frames(30);
    }
    return any;
}

bool PlayBot::TapWithin(const std::string& target, double seconds) {
    const int frames = static_cast<int>(seconds * 60);
    for (int f = 0;; f += kPollFrames) {
        if (target.find("GuideWindow") == std::string::npos)
            DismissTips();
        if (Run("tap " + target))
            return true;
        if (f >= frames)
            return false;
        Frames(kPollFrames);
    }
}

void PlayBot::TapCanvas(float x, float y) {
    // Canvas units run right and down from the top left; the world runs up.
    const auto [left, top] = CanvasTopLeftWorld();
    const float per = CanvasUnitsPerWorld();
    Trace("tap at " + std::to_string(static_cast<int>(x)) + "," +
          std::to_string(static_cast<int>(y)));
    m_game.Driver().TapWorld({left + x / per, top - y / per});
    Frames(1);
}

Vector2 PlayBot::CanvasTopLeftWorld() {
    const auto corners = m_game.Canvas().Rect().WorldCorners();
    Vector2 topLeft{corners[0].x, corners[0].y};
    for (const Vector3& c : corners) {
        topLeft.x = std::min(topLeft.x, c.x);
        topLeft.y = std::max(topLeft.y, c.y);
    }
    return topLeft;
}

float PlayBot::CanvasUnitsPerWorld() {
    // The canvas is 1280 units high, whatever world units it spans.
    const auto corners = m_game.Canvas().Rect().WorldCorners();
    float low = corners[0].y, high = corners[0].y;
    for (const Vector3& c : corners) {
        low = std::min(low, c.y);
        high = std::max(high, c.y);
    }
    return high > low ? 1280.0f / (high - low) : 1.0f;
}

void PlayBot::WaitForTaps() {
    // While a clue flies to the notebook the screen takes no taps; a player watches it.
    for (int f = 0; f < 10 * 60 && Visible("UIRoot/Mask"); f += 6)
        Frames(6);
}

bool PlayBot::TapArticleWords(const std::string& words, int occurrence) {
    float x = 0, y = 0;
    if (!ScrollToWords(words, x, y, occurrence))
        return false;
    WaitForTaps();
    if (!ScrollToWords(words, x, y, occurrence))
        return false;
    Trace("tap the words " + Quote(words) + " (" + std::to_string(occurrence + 1) + ")");
    m_game.Driver().TapWorld({x, y});
    Frames(2);
    return true;
}

bool PlayBot::ScrollToWords(const std::string& words, float& x, float& y, int occurrence) {
    Node* body = m_game.Find("*/StoryArticleView/Scroll/Content/Body");
    Node* view = m_game.Find("*/StoryArticleView/Scroll");
    if (!body || !view) {
        m_lastWhy = "no article body";
        return false;
    }
    Text* text = body->GetComponent<Text>();
    if (!text)
        text = body->GetComponentInChildren<Text>(false);
    if (!text) {
        m_lastWhy = "the body shows no text";
        return false;
    }
    // Where the words are laid out, then scroll until that point is inside the view.
    float lastY = 0, lastDelta = 0, gain = 1;
    for (int tries = 0; tries < 80; ++tries) {
        // A tip that pops up while reading is read and closed before the next swipe.
        DismissTips();
        const int count = text->CharacterCount();
        std::string joined;
        std::vector<std::size_t> starts;
        for (int i = 0; i < count; ++i) {
            starts.push_back(joined.size());
            joined += text->CharacterText(i, i);
        }
        std::size_t at = joined.find(words);
        for (int n = 0; n < occurrence && at != std::string::npos; ++n)
            at = joined.find(words, at + words.size());
        if (at == std::string::npos) {
            m_lastWhy =
                "the article does not show " + Quote(words) + (occurrence ? " that often" : "");
            return false;
        }
        int first = 0;
        while (first + 1 < count && starts[first + 1] <= at)
            ++first;
        const TextCharInfo info = text->LocalCharacter(first);
        const Vector3 point = text->GetNode().Rect().TransformPoint(
            {(info.topLeftX + info.topRightX) * 0.5f, (info.ascender + info.descender) * 0.5f, 0});
        const auto corners = view->Rect().WorldCorners();
        float low = corners[0].y, high = corners[0].y;
        for (const Vector3& c : corners) {
            low = std::min(low, c.y);
            high = std::max(high, c.y);
        }
        const float margin = 80 / CanvasUnitsPerWorld();
        // Near an edge the view cannot scroll past, the words are tapped where they are.
        const bool still = tries > 0 && std::abs(point.y - lastY) < 0.001f;
        lastY = point.y;
        const bool inView = point.y >= low + margin && point.y <= high - margin;
        if (inView && !still) {
            // A flung text is still gliding: a finger waits for it to stop.
            Frames(6);
            continue;
        }
        if (!still && !inView) {
            // Drag the text towards the middle of the view, a screen at most at a time.
            const float middle = (low + high) * 0.5f;
            // A drag flings on; when it overshot, the next one is gentler.
            float delta = (middle - point.y) * CanvasUnitsPerWorld();
            if (tries > 0 && (delta > 0) != (lastDelta > 0))
                gain *= 0.5f;
            lastDelta = delta;
            delta = std::max(-600.0f, std::min(600.0f, delta * gain));
            Trace("swipe the article by " + std::to_string(static_cast<int>(delta)));
            m_game.Driver().Drag(*view, {0, delta}, 20);
            Frames(40);
            continue;
        }
        x = point.x;
        y = point.y;
        return true;
    }
    m_lastWhy = "the article does not scroll to " + Quote(words);
    return false;
}

bool PlayBot::MarkAt(float x, float y, bool scanned) {
    // The tree speaks canvas units, y down from the top left.
    const auto [left, top] = CanvasTopLeftWorld();
    const float per = CanvasUnitsPerWorld();
    const float cx = (x - left) * per, cy = (top - y) * per;
    const char* mark = scanned ? "/StoryScannedItemEffect" : "/StoryRedLine";
    for (const Seen& s : Tree())
        if (s.path.find(mark) != std::string::npos && cx >= s.x - 4 && cx <= s.x + s.w + 4 &&
            std::abs(cy - (s.y + s.h / 2)) < 40)
            return true;
    return false;
}

bool PlayBot::Fail(const std::string& what) {
    if (m_probing)
        return false;
    std::ostringstream fault;
    if (m_step)
        fault << "plan line " << m_step->line << " (" << m_step->command << "): ";
    fault << what << "\n";
    if (!m_lastWhy.empty())
        fault << "  driver: " << m_lastWhy << "\n";
    fault << "  on screen:\n";
    for (const Seen& s : Tree())
        if (!s.text.empty())
            fault << "    " << s.path << " \"" << s.text << "\"\n";
    m_fault = fault.str();
    Shot("fault");
    return false;
}

void PlayBot::Tour(const std::string& kind, bool late) {
    // One picture of each screen kind, the first time the bot meets it; the lists and the
    // notebook once they hold a chapter's worth.
    if (m_options.shotsDir.empty() || (late && m_parts < 3) || !m_toured.insert(kind).second)
        return;
    Frames(20);  // what just opened settles
    Shot(kind);
}

void PlayBot::AfterStep(const BotStep& step) {
    if (!step.chapter.empty()) {
        m_chapter = step.chapter;
        ++m_parts;
    }
    // Each part of the story is pictured at its first reply.
    if (step.kind == BotStep::Kind::Reply && !m_chapter.empty()) {
        std::string name = m_chapter;
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return c == ' ' ? '-' : std::tolower(c); });
        Tour(name);
        m_chapter.clear();
    }
    if (step.deathsChanged) {
        for (const std::string& name : step.revived)
            m_grey[name] = false;
        for (const std::string& name : step.dead)
            m_grey[name] =
                std::find(step.revived.begin(), step.revived.end(), name) == step.revived.end();
    }
    for (const auto& [name, words] : step.said)
        m_said[name] = words;
}

bool PlayBot::CheckContacts() {
    // A dead character's head is drawn in grey in the contact list; one who came back is not.
    const std::vector<Seen> seen = Tree();
    for (const auto& [name, grey] : m_grey) {
        std::string row;
        for (const Seen& s : seen)
            if (s.path.find("ContactWindow") != std::string::npos && EndsWith(s.path, "/Name") &&
                s.text == name)
                row = s.path.substr(0, s.path.size() - 4);
        if (row.empty())
            continue;  // scrolled away: looked at the next time
        const bool shown = std::any_of(seen.begin(), seen.end(), [&](const Seen& s) {
            return s.grey && s.path.rfind(row, 0) == 0;
        });
        if (shown != grey)
            return Fail(name + (grey ? " is dead, but the contact list does not grey them"
                                     : " came back, but the contact list still greys them"));
        if (grey)
            Tour("death");
    }
    return true;
}

bool PlayBot::CheckSaid(const std::string& name) {
    // The last words the transcript has a character say must be in their chat.
    const auto said = m_said.find(name);
    if (said == m_said.end())
        return true;
    const std::string words = said->second;
    m_said.erase(said);
    if (words.find('"') != std::string::npos)
        return true;  // no quoted target can name it
    for (int f = 0; f < 10 * 60; f += kPollFrames) {
        Run("scroll " + Quote(words));
        if (Visible(Quote(words)))
            return true;
        Frames(kPollFrames);
    }
    return Fail("the chat with " + name + " does not show what they said: " + Quote(words));
}

bool PlayBot::Ending() {
    // The story's last look: the contact list with its dead, the settings tab, and the
    // last article read to its end.
    Home();
    if (!TapWithin("*/Toggles/Chat", 10))
        return Fail("the chat tab does not show at the end");
    Frames(30);
    DismissTips();
    for (const auto& [name, grey] : m_grey)
        if (grey) {
            Run("scroll " + Quote(name));
            Frames(20);
        }
    if (!CheckContacts())
        return false;
    Frames(60);  // a tip sliding in is read first
    DismissTips();
    Tour("ending");
    if (TapWithin("*/Toggles/Setting", 10)) {
        Frames(30);
        DismissTips();
        Tour("settings");
        TapWithin("*/Toggles/Chat", 10);
        Frames(30);
    }
    return true;
}

void PlayBot::Shot(const std::string& name) {
    if (!m_options.shotsDir.empty())
        Run("shot " + m_options.shotsDir + "/" + name + ".png");
}

}  // namespace fog
