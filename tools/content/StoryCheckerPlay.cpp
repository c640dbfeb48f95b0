// The checks of play as a whole, on every way the rules allow: evidence that can be held when
// it is asked for, sheets after a death, what the player may name, affinity gates that can
// open, the end, and whether every sheet, article, item and term can be reached.
#include "StoryChecker.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#include "OptimisticPlay.h"
#include "StoryStats.h"
#include "core/CommonDefine.h"

namespace fog::content {

// Works from what is guaranteed, not from what is possible: play only picks the sheets worth
// checking, while facts tells what must already be true before a reply. An offered item that is
// not among those facts is an error, and the inner loop then looks for the reason to print.
void StoryChecker::CheckEvidence(const StoryModel& model, const OptimisticPlay& play,
                                 Guarantees& facts) {
    using Fact = Guarantees::Fact;
    // On duplicate ids emplace keeps the first item. The map also guards the walk below, which
    // calls items.at and would throw on an id that is not in it.
    std::unordered_map<int, const ItemSource*> items;
    for (const auto& i : model.items)
        items.emplace(i.data.itemid, &i);
    for (const auto& s : model.sheets) {
        if (!play.sheets.count(s.data.dsid))
            continue;
        for (std::size_t r = 0; r < s.data.sentences.size(); ++r) {
            const auto& reply = s.data.sentences[r];
            if (reply.optionalitemids.empty())
                continue;
            // r is the index of the reply in its sheet, and the same index picks its source
            // position for the message, so sentences and sentenceSources must stay parallel.
            const auto held = facts.Closure(facts.Before(s.data.dsid, static_cast<int>(r)));
            std::set<int> reported;
            for (int item : reply.optionalitemids) {
                // Slots holding 0 are skipped, and an item offered twice by one reply is reported
                // once. Unknown ids are dropped here too, so the walk below starts from an item
                // the map holds.
                if (item == 0 || facts.Has(held, Fact::ItemCollected, item) ||
                    !reported.insert(item).second || !items.count(item))
                    continue;
                // Why it may be missing: the first link of its chain that is not sure yet.
                std::string why;
                // Starts at the offered item and climbs to its folder only when the item itself is
                // unlocked and its article is open. If item 20011 passes both tests and lies in
                // folder 20001, id becomes 20001 and the message speaks of "its folder 20001". The
                // limit of 8 steps ends the walk even when folders contain each other.
                int id = item;
                for (int depth = 0; depth < 8 && why.empty(); ++depth) {
                    const ItemSource& i = *items.at(id);
                    const int home = facts.HomeOfItem(id);
                    const std::string what = id == item ? "it" : fmt::format("its folder {0}", id);
                    if (!home)
                        why = fmt::format("no article hides {0}", what);
                    else if (!i.unlockedAtStart && !facts.Has(held, Fact::ItemUnlocked, id)) {
                        std::string by;
                        for (int dsid : facts.UnlockersOf(id)) {
                            // Cuts the name at its first space, which drops the number in
                            // brackets: "苏岚:2:branch (131586)" becomes "苏岚:2:branch".
                            const std::string name = SheetName(dsid);
                            by += (by.empty() ? "" : ", ") + name.substr(0, name.find(' '));
                        }
                        why = by.empty() ? fmt::format("no line unlocks {0}", what)
                                         : fmt::format(
                                               "the line of {0} that unlocks {1} need "
                                               "not have been shown yet",
                                               by, what);
                    } else if (!facts.Has(held, Fact::ArticleUnlocked, home))
                        why = fmt::format("article {0}, where {1} hides, need not be open yet",
                                          home, what);
                    else if (i.data.preitemid && items.count(i.data.preitemid))
                        id = i.data.preitemid;
                    else
                        why = fmt::format("{0} cannot be collected yet", what);
                }
                // An error even where the characters' delays usually keep the order: the rules
                // do not promise them (a due conversation is put off while another chat is
                // open), and the player would be offered a card they do not have.
                m_diag.Error(s.sentenceSources[r].where,
                             fmt::format("the reply offers item {0} as evidence, which the "
                                         "player may not hold yet: on the way {1}, {2}",
                                         item, facts.PathTo(s.data.dsid), why));
            }
        }
    }
}

// A sheet is reported in two cases: its character is marked dead from the outset, or the death is
// already a guaranteed fact when the sheet starts. A sheet that might start either before or after
// the death is not reported, since some way of play still allows it.
std::unordered_set<int> StoryChecker::CheckDeaths(const StoryModel& model, Guarantees& facts) {
    using Fact = Guarantees::Fact;
    // The sheets whose start (or end) kills a character.
    struct Death {
        int character, dsid;
        Fact when;
    };
    // The third value tells which fact marks the death: the start of the sheet for characters 5
    // and 9, its end for character 1. The sheet ids are fixed here, so giving one of these sheets
    // a new id in the story means changing this table as well.
    static const Death kDeaths[] = {{5, 5308673, Fact::SheetStarted},
                                    {9, 4588033, Fact::SheetStarted},
                                    {1, 6947073, Fact::SheetEnded}};
    // The sheet with this id is left out of the loop below because it is expected to start after a
    // death; the second loop tests it for the opposite order. Without tuning the id is 0.
    const int resurrection = model.tuning ? model.tuning->config.m_resurrectionDsId : 0;
    std::unordered_set<int> never;
    for (const auto& s : model.sheets) {
        const int dsid = s.data.dsid;
        const int character = s.data.GetCharacterId();
        if (dsid == resurrection)
            continue;
        const auto dead =
            std::find_if(model.characters.begin(), model.characters.end(),
                         [&](const CharacterSource& c) { return c.state.Id == character; });
        // A character that is not in the model does not count as dead here, and the sheet goes on
        // to the table of deaths.
        if (dead != model.characters.end() && !dead->state.IsAlive) {
            never.insert(dsid);
            m_diag.Error(s.where,
                         fmt::format("this sheet can never start: {0} is dead from the start "
                                     "('alive: no')",
                                     CommonDefine::CharacterName(character)),
                         fmt::format("sheet:{0}", dsid), {});
            // One error is enough for this sheet, so the table of deaths is not tried as well.
            continue;
        }
        for (const Death& d : kDeaths) {
            // The sheet that brings the death is not judged against it. Each character has a
            // single row in the table, so a sheet gets at most one error from this loop.
            if (d.character != character || d.dsid == dsid)
                continue;
            if (!facts.Has(facts.AtStart(dsid), d.when, d.dsid))
                continue;
            never.insert(dsid);
            m_diag.Error(
                s.where,
                fmt::format("this sheet can never start: {0} dies when sheet {1} {2}, "
                            "and it starts only after that ({3})",
                            CommonDefine::CharacterName(character), SheetName(d.dsid),
                            d.when == Fact::SheetStarted ? "starts" : "ends", facts.PathTo(dsid)),
                fmt::format("sheet:{0}", dsid), {});
        }
    }
    // The dead man's switch speaks after its character has died, never before.
    for (const auto& s : model.sheets)
        if (s.data.dsid == resurrection &&
            !facts.Has(facts.AtStart(resurrection), Fact::SheetStarted, 5308673))
            m_diag.Warning(s.where, fmt::format("the resurrection sheet may start before {0} dies: "
                                                "make it wait for sheet {1} ({2})",
                                                CommonDefine::CharacterName(5), SheetName(5308673),
                                                facts.PathTo(resurrection)));
    return never;
}

// Looks for item titles as plain text in the player's lines, then asks whether the item, or an
// open article that contains the same title, is guaranteed to have come first. The result is a
// warning, since a text match does not prove that the line means the item.
void StoryChecker::CheckKnowledge(const StoryModel& model, const OptimisticPlay& play,
                                  Guarantees& facts) {
    using Fact = Guarantees::Fact;
    // Things, not people: the player may name a person they have only heard of.
    std::vector<const ItemSource*> things;
    // Folders are left out, and so are titles for which Hanzi gives less than 2: the search below
    // finds a title anywhere in a line, even inside a longer word, so very short ones would match
    // by accident.
    for (const auto& i : model.items)
        if (!i.data.isdir && StoryStats::Hanzi(i.data.title) >= 2)
            things.push_back(&i);
    for (const auto& s : model.sheets) {
        if (!play.sheets.count(s.data.dsid))
            continue;
        for (std::size_t r = 0; r < s.data.sentences.size(); ++r) {
            const auto& line = s.data.sentences[r];
            if (line.type != 0)
                continue;
            // The line break keeps a title from matching across the join, half at the end of the
            // text and half at the start of the option text.
            const std::string text = line.text + "\n" + line.optiontext;
            // Filled at the first title found and then shared by the other titles in the same
            // line, so lines that name nothing cost no Closure call.
            std::optional<Guarantees::Facts> known;
            for (const ItemSource* item : things) {
                if (text.find(item->data.title) == std::string::npos)
                    continue;
                if (!known)
                    known = facts.Closure(facts.Before(s.data.dsid, static_cast<int>(r)));
                const int id = item->data.itemid;
                // Being unlocked is enough here, whereas CheckEvidence asks for the item to be
                // collected: naming a thing needs less than showing it.
                if (facts.Has(*known, Fact::ItemCollected, id) ||
                    facts.Has(*known, Fact::ItemUnlocked, id))
                    continue;
                // The words may be known from an article already open.
                const bool read = std::any_of(
                    model.articles.begin(), model.articles.end(), [&](const ArticleSource& a) {
                        // The open article must itself contain the title; an open article that
                        // only hides the item under other words does not count.
                        return facts.Has(*known, Fact::ArticleUnlocked, a.data.chapterid) &&
                               a.data.text.find(item->data.title) != std::string::npos;
                    });
                if (read)
                    continue;
                m_diag.Warning(s.sentenceSources[r].where,
                               fmt::format("the player names '{0}' (item {1}), which they may not "
                                           "have seen yet: on the way {2} nothing has shown it",
                                           item->data.title, id, facts.PathTo(s.data.dsid)));
            }
        }
    }
}

// Compares each affinity gate with an upper bound, not with one real way of play: the character's
// starting value plus the best result of every other reachable sheet of theirs. When sheets can be
// played is ignored, so passing this check does not prove that the affinity is there in time.
void StoryChecker::CheckAffinity(const StoryModel& model, const OptimisticPlay& play) {
    // The most affinity each sheet can give: the best way through it.
    std::unordered_map<int, int> most;  // dsid → affinity
    for (const auto& s : model.sheets) {
        const auto& d = s.data;
        const int n = static_cast<int>(d.sentences.size());
        // best[i] is the most affinity from sentence i to the end of the sheet. Going backwards
        // means that the later children are already worked out. Links to the same or an earlier
        // sentence are ignored, so a loop in the dialogue adds nothing.
        std::vector<int> best(n, 0);
        for (int i = n - 1; i >= 0; --i) {
            int rest = 0;
            bool any = false;
            for (int c : d.schildren[i].children)
                if (c > i && c < n) {
                    // The flag makes the first child replace the initial 0 instead of competing
                    // with it. With children worth -2 and -5, rest is -2; a plain maximum with 0
                    // would wrongly allow the line to skip both. A sentence that gives 1 and leads
                    // to children worth 3 and -2 gets 1 + 3 = 4.
                    rest = any ? std::max(rest, best[c]) : best[c];
                    any = true;
                }
            best[i] = d.sentences[i].endaffinity + rest;
        }
        // Sentence 0 is taken as the entry, so its best value stands for the whole sheet; a sheet
        // without sentences gives 0.
        most[d.dsid] = n > 0 ? best[0] : 0;
    }
    for (const auto& s : model.sheets) {
        const auto& d = s.data;
        if (d.triggertype != static_cast<int>(DSTriggerType::TRI_AI) || !play.sheets.count(d.dsid))
            continue;
        const int character = d.GetCharacterId();
        int reachable = 0;
        for (const auto& c : model.characters)
            if (c.state.Id == character)
                reachable = c.state.Affability;
        // The sheet's own affinity is left out because it comes only after the gate has opened.
        // Sheets with a negative best count as 0, which keeps the sum an upper bound. Starting at
        // 10 with other sheets worth 5 and -3, reachable is 15: a threshold of 15 passes and 16 is
        // an error.
        for (const auto& other : model.sheets)
            if (other.data.dsid != d.dsid && other.data.GetCharacterId() == character &&
                play.sheets.count(other.data.dsid))
                reachable += std::max(0, most[other.data.dsid]);
        if (d.affinitythreshold > reachable)
            m_diag.Error(
                s.where,
                fmt::format("no way of play raises {0}'s affinity to {1}, which this "
                            "sheet waits for: the most the other sheets give is {2}",
                            CommonDefine::CharacterName(character), d.affinitythreshold, reachable),
                fmt::format("sheet:{0}", d.dsid), {});
    }
}

// Each marked sheet is judged on its own, so one reachable ending does not excuse another. A story
// with no sheet marked gets no message here.
void StoryChecker::CheckEnd(const StoryModel& model, const OptimisticPlay& play) {
    for (const auto& s : model.sheets)
        if (s.endsStory && !play.sheets.count(s.data.dsid))
            m_diag.Error(s.where,
                         "the story cannot reach its end: no path of play reaches this "
                         "sheet ('ends-story')");
}

// What can be reached is already decided by play; this method finds the reasons. It first builds a
// graph of what waits on what and reports cycles in it, which fills inCycle. The loops over sheets
// and articles come after that, as they skip members of a reported cycle, and the loops over items
// and terms explain the clues that are left.
void StoryChecker::CheckReachability(const StoryModel& model, const OptimisticPlay& play) {
    std::unordered_set<int> unlockList;
    int resurrection = 0;
    if (model.tuning) {
        unlockList.insert(model.tuning->config.m_characterUnlockDsList.begin(),
                          model.tuning->config.m_characterUnlockDsList.end());
        resurrection = model.tuning->config.m_resurrectionDsId;
    }
    const auto& characters = play.characters;
    const auto& sheets = play.sheets;
    const auto& articles = play.articles;
    const auto& items = play.items;
    auto itemCollectable = [&](int id) { return items.count(id) > 0; };
    // If several articles hide the same item, the first one in the model is its home.
    std::unordered_map<int, int> itemHome;
    for (const auto& a : model.articles)
        for (const auto& c : a.clues)
            if (c.kind == StoryTagType::ITEM)
                itemHome.emplace(c.id, a.data.chapterid);

    // Why something stays out of reach, and whether its conditions wait on each other.
    std::unordered_map<int, std::vector<std::string>> openersOf;
    for (const auto& s : model.sheets)
        if (s.opensArticle)
            openersOf[s.opensArticle].push_back("sheet " + SheetName(s.data.dsid));
    for (const auto& a : model.articles)
        if (a.opensArticle)
            openersOf[a.opensArticle].push_back("article " + std::to_string(a.data.chapterid));

    // Dependency edges between things out of reach, to name a cycle of conditions.
    using Node = std::pair<char, int>;  // 's' sheet, 'a' article, 'i' item
    // An edge leads from a thing to a condition it cannot do without. This has to stay a std::map:
    // the search adds missing nodes through needs[n] while loops and references into the map are
    // still in use, and std::map keeps those valid where a hash table or vector might not.
    std::map<Node, std::vector<Node>> needs;
    std::unordered_map<int, std::vector<int>> sheetOpeners, itemUnlockers;
    for (const auto& s : model.sheets) {
        if (s.opensArticle)
            sheetOpeners[s.opensArticle].push_back(s.data.dsid);
        for (const auto& sentence : s.data.sentences)
            if (sentence.unlockitemid)
                itemUnlockers[sentence.unlockitemid].push_back(s.data.dsid);
    }
    for (const auto& s : model.sheets) {
        const auto& d = s.data;
        auto& out = needs[{'s', d.dsid}];
        // A sheet triggered by an item waits for that item and the article in unlockchapterid; the
        // other triggers use the begin article, the enabling item and the enabling sheet. An id of
        // 0 means there is no such condition.
        if (d.triggertype == static_cast<int>(DSTriggerType::TRI_ITEM)) {
            if (d.itemid)
                out.push_back({'i', d.itemid});
            if (d.unlockchapterid)
                out.push_back({'a', d.unlockchapterid});
        } else {
            if (d.beginchapterid)
                out.push_back({'a', d.beginchapterid});
            if (d.enabledbyitemid)
                out.push_back({'i', d.enabledbyitemid});
            if (d.enabledbydsid)
                out.push_back({'s', d.enabledbydsid});
        }
    }
    for (const auto& a : model.articles) {
        auto opener = sheetOpeners.find(a.data.chapterid);
        bool articleOpener = false;
        for (const auto& b : model.articles)
            articleOpener |= b.opensArticle == a.data.chapterid;
        // Only a sole opener is a true need. If sheets 5 and 7 both open article 12, neither is
        // indispensable, and an edge to either could show a cycle that the other one breaks. An
        // article that opens this one has the same effect.
        if (opener != sheetOpeners.end() && opener->second.size() == 1 && !articleOpener)
            needs[{'a', a.data.chapterid}].push_back({'s', opener->second[0]});
    }
    for (const auto& i : model.items) {
        // An item needs its article and its folder in any case, but an unlocking sheet only when
        // it is not unlocked at the start and a single line unlocks it, for the same reason as
        // with articles.
        auto& out = needs[{'i', i.data.itemid}];
        auto home = itemHome.find(i.data.itemid);
        if (home != itemHome.end())
            out.push_back({'a', home->second});
        if (i.data.preitemid)
            out.push_back({'i', i.data.preitemid});
        auto unlocker = itemUnlockers.find(i.data.itemid);
        if (!i.unlockedAtStart && unlocker != itemUnlockers.end() && unlocker->second.size() == 1)
            out.push_back({'s', unlocker->second[0]});
    }
    auto reached = [&](const Node& n) {
        switch (n.first) {
            case 's':
                return sheets.count(n.second) > 0;
            case 'a':
                return articles.count(n.second) > 0;
            default:
                return items.count(n.second) > 0;
        }
    };
    auto describe = [](const Node& n) {
        switch (n.first) {
            case 's':
                return "sheet " + SheetName(n.second);
            case 'a':
                return "article " + std::to_string(n.second);
            default:
                return "item " + std::to_string(n.second);
        }
    };
    // Depth-first search over the things out of reach. The colour tells a node on the current
    // path, which closes a cycle, from one that is finished, which does not; path keeps the order
    // needed to cut the cycle out.
    std::map<Node, int> color;  // 0 new, 1 on the path, 2 done
    std::vector<Node> path;
    std::set<Node> inCycle;
    std::vector<std::vector<Node>> cycles;
    std::function<void(const Node&)> visit = [&](const Node& n) {
        color[n] = 1;
        path.push_back(n);
        for (const Node& m : needs[n]) {
            // A condition that play can meet blocks nothing, so no cycle is followed through it.
            if (reached(m))
                continue;
            if (color[m] == 1) {
                // Since m is still on the path, the nodes from m to the end form the cycle. With
                // the path s1, a2, i3 and i3 needing s1, all three are taken; if i3 needed a2
                // instead, only a2 and i3 would be.
                auto from = std::find(path.begin(), path.end(), m);
                std::vector<Node> cycle(from, path.end());
                // A cycle that shares a node with one already recorded is dropped, so tangled
                // conditions give one message, not one for each way round.
                bool known = std::any_of(cycle.begin(), cycle.end(),
                                         [&](const Node& x) { return inCycle.count(x) > 0; });
                if (!known) {
                    inCycle.insert(cycle.begin(), cycle.end());
                    cycles.push_back(cycle);
                }
            } else if (color[m] == 0) {
                visit(m);
            }
        }
        // Both steps are needed on leaving: the node goes off the path and is marked done, so a
        // later edge to it is not mistaken for a cycle.
        path.pop_back();
        color[n] = 2;
    };
    for (const auto& [n, _] : needs)
        if (!reached(n) && color[n] == 0)
            visit(n);
    // A node in a cycle has an edge going out, and edges are added only for things in the model,
    // so the lookup for the first node of a cycle finds a real source position.
    std::map<Node, SourceLocation> where;
    for (const auto& s : model.sheets)
        where[{'s', s.data.dsid}] = s.where;
    for (const auto& a : model.articles)
        where[{'a', a.data.chapterid}] = a.where;
    for (const auto& i : model.items)
        where[{'i', i.data.itemid}] = i.where;
    for (const auto& cycle : cycles) {
        std::string text = describe(cycle[0]);
        // The modulo brings the text back to its start. For three nodes k % 3 runs 1, 2, 0, giving
        // "sheet X needs article 2, needs item 3, needs sheet X", with no comma after the last.
        for (std::size_t k = 1; k <= cycle.size(); ++k)
            text += " needs " + describe(cycle[k % cycle.size()]) + (k == cycle.size() ? "" : ",");
        m_diag.Error(where[cycle[0]],
                     "conditions form a cycle, so none of them can happen: " + text);
    }

    // Sheets out of reach, with the first condition that never holds.
    for (const auto& s : model.sheets) {
        if (sheets.count(s.data.dsid) || inCycle.count({'s', s.data.dsid}))
            continue;
        if (s.data.dsid == resurrection)
            continue;  // its character dies in a later chapter
        const DialogSheetData& d = s.data;
        const auto trigger = static_cast<DSTriggerType>(d.triggertype);
        std::string why, cause;
        const int character = d.GetCharacterId();
        // A locked character is the reason only if the sheet cannot do without the unlock. A sheet
        // in the unlock list whose trigger is not TRI_PLAYER passes on, and its other conditions
        // are looked at instead.
        if (!characters.count(character) &&
            (trigger == DSTriggerType::TRI_PLAYER || !unlockList.count(d.dsid))) {
            why = fmt::format(
                "its character {0} is never unlocked (unlock at the start, or list "
                "a sheet of theirs in CharacterUnlockDsList)",
                CommonDefine::CharacterName(character));
        } else if (trigger == DSTriggerType::TRI_ITEM && !itemCollectable(d.itemid)) {
            why = fmt::format("its item {0} can never be collected", d.itemid);
            // The cause uses the same "kind:id" form as the key that the blocked thing gets in its
            // own error, so the two can be matched.
            cause = fmt::format("item:{0}", d.itemid);
        } else if (trigger == DSTriggerType::TRI_ITEM) {
            // The item was found collectable by the branch above, which leaves the article as the
            // condition that fails.
            why = fmt::format("article {0} never unlocks", d.unlockchapterid);
            cause = fmt::format("article:{0}", d.unlockchapterid);
        } else if (d.beginchapterid && !articles.count(d.beginchapterid)) {
            why = fmt::format("article {0} never unlocks", d.beginchapterid);
            cause = fmt::format("article:{0}", d.beginchapterid);
        } else if (d.enabledbyitemid && !itemCollectable(d.enabledbyitemid)) {
            why = fmt::format("item {0} can never be collected", d.enabledbyitemid);
            cause = fmt::format("item:{0}", d.enabledbyitemid);
        } else {
            why = fmt::format("sheet {0} never runs", SheetName(d.enabledbydsid));
            cause = fmt::format("sheet:{0}", d.enabledbydsid);
        }
        // The third argument names the thing this error is about and the fourth the thing it waits
        // on. The cause stays empty when the character is the reason.
        m_diag.Error(s.where, "no path of play reaches this sheet: " + why,
                     fmt::format("sheet:{0}", d.dsid), cause);
    }
    for (const auto& a : model.articles) {
        if (articles.count(a.data.chapterid) || inCycle.count({'a', a.data.chapterid}))
            continue;
        auto openers = openersOf.find(a.data.chapterid);
        std::string why = "nothing opens it (give a sheet or an article 'opens: " +
                          std::to_string(a.data.chapterid) + "')";
        std::string cause;
        if (openers != openersOf.end()) {
            why = "what opens it never happens:";
            for (const auto& o : openers->second)
                why += " " + o;
        }
        // The message lists all openers, but only one becomes the cause: the first sheet that
        // opens the article or, without one, the first article that does.
        for (const auto& s : model.sheets)
            if (cause.empty() && s.opensArticle == a.data.chapterid)
                cause = fmt::format("sheet:{0}", s.data.dsid);
        for (const auto& b : model.articles)
            if (cause.empty() && b.opensArticle == a.data.chapterid)
                cause = fmt::format("article:{0}", b.data.chapterid);
        const std::string key = fmt::format("article:{0}", a.data.chapterid);
        m_diag.Error(a.where, "no path of play unlocks this article: " + why, key, cause);
        // The clues in a closed article are reported here with the article as their cause. The
        // item loop below relies on this and passes over items whose only trouble is their
        // article.
        for (const auto& c : a.clues)
            m_diag.Error(
                c.where,
                fmt::format("the clue {0} hides in article {1}, which never "
                            "unlocks",
                            c.id, a.data.chapterid),
                fmt::format("{0}:{1}", c.kind == StoryTagType::ITEM ? "item" : "term", c.id), key);
    }

    // Items and terms: each must be unlocked by something that happens, and hide in an
    // article that opens.
    std::unordered_map<int, std::vector<int>> itemLines, termLines;
    for (const auto& s : model.sheets)
        for (const auto& sentence : s.data.sentences) {
            if (sentence.unlockitemid)
                itemLines[sentence.unlockitemid].push_back(s.data.dsid);
            if (sentence.unlocktermid)
                termLines[sentence.unlocktermid].push_back(s.data.dsid);
        }
    std::unordered_map<int, int> termHome;
    for (const auto& a : model.articles)
        for (const auto& c : a.clues)
            if (c.kind == StoryTagType::TERM)
                termHome.emplace(c.id, a.data.chapterid);
    // What keeps a clue out of reach: never unlocked, unlocked only in sheets that never run,
    // or hidden nowhere. Its article never opening is reported with the article.
    auto clueProblem = [&](const char* kind, int id, bool atStart, const std::vector<int>* lines,
                           bool homed, std::string& cause) -> std::string {
        // This test must come before the next one, which reads through lines: past this point
        // lines is null only for a clue unlocked at the start, and then atStart stops the next
        // test before it is used.
        if (!atStart && !lines)
            return fmt::format(
                "{0} {1} is never unlocked: no line unlocks it and it is not "
                "unlocked at the start",
                kind, id);
        // One sheet that runs is enough to unlock the clue. If none does, the first in model order
        // is named as the cause.
        if (!atStart && std::none_of(lines->begin(), lines->end(),
                                     [&](int dsid) { return sheets.count(dsid) > 0; })) {
            cause = fmt::format("sheet:{0}", lines->front());
            return fmt::format(
                "{0} {1} is never unlocked: the sheets with a line that unlocks "
                "it never run",
                kind, id);
        }
        if (!homed)
            return fmt::format("{0} {1} can never be collected: no article hides it", kind, id);
        // An empty text means that the clue is unlocked and has an article; callers test for it
        // before they report.
        return {};
    };
    for (const auto& i : model.items) {
        const int id = i.data.itemid;
        if (items.count(id))
            continue;
        auto lines = itemLines.find(id);
        std::string cause;
        std::string why = clueProblem("item", id, i.unlockedAtStart,
                                      lines == itemLines.end() ? nullptr : &lines->second,
                                      itemHome.count(id) > 0, cause);
        auto home = itemHome.find(id);
        // Comes after clueProblem so that an item which is also never unlocked still gets its own
        // error.
        if (why.empty() && home != itemHome.end() && !articles.count(home->second))
            continue;  // reported with its article
        // With the unlock, the hiding place and the article all in order, the folder is the
        // condition left over. The folder has an entry in the same loop, so the cause points to
        // the key of its error.
        if (why.empty() && i.data.preitemid) {
            why = fmt::format("item {0} can never be collected: its folder {1} can never be", id,
                              i.data.preitemid);
            cause = fmt::format("item:{0}", i.data.preitemid);
        }
        if (!why.empty())
            m_diag.Error(i.where, why, fmt::format("item:{0}", id), cause);
    }
    // Terms are judged by clueProblem alone, without a lookup in play: a term has no folder, and a
    // closed article has already reported the terms it hides.
    for (const auto& t : model.terms) {
        const int id = t.data.termid;
        auto lines = termLines.find(id);
        std::string cause;
        const std::string why = clueProblem("term", id, t.unlockedAtStart,
                                            lines == termLines.end() ? nullptr : &lines->second,
                                            termHome.count(id) > 0, cause);
        if (!why.empty())
            m_diag.Error(t.where, why, fmt::format("term:{0}", id), cause);
    }
}

}  // namespace fog::content
