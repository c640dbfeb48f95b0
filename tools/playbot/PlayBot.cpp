#include "PlayBot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "game/HeadlessGame.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/testing/UiTestDriver.h"
#include "platform/widgets/Text.h"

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

}  // namespace

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

PlayBot::PlayBot(HeadlessGame& game, std::string shotsDir)
    : m_game(game), m_shotsDir(std::move(shotsDir)) {}

bool PlayBot::Play(const std::vector<BotStep>& steps, std::size_t first) {
    m_figures.rssStartKb = ResidentKb();
    for (m_done = first; m_done < steps.size(); ++m_done) {
        m_step = &steps[m_done];
        if (!Do(*m_step))
            return false;
        TourShot(*m_step);
        if (m_game.QuitRequested())
            return Fail("the game quit");
    }
    m_figures.rssEndKb = ResidentKb();
    return true;
}

bool PlayBot::Do(const BotStep& step) {
    using Kind = BotStep::Kind;
    DismissTips();
    switch (step.kind) {
        case Kind::Wait:
            WaitSeconds(step.seconds);
            return true;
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
    for (int i = 0; i < 6 && Visible("UIRoot/Header/ReturnBtn"); ++i) {
        TapWithin("UIRoot/Header/ReturnBtn", 5);
        Frames(20);
        DismissTips();
    }
    return true;
}

bool PlayBot::Open(const std::string& name) {
    m_contact = name;
    Home();
    if (!TapWithin("*/Toggles/Chat", 10))
        return Fail("the chat tab does not show");
    Frames(20);
    DismissTips();
    for (const Seen& s : Tree())
        if (EndsWith(s.path, "/Name") && s.text == name &&
            s.path.find("ContactWindow") != std::string::npos) {
            const std::string contact = "*/" + s.path.substr(0, s.path.size() - 5);
            Run("scroll " + contact);
            if (!TapWithin(contact, 10))
                return Fail("the contact " + name + " does not take a tap");
            Frames(30);
            return true;
        }
    return Fail("no contact named " + name + " in the list");
}

bool PlayBot::Reply(const std::string& words) {
    const int frames = static_cast<int>(kStepSeconds * 60);
    for (int f = 0; f < frames; f += kPollFrames) {
        DismissTips();
        // A clue's unlock view covers the replies: a player follows it to the article and
        // comes back to the chat.
        if (Visible("*/UnlockView/UnlockButton")) {
            TapWithin("*/UnlockView/UnlockButton", 5);
            Frames(60);
            DismissTips();
            const std::string contact = m_contact;
            if (!Open(contact))
                return false;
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
                s.text == words) {
                const std::string answer =
                    "*/" + s.path.substr(s.path.find("Answers/"),
                                         s.path.size() - 6 - s.path.find("Answers/"));
                if (!TapWithin(answer, 10))
                    return Fail("the reply " + Quote(words) + " does not take a tap");
                Frames(10);
                return true;
            }
        Frames(kPollFrames);
    }
    return Fail("the reply " + Quote(words) + " is never offered");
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
    // A player looks through each open chapter type for the article's title.
    std::vector<std::string> options;
    for (const Seen& s : Tree())
        if (EndsWith(s.path, "/Heading") && s.path.find("StoryChapterView") != std::string::npos)
            options.push_back("*/" +
                              s.path.substr(s.path.find("Scroll/Content/"),
                                            s.path.size() - 8 - s.path.find("Scroll/Content/")));
    for (const std::string& option : options) {
        Run("scroll " + option);
        if (!Run("tap " + option))
            continue;
        Frames(40);
        DismissTips();
        if (Visible("*/StorySectionView")) {
            Run("scroll " + Quote(title));
            if (Visible(Quote(title)) && TapWithin(Quote(title), 5)) {
                Frames(60);
                DismissTips();
                if (Visible("*/StoryArticleView"))
                    return true;
            }
            Run("back");
            Frames(30);
        }
    }
    return Fail("the article " + Quote(title) + " is in no chapter the story tab opens");
}

bool PlayBot::Finish(const std::string& words) {
    Node* view = m_game.Find("*/StoryArticleView/Scroll");
    if (!view || !Visible("*/StoryArticleView"))
        return Fail("no article is open to finish");
    // The finish button closes the article's text: read down to it.
    for (int drags = 0; drags < 40; ++drags) {
        for (const Seen& s : Tree())
            if (s.text == words && s.path.find("Scroll/Content/") != std::string::npos) {
                const std::string target = "*/" + s.path.substr(s.path.find("Scroll/Content/"));
                // The tip about the finish button may press it as it closes.
                if (!TapWithin(target, 10) && Visible(target))
                    return Fail("the finish button " + Quote(words) + " does not take a tap");
                Frames(60);
                DismissTips();
                return true;
            }
        m_game.Driver().Drag(*view, {0, 600}, 20);
        Frames(40);
    }
    return Fail("the article shows no " + Quote(words) + " at its end");
}

bool PlayBot::Scan(const BotStep& step) {
    if (!Visible("*/StoryArticleView"))
        return Fail("no article is open to scan");
    // The small think tool recovers after each use; a player waits for it.
    for (int f = 0; f < 90 * 60; f += 30) {
        if (Run("tap */Tools/Small/Btn")) {
            Frames(10);
            if (TapArticleWords(step.text)) {
                // The tool then recovers; a player watches its ring fill before the next.
                Frames(32 * 60);
                return true;
            }
            return Fail("the clue word " + Quote(step.text) + " cannot be tapped: " + m_lastWhy);
        }
        Frames(30);
    }
    return Fail("the small think tool never recovers: " + m_lastWhy);
}

bool PlayBot::Collect(const std::string& word) {
    if (!Visible("*/StoryArticleView"))
        return Fail("no article is open to collect from");
    if (!TapArticleWords(word))
        return Fail("the found clue " + Quote(word) + " cannot be tapped: " + m_lastWhy);
    Frames(90);  // the clue's flight to the notebook
    return true;
}

bool PlayBot::Think(const std::string& name) {
    Home();
    if (!TapWithin("*/Toggles/Collection", 10))
        return Fail("the notebook tab does not show");
    Frames(30);
    DismissTips();
    // A player leafs through the books (people, events, reasoning) and their files for
    // the card.
    for (int book = 1; book <= 3; ++book) {
        if (!TapWithin("*/Shelf/Book" + std::to_string(book), 5))
            continue;
        Frames(30);
        DismissTips();
        std::vector<Seen> files;
        for (const Seen& s : Tree())
            if (EndsWith(s.path, "/CollectionFile/Title"))
                files.push_back(s);
        for (std::size_t f = 0; f <= files.size(); ++f) {
            if (f > 0) {
                TapCanvas(files[f - 1].x + files[f - 1].w / 2, files[f - 1].y + files[f - 1].h / 2);
                Frames(30);
                DismissTips();
            }
            for (const Seen& s : Tree())
                if (s.text == name && EndsWith(s.path, "CollectionItemCardView/Title")) {
                    TapCanvas(s.x + s.w / 2, s.y + s.h / 2);
                    Frames(40);
                    DismissTips();
                    return true;
                }
        }
    }
    return Fail("the notebook holds no card " + Quote(name));
}

bool PlayBot::Start(const std::string& name) {
    Run("scroll " + Quote(name));
    if (!TapWithin(Quote(name), 10))
        return Fail("the think table shows no head for " + name);
    Frames(20);
    // The picked head is asked with the table's chat button.
    if (!TapWithin(Quote("聊一聊"), 10))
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
        for (const Seen& s : Tree())
            if (s.path.find("ContactWindow") != std::string::npos &&
                EndsWith(s.path, "/Marks/ShakeTalk")) {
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
        const auto start = std::chrono::steady_clock::now();
        m_game.Driver().Frames(1);
        m_figures.frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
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

void PlayBot::DismissTips() {
    for (int i = 0; i < 8 && Visible("*/GuideWindow/Panel/Ok"); ++i) {
        Run("tap */GuideWindow/Panel/Ok");
        Frames(30);
    }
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
    const auto corners = m_game.Canvas().Rect().WorldCorners();
    float left = corners[0].x, top = corners[0].y;
    for (const Vector3& c : corners) {
        left = std::min(left, c.x);
        top = std::max(top, c.y);
    }
    const float per = CanvasUnitsPerWorld();
    m_game.Driver().TapWorld({left + x / per, top - y / per});
    Frames(1);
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

bool PlayBot::TapArticleWords(const std::string& words) {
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
    for (int tries = 0; tries < 40; ++tries) {
        const int count = text->CharacterCount();
        std::string joined;
        std::vector<std::size_t> starts;
        for (int i = 0; i < count; ++i) {
            starts.push_back(joined.size());
            joined += text->CharacterText(i, i);
        }
        const std::size_t at = joined.find(words);
        if (at == std::string::npos) {
            m_lastWhy = "the article does not show " + Quote(words);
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
        const bool stuck = tries > 0 && std::abs(point.y - lastY) < 0.001f;
        lastY = point.y;
        if (!stuck && (point.y < low + margin || point.y > high - margin)) {
            // Drag the text towards the middle of the view, a screen at most at a time.
            const float middle = (low + high) * 0.5f;
            // A drag flings on; when it overshot, the next one is gentler.
            float delta = (middle - point.y) * CanvasUnitsPerWorld();
            if (tries > 0 && (delta > 0) != (lastDelta > 0))
                gain *= 0.5f;
            lastDelta = delta;
            delta = std::max(-600.0f, std::min(600.0f, delta * gain));
            m_game.Driver().Drag(*view, {0, delta}, 20);
            Frames(40);
            continue;
        }
        m_game.Driver().TapWorld({point.x, point.y});
        Frames(2);
        return true;
    }
    m_lastWhy = "the article does not scroll to " + Quote(words);
    return false;
}

bool PlayBot::Fail(const std::string& what) {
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

void PlayBot::TourShot(const BotStep& step) {
    // One picture per screen kind the first time the bot reaches it, and every article.
    using Kind = BotStep::Kind;
    static const char* const kinds[] = {"",         "contacts", "",      "chat",
                                        "evidence", "",         "scan",  "collect",
                                        "finished", "notebook", "think", "shake"};
    const int k = static_cast<int>(step.kind);
    if (step.kind == Kind::Read) {
        char name[32];
        std::snprintf(name, sizeof name, "article-%02d", ++m_articleShots);
        Shot(name);
        return;
    }
    if (!*kinds[k] || m_shotKinds.count(k))
        return;
    m_shotKinds.insert(k);
    Frames(30);
    Shot(kinds[k]);
}

void PlayBot::Shot(const std::string& name) {
    if (!m_shotsDir.empty())
        Run("shot " + m_shotsDir + "/" + name + ".png");
}

}  // namespace fog
