/*
 * Plays a line-based script against a headless game. ParseScript cuts the text into lines,
 * Tokenize splits a line into words, and ParseCommand turns them into a Command whose target,
 * numbers and words are already checked. Once no line is wrong, Runner executes the commands in
 * order, looking nodes up through UiTarget and moving the game on through the UiTestDriver.
 * Execute reads the fields of a Command without testing them again, so a new command needs a
 * branch in both ParseCommand and Execute. A failed command is reported and remembered, and the
 * run goes on to the next one.
 */
#include "game/UiScript.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <ostream>

#include <fmt/format.h>

#include "game/HeadlessGame.h"
#include "game/UiTarget.h"
#include "platform/base/WallClock.h"
#include "platform/runtime/App.h"
#include "platform/scene/Node.h"
#include "platform/testing/UiTestDriver.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Material.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "rules/GameplayManager.h"
#include "services/AudioManager.h"
#include "state/SaveFiles.h"
#include "ui/shell/QuitWindow.h"

namespace fog {

namespace {

// Seconds until keeps looking when the line gives no time of its own.
constexpr double kUntilDefault = 30.0;
// Seconds a drag lasts when its fourth argument is left out.
constexpr double kDragDefault = 0.3;

// One word of a line. The quotes are taken off the text, so the flag is what still tells "no" in
// quotes, a text to look for, from the bare keyword no.
struct Token {
    std::string text;
    bool quoted = false;
};

// One checked line of the script. Which fields are filled depends on the command: ParseCommand
// guarantees the target and the numbers that Execute later reads without a test.
struct Command {
    // Counted from 1, blank and comment lines included, so messages point at the line an editor
    // shows.
    int line = 0;
    // The line as written, trimmed at the end; used for messages only, not read again to run the
    // command.
    std::string source;
    std::string name;
    // What follows the command's name. swipe and shot still read args[0] when they run; the other
    // commands use the parsed fields below.
    std::vector<Token> args;
    std::optional<UiTarget> target;
    std::string words;  // a quoted argument after the target
    // In the order ParseCommand read them. For drag that is DX, DY and then the optional seconds,
    // so numbers[2] exists only when a time was given.
    std::vector<double> numbers;
    bool negate = false;  // expect no
    bool text = false;    // expect text
};

// Words split at spaces; a quoted string is one token; # outside quotes ends the line.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
    // A word runs to the next space, tab or carriage return, so # or a quote in its middle stays
    // part of it: Item#2 is one token. Only a # that begins a word starts a comment.
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // There is no escape for a quote inside quotes: the next one closes the string. An
            // empty pair still gives a token, with empty text and the quoted flag set.
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                error = "a quote is not closed";
                return false;
            }
            out.push_back({std::string(line.substr(i + 1, close - i - 1)), true});
            i = close + 1;
        } else {
            std::size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
                ++end;
            out.push_back({std::string(line.substr(i, end - i)), false});
            i = end;
        }
    }
    return true;
}

// Accepts a token only if the whole of it is a finite number: "2.5" passes, "5s" fails because
// characters are left over. Quoted tokens are refused even when they hold digits, and negative
// values pass only where the caller allows them.
bool Number(const Token& token, double& value, bool allowNegative = false) {
    if (token.quoted || token.text.empty())
        return false;
    std::string_view s = token.text;
    // from_chars takes a leading minus but no plus, so the plus of "+60" is dropped first.
    if (s.front() == '+')
        s.remove_prefix(1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars also reads "inf" and "nan", which could not be turned into a count of frames;
    // isfinite keeps them out.
    return ec == std::errc{} && end == s.data() + s.size() && std::isfinite(value) &&
           (allowNegative || value >= 0);
}

// UiTarget::Parse tells a text target by its quotes, which Tokenize has removed, so they are put
// back. A quoted Play is searched as shown text, a bare Play is taken as a node name.
std::optional<UiTarget> TargetOf(const Token& token, std::string& error) {
    return UiTarget::Parse(token.quoted ? "\"" + token.text + "\"" : token.text, error);
}

// Reads one line into a command; false with `error` when the line is wrong.
bool ParseCommand(Command& c, std::string& error) {
    auto& a = c.args;
    // Has to come first in each chain: target and number index the arguments directly, and &&
    // stops at a false result here before a missing argument is read.
    const auto want = [&](std::size_t min, std::size_t max, const char* usage) {
        if (a.size() < min || a.size() > max) {
            error = std::string("usage: ") + usage;
            return false;
        }
        return true;
    };
    const auto target = [&](std::size_t index) {
        c.target = TargetOf(a[index], error);
        return c.target.has_value();
    };
    // Appends to the numbers instead of storing by argument index, so the order of the calls
    // decides where Execute finds a value.
    const auto number = [&](std::size_t index, bool negative = false) {
        double v = 0;
        if (!Number(a[index], v, negative)) {
            error = "\"" + a[index].text + "\" is no number of seconds or units";
            return false;
        }
        c.numbers.push_back(v);
        return true;
    };
    const std::string& n = c.name;
    if (n == "wait")
        return want(1, 1, "wait S") && number(0);
    if (n == "until")
        return want(1, 2, "until TARGET [S]") && target(0) && (a.size() < 2 || number(1));
    if (n == "tap") {
        if (!want(1, 2, "tap TARGET [\"words\"]") || !target(0))
            return false;
        if (a.size() == 2) {
            if (!a[1].quoted || a[1].text.empty()) {
                error = "the words to tap are written in quotes";
                return false;
            }
            c.words = a[1].text;
        }
        return true;
    }
    if (n == "press")
        return want(2, 2, "press TARGET S") && target(0) && number(1);
    if (n == "drag") {
        // Distances may be negative, the time may not. "drag Knob 0 -50 1" leaves 0, -50 and 1 in
        // the numbers.
        return want(3, 4, "drag TARGET DX DY [S]") && target(0) && number(1, true) &&
               number(2, true) && (a.size() < 4 || number(3));
    }
    if (n == "scroll") {
        if (!want(1, 2, "scroll TARGET [\"words\"]") || !target(0))
            return false;
        if (a.size() == 2) {
            if (!a[1].quoted || a[1].text.empty()) {
                error = "the words to scroll to are written in quotes";
                return false;
            }
            c.words = a[1].text;
        }
        return true;
    }
    if (n == "swipe") {
        if (!want(1, 1, "swipe left|right|up|down"))
            return false;
        const std::string& d = a[0].text;
        // Checked here because Swipe treats whatever is not left, right or up as down.
        if (d != "left" && d != "right" && d != "up" && d != "down") {
            error = "usage: swipe left|right|up|down";
            return false;
        }
        return true;
    }
    if (n == "back" || n == "shake" || n == "sounds" || n == "state" || n == "quit")
        return want(0, 0, n.c_str());
    if (n == "clock") {
        if (!want(1, 1, "clock +S|-S"))
            return false;
        // The sign is required although a bare number would parse, which makes it plain that the
        // value is a shift and not a time to set: +3600 is an hour on, -60 a minute back.
        if (a[0].text.empty() || (a[0].text[0] != '+' && a[0].text[0] != '-')) {
            error = "usage: clock +S|-S";
            return false;
        }
        return number(0, true);
    }
    if (n == "expect") {
        if (!a.empty() && !a[0].quoted && a[0].text == "no") {
            c.negate = true;
            return want(2, 2, "expect no TARGET") && target(1);
        }
        if (!a.empty() && !a[0].quoted && a[0].text == "text") {
            if (!want(3, 3, "expect text TARGET \"words\"") || !target(1))
                return false;
            if (!a[2].quoted) {
                error = "the words to expect are written in quotes";
                return false;
            }
            c.text = true;
            c.words = a[2].text;
            return true;
        }
        return want(1, 1, "expect [no] TARGET | expect text TARGET \"words\"") && target(0);
    }
    if (n == "shot")
        return want(1, 1, "shot FILE.png");
    if (n == "tree")
        return want(0, 1, "tree [TARGET]") && (a.empty() || target(0));
    error = "unknown command \"" + n + "\"";
    return false;
}

// Goes on after a wrong line, so one pass gathers the errors of the whole script. The commands are
// complete only when the result is true, since wrong lines are left out of them.
bool ParseScript(std::string_view script, std::vector<Command>& commands,
                 std::vector<std::string>& errors) {
    int number = 0;
    // The second condition lets an empty script through once, as a single blank line. A newline at
    // the very end adds no further line: "back\n" is one line, not two.
    while (!script.empty() || number == 0) {
        ++number;
        const std::size_t eol = script.find('\n');
        const std::string_view line = script.substr(0, eol);
        script = eol == std::string_view::npos ? std::string_view{} : script.substr(eol + 1);
        Command c;
        c.line = number;
        std::string error;
        std::vector<Token> tokens;
        if (!Tokenize(line, tokens, error)) {
            errors.push_back(fmt::format("script error at {}: {}", number, error));
            continue;
        }
        if (tokens.empty())
            continue;
        // Tokens exist at this point, so the line has a character that is not blank and the search
        // cannot come back empty-handed. Cutting the carriage return keeps messages tidy for
        // scripts with Windows line ends.
        c.source = std::string(line.substr(0, line.find_last_not_of(" \t\r") + 1));
        // Takes a trailing comment off the message text: "tap Play # start" is reported as "tap
        // Play". With a quoted last token nothing is cut, as the # may belong to the quoted words,
        // as in tap "Room #2".
        if (const auto hash = c.source.find(" #");
            hash != std::string::npos && !tokens.back().quoted)
            c.source = c.source.substr(0, c.source.find_last_not_of(" \t", hash) + 1);
        c.name = tokens.front().text;
        tokens.erase(tokens.begin());
        c.args = std::move(tokens);
        if (!ParseCommand(c, error)) {
            errors.push_back(fmt::format("script error at {}: {}: {}", number, c.source, error));
            continue;
        }
        commands.push_back(std::move(c));
    }
    return errors.empty();
}

// The order decides for nodes with more than one component: a button that also carries an Image is
// listed as Button, because the control tells more than the picture it is drawn with.
const char* KindOf(const Node& node) {
    if (node.GetComponent<Toggle>())
        return "Toggle";
    if (node.GetComponent<Button>())
        return "Button";
    if (node.GetComponent<ScrollRect>())
        return "ScrollRect";
    if (node.GetComponent<Text>())
        return "Text";
    if (node.GetComponent<Image>())
        return "Image";
    return "Node";
}

// Writes newlines and quotes as escapes so that a shown text stays on one line of the output,
// which keeps tree at one line a node.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '"')
            out += "\\\"";
        else
            out += c;
    }
    return out + "\"";
}

// Runs the parsed commands against the game.
class Runner {
public:
    // Keeps references to the game and its output stream, so both must outlive the runner.
    explicit Runner(HeadlessGame& game) : m_game(game), m_out(game.Out()) {}

    int Run(const std::vector<Command>& commands) {
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const Command& c = commands[i];
            // Asked before each command, because playing frames or tapping a button may have ended
            // the game. The lines left over do not count as failures; the result still rests on
            // what failed earlier.
            if (m_game.QuitRequested()) {
                m_out << fmt::format("the game quit before line {}; the rest is not run\n", c.line);
                break;
            }
            std::string why;
            // Any command can fail, not only expect: a tap on a covered node is reported with the
            // same "expect failed" wording and also makes the result 1.
            if (!Execute(c, why)) {
                m_failed = true;
                m_out << fmt::format("expect failed at {}: {}: {}\n", c.line, c.source, why);
            }
            if (c.name == "quit")
                break;
        }
        m_out.flush();
        return m_failed ? 1 : 0;
    }

private:
    Node& Canvas() { return m_game.Canvas(); }
    UiTestDriver& Driver() { return m_game.Driver(); }

    // Rounds to the nearest whole frame. With frames of 1/60 s, 0.3 s would be 18 frames; a time
    // below half a frame gives 0.
    static int FramesOf(double seconds) {
        return static_cast<int>(std::lround(seconds / HeadlessGame::kFrameSeconds));
    }

    // The target, visible; else false with why.
    Node* Visible(const UiTarget& target, std::string& why) {
        Node* node = target.Find(Canvas());
        if (!node) {
            why = "no such node";
            return nullptr;
        }
        if (!m_game.IsVisible(*node)) {
            why = "not visible";
            return nullptr;
        }
        return node;
    }

    // Nothing else lies over the node at that point: the pointer hits the node, something
    // inside it, or what holds it (a label that takes no pointer inside its button).
    bool Uncovered(const Node& node, Vector2 world, std::string& why) {
        Node* hit = m_game.GetApp().Events().Raycast(world);
        // Raycast gives the node that would receive the pointer, or null if none does. Both
        // directions of descent count, so a tap on a button may land on its icon, and a tap on the
        // label may land on the button.
        if (hit && (hit == &node || hit->IsDescendantOf(&node) || node.IsDescendantOf(hit)))
            return true;
        why = hit ? "covered by " + hit->Path() : "nothing there takes a tap";
        return false;
    }

    // The middle of the rectangle, not the node's own position, which depends on the pivot. Going
    // through TransformPoint brings in the node's scale and rotation.
    static Vector2 CentreWorld(const Node& node) {
        const Rect r = node.Rect().LocalRect();
        const Vector3 w = node.Rect().TransformPoint({r.Center().x, r.Center().y, 0});
        return {w.x, w.y};
    }

    bool Execute(const Command& c, std::string& why) {
        const std::string& n = c.name;
        if (n == "wait") {
            Driver().Frames(FramesOf(c.numbers[0]));
            // Saves are written off the frame, and a script's frames run faster than the
            // clock: the writes asked for in the wait are done by its end, as they would be on
            // a phone in that time, so what they report shows in the next frame.
            SaveFiles::FlushWrites();
            return true;
        }
        if (n == "until")
            return Until(c, why);
        if (n == "tap")
            return c.words.empty() ? Tap(c, why) : TapWords(c, why);
        if (n == "press") {
            Node* node = Visible(*c.target, why);
            if (!node || !Uncovered(*node, CentreWorld(*node), why))
                return false;
            Driver().PressPixel(Driver().PixelOf(*node), FramesOf(c.numbers[0]));
            return true;
        }
        if (n == "drag") {
            Node* node = Visible(*c.target, why);
            if (!node)
                return false;
            // The time is optional, so its presence is read from the count of numbers: two are the
            // distances alone, three include the seconds.
            const double seconds = c.numbers.size() > 2 ? c.numbers[2] : kDragDefault;
            // The script counts DY downwards, as tree prints its coordinates, while the driver
            // gets the opposite sign: DX 0 and DY 50 are passed on as {0, -50}.
            Driver().Drag(*node,
                          {static_cast<float>(c.numbers[0]), -static_cast<float>(c.numbers[1])},
                          std::max(1, FramesOf(seconds)));
            return true;
        }
        if (n == "scroll")
            return Scroll(c, why);
        if (n == "swipe") {
            Swipe(c.args[0].text);
            return true;
        }
        if (n == "back") {
            Driver().PressBack();
            return true;
        }
        if (n == "shake") {
            // One frame of a strong jolt, then the device at rest again.
            Driver().SetAcceleration(Vector3{2.0f, 0.0f, 0.0f});
            Driver().Frames(1);
            Driver().SetAcceleration(Vector3{0.0f, 0.0f, 0.0f});
            Driver().Frames(1);
            Driver().SetAcceleration(std::nullopt);
            return true;
        }
        if (n == "clock") {
            WallClock::AddOffsetSeconds(c.numbers[0]);
            return true;
        }
        if (n == "expect")
            return Expect(c, why);
        if (n == "shot") {
            // The path is tried only now, when the picture is written; the parser checks merely
            // that there is one argument.
            if (m_game.GetApp().SaveScreenshot(c.args[0].text))
                return true;
            why = "cannot write " + c.args[0].text;
            return false;
        }
        if (n == "tree") {
            Tree(c);
            return true;
        }
        if (n == "sounds") {
            for (const std::string& line : AudioManager::TakeRequestLog())
                m_out << line << "\n";
            return true;
        }
        if (n == "state") {
            // Without a running GameplayManager nothing is printed, and the command still
            // succeeds.
            if (GameplayManager* gm = GameplayManager::Instance())
                m_out << gm->State().ToJson() << "\n";
            return true;
        }
        if (n == "quit") {
            QuitWindow::SaveAndQuit();
            return true;
        }
        why = "unknown command";
        return false;
    }

    // Looks first and then plays a frame, so a target already in view costs no time and a limit of
    // 0 still gets one look. A limit worth 3 frames means 4 looks with 3 frames between them.
    bool Until(const Command& c, std::string& why) {
        const double limit = c.numbers.empty() ? kUntilDefault : c.numbers[0];
        const int frames = FramesOf(limit);
        for (int i = 0;; ++i) {
            // The target is searched anew on each pass, since a frame may create, remove or
            // reorder nodes.
            if (Node* node = c.target->Find(Canvas()); node && m_game.IsVisible(*node))
                return true;
            // Stops early once the game wants to quit, instead of playing out the rest of the
            // limit.
            if (i >= frames || m_game.QuitRequested())
                break;
            Driver().Frames(1);
            SaveFiles::FlushWrites();
        }
        why = fmt::format("not visible within {} s", limit);
        return false;
    }

    bool Tap(const Command& c, std::string& why) {
        Node* node = Visible(*c.target, why);
        if (!node || !Uncovered(*node, CentreWorld(*node), why))
            return false;
        Driver().TapWorld(CentreWorld(*node));
        return true;
    }

    // Where the middle of the first laid-out occurrence of `words` in `node`'s text lies, in
    // world units.
    bool WordsWorld(Node& node, const std::string& words, Vector2& world, std::string& why) {
        // The node's own Text comes first and one below it second, so a script can name a button
        // and mean the words of its label.
        Text* text = node.GetComponent<Text>();
        if (!text)
            text = node.GetComponentInChildren<Text>(false);
        if (!text) {
            why = "no text there";
            return false;
        }
        // The laid-out characters, each with where its UTF-8 starts in their joined string.
        const int count = text->CharacterCount();
        std::string joined;
        std::vector<std::size_t> starts;
        for (int i = 0; i < count; ++i) {
            // Byte offsets are noted since find answers in bytes, while LocalCharacter wants a
            // character index; the two part ways as soon as a character takes more than one byte.
            starts.push_back(joined.size());
            joined += text->CharacterText(i, i);
        }
        const std::size_t at = joined.find(words);
        if (at == std::string::npos) {
            why = "the text does not show " + Quoted(words);
            return false;
        }
        // Turns the byte range of the match into first and last character. For "now" in "Play now"
        // the match starts at byte 5, first is 5, last grows to 7 while starts stay below 8, and
        // the middle character is 6, the o.
        int first = 0;
        while (first + 1 < count && starts[first + 1] <= at)
            ++first;
        int last = first;
        while (last + 1 < count && starts[last + 1] < at + words.size())
            ++last;
        // The middle character is used, not the middle of a box around the words, so the point
        // lies on a glyph even when the words wrap onto a second line.
        const TextCharInfo info = text->LocalCharacter((first + last) / 2);
        const Vector3 point = text->GetNode().Rect().TransformPoint(
            {(info.topLeftX + info.topRightX) * 0.5f, (info.ascender + info.descender) * 0.5f, 0});
        world = {point.x, point.y};
        return true;
    }

    bool TapWords(const Command& c, std::string& why) {
        Node* node = Visible(*c.target, why);
        if (!node)
            return false;
        Vector2 world;
        // The cover test is made at the words themselves, not at the node's centre: in a long text
        // the two can be far apart.
        if (!WordsWorld(*node, c.words, world, why) || !Uncovered(*node, world, why))
            return false;
        Driver().TapWorld(world);
        return true;
    }

    // Brings TARGET (or, with words, those words of its text) to the middle of the scroll view
    // that holds it.
    bool Scroll(const Command& c, std::string& why) {
        // Passes true so that a text target outside the view is found too; bringing such a node in
        // is the point of this command, so its visibility is not asked for beforehand.
        Node* node = c.target->Find(Canvas(), true);
        if (!node) {
            why = "no such node";
            return false;
        }
        Vector2 target = CentreWorld(*node);
        if (!c.words.empty() && !WordsWorld(*node, c.words, target, why))
            return false;
        // The search starts at the parent, so a target that is itself a scroll view is moved
        // within the one around it.
        ScrollRect* scroll =
            node->Parent() ? node->Parent()->GetComponentInParent<ScrollRect>() : nullptr;
        if (!scroll || !scroll->Content()) {
            why = "not inside a scroll view";
            return false;
        }
        // Move the content by what lies between the target and the middle of the view.
        const Node* view = scroll->Viewport() ? scroll->Viewport() : &scroll->GetNode();
        const Vector2 middle = CentreWorld(*view);
        Node& content = *scroll->Content();
        // Shifts only along the axes the view scrolls. With the target at y -3 and the middle at y
        // 1, a vertical view moves its content by +4 and leaves x alone.
        const Vector3 shiftWorld{scroll->Horizontal() ? middle.x - target.x : 0.0f,
                                 scroll->Vertical() ? middle.y - target.y : 0.0f, 0.0f};
        // Movement left from an earlier drag or swipe is ended first, or it could carry the
        // content on from the new position.
        scroll->StopMovement();
        const Vector3 pos = content.Rect().WorldPosition();
        content.Rect().SetWorldPosition({pos.x + shiftWorld.x, pos.y + shiftWorld.y, pos.z});
        // One frame lets the view react to the new position before visibility is judged.
        Driver().Frames(1);
        // The view keeps its content in bounds: a target near an end stays where it can be.
        if (!m_game.IsVisible(*node)) {
            why = "still not visible after scrolling";
            return false;
        }
        return true;
    }

    void Swipe(const std::string& direction) {
        const float w = static_cast<float>(m_game.GetApp().GetRenderer().PixelWidth());
        const float h = static_cast<float>(m_game.GetApp().GetRenderer().PixelHeight());
        const Vector2 middle{w * 0.5f, h * 0.5f};
        // Offsets to either side of the middle, so a swipe covers 70% of the width or 60% of the
        // height. On 1000 by 2000 pixels, left runs from x 850 to 150 and up from y 1600 to 400;
        // pixel y grows downwards.
        const float dx = w * 0.35f, dy = h * 0.3f;
        Vector2 from = middle, to = middle;
        if (direction == "left") {
            from.x += dx;
            to.x -= dx;
        } else if (direction == "right") {
            from.x -= dx;
            to.x += dx;
        } else if (direction == "up") {
            from.y += dy;
            to.y -= dy;
        } else {
            from.y -= dy;
            to.y += dy;
        }
        Driver().Swipe(from, to);
    }

    bool Expect(const Command& c, std::string& why) {
        Node* node = c.target->Find(Canvas());
        const bool visible = node && m_game.IsVisible(*node);
        // With no, a node that is missing and one that exists but is not visible both satisfy the
        // line.
        if (c.negate) {
            if (!visible)
                return true;
            why = "visible at " + node->Path();
            return false;
        }
        if (!visible) {
            why = node ? "not visible" : "no such node";
            return false;
        }
        if (!c.text)
            return true;
        std::string shown = UiTarget::OwnText(*node);
        // A node without text of its own, such as a button, is judged by a Text below it. The
        // words need only occur somewhere in the text, not equal it.
        if (shown.empty()) {
            if (const Text* t = node->GetComponentInChildren<Text>(false))
                shown = UiTarget::OwnText(t->GetNode());
        }
        if (shown.find(c.words) != std::string::npos)
            return true;
        why = "the text is " + Quoted(shown);
        return false;
    }

    void Tree(const Command& c) {
        // A target that is not found prints nothing and does not fail the run; expect is the
        // command that tests for presence.
        Node* from = c.target ? c.target->Find(Canvas()) : &Canvas();
        if (!from)
            return;
        const std::string canvasPrefix = Canvas().Path() + "/";
        // An inactive node ends its branch, as nothing below it is active either. A node merely
        // out of view does not: its children may lie outside its rectangle and still be seen, so
        // they are visited.
        std::function<void(const Node&)> walk = [&](const Node& node) {
            if (!node.ActiveInHierarchy())
                return;
            if (&node != &Canvas() && m_game.IsVisible(node)) {
                // The canvas prefix is dropped because UiTarget paths begin at the canvas's
                // children.
                std::string path = node.Path();
                if (path.rfind(canvasPrefix, 0) == 0)
                    path = path.substr(canvasPrefix.size());
                const Rect r = UiTarget::CanvasRect(node, Canvas());
                m_out << fmt::format("{} {} {:.0f},{:.0f},{:.0f}x{:.0f}", path, KindOf(node), r.x,
                                     r.y, r.width, r.height);
                // A greyed button, or a picture drawn in grey (a dead character's head), looks
                // so to the player: the tree says "off", "grey".
                if (const Selectable* s = node.GetComponent<Selectable>();
                    s && !s->IsInteractable())
                    m_out << " off";
                if (const Graphic* g = node.GetComponent<Graphic>();
                    g && g->GetMaterial() && g->GetMaterial()->IsGrey())
                    m_out << " grey";
                if (const std::string text = UiTarget::OwnText(node); !text.empty())
                    m_out << " " << Quoted(text);
                m_out << "\n";
            }
            for (Node* child : node.Children())
                walk(*child);
        };
        walk(*from);
    }

    // Not owned; the caller of UiScript::Run keeps the game alive while the script plays.
    HeadlessGame& m_game;
    std::ostream& m_out;
    // Once set it stays set, so later successes do not hide an earlier failure.
    bool m_failed = false;
};

}  // namespace

std::vector<std::string> UiScript::Check(std::string_view script) {
    std::vector<Command> commands;
    std::vector<std::string> errors;
    // The returned flag can be ignored, since it says no more than whether the errors are empty.
    // The commands are thrown away; no game is needed for this.
    ParseScript(script, commands, errors);
    return errors;
}

int UiScript::Run(HeadlessGame& game, std::string_view script) {
    std::vector<Command> commands;
    std::vector<std::string> errors;
    // The runner is built only after the whole script has parsed, so a mistake in the last line
    // stops the first from running. The errors go to the game's own output.
    if (!ParseScript(script, commands, errors)) {
        for (const std::string& e : errors)
            game.Out() << e << "\n";
        game.Out().flush();
        return 2;
    }
    return Runner(game).Run(commands);
}

}  // namespace fog
