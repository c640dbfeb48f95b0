#include "ContentGraph.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include "Guarantees.h"
#include "OptimisticPlay.h"
#include "StoryChecker.h"

// POSIX leaves it to the program to declare this. It is handed to posix_spawnp so that dot runs
// with the caller's environment.
extern char** environ;

namespace fog::content {

namespace {

// Makes a quoted DOT string. Quotes and backslashes get a backslash in front, and a real line
// break becomes the two characters \n, which Graphviz draws as a new line in the label. Labels are
// therefore built with plain line breaks and quoted once, at the end.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// Cuts after maxChars code points, not bytes, so a Chinese title is never split inside a
// character. Fourteen Hanzi of three bytes each (42 bytes) come back whole; with a fifteenth, the
// first 14 are kept and an ellipsis is added.
std::string Short(const std::string& text, std::size_t maxChars = 14) {
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character. The test comes before the
        // increment, so only the first byte of a character is counted.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++chars > maxChars)
            return out + "…";
        out += text[i];
    }
    return out;
}

const char* TriggerName(int trigger) {
    switch (static_cast<DSTriggerType>(trigger)) {
        case DSTriggerType::TRI_AI:
            return "character";
        case DSTriggerType::TRI_PLAYER:
            return "player";
        case DSTriggerType::TRI_ITEM:
            return "item";
        default:
            return "?";
    }
}

}  // namespace

std::string ContentGraph::ToDot(const StoryModel& model) {
    return ToDot(model, Filter());
}

// The filter narrows what is drawn, not what is worked out: play, facts and edges come from the
// whole model, so a red border means the same in a partial graph as in the full one.
std::string ContentGraph::ToDot(const StoryModel& model, const Filter& filter) {
    // What no path of play reaches is drawn with a red dashed border.
    const OptimisticPlay play = OptimisticPlay::Run(model);
    Guarantees facts(model);
    // The text starts with a comma because it is added after other attributes. It names "filled"
    // again because a later style replaces the earlier one, and the node would otherwise lose its
    // fill colour.
    auto reach = [](bool reached) {
        return reached ? std::string()
                       : std::string(", color=red, penwidth=2, style=\"filled,dashed\"");
    };
    auto sheetNode = [](int id) { return fmt::format("s{0}", id); };

    // Sheets and articles the filter keeps; items and terms are kept when an edge ties them
    // to one of those.
    std::set<std::string> kept;
    // Holds every sheet id, kept or not, for checking below that a sheet named in a condition
    // exists.
    std::set<int> sheets;
    for (const auto& s : model.sheets) {
        sheets.insert(s.data.dsid);
        // Chapter 0 is a real choice, so only a negative number means no filter. With both filters
        // set a sheet must pass both.
        const bool chapter =
            filter.chapter < 0 || facts.ChapterOfSheet(s.data.dsid) == filter.chapter;
        const bool character = filter.character == 0 || s.data.GetCharacterId() == filter.character;
        if (chapter && character)
            kept.insert(sheetNode(s.data.dsid));
    }
    for (const auto& a : model.articles) {
        bool keep =
            filter.chapter < 0 || facts.ChapterOfArticle(a.data.chapterid) == filter.chapter;
        // With a character chosen, the article needs the right chapter and also a link to one of
        // that character's sheets. That sheet may itself belong to another chapter.
        if (keep && filter.character != 0) {
            // A character's articles: those their sheets open or wait for.
            keep = false;
            for (const auto& s : model.sheets)
                if (s.data.GetCharacterId() == filter.character &&
                    (s.opensArticle == a.data.chapterid ||
                     s.data.beginchapterid == a.data.chapterid ||
                     s.data.unlockchapterid == a.data.chapterid))
                    keep = true;
        }
        if (keep)
            kept.insert(fmt::format("a{0}", a.data.chapterid));
    }

    struct Edge {
        std::string from, to, style, label;
    };
    // Edges are collected before anything is written, because they decide which items and terms a
    // filtered graph shows.
    std::vector<Edge> edges;
    auto edge = [&](const std::string& from, const std::string& to, const std::string& style,
                    const std::string& label) {
        edges.push_back({from, to, style, label});
    };
    for (const auto& s : model.sheets) {
        const auto& d = s.data;
        const std::string me = sheetNode(d.dsid);
        if (s.opensArticle)
            edge(me, fmt::format("a{0}", s.opensArticle), "penwidth=2", "opens");
        // Sets, so a sheet that unlocks the same item in three lines gets one edge, and the edges
        // come out in id order.
        std::set<int> items, terms, evidence, answers;
        for (const auto& sentence : d.sentences) {
            if (sentence.unlockitemid)
                items.insert(sentence.unlockitemid);
            if (sentence.unlocktermid)
                terms.insert(sentence.unlocktermid);
            for (int e : sentence.optionalitemids)
                if (e)
                    evidence.insert(e);
            if (sentence.answeritemid)
                answers.insert(sentence.answeritemid);
        }
        for (int i : items)
            edge(me, fmt::format("i{0}", i), "color=gray40", "unlocks");
        for (int t : terms)
            edge(me, fmt::format("t{0}", t), "color=gray40", "unlocks");
        // Evidence points from the item to the sheet. With the choices 3, 5 and 7 and the answer
        // 5, item 5 gets the thick "answer" edge and items 3 and 7 the dotted "evidence" ones. An
        // answer that is not among the choices gets no edge.
        for (int e : evidence)
            edge(fmt::format("i{0}", e), me,
                 answers.count(e) ? "color=purple, penwidth=2, arrowhead=diamond"
                                  : "color=purple, style=dotted, arrowhead=odiamond",
                 answers.count(e) ? "answer" : "evidence");
        if (d.triggertype == 1 && d.itemid)
            edge(fmt::format("i{0}", d.itemid), me, "color=darkorange, penwidth=2", "think");
        // Sheets of type 1 wait for the article in unlockchapterid, the others for the one in
        // beginchapterid, so only the field that applies is drawn.
        const int article = d.triggertype == 1 ? d.unlockchapterid : d.beginchapterid;
        if (article)
            edge(fmt::format("a{0}", article), me, "style=dashed", "after");
        if (d.endchapterid)
            edge(fmt::format("a{0}", d.endchapterid), me, "style=dotted, color=red", "until");
        if (d.enabledbyitemid)
            edge(fmt::format("i{0}", d.enabledbyitemid), me, "style=dashed", "after");
        if (d.disabledbyitemid)
            edge(fmt::format("i{0}", d.disabledbyitemid), me, "style=dotted, color=red", "until");
        // Graphviz creates a bare node for any name an edge mentions, so a condition on a sheet
        // the model does not have is left out.
        if (d.enabledbydsid && sheets.count(d.enabledbydsid))
            edge(sheetNode(d.enabledbydsid), me, "style=dashed", "after");
        if (d.disabledbydsid && sheets.count(d.disabledbydsid))
            edge(sheetNode(d.disabledbydsid), me, "style=dotted, color=red", "until");
    }
    for (const auto& a : model.articles) {
        const std::string me = fmt::format("a{0}", a.data.chapterid);
        if (a.opensArticle)
            edge(me, fmt::format("a{0}", a.opensArticle), "penwidth=2", "opens");
        // An article can show the same clue several times; the set leaves one edge for each.
        std::set<std::string> hidden;
        for (const auto& c : a.clues)
            hidden.insert(fmt::format("{0}{1}", c.kind == StoryTagType::ITEM ? 'i' : 't', c.id));
        for (const auto& h : hidden)
            edge(me, h, "arrowhead=odot, color=gray60", "hides");
        // This link is fixed in the code and not read from the model, so it has to be changed here
        // when either article is renumbered.
        if (a.data.chapterid == 1001)
            edge(me, "a4012", "style=dashed", "preview");
    }
    for (const auto& i : model.items)
        if (i.data.preitemid)
            edge(fmt::format("i{0}", i.data.preitemid), fmt::format("i{0}", i.data.itemid),
                 "style=dashed", "in");
    const bool everything = filter.chapter < 0 && filter.character == 0;
    auto isClue = [](const std::string& node) { return node[0] == 'i' || node[0] == 't'; };
    // One pass in edge order, adding clues only, so the choice of sheets and articles stays as
    // filtered. The item-in-item edges come last on purpose of this order: with s10 kept and item
    // 7 inside item 3, the edge s10 to i7 keeps i7, and then i3 to i7 keeps i3 as well.
    if (!everything)
        for (const Edge& e : edges) {
            if (kept.count(e.from) && isClue(e.to))
                kept.insert(e.to);
            if (kept.count(e.to) && isClue(e.from))
                kept.insert(e.from);
        }
    auto shown = [&](const std::string& node) { return everything || kept.count(node) > 0; };

    // Terms are in reach when a line that happens or the start unlocks them and an article
    // that opens shows them.
    std::set<int> termsInReach;
    for (const auto& t : model.terms) {
        bool unlocked = t.unlockedAtStart;
        for (const auto& s : model.sheets)
            if (play.sheets.count(s.data.dsid))
                for (const auto& sentence : s.data.sentences)
                    unlocked |= sentence.unlocktermid == t.data.termid;
        bool shownInArticle = false;
        for (const auto& a : model.articles)
            if (play.articles.count(a.data.chapterid))
                for (const auto& c : a.clues)
                    shownInArticle |= c.kind == StoryTagType::TERM && c.id == t.data.termid;
        if (unlocked && shownInArticle)
            termsInReach.insert(t.data.termid);
    }

    std::string dot =
        "digraph story {\n  rankdir=LR;\n  node [fontname=\"Noto Sans CJK SC\"];\n"
        "  edge [fontname=\"Noto Sans CJK SC\", fontsize=10];\n";
    for (const auto& s : model.sheets) {
        if (!shown(sheetNode(s.data.dsid)))
            continue;
        // Every type other than 3 and 2 is khaki; the trigger name in the label tells an unknown
        // type apart, as it reads "?".
        const char* color = s.data.triggertype == 3   ? "lightblue"
                            : s.data.triggertype == 2 ? "palegreen"
                                                      : "khaki";
        std::string label = StoryChecker::SheetName(s.data.dsid) + "\n" +
                            TriggerName(s.data.triggertype) +
                            (s.data.edittag == 5 ? ", shake" : "");
        // An affinity gate: the sheet waits until the character likes the player this much.
        if (s.data.affinitythreshold != kNoAffinityGate)
            label += fmt::format("\naffinity ≥ {0}", s.data.affinitythreshold);
        // The two optional parts, for reach and for the affinity gate, bring their own comma and
        // are empty when they do not apply. A gated sheet gets a double border.
        dot += fmt::format("  {0} [shape=box, style=filled, fillcolor={1}{3}, label={2}{4}];\n",
                           sheetNode(s.data.dsid), color, Quote(label),
                           reach(play.sheets.count(s.data.dsid) > 0),
                           s.data.affinitythreshold != kNoAffinityGate ? ", peripheries=2" : "");
    }
    for (const auto& a : model.articles)
        if (shown(fmt::format("a{0}", a.data.chapterid)))
            dot +=
                fmt::format("  a{0} [shape=note, style=filled, fillcolor=white{2}, label={1}];\n",
                            a.data.chapterid,
                            Quote(fmt::format("{0}\n{1}", a.data.chapterid, Short(a.data.title))),
                            reach(play.articles.count(a.data.chapterid) > 0));
    for (const auto& i : model.items)
        if (shown(fmt::format("i{0}", i.data.itemid)))
            dot +=
                fmt::format("  i{0} [shape=ellipse, style=filled, fillcolor={1}{3}, label={2}];\n",
                            i.data.itemid, i.data.isdir ? "orange" : "lightyellow",
                            Quote(fmt::format("{0}\n{1}", i.data.itemid, Short(i.data.title))),
                            reach(play.items.count(i.data.itemid) > 0));
    for (const auto& t : model.terms)
        if (shown(fmt::format("t{0}", t.data.termid)))
            dot += fmt::format(
                "  t{0} [shape=diamond, style=filled, fillcolor=white{2}, label={1}];\n",
                t.data.termid,
                Quote(fmt::format("{0}\n{1}", t.data.termid, Short(t.data.termtext))),
                reach(termsInReach.count(t.data.termid) > 0));
    // Both ends must be shown, or Graphviz would bring a filtered node back as a bare one. Each
    // edge has a style, so the label can follow it with a comma.
    for (const Edge& e : edges)
        if (shown(e.from) && shown(e.to))
            dot += fmt::format("  {0} -> {1} [{2}{3}];\n", e.from, e.to, e.style,
                               e.label.empty() ? "" : ", label=" + Quote(e.label));
    dot += "}\n";
    return dot;
}

// Returns true only when dot ran and exited with 0. The temporary file is removed both when dot
// cannot be started and after it has ended, whatever its result.
bool ContentGraph::WriteSvg(const std::string& dot, const std::string& svgPath,
                            std::string& error) {
    // The graph goes through a file next to the output, so no pipe or shell is involved.
    const std::string dotPath = svgPath + ".dot.tmp";
    {
        std::ofstream out(dotPath, std::ios::binary | std::ios::trunc);
        out << dot;
        out.close();
        // Tested after close(), because buffered text may reach the disk only then and a full disk
        // would otherwise go unnoticed.
        if (!out) {
            error = "cannot write " + dotPath;
            return false;
        }
    }
    std::vector<std::string> args = {"dot", "-Tsvg", "-o", svgPath, dotPath};
    // These pointers lead into the strings of args, which must stay alive and unchanged until the
    // spawn. Each path is an argument of its own, so spaces in it need no quoting.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    // The argument list of a new program has to end with a null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Looks for dot along PATH. It returns the error number itself instead of setting errno, which
    // is why the message is made from spawned.
    const int spawned = ::posix_spawnp(&pid, "dot", nullptr, nullptr, argv.data(), environ);
    if (spawned != 0) {
        ::unlink(dotPath.c_str());
        error = std::string("cannot run Graphviz 'dot' (install the graphviz package): ") +
                std::strerror(spawned);
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait, so it is tried again. The temporary file must stay until
    // dot has ended, since dot reads it.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ::unlink(dotPath.c_str());
    // A dot killed by a signal has no exit code, so WIFEXITED is tested first. A child that could
    // not run the program may also show up here, with exit code 127.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "Graphviz 'dot' failed";
        return false;
    }
    return true;
}

}  // namespace fog::content
