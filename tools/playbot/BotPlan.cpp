/*
 * Turns the text player's transcript into steps the bot can play, and finds the chapter marks in
 * its script. ReadBotPlan walks the lines in order: one that starts with "> " is a command, and
 * those up to the next command are its output. Reply numbers and clue ids are translated into
 * words through two tables kept from line to line, the replies last offered and the clue words the
 * articles listed. A reply, scan or collect is therefore resolved from what came before it, and
 * the order of the lines matters.
 */
#include "BotPlan.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

namespace fog {
namespace {

// substr clamps the length, so a text shorter than the prefix compares unequal instead of
// throwing.
bool StartsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

// Strips spaces and the carriage return that std::getline leaves on CRLF lines; tabs stay.
std::string Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r'))
        s.remove_suffix(1);
    return std::string(s);
}

// "  2) 出示证据 [evidence: …]" or "  1) [chat 197123] 那天晚上…" → the words on the button.
std::string ReplyWords(std::string_view line) {
    // The line must hold ") ": the callers check for it first, and nothing here handles its
    // absence.
    auto paren = line.find(") ");
    std::string_view words = line.substr(paren + 2);
    if (StartsWith(words, "[")) {
        auto close = words.find("] ");
        if (close != std::string_view::npos)
            words.remove_prefix(close + 2);
    }
    // The evidence tag is the transcript's own addition, and FindReply compares a button's label
    // with these words exactly.
    if (auto tag = words.find(" [evidence:"); tag != std::string_view::npos)
        words = words.substr(0, tag);
    return Trim(words);
}

// "item 20002 航行日志 [UNLOCKED]" → (20002, 航行日志)
bool ClueLine(std::string_view line, std::string& id, std::string& word, bool& term) {
    std::string t = Trim(line);
    term = StartsWith(t, "term ");
    if (!term && !StartsWith(t, "item "))
        return false;
    // Both prefixes are five bytes long, so one offset reaches the id for items and terms alike.
    std::istringstream in(t.substr(5));
    in >> id;
    std::string rest;
    std::getline(in, rest);
    // The last bracket is the state, so a word with brackets of its own stays whole: "a [b]
    // [UNLOCKED]" gives "a [b]".
    auto mark = rest.rfind(" [");
    if (mark == std::string::npos)
        return false;
    word = Trim(rest.substr(0, mark));
    return !word.empty();
}

// "* 22:52:05 …" → seconds into the day; -1 for other lines.
int EventSecond(std::string_view line) {
    int h = 0, m = 0, sec = 0;
    // Eight bytes after "* " hold the time: 22:52:05 gives 79200 + 3120 + 5 = 82325.
    if (!StartsWith(line, "* ") ||
        std::sscanf(std::string(line.substr(2, 8)).c_str(), "%d:%d:%d", &h, &m, &sec) != 3)
        return -1;
    return h * 3600 + m * 60 + sec;
}

// A player who waits stops waiting once the last thing the wait brought has happened: the
// wait lasts up to the transcript's last event in it, and a little more, never longer than
// the text player waited.
double WaitNeeded(double seconds, const std::vector<std::string>& out) {
    constexpr double kMargin = 10;
    int h = 0, m = 0, sec = 0;
    // "wait 920 s -> 2026-12-23 23:07:24"
    const auto arrow = out.empty() ? std::string::npos : out.front().find(" -> ");
    // Without a readable end time the events cannot be placed, so the wait keeps its full length.
    if (arrow == std::string::npos ||
        std::sscanf(out.front().c_str() + arrow + 4, "%*d-%*d-%*d %d:%d:%d", &h, &m, &sec) != 3)
        return seconds;
    // The heading shows the clock after the wait, so the start is counted back: 23:07:24 is 83244,
    // less 920 gives 82324, or 22:52:04.
    const int start = h * 3600 + m * 60 + sec - static_cast<int>(seconds);
    double last = 0;
    for (const std::string& line : out) {
        const int at = EventSecond(line);
        if (at < 0)
            continue;
        // The second modulo makes a negative difference positive. With an end at 00:05:00 and 920
        // s waited, start is -620, and an event at 23:59:00 (86340) comes out 560 s into the wait.
        const int into = ((at - start) % 86400 + 86400) % 86400;  // past midnight too
        // An event stamped before the start wraps to nearly a day and is dropped here.
        if (into <= seconds)
            last = std::max(last, static_cast<double>(into));
    }
    // If the last event came 1 s into a 920 s wait, 11 s are left; with no event at all the margin
    // alone remains, or the whole wait if that is shorter.
    return std::min(seconds, last + kMargin);
}

// "[5 卫然, 9 邵小川]" → 卫然, 邵小川
std::vector<std::string> NamesIn(std::string_view list) {
    std::vector<std::string> names;
    std::string item;
    std::istringstream in{std::string(list)};
    while (std::getline(in, item, ',')) {
        std::istringstream words(item);
        std::string id, name;
        // An entry needs both an id and a name; an empty list yields no names.
        if (words >> id >> name)
            names.push_back(name);
    }
    return names;
}

// The deaths and the words of the characters that a command's output reports.
void SeenInOutput(const std::vector<std::string>& out, BotStep& step) {
    for (const std::string& line : out) {
        // "* 22:52:05 " takes 11 bytes, so 12 guarantees that some event text follows.
        if (!StartsWith(line, "* ") || line.size() < 12)
            continue;
        const std::string_view event = std::string_view(line).substr(11);
        if (StartsWith(event, "characters: dead [")) {
            const auto close = event.find(']');
            const auto revived = event.find("revived [");
            if (close == std::string_view::npos || revived == std::string_view::npos)
                continue;
            step.deathsChanged = true;
            // Assigned rather than appended: each report holds the full lists, so the last one in
            // a step's output stands.
            step.dead = NamesIn(event.substr(18, close - 18));
            const auto end = event.find(']', revived);
            step.revived = NamesIn(event.substr(revived + 9, end - revived - 9));
            continue;
        }
        // "[5308673#1] N: 今天早上六点四十，…"
        if (!StartsWith(event, "[") || event.find('#') == std::string_view::npos)
            continue;
        const auto close = event.find("] ");
        // The search starts at the closing bracket and takes the first ": " after it, so later
        // colons stay in the spoken words.
        const auto colon = event.find(": ", close);
        if (close == std::string_view::npos || colon == std::string_view::npos)
            continue;
        const std::string name(event.substr(close + 2, colon - close - 2));
        const std::string words = Trim(event.substr(colon + 2));
        // Every line is added in order; PlayBot::AfterStep stores them by name, so a character's
        // last one wins.
        if (name != "me" && !words.empty())
            step.said.emplace_back(name, words);
    }
}

}  // namespace

std::vector<std::pair<int, std::string>> ReadChapterMarks(std::string_view script) {
    std::vector<std::pair<int, std::string>> marks;
    std::istringstream in{std::string(script)};
    int ordinal = 0;
    for (std::string l; std::getline(in, l);) {
        const std::string t = Trim(l);
        if (StartsWith(t, "# ---- ")) {
            std::string name = t.substr(7);
            name = name.substr(0, name.find(':'));
            marks.emplace_back(ordinal, Trim(name));
        } else if (!t.empty() && t[0] != '#') {
            // Counts commands the way BotStep::ordinal does, including those that yield no step;
            // blank and comment lines do not count. Marks in a row share the ordinal of the next
            // command.
            ++ordinal;
        }
    }
    return marks;
}

// `error` is written only on failure, so the caller must pass it in empty to tell the two apart.
std::vector<BotStep> ReadBotPlan(std::string_view transcript, std::string& error) {
    std::vector<std::string> lines;
    std::istringstream in{std::string(transcript)};
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);

    std::vector<BotStep> steps;
    std::vector<std::string> replies;
    std::map<std::string, std::pair<std::string, bool>> clueWords;  // id → word, term
    int ordinal = 0;
    double played = 0;  // the text player's commands take no time, its waits do
    auto outputOf = [&](std::size_t at) {
        std::vector<std::string> out;
        for (std::size_t i = at + 1; i < lines.size() && !StartsWith(lines[i], "> "); ++i)
            out.push_back(lines[i]);
        return out;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        // Replies offered, wherever they show (a command's output or the clock's).
        if (l.find("replies [") != std::string::npos) {
            // An offer stands until the next one replaces it, since a reply may come several
            // commands later.
            replies.clear();
            for (std::size_t j = i + 1; j < lines.size() && StartsWith(lines[j], "  ") &&
                                        lines[j].find(") ") != std::string::npos;
                 ++j)
                replies.push_back(ReplyWords(lines[j]));
        }
        if (!StartsWith(l, "> "))
            continue;
        std::istringstream words(l.substr(2));
        std::string verb, arg;
        words >> verb >> arg;
        BotStep step;
        step.line = static_cast<int>(i + 1);
        step.command = l.substr(2);
        // Counted before any `continue` below, so skipped commands still take a number and the
        // ordinals keep matching the chapter marks.
        step.ordinal = ordinal++;
        // Taken before a wait adds its own length, so a wait's `at` is its beginning, as
        // BotClock::WaitSeconds expects.
        step.at = played;
        const std::vector<std::string> out = outputOf(i);
        SeenInOutput(out, step);
        const std::string first = out.empty() ? "" : Trim(out.front());
        // Only the prefix's length is used, clamped so that an empty output gives empty words.
        auto after = [&](std::string_view prefix) {
            // "present 20002 航行记录 for …" → "航行记录"
            std::string s = first.substr(std::min(first.size(), prefix.size()));
            auto end = s.find(" for ");
            return Trim(end == std::string::npos ? s : s.substr(0, end));
        };
        if (verb == "wait") {
            step.kind = BotStep::Kind::Wait;
            step.seconds = WaitNeeded(std::stod(arg), out);
            // The full wait is added, not the shortened one: `at` follows the transcript's clock,
            // on which nothing was cut.
            played += std::stod(arg);
        } else if (verb == "open") {
            step.kind = BotStep::Kind::Open;
            // "chat 2 苏岚"
            std::istringstream c(first);
            std::string chat, id;
            c >> chat >> id >> step.text;
            // Opening a chat may list numbered lines without a "replies [" heading; these count as
            // an offer too.
            std::vector<std::string> openers;
            for (const std::string& o : out)
                if (StartsWith(o, "  ") && o.size() > 4 && o[2] >= '1' && o[2] <= '9' &&
                    o.find(") ") != std::string::npos)
                    openers.push_back(ReplyWords(o));
            // With none listed, the earlier offer stays valid.
            if (!openers.empty())
                replies = openers;
        } else if (verb == "close") {
            step.kind = BotStep::Kind::Close;
        } else if (verb == "reply") {
            step.kind = BotStep::Kind::Reply;
            const int n = std::stoi(arg);
            // Replies are numbered from 1, so 0 is as wrong as a number past the end.
            if (n < 1 || n > static_cast<int>(replies.size())) {
                error = "line " + std::to_string(i + 1) + ": no reply " + arg + " was offered";
                return steps;
            }
            step.text = replies[n - 1];
            // PlayBot::Present taps this reply itself through `evidence`; a step of its own would
            // tap it twice.
            if (step.text == "出示证据")
                continue;  // the cards open with the present step
        } else if (verb == "present") {
            step.kind = BotStep::Kind::Present;
            std::istringstream p(first);
            std::string v, id;
            p >> v >> id;
            step.text = after("present " + id + " ");
            step.evidence = "出示证据";
        } else if (verb == "read" || verb == "finish") {
            step.kind = verb == "read" ? BotStep::Kind::Read : BotStep::Kind::Finish;
            for (const std::string& o : out) {
                std::string id, word;
                bool term = false;
                // The words are kept across articles, because a scan or collect names its clue by
                // id alone; a later line for the same id replaces the word.
                if (ClueLine(o, id, word, term))
                    clueWords[id] = {word, term};
                // The title is what follows "] " on the first article line that has it.
                if (StartsWith(o, "article ") && step.text.empty()) {
                    auto mark = o.find("] ");
                    if (mark != std::string::npos)
                        step.text = Trim(o.substr(mark + 2));
                }
            }
            // Finishing looks for the button's words, so the title found above is overwritten.
            if (verb == "finish")
                step.text = "阅读完毕";
        } else if (verb == "scan" || verb == "collect") {
            step.kind = verb == "scan" ? BotStep::Kind::Scan : BotStep::Kind::Collect;
            auto found = clueWords.find(arg);
            if (found == clueWords.end()) {
                error = "line " + std::to_string(i + 1) + ": the clue " + arg +
                        " shows in no article read before";
                return steps;
            }
            step.text = found->second.first;
            step.term = found->second.second;
        } else if (verb == "think") {
            step.kind = BotStep::Kind::Think;
            std::istringstream t(first);
            std::string v, id;
            t >> v >> id;
            step.text = after("think " + id + " ");
        } else if (verb == "start") {
            step.kind = BotStep::Kind::Start;
            for (const std::string& o : out)
                if (StartsWith(o, "started [")) {
                    // The fourth word of the line is the name PlayBot::Start looks for on the
                    // think table.
                    std::istringstream s(o);
                    std::string v, id, c;
                    s >> v >> id >> c >> step.text;
                }
        } else if (verb == "shake") {
            step.kind = BotStep::Kind::Shake;
        } else {
            continue;  // contacts, articles, state, notebook: looking only
        }
        steps.push_back(step);
    }
    return steps;
}

}  // namespace fog
