#include "StoryChecker.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#include "OptimisticPlay.h"
#include "StoryStats.h"
#include "Suggestion.h"
#include "core/CommonDefine.h"

namespace fog::content {

namespace {

constexpr int kFirstArticle = 1001;
constexpr int kPreviewArticle = 4012;
constexpr int kGuideSteps = 20;

const char* TypeName(int dsid) {
    switch (dsid & 0xFF) {
        case 1:
            return "main";
        case 2:
            return "branch";
        case 3:
            return "chat";
        default:
            return "?";
    }
}

}  // namespace

std::string StoryChecker::SheetName(int dsid) {
    const int character = DialogSheetData::GetCharacterIDFrom(dsid);
    const std::string_view name = CommonDefine::CharacterName(character);
    return fmt::format("{0}:{1}:{2} ({3})", name.empty() ? std::to_string(character) : name,
                       static_cast<std::uint32_t>(dsid) >> 16, TypeName(dsid), dsid);
}

void StoryChecker::Check(const StoryModel& model) {
    CheckIds(model);
    CheckReferences(model);
    CheckRequired(model);
    CheckSheets(model);
    CheckClues(model);
    CheckOpeners(model);
    CheckVoices(model);
    Guarantees facts(model);
    const auto never = CheckDeaths(model, facts);
    const OptimisticPlay play = OptimisticPlay::Run(model, 0, never);
    CheckReachability(model, play);
    CheckEvidence(model, play, facts);
    CheckKnowledge(model, play, facts);
    CheckAffinity(model, play);
    CheckEnd(model, play);
}

void StoryChecker::CheckIds(const StoryModel& model) {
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
        const auto key = std::make_pair(s.data.GetCharacterId(), s.fileName);
        auto [it, added] = files.emplace(key, s.where);
        if (!added)
            m_diag.Error(s.fileNameWhere.line ? s.fileNameWhere : s.where,
                         fmt::format("sheet file name '{0}' is used twice for one character "
                                     "(first at {1}:{2})",
                                     s.fileName, it->second.file, it->second.line));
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
        const std::string path = StoryData::ContentPathOf(a.path);
        auto [it, added] = paths.emplace(path, a.where);
        if (!added)
            m_diag.Error(a.where, fmt::format("article path '{0}' is used twice (first at {1}:{2})",
                                              path, it->second.file, it->second.line));
        if (path.rfind("data/", 0) != 0 || path.find("..") != std::string::npos)
            m_diag.Error(a.where, fmt::format("article path '{0}' must lie under data/", path));
    }
}

void StoryChecker::CheckReferences(const StoryModel& model) {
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
        sheetNames.push_back(name.substr(0, name.find(' ')));
    }
    for (const auto& r : model.references) {
        if (r.id == 0)
            continue;
        switch (r.kind) {
            case RefKind::Sheet:
                if (!r.planned && !sheets.count(r.id)) {
                    const std::string name = SheetName(r.id);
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
        return list.empty() ? SourceLocation{} : list.front().where;
    };
    auto has = [](const auto& list, auto pred) {
        return std::any_of(list.begin(), list.end(), pred);
    };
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
    if (has(model.items, [](const ItemSource& i) { return i.data.itemid == 20001; }) &&
        !thinkTutorial)
        m_diag.Warning(firstOf(model.items),
                       "no sheet starts from item 20001, the think table's "
                       "first item");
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
    if (!model.tuning)
        m_diag.Error(SourceLocation{}, "the tuning block is missing");
}

void StoryChecker::CheckSheets(const StoryModel& model) {
    std::unordered_set<int> unlockList;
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
        if (trigger == DSTriggerType::TRI_ITEM && d.itemid == 0 && s.hasStart)
            m_diag.Error(s.where, "an item-triggered sheet without an item");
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
        auto ignored = kIgnored.find(trigger);
        for (const auto& [key, where] : s.fields) {
            if (ignored != kIgnored.end() && ignored->second.count(key))
                m_diag.Warning(where,
                               fmt::format("'{0}' has no effect on a {1} sheet", key,
                                           trigger == DSTriggerType::TRI_ITEM ? "item-triggered"
                                                                              : "player-started"));
        }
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
        for (int i = 0; i < n; ++i) {
            const auto& children = d.schildren[i].children;
            if (children.empty())
                continue;
            const int first = d.sentences[children[0]].type;
            const bool mixed = std::any_of(children.begin(), children.end(),
                                           [&](int c) { return d.sentences[c].type != first; });
            if (mixed)
                m_diag.Error(s.sentenceSources[i].where,
                             "the lines that may follow this one mix the character's lines and "
                             "the player's replies");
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
            for (int i = n - 1; i >= 0; --i) {
                const auto& sentence = d.sentences[i];
                const auto& children = d.schildren[i].children;
                double rest = children.empty() ? 0 : std::numeric_limits<double>::max();
                for (int c : children)
                    rest = std::min(rest, c > i ? best[c] : 0.0);
                best[i] = (sentence.type == 1 ? sentence.GetDelay(config) : 0.0) + rest;
            }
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
        auto [it, added] = firstOpener.emplace(article, by);
        if (!added)
            m_diag.Warning(where, fmt::format("article {0} is opened by {1} already; the second "
                                              "unlock is refused",
                                              article, it->second));
    };
    if (std::any_of(model.articles.begin(), model.articles.end(),
                    [](const ArticleSource& a) { return a.data.chapterid == kFirstArticle; }))
        firstOpener.emplace(kPreviewArticle, "the story screen once 1001 is finished");
    for (const auto& s : model.sheets)
        opened(s.opensArticle, "sheet " + SheetName(s.data.dsid), s.opensWhere);
    for (const auto& a : model.articles)
        opened(a.opensArticle, "article " + std::to_string(a.data.chapterid), a.opensWhere);

    for (const auto& s : model.sheets) {
        if (s.data.dsid == 133633 && s.data.edittag != 5)
            m_diag.Warning(s.where, "133633 is the first shake sheet: give it 'mark: shake'");
    }
}

void StoryChecker::CheckVoices(const StoryModel& model) {
    auto endsWith = [](std::string_view text, const std::string& mark) {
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
        const auto character =
            std::find_if(model.characters.begin(), model.characters.end(),
                         [id](const CharacterSource& c) { return c.state.Id == id; });
        if (character == model.characters.end())
            continue;
        const VoiceRules& rules = character->voice;
        const std::string rulesAt = fmt::format("{0}:{1}", rules.where.file, rules.where.line);
        const std::string_view name = CommonDefine::CharacterName(id);
        for (std::size_t i = 0; i < sheet.data.sentences.size(); ++i) {
            const auto& s = sheet.data.sentences[i];
            std::string_view text = s.text;
            while (!text.empty() && text.back() == ' ')
                text.remove_suffix(1);
            if (s.type != 1 || text.empty())
                continue;
            const SourceLocation& where = sheet.sentenceSources[i].where;
            if (!rules.endsWith.empty() &&
                std::none_of(rules.endsWith.begin(), rules.endsWith.end(),
                             [&](const std::string& m) { return endsWith(text, m); }))
                m_diag.Warning(where, fmt::format("{0}'s lines end with {1} ({2})", name,
                                                  join(rules.endsWith), rulesAt));
            for (const auto& m : rules.neverEndsWith)
                if (endsWith(text, m))
                    m_diag.Warning(where, fmt::format("{0}'s lines never end with {1} ({2})", name,
                                                      m, rulesAt));
            for (const auto& m : rules.neverUses)
                if (text.find(m) != std::string_view::npos) {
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
            auto& home = c.kind == StoryTagType::ITEM ? itemHome : termHome;
            auto [it, added] = home.emplace(c.id, &a);
            if (!added && it->second != &a)
                m_diag.Error(c.where, fmt::format("{0} {1} hides in article {2} already; a clue "
                                                  "hides in one article",
                                                  c.kind == StoryTagType::ITEM ? "item" : "term",
                                                  c.id, it->second->data.chapterid));
        }
    }
}

void StoryChecker::CheckEvidence(const StoryModel& model, const OptimisticPlay& play,
                                 Guarantees& facts) {
    using Fact = Guarantees::Fact;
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
            const auto held = facts.Closure(facts.Before(s.data.dsid, static_cast<int>(r)));
            std::set<int> reported;
            for (int item : reply.optionalitemids) {
                if (item == 0 || facts.Has(held, Fact::ItemCollected, item) ||
                    !reported.insert(item).second || !items.count(item))
                    continue;
                // Why it may be missing: the first link of its chain that is not sure yet.
                std::string why;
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

std::unordered_set<int> StoryChecker::CheckDeaths(const StoryModel& model, Guarantees& facts) {
    using Fact = Guarantees::Fact;
    // The sheets whose start (or end) kills a character.
    struct Death {
        int character, dsid;
        Fact when;
    };
    static const Death kDeaths[] = {{5, 5308673, Fact::SheetStarted},
                                    {9, 4588033, Fact::SheetStarted},
                                    {1, 6947073, Fact::SheetEnded}};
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
        if (dead != model.characters.end() && !dead->state.IsAlive) {
            never.insert(dsid);
            m_diag.Error(s.where,
                         fmt::format("this sheet can never start: {0} is dead from the start "
                                     "('alive: no')",
                                     CommonDefine::CharacterName(character)),
                         fmt::format("sheet:{0}", dsid), {});
            continue;
        }
        for (const Death& d : kDeaths) {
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

void StoryChecker::CheckKnowledge(const StoryModel& model, const OptimisticPlay& play,
                                  Guarantees& facts) {
    using Fact = Guarantees::Fact;
    // Things, not people: the player may name a person they have only heard of.
    std::vector<const ItemSource*> things;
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
            const std::string text = line.text + "\n" + line.optiontext;
            std::optional<Guarantees::Facts> known;
            for (const ItemSource* item : things) {
                if (text.find(item->data.title) == std::string::npos)
                    continue;
                if (!known)
                    known = facts.Closure(facts.Before(s.data.dsid, static_cast<int>(r)));
                const int id = item->data.itemid;
                if (facts.Has(*known, Fact::ItemCollected, id) ||
                    facts.Has(*known, Fact::ItemUnlocked, id))
                    continue;
                // The words may be known from an article already open.
                const bool read = std::any_of(
                    model.articles.begin(), model.articles.end(), [&](const ArticleSource& a) {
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

void StoryChecker::CheckAffinity(const StoryModel& model, const OptimisticPlay& play) {
    // The most affinity each sheet can give: the best way through it.
    std::unordered_map<int, int> most;  // dsid → affinity
    for (const auto& s : model.sheets) {
        const auto& d = s.data;
        const int n = static_cast<int>(d.sentences.size());
        std::vector<int> best(n, 0);
        for (int i = n - 1; i >= 0; --i) {
            int rest = 0;
            bool any = false;
            for (int c : d.schildren[i].children)
                if (c > i && c < n) {
                    rest = any ? std::max(rest, best[c]) : best[c];
                    any = true;
                }
            best[i] = d.sentences[i].endaffinity + rest;
        }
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

void StoryChecker::CheckEnd(const StoryModel& model, const OptimisticPlay& play) {
    for (const auto& s : model.sheets)
        if (s.endsStory && !play.sheets.count(s.data.dsid))
            m_diag.Error(s.where,
                         "the story cannot reach its end: no path of play reaches this "
                         "sheet ('ends-story')");
}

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
        if (opener != sheetOpeners.end() && opener->second.size() == 1 && !articleOpener)
            needs[{'a', a.data.chapterid}].push_back({'s', opener->second[0]});
    }
    for (const auto& i : model.items) {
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
    std::map<Node, int> color;  // 0 new, 1 on the path, 2 done
    std::vector<Node> path;
    std::set<Node> inCycle;
    std::vector<std::vector<Node>> cycles;
    std::function<void(const Node&)> visit = [&](const Node& n) {
        color[n] = 1;
        path.push_back(n);
        for (const Node& m : needs[n]) {
            if (reached(m))
                continue;
            if (color[m] == 1) {
                auto from = std::find(path.begin(), path.end(), m);
                std::vector<Node> cycle(from, path.end());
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
        path.pop_back();
        color[n] = 2;
    };
    for (const auto& [n, _] : needs)
        if (!reached(n) && color[n] == 0)
            visit(n);
    std::map<Node, SourceLocation> where;
    for (const auto& s : model.sheets)
        where[{'s', s.data.dsid}] = s.where;
    for (const auto& a : model.articles)
        where[{'a', a.data.chapterid}] = a.where;
    for (const auto& i : model.items)
        where[{'i', i.data.itemid}] = i.where;
    for (const auto& cycle : cycles) {
        std::string text = describe(cycle[0]);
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
        if (!characters.count(character) &&
            (trigger == DSTriggerType::TRI_PLAYER || !unlockList.count(d.dsid))) {
            why = fmt::format(
                "its character {0} is never unlocked (unlock at the start, or list "
                "a sheet of theirs in CharacterUnlockDsList)",
                CommonDefine::CharacterName(character));
        } else if (trigger == DSTriggerType::TRI_ITEM && !itemCollectable(d.itemid)) {
            why = fmt::format("its item {0} can never be collected", d.itemid);
            cause = fmt::format("item:{0}", d.itemid);
        } else if (trigger == DSTriggerType::TRI_ITEM) {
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
        for (const auto& s : model.sheets)
            if (cause.empty() && s.opensArticle == a.data.chapterid)
                cause = fmt::format("sheet:{0}", s.data.dsid);
        for (const auto& b : model.articles)
            if (cause.empty() && b.opensArticle == a.data.chapterid)
                cause = fmt::format("article:{0}", b.data.chapterid);
        const std::string key = fmt::format("article:{0}", a.data.chapterid);
        m_diag.Error(a.where, "no path of play unlocks this article: " + why, key, cause);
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
        if (!atStart && !lines)
            return fmt::format(
                "{0} {1} is never unlocked: no line unlocks it and it is not "
                "unlocked at the start",
                kind, id);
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
        if (why.empty() && home != itemHome.end() && !articles.count(home->second))
            continue;  // reported with its article
        if (why.empty() && i.data.preitemid) {
            why = fmt::format("item {0} can never be collected: its folder {1} can never be", id,
                              i.data.preitemid);
            cause = fmt::format("item:{0}", i.data.preitemid);
        }
        if (!why.empty())
            m_diag.Error(i.where, why, fmt::format("item:{0}", id), cause);
    }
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
