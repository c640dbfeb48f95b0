/*
 * Sorts a line of the bot's progress by its first word into a kind, a step and, where they apply,
 * a verb or counts. The soak run parses lines as they arrive, compares a save's counts with those
 * of the restart after it through Behind, and prints both with Format.
 */
#include "ProgressLine.h"

#include <nlohmann/json.hpp>
#include <sstream>

namespace fog {

ProgressLine ProgressLine::Parse(const std::string& line) {
    ProgressLine p;
    std::istringstream in(line);
    std::string head;
    in >> head >> p.step;
    if (!in)
        return {};
    std::string rest;
    std::getline(in, rest);
    const auto brace = rest.find('{');
    if (head == "begin" || head == "resumed" || head == "saved") {
        p.kind = head == "begin" ? Kind::Begin : head == "saved" ? Kind::Saved : Kind::Resumed;
        if (brace != std::string::npos) {
            // With exceptions off, a malformed object comes back as a discarded value, which is no
            // object: the line keeps its kind and its counts stay empty.
            const auto json = nlohmann::json::parse(rest.substr(brace), nullptr, false);
            if (json.is_object())
                for (const auto& [name, value] : json.items())
                    if (value.is_number_integer())
                        p.counts[name] = value.get<long>();
        }
    } else if (head == "step") {
        std::istringstream words(rest);
        std::string a, b;
        words >> a >> b;
        if (a == "done")
            p.kind = Kind::StepDone;
        else if (b == "start") {
            p.kind = Kind::StepStart;
            p.verb = a;
        }
    } else if (head == "quit-window") {
        if (rest.find("open") != std::string::npos)
            p.kind = Kind::QuitOpen;
        else if (rest.find("closed") != std::string::npos)
            p.kind = Kind::QuitClosed;
    }
    return p;
}

// A name missing from `now` is behind too, while one found only in `now` is ignored: saved clues=3
// notes=5 against now clues=2 gives both clues and notes.
std::vector<std::string> ProgressLine::Behind(const Counts& saved, const Counts& now) {
    std::vector<std::string> behind;
    for (const auto& [name, value] : saved) {
        if (name == "dead")
            continue;
        const auto it = now.find(name);
        if (it == now.end() || it->second < value)
            behind.push_back(name);
    }
    return behind;
}

std::string ProgressLine::Format(const Counts& counts) {
    std::string out;
    for (const auto& [name, value] : counts)
        out += (out.empty() ? "" : " ") + name + "=" + std::to_string(value);
    return out;
}

}  // namespace fog
