/*
 * Checks a parsed story model for mistakes and reports them as errors or warnings at their source
 * locations; the model itself is never changed. Check first runs the passes that need only the
 * model: ids, references, required entries, sheet rules, clues, openers and voices. It then builds
 * one optimistic play of the story and hands it to the passes on reachability, evidence,
 * knowledge, affinity and the end. The passes share no results except those that Check hands on,
 * and none of them stops the others, so one run can report problems of many kinds.
 */
#include "StoryChecker.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#include "OptimisticPlay.h"
#include "StoryCheckerNotebook.h"
#include "Suggestion.h"
#include "content/SheetName.h"
#include "core/CommonDefine.h"

namespace fog::content {

namespace {

// The message in CheckRequired spells out "steps 1 to 20", so this number and that text must
// change together.
constexpr int kGuideSteps = 20;

}  // namespace

// Gives the sheet's name, a space and the number in brackets. CheckReferences cuts the result at
// the first space to get the name alone, so that space is part of the contract.
std::string StoryChecker::SheetName(int dsid) {
    return fmt::format("{0} ({1})", ::fog::SheetName::Format(dsid), dsid);
}

void StoryChecker::Check(const StoryModel& model) {
    CheckIds(model);
    CheckReferences(model);
    CheckRequired(model);
    CheckSheets(model);
    CheckClues(model);
    CheckOpeners(model);
    CheckVoices(model);
    // The order matters from here on: CheckDeaths takes the facts and returns the set that the
    // play is run with, and the remaining passes read that finished play.
    Guarantees facts(model);
    const auto never = CheckDeaths(model, facts);
    const OptimisticPlay play = OptimisticPlay::Run(model, 0, never);
    CheckReachability(model, play);
    CheckEvidence(model, play, facts);
    CheckKnowledge(model, play, facts);
    CheckAffinity(model, play);
    CheckEnd(model, play);
    StoryCheckerNotebook(m_diag).Check(model, play);
}

void StoryChecker::CheckIds(const StoryModel& model) {
    // emplace keeps the entry that is already there, so each later duplicate is compared with the
    // first definition. Three sheets with one id give two errors, both pointing at the first
    // sheet.
    auto unique = [&](const char* what, auto& list, auto id, auto where) {
        std::unordered_map<int, SourceLocation> seen;
        for (const auto& x : list) {
            auto [it, added] = seen.emplace(id(x), where(x));
            if (!added)
                m_diag.Error(where(x), fmt::format("duplicate {0} {1} (first defined at {2}:{3})",
                                                   what, id(x), it->second.file, it->second.line));
        }
    };
    unique(
        "sheet", model.sheets, [](const SheetSource& s) { return s.data.dsid; },
        [](const SheetSource& s) { return s.where; });
    unique(
        "article", model.articles, [](const ArticleSource& a) { return a.data.chapterid; },
        [](const ArticleSource& a) { return a.where; });
    unique(
        "item", model.items, [](const ItemSource& i) { return i.data.itemid; },
        [](const ItemSource& i) { return i.where; });
    unique(
        "term", model.terms, [](const TermSource& t) { return t.data.termid; },
        [](const TermSource& t) { return t.where; });
    unique(
        "character", model.characters, [](const CharacterSource& c) { return c.state.Id; },
        [](const CharacterSource& c) { return c.where; });
    unique(
        "chapter description", model.chapters, [](const ChapterSource& c) { return c.desc.Id; },
        [](const ChapterSource& c) { return c.where; });
    unique(
        "guide step", model.guides, [](const GuideSource& g) { return g.step.Id; },
        [](const GuideSource& g) { return g.where; });

    // Two sheets of one character must not share a file; two articles not a path.
    std::map<std::pair<int, std::string>, SourceLocation> files;
    for (const auto& s : model.sheets) {
        // The character is part of the key, so sheets of two different characters may share a file
        // name.
        const auto key = std::make_pair(s.data.GetCharacterId(), s.fileName);
        auto [it, added] = files.emplace(key, s.where);
        if (!added)
            m_diag.Error(s.fileNameWhere.line ? s.fileNameWhere : s.where,
                         fmt::format("sheet file name '{0}' is used twice for one character "
                                     "(first at {1}:{2})",
                                     s.fileName, it->second.file, it->second.line));
        // Refuses an empty name, path separators, dots, colons and spaces, so a name can neither
        // step into another folder nor bring its own extension.
        const bool safe =
            !s.fileName.empty() && s.fileName.find_first_of("/\\.: ") == std::string::npos;
        if (!safe)
            m_diag.Error(s.fileNameWhere.line ? s.fileNameWhere : s.where,
                         fmt::format("'{0}' cannot be a file name: use letters, digits, '_' "
                                     "and '-'",
                                     s.fileName));
    }
    std::map<std::string, SourceLocation> paths;
    for (const auto& a : model.articles) {
        // Paths are compared after ContentPathOf, so two spellings that it maps to the same path
        // count as a clash.
        const std::string path = StoryData::ContentPathOf(a.path);
        auto [it, added] = paths.emplace(path, a.where);
        if (!added)
            m_diag.Error(a.where, fmt::format("article path '{0}' is used twice (first at {1}:{2})",
                                              path, it->second.file, it->second.line));
        // rfind at position 0 is a prefix test. A ".." is refused wherever it stands, even inside
        // a longer name such as "a..b".
        if (path.rfind("data/", 0) != 0 || path.find("..") != std::string::npos)
            m_diag.Error(a.where, fmt::format("article path '{0}' must lie under data/", path));
    }
}

void StoryChecker::CheckReferences(const StoryModel& model) {
    // The ids of all kinds are gathered first, so a reference may name something that is defined
    // later in the sources.
    std::unordered_set<int> sheets, items, terms, articles, guides;
    for (const auto& s : model.sheets)
        sheets.insert(s.data.dsid);
    for (const auto& i : model.items)
        items.insert(i.data.itemid);
    for (const auto& t : model.terms)
        terms.insert(t.data.termid);
    for (const auto& a : model.articles)
        articles.insert(a.data.chapterid);
    for (const auto& g : model.guides)
        guides.insert(g.step.Id);
    // A number one slip away from an id that exists (a digit wrong, or two swapped).
    auto near = [](int id, const std::unordered_set<int>& ids) {
        // A hash set has no fixed order; sorting makes the hint repeatable and lets the smallest
        // match win. With 20011 and 20013 defined, 20012 suggests 20011. Ids of another length are
        // not suggested.
        std::vector<int> sorted(ids.begin(), ids.end());
        std::sort(sorted.begin(), sorted.end());
        const std::string text = std::to_string(id);
        for (int other : sorted)
            if (std::to_string(other).size() == text.size() &&
                Suggestion::Distance(text, std::to_string(other)) == 1)
                return "; did you mean " + std::to_string(other) + "?";
        return std::string();
    };
    std::vector<std::string> sheetNames;
    for (const auto& s : model.sheets) {
        const std::string name = SheetName(s.data.dsid);
        // Only the name is compared, without the bracketed number, so that the digits do not add
        // to the distance between two names.
        sheetNames.push_back(name.substr(0, name.find(' ')));
    }
    for (const auto& r : model.references) {
        // Id 0 stands for "nothing named" and is not looked up.
        if (r.id == 0)
            continue;
        switch (r.kind) {
            case RefKind::Sheet:
                // A reference marked as planned may name a sheet that is not written yet. No other
                // kind looks at that mark.
                if (!r.planned && !sheets.count(r.id)) {
                    const std::string name = SheetName(r.id);
                    // A sheet is matched by its formatted name rather than by its number, unlike
                    // the items, terms and articles below, which use near().
                    const std::string like =
                        Suggestion::Closest(name.substr(0, name.find(' ')), sheetNames);
                    m_diag.Error(r.where,
                                 fmt::format("no sheet {0} in the sources{1}", name,
                                             like.empty() ? "" : "; did you mean '" + like + "'?"),
                                 fmt::format("sheet:{0}", r.id), {});
                }
                break;
            case RefKind::Item:
                if (!items.count(r.id))
                    m_diag.Error(
                        r.where,
                        fmt::format("no item {0} in the sources{1}", r.id, near(r.id, items)),
                        fmt::format("item:{0}", r.id), {});
                break;
            case RefKind::Term:
                if (!terms.count(r.id))
                    m_diag.Error(
                        r.where,
                        fmt::format("no term {0} in the sources{1}", r.id, near(r.id, terms)),
                        fmt::format("term:{0}", r.id), {});
                break;
            case RefKind::Article:
                if (!articles.count(r.id))
                    m_diag.Error(
                        r.where,
                        fmt::format("no article {0} in the sources{1}", r.id, near(r.id, articles)),
                        fmt::format("article:{0}", r.id), {});
                break;
            case RefKind::GuideStep:
                if (!guides.count(r.id))
                    m_diag.Error(r.where, fmt::format("no guide step {0} in the sources", r.id));
                break;
        }
    }
}

void StoryChecker::CheckRequired(const StoryModel& model) {
    // A missing id is reported where its kind is written, when anything of that kind is.
    auto firstOf = [](const auto& list) {
        // With nothing of that kind in the model there is no place to point at, so the message
        // carries an empty location.
        return list.empty() ? SourceLocation{} : list.front().where;
    };
    auto has = [](const auto& list, auto pred) {
        return std::any_of(list.begin(), list.end(), pred);
    };
    // The messages here write 1001 and 4012 as plain text while the tests use the constants; a
    // changed constant needs its messages changed too.
    if (!has(model.articles,
             [](const ArticleSource& a) { return a.data.chapterid == kFirstArticle; }))
        m_diag.Error(firstOf(model.articles),
                     "article 1001 is missing: a new game names it as the newest article "
                     "and as the cover quote");
    if (!has(model.articles,
             [](const ArticleSource& a) { return a.data.chapterid == kPreviewArticle; }))
        m_diag.Warning(firstOf(model.articles),
                       "article 4012 is missing: the story screen unlocks it once 1001 "
                       "is finished");
    // Each missing item gets its own error, so both can show up in one run.
    for (int id : {10001, 20001}) {
        if (!has(model.items, [id](const ItemSource& i) { return i.data.itemid == id; }))
            m_diag.Error(firstOf(model.items),
                         fmt::format("item {0} is missing: the screens rely on it", id));
    }
    if (!has(model.terms, [](const TermSource& t) { return t.data.termid == 30002; }))
        m_diag.Error(firstOf(model.terms),
                     "term 30002 is missing: the first article's tutorial scrolls to it");
    // The first article's tutorial centres term 30002; the think-table tutorial starts from
    // item 20001.
    for (const auto& a : model.articles) {
        // When the first article is missing, this loop finds nothing and adds no second message to
        // the error given above.
        if (a.data.chapterid != kFirstArticle)
            continue;
        const bool tagged = std::any_of(a.clues.begin(), a.clues.end(), [](const ClueTag& c) {
            return c.kind == StoryTagType::TERM && c.id == 30002;
        });
        if (!tagged)
            m_diag.Warning(a.where,
                           "article 1001 does not show term 30002, which its tutorial "
                           "scrolls to");
    }
    const bool thinkTutorial =
        std::any_of(model.sheets.begin(), model.sheets.end(), [](const SheetSource& s) {
            return s.data.triggertype == static_cast<int>(DSTriggerType::TRI_ITEM) &&
                   s.data.itemid == 20001;
        });
    // The warning needs item 20001 to exist; its absence is already reported as an error above.
    if (has(model.items, [](const ItemSource& i) { return i.data.itemid == 20001; }) &&
        !thinkTutorial)
        m_diag.Warning(firstOf(model.items),
                       "no sheet starts from item 20001, the think table's "
                       "first item");
    // Each missing step is reported by itself, so a story without any guide steps gives 20 errors.
    for (int step = 1; step <= kGuideSteps; ++step) {
        if (!has(model.guides, [step](const GuideSource& g) { return g.step.Id == step; }))
            m_diag.Error(firstOf(model.guides),
                         fmt::format("guide step {0} is missing: the screens request "
                                     "steps 1 to 20",
                                     step));
    }
    for (int id = 1; id <= 10; ++id) {
        if (!has(model.characters, [id](const CharacterSource& c) { return c.state.Id == id; }))
            m_diag.Error(firstOf(model.characters),
                         fmt::format("character {0} ({1}) is missing: the default state "
                                     "lists all ten",
                                     id, CommonDefine::CharacterName(id)));
    }
    // The checks go on without the block; CheckSheets then works with a default GameplayConfig.
    if (!model.tuning)
        m_diag.Error(SourceLocation{}, "the tuning block is missing");
}

void StoryChecker::CheckSheets(const StoryModel& model) {
    std::unordered_set<int> unlockList;
    // Keeps its default values when the story has no tuning block, so the typing times further
    // down can still be worked out.
    GameplayConfig config;
    if (model.tuning) {
        config = model.tuning->config;
        unlockList.insert(config.m_characterUnlockDsList.begin(),
                          config.m_characterUnlockDsList.end());
    }
    for (const auto& s : model.sheets) {
        const DialogSheetData& d = s.data;
        if (!s.hasStart)
            m_diag.Error(s.where, "the sheet has no 'start' (character, player or item ITEM)");
        const auto trigger = static_cast<DSTriggerType>(d.triggertype);
        // A sheet without a 'start' has just been reported, so the missing item is mentioned only
        // when a start was written.
        if (trigger == DSTriggerType::TRI_ITEM && d.itemid == 0 && s.hasStart)
            m_diag.Error(s.where, "an item-triggered sheet without an item");
        // Sentence type 0 is the player's line and type 1 the character's. An empty sheet has no
        // first sentence to look at, so the emptiness test must come first.
        if (trigger == DSTriggerType::TRI_PLAYER && !d.sentences.empty() &&
            d.sentences[0].type != 0)
            m_diag.Error(s.sentenceSources[0].where,
                         "a player-started sheet begins with the player's line ('> …')");

        // Header fields the rules never read for this kind of sheet.
        static const std::map<DSTriggerType, std::set<std::string>> kIgnored = {
            {DSTriggerType::TRI_ITEM,
             {"until-article", "after-item", "until-item", "after-sheet", "until-sheet", "affinity",
              "hours", "delay", "mark", "tag"}},
            {DSTriggerType::TRI_PLAYER, {"affinity", "delay", "mark", "tag"}},
        };
        // A trigger without an entry in the table, such as TRI_AI, gets no warnings from this
        // loop; its conflicts between fields are tested one by one below.
        auto ignored = kIgnored.find(trigger);
        for (const auto& [key, where] : s.fields) {
            if (ignored != kIgnored.end() && ignored->second.count(key))
                m_diag.Warning(where,
                               fmt::format("'{0}' has no effect on a {1} sheet", key,
                                           trigger == DSTriggerType::TRI_ITEM ? "item-triggered"
                                                                              : "player-started"));
        }
        // A value of 0 or more means that the field was given. Shake sheets (edittag 5) are left
        // out because the test for them below has its own message, and a sheet should not be
        // warned about the same 'delay' twice.
        if (trigger == DSTriggerType::TRI_AI && d.begintime >= 0 && d.aidelay >= 0 &&
            d.edittag != 5)
            m_diag.Warning(s.where,
                           "'delay' has no effect when 'hours' is given: the sheet is "
                           "scheduled at a random time in its hours");
        if (d.edittag == 5 && d.GetCharacterId() != 10)
            m_diag.Warning(s.where,
                           "a shake sheet of a character other than 莫白: only 莫白's "
                           "contact shows the shake mark");
        if (trigger == DSTriggerType::TRI_AI && d.edittag == 5 && d.aidelay >= 0)
            m_diag.Warning(s.where,
                           "'delay' has no effect on a shake sheet: it starts when the "
                           "phone is shaken");

        // The tree: one speaker per set of children, no more replies at once than the reply table
        // holds.
        const int n = static_cast<int>(d.sentences.size());
        // The sentences, their child lists and their sources are parallel arrays: index i means
        // the same line in all three, and the child lists hold such indexes too.
        for (int i = 0; i < n; ++i) {
            const auto& children = d.schildren[i].children;
            if (children.empty())
                continue;
            // Comparing every child with the first one is enough to find a mix, whichever kind
            // comes first.
            const int first = d.sentences[children[0]].type;
            const bool mixed = std::any_of(children.begin(), children.end(),
                                           [&](int c) { return d.sentences[c].type != first; });
            if (mixed)
                m_diag.Error(s.sentenceSources[i].where,
                             "the lines that may follow this one mix the character's lines and "
                             "the player's replies");
            // Indexes start at 0, so children[kReplySlots] is the first reply that no longer fits,
            // and the error points at it. If the table held 4, five replies would be reported at
            // the fifth.
            if (first == 0 && children.size() > kReplySlots)
                m_diag.Error(s.sentenceSources[children[kReplySlots]].where,
                             fmt::format("{0} replies are offered at once; the reply table holds "
                                         "{1}",
                                         children.size(), kReplySlots));
        }

        // A time-out shorter than the shortest way through the sheet cuts every play short.
        if (d.suspendtime >= 0 && n > 0) {
            // Children always come later in a sheet than their parent, so one pass from the
            // last sentence to the first sees every child before its parent.
            std::vector<double> best(n, 0.0);
            // best[i] is the least typing time from sentence i to an end of the sheet, with i
            // included. A character's line of 3 s followed by a choice of 5 s or 2 s gives 3 + 2 =
            // 5, so a time-out of 4 s is warned about.
            for (int i = n - 1; i >= 0; --i) {
                const auto& sentence = d.sentences[i];
                const auto& children = d.schildren[i].children;
                // A last line adds nothing after itself. For other lines the search starts at the
                // largest double, so that the first child always replaces it. A child that does
                // not come after its parent has no finished value yet and counts as 0, which can
                // make the estimate too short but not too long.
                double rest = children.empty() ? 0 : std::numeric_limits<double>::max();
                for (int c : children)
                    rest = std::min(rest, c > i ? best[c] : 0.0);
                // Only the character's lines take typing time; a player's reply counts as 0 s,
                // since how long the player waits is not known.
                best[i] = (sentence.type == 1 ? sentence.GetDelay(config) : 0.0) + rest;
            }
            // Sentence 0 is the root of the tree, so its value covers the whole sheet. A time-out
            // exactly equal to it gives no warning.
            const double typing = best[0];
            if (typing > d.suspendtime)
                m_diag.Warning(s.where, fmt::format("the time-out ({0} s) is shorter than the "
                                                    "sheet's shortest typing time ({1:.0f} s)",
                                                    d.suspendtime, typing));
        }
    }
}

void StoryChecker::CheckOpeners(const StoryModel& model) {
    // An article unlocks once; a second unlock is refused with a warning in the game's log.
    std::map<int, std::string> firstOpener;
    auto opened = [&](int article, const std::string& by, const SourceLocation& where) {
        if (article == 0)
            return;
        // The first opener stays in the map, so every later one is reported against it. A third
        // opener names the first, not the second.
        auto [it, added] = firstOpener.emplace(article, by);
        if (!added)
            m_diag.Warning(where, fmt::format("article {0} is opened by {1} already; the second "
                                              "unlock is refused",
                                              article, it->second));
    };
    // The story screen is entered before any sheet or article, so a sheet that opens the preview
    // article is warned about. Without the first article the screen cannot unlock it, and the
    // entry is left out.
    if (std::any_of(model.articles.begin(), model.articles.end(),
                    [](const ArticleSource& a) { return a.data.chapterid == kFirstArticle; }))
        firstOpener.emplace(kPreviewArticle, "the story screen once 1001 is finished");
    // Sheets are entered before articles. When a sheet and an article open the same one, the
    // warning therefore lands on the article.
    for (const auto& s : model.sheets)
        opened(s.opensArticle, "sheet " + SheetName(s.data.dsid), s.opensWhere);
    for (const auto& a : model.articles)
        opened(a.opensArticle, "article " + std::to_string(a.data.chapterid), a.opensWhere);

    // Says nothing when the sheet does not exist; only one that is present with another mark is
    // warned about.
    for (const auto& s : model.sheets) {
        if (s.data.dsid == 133633 && s.data.edittag != 5)
            m_diag.Warning(s.where, "133633 is the first shake sheet: give it 'mark: shake'");
    }
}

void StoryChecker::CheckVoices(const StoryModel& model) {
    auto endsWith = [](std::string_view text, const std::string& mark) {
        // The size test must come first: with a mark longer than the text the subtraction would
        // wrap round and substr would throw.
        return text.size() >= mark.size() && text.substr(text.size() - mark.size()) == mark;
    };
    auto join = [](const std::vector<std::string>& marks) {
        std::string out;
        for (const auto& m : marks)
            out += (out.empty() ? "" : " ") + m;
        return out;
    };
    for (const auto& sheet : model.sheets) {
        const int id = sheet.data.GetCharacterId();
        // The voice rules belong to the character's entry. Sheets of a character without one are
        // skipped here, and CheckRequired reports a missing character among the ten.
        const auto character =
            std::find_if(model.characters.begin(), model.characters.end(),
                         [id](const CharacterSource& c) { return c.state.Id == id; });
        if (character == model.characters.end())
            continue;
        const VoiceRules& rules = character->voice;
        // Each message ends with the place where the rule is written, so that the author can look
        // at the line and at the rule.
        const std::string rulesAt = fmt::format("{0}:{1}", rules.where.file, rules.where.line);
        const std::string_view name = CommonDefine::CharacterName(id);
        for (std::size_t i = 0; i < sheet.data.sentences.size(); ++i) {
            const auto& s = sheet.data.sentences[i];
            std::string_view text = s.text;
            // Trailing spaces would hide the closing mark, so they are dropped from the view; the
            // sentence itself stays as it is.
            while (!text.empty() && text.back() == ' ')
                text.remove_suffix(1);
            // The player's replies follow no voice rules, and a line of nothing but spaces has no
            // ending to test.
            if (s.type != 1 || text.empty())
                continue;
            const SourceLocation& where = sheet.sentenceSources[i].where;
            // An empty list means that the character has no such rule. Otherwise one matching mark
            // is enough.
            if (!rules.endsWith.empty() &&
                std::none_of(rules.endsWith.begin(), rules.endsWith.end(),
                             [&](const std::string& m) { return endsWith(text, m); }))
                m_diag.Warning(where, fmt::format("{0}'s lines end with {1} ({2})", name,
                                                  join(rules.endsWith), rulesAt));
            // Every matching mark is reported: with both "!" and "!!" in the list, a line that
            // ends in "!!" gets two warnings.
            for (const auto& m : rules.neverEndsWith)
                if (endsWith(text, m))
                    m_diag.Warning(where, fmt::format("{0}'s lines never end with {1} ({2})", name,
                                                      m, rulesAt));
            for (const auto& m : rules.neverUses)
                if (text.find(m) != std::string_view::npos) {
                    // One banned text per line is enough, so the search stops at the first match
                    // in the order of the rules.
                    m_diag.Warning(where,
                                   fmt::format("{0} never writes {1} ({2})", name, m, rulesAt));
                    break;
                }
        }
    }
}

void StoryChecker::CheckClues(const StoryModel& model) {
    // A clue hides in one article; the index maps it to exactly one.
    std::unordered_map<int, const ArticleSource*> itemHome, termHome;
    for (const auto& a : model.articles) {
        for (const auto& c : a.clues) {
            // Items and terms are kept in separate maps, so an item and a term with the same
            // number do not clash.
            auto& home = c.kind == StoryTagType::ITEM ? itemHome : termHome;
            auto [it, added] = home.emplace(c.id, &a);
            // The pointer comparison lets an article show the same clue several times; only a
            // second article is an error. The first article stays the home, and each later one is
            // reported against it.
            if (!added && it->second != &a)
                m_diag.Error(c.where, fmt::format("{0} {1} hides in article {2} already; a clue "
                                                  "hides in one article",
                                                  c.kind == StoryTagType::ITEM ? "item" : "term",
                                                  c.id, it->second->data.chapterid));
        }
    }
}

}  // namespace fog::content
