#include "BotPlan.h"

#include <map>
#include <sstream>

namespace fog {
namespace {

bool StartsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

std::string Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r'))
        s.remove_suffix(1);
    return std::string(s);
}

// "  2) 出示证据 [evidence: …]" or "  1) [chat 197123] 那天晚上…" → the words on the button.
std::string ReplyWords(std::string_view line) {
    auto paren = line.find(") ");
    std::string_view words = line.substr(paren + 2);
    if (StartsWith(words, "[")) {
        auto close = words.find("] ");
        if (close != std::string_view::npos)
            words.remove_prefix(close + 2);
    }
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
    std::istringstream in(t.substr(5));
    in >> id;
    std::string rest;
    std::getline(in, rest);
    auto mark = rest.rfind(" [");
    if (mark == std::string::npos)
        return false;
    word = Trim(rest.substr(0, mark));
    return !word.empty();
}

}  // namespace

std::vector<BotStep> ReadBotPlan(std::string_view transcript, std::string& error) {
    std::vector<std::string> lines;
    std::istringstream in{std::string(transcript)};
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);

    std::vector<BotStep> steps;
    std::vector<std::string> replies;
    std::map<std::string, std::pair<std::string, bool>> clueWords;  // id → word, term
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
        const std::vector<std::string> out = outputOf(i);
        const std::string first = out.empty() ? "" : Trim(out.front());
        auto after = [&](std::string_view prefix) {
            // "present 20002 航行记录 for …" → "航行记录"
            std::string s = first.substr(std::min(first.size(), prefix.size()));
            auto end = s.find(" for ");
            return Trim(end == std::string::npos ? s : s.substr(0, end));
        };
        if (verb == "wait") {
            step.kind = BotStep::Kind::Wait;
            step.seconds = std::stod(arg);
        } else if (verb == "open") {
            step.kind = BotStep::Kind::Open;
            // "chat 2 苏岚"
            std::istringstream c(first);
            std::string chat, id;
            c >> chat >> id >> step.text;
            std::vector<std::string> openers;
            for (const std::string& o : out)
                if (StartsWith(o, "  ") && o.size() > 4 && o[2] >= '1' && o[2] <= '9' &&
                    o.find(") ") != std::string::npos)
                    openers.push_back(ReplyWords(o));
            if (!openers.empty())
                replies = openers;
        } else if (verb == "close") {
            step.kind = BotStep::Kind::Close;
        } else if (verb == "reply") {
            step.kind = BotStep::Kind::Reply;
            const int n = std::stoi(arg);
            if (n < 1 || n > static_cast<int>(replies.size())) {
                error = "line " + std::to_string(i + 1) + ": no reply " + arg + " was offered";
                return steps;
            }
            step.text = replies[n - 1];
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
                if (ClueLine(o, id, word, term))
                    clueWords[id] = {word, term};
                if (StartsWith(o, "article ") && step.text.empty()) {
                    auto mark = o.find("] ");
                    if (mark != std::string::npos)
                        step.text = Trim(o.substr(mark + 2));
                }
            }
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
