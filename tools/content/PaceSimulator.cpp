/*
 * Runs a story model event by event on a simulated clock and prints how long two kinds of player
 * take over it. Simulation::Play repeats one cycle: Schedule fixes due times for characters'
 * sheets, Act does one thing at the present moment, and when there is nothing to do the clock
 * jumps to NextEvent. Playing and reading add ids to sets of started, finished, unlocked and
 * collected things, which Holds and Collectable consult on the next turn. Time moves only in that
 * jump and in Spend. PaceSimulator::Play chooses which simulations to run, and Print sets the two
 * results side by side.
 */
#include "PaceSimulator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <ostream>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#include "Guarantees.h"
#include "StoryChecker.h"
#include "StoryStats.h"
#include "core/CommonDefine.h"

namespace fog::content {

namespace {

constexpr double kDay = 24 * 3600;

using Part = PaceSimulator::Part;
constexpr std::size_t kParts = PaceSimulator::kParts;

// The name up to its first space; a name without a space is kept whole, because find then gives
// npos.
std::string ShortName(int dsid) {
    const std::string name = StoryChecker::SheetName(dsid);
    return name.substr(0, name.find(' '));
}

bool IsTrigger(const SheetSource& s, DSTriggerType t) {
    return s.data.triggertype == static_cast<int>(t);
}

// One player's evening with the story.
class Simulation {
public:
    // `onlyNeeded`: the fastest player plays only what the ending depends on.
    Simulation(const StoryModel& model, bool fastest, bool onlyNeeded,
               const PaceSimulator::Options& options)
        : m_model(model), m_fast(fastest), m_options(options), m_facts(model) {
        // With several marked sheets the last one counts. 0 stands for no marked end.
        for (const auto& s : model.sheets)
            if (s.endsStory)
                m_ending = s.data.dsid;
        // This relies on m_facts, which the initializer list has already built from the model; the
        // sets filled below are not needed for it.
        if (onlyNeeded && m_ending != 0)
            FindNeeded();
        // Without tuning the default GameplayConfig stays in force and m_unlockList stays empty.
        if (model.tuning)
            m_config = model.tuning->config;
        for (const auto& c : model.characters) {
            if (c.state.IsUnlock)
                m_unlockedCharacters.insert(c.state.Id);
            if (!c.state.IsAlive)
                m_dead.insert(c.state.Id);
            m_affinity[c.state.Id] = c.state.Affability;
            m_pauses[c.state.Id] = c.pause;
        }
        // These sheets may introduce a character who is still locked: Holds lets them through and
        // PlaySheet then unlocks the character.
        if (model.tuning)
            m_unlockList.insert(model.tuning->config.m_characterUnlockDsList.begin(),
                                model.tuning->config.m_characterUnlockDsList.end());
        for (const auto& i : model.items)
            if (i.unlockedAtStart)
                m_unlockedItems.insert(i.data.itemid);
        // emplace keeps the first entry, so a card tagged in two articles has the earlier one in
        // model order as its home, and Collectable counts it only there.
        for (const auto& a : model.articles)
            for (const auto& c : a.clues)
                (c.kind == StoryTagType::ITEM ? m_itemHome : m_termHome).emplace(c.id, &a);
        std::unordered_set<int> opened;
        for (const auto& s : model.sheets)
            opened.insert(s.opensArticle);
        for (const auto& a : model.articles)
            opened.insert(a.opensArticle);
        // The first article is there from the start unless something opens it.
        for (const auto& a : model.articles)
            if (a.data.chapterid == kFirstArticle && !opened.count(kFirstArticle))
                m_unlockedArticles.insert(kFirstArticle);
    }

    PaceSimulator::Run Play() {
        // The loop normally ends when NextEvent has nothing left; the bound stops a story that
        // would keep producing events.
        for (int guard = 0; guard < 100000; ++guard) {
            Schedule();
            if (Act())
                continue;
            const auto next = NextEvent();
            if (!next)
                break;
            const double wait = next->first - m_t;
            // Which chapter the wait belongs to is known only when the next action calls Spend, so
            // it is set aside until then.
            m_pendingWait += wait;
            if (wait >= m_options.longWait)
                m_run.waits.push_back({m_t, wait, next->second});
            m_t = next->first;
        }
        // For a player who plays only what the end needs, this also lists the sheets left out on
        // purpose.
        for (const auto& s : m_model.sheets)
            if (!m_started.count(s.data.dsid))
                m_run.neverPlayed.push_back(ShortName(s.data.dsid));
        for (const auto& a : m_model.articles)
            if (!m_readArticles.count(a.data.chapterid))
                m_run.neverRead.push_back(a.data.chapterid);
        m_run.total = m_t;
        m_run.reachedEnd = m_ending != 0 && m_finished.count(m_ending) > 0;
        m_run.playedEverything = !m_needed;
        return m_run;
    }

private:
    // What every way to the story's end goes through (the checker's facts at the end of the
    // sheet marked 'ends-story'), and the right cards of those conversations with what their
    // collecting needs. Without a marked end every conversation counts as needed.
    void FindNeeded() {
        Guarantees::Facts needed = m_facts.AtEnd(m_ending);
        // The article the last conversation opens is the story's last page.
        for (const auto& s : m_model.sheets)
            if (s.data.dsid == m_ending && s.opensArticle)
                needed.insert(Guarantees::Of(Guarantees::Fact::ArticleFinished, s.opensArticle));
        // A card's collecting may need a sheet that this pass has already gone by, and that
        // sheet's own right cards then count too, so passes repeat until one adds nothing. It must
        // end, because each growth adds a card that was not in the set.
        for (bool grew = true; grew;) {
            grew = false;
            for (const auto& s : m_model.sheets) {
                if (!m_facts.Has(needed, Guarantees::Fact::SheetStarted, s.data.dsid))
                    continue;
                for (const auto& sentence : s.data.sentences) {
                    const int card = sentence.answeritemid;
                    if (card == 0 || m_facts.Has(needed, Guarantees::Fact::ItemCollected, card))
                        continue;
                    const auto& more = m_facts.AtCollect(card);
                    needed.insert(more.begin(), more.end());
                    needed.insert(Guarantees::Of(Guarantees::Fact::ItemCollected, card));
                    grew = true;
                }
            }
        }
        // Stored only when complete: an unset m_needed makes NeedsSheet, NeedsArticle and Wanted
        // accept everything.
        m_needed = std::move(needed);
    }

    // Asked only about conversations the player would begin. Characters' own sheets arrive by
    // themselves and are played whether needed or not.
    bool NeedsSheet(int dsid) const {
        return !m_needed || m_facts.Has(*m_needed, Guarantees::Fact::SheetStarted, dsid);
    }

    // An article the way to the end goes through, or one that hides a card it needs.
    bool NeedsArticle(const ArticleSource& a) const {
        if (!m_needed)
            return true;
        using Fact = Guarantees::Fact;
        if (m_facts.Has(*m_needed, Fact::ArticleFinished, a.data.chapterid))
            return true;
        return std::any_of(a.clues.begin(), a.clues.end(), [&](const ClueTag& c) {
            return c.kind == StoryTagType::ITEM &&
                   m_facts.Has(*m_needed, Fact::ItemCollected, c.id);
        });
    }
    // Seconds since midnight of the first day. It grows past kDay, so whoever wants the time of
    // day takes the remainder.
    double Clock() const { return m_options.startSecondOfDay + m_t; }

    bool Holds(const SheetSource& s) const {
        const DialogSheetData& d = s.data;
        const int character = d.GetCharacterId();
        const int resurrection = m_config.m_resurrectionDsId;
        // Refusing started sheets is what keeps a sheet from being scheduled or begun twice. A
        // dead character has no sheets left but the resurrection one.
        if (m_started.count(d.dsid) || (m_dead.count(character) && d.dsid != resurrection))
            return false;
        const bool byPlayer = IsTrigger(s, DSTriggerType::TRI_PLAYER);
        // A locked character can be met only through a sheet of the unlock list, and not by the
        // player's own move.
        if (!m_unlockedCharacters.count(character) && (byPlayer || !m_unlockList.count(d.dsid)))
            return false;
        // The answer is final here: the conditions below, affinity among them, do not apply to a
        // sheet raised by an item.
        if (IsTrigger(s, DSTriggerType::TRI_ITEM))
            return m_collected.count(d.itemid) &&
                   (!d.unlockchapterid || m_finishedArticles.count(d.unlockchapterid));
        if (d.beginchapterid && !m_finishedArticles.count(d.beginchapterid))
            return false;
        // The two article conditions differ: the opening one asks for a finished article, while
        // this one closes the sheet as soon as the article has been read, even with folders still
        // uncollected.
        if (d.endchapterid &&
            (m_readArticles.count(d.endchapterid) || m_finishedArticles.count(d.endchapterid)))
            return false;
        if (d.enabledbyitemid && !m_collected.count(d.enabledbyitemid))
            return false;
        if (d.disabledbyitemid && m_collected.count(d.disabledbyitemid))
            return false;
        if (d.enabledbydsid && !m_finished.count(d.enabledbydsid))
            return false;
        if (d.disabledbydsid && m_finished.count(d.disabledbydsid))
            return false;
        // Affinity limits only the sheets that characters begin; a character without an entry
        // counts as 0.
        if (!byPlayer) {
            auto a = m_affinity.find(character);
            if ((a == m_affinity.end() ? 0 : a->second) < d.affinitythreshold)
                return false;
        }
        return true;
    }

    // When a character's sheet whose conditions now hold is due: its delay, or a time in its
    // hours (the earliest for the fastest player, the middle for the typical one).
    double TriggerTime(const DialogSheetData& d) const {
        // Without hours only the delay counts, and a negative delay is taken as none.
        if (d.begintime < 0 || d.entime < 0)
            return m_t + std::max(0, d.aidelay);
        const double now = std::fmod(Clock(), kDay);
        // The closing hour counts in full, so tomorrow's window is meant only from (entime + 1):00
        // on. Example: hours 21-23 in a game begun at 20:00 and still at its start give from =
        // 75600 and to = 82800. The fastest player gets 21:00, due at 3600 s, and the typical one
        // 22:00, due at 7200 s.
        const double day = Clock() - now + (now >= (d.entime + 1) * 3600.0 ? kDay : 0);
        const double from = d.begintime * 3600.0;
        // The window is at least an hour wide, so hours 21-21 have their middle at 21:30.
        const double to = std::max(from + 3600.0, d.entime * 3600.0);
        const double at = day + (m_fast ? from : (from + to) / 2);
        // A moment that has already gone by today is raised to the present, which makes the sheet
        // due at once.
        return std::max(Clock(), at) - m_options.startSecondOfDay;
    }

    void Schedule() {
        // The due time is fixed when the conditions are first seen to hold and is not worked out
        // again while the entry stands. Act therefore asks Holds once more before playing; after
        // it drops an entry, a later pass may schedule the sheet afresh.
        for (const auto& s : m_model.sheets)
            if (IsTrigger(s, DSTriggerType::TRI_AI) && !m_due.count(s.data.dsid) && Holds(s))
                m_due[s.data.dsid] = TriggerTime(s.data);
    }

    bool PlayerWindowOpen(const DialogSheetData& d) const {
        if (d.begintime < 0 || d.entime < 0)
            return true;
        // Both hours are included: 9-11 is open from 9:00 until just before 12:00.
        const int hour = static_cast<int>(std::fmod(Clock(), kDay) / 3600);
        return hour >= d.begintime && hour <= d.entime;
    }

    // Takes the next thing there is to do now; false when there is none.
    bool Act() {
        // A character writes.
        const SheetSource* dueSheet = nullptr;
        double dueAt = std::numeric_limits<double>::max();
        // Picks the sheet that has been due longest; the strict comparison leaves a tie to the
        // first in model order.
        for (const auto& s : m_model.sheets) {
            auto due = m_due.find(s.data.dsid);
            if (due != m_due.end() && due->second <= m_t && due->second < dueAt &&
                !m_started.count(s.data.dsid)) {
                dueSheet = &s;
                dueAt = due->second;
            }
        }
        if (dueSheet) {
            // Returning true without spending time sends Play round again at the same moment.
            // Schedule does not bring the sheet back then, since Holds still refuses it.
            if (!Holds(*dueSheet)) {  // an until-condition came true meanwhile
                m_due.erase(dueSheet->data.dsid);
                return true;
            }
            // A shake conversation waits for the player to shake the phone.
            if (dueSheet->data.edittag == 5)
                Spend(m_fast ? 5 : 60, m_facts.ChapterOfSheet(dueSheet->data.dsid), Part::Other);
            PlaySheet(*dueSheet);
            return true;
        }
        // The player reads what is open.
        for (const auto& a : m_model.articles) {
            const int id = a.data.chapterid;
            if (m_unlockedArticles.count(id) && !m_readArticles.count(id) && NeedsArticle(a)) {
                ReadArticle(a, true);
                return true;
            }
        }
        // A return visit for clues that conversations unlocked after the first reading.
        // NeedsArticle is not asked, because Collectable already counts only wanted clues.
        for (const auto& a : m_model.articles)
            if (m_readArticles.count(a.data.chapterid) && Collectable(a) > 0) {
                ReadArticle(a, false);
                return true;
            }
        // The player starts a conversation, or raises an item on the think table.
        for (const auto& s : m_model.sheets) {
            const bool byPlayer = IsTrigger(s, DSTriggerType::TRI_PLAYER);
            if (!byPlayer && !IsTrigger(s, DSTriggerType::TRI_ITEM))
                continue;
            // A negative priority keeps the player from starting a sheet. Hours bind only the
            // player's sheets here, not those raised by an item.
            if (byPlayer && (s.data.priority < 0 || !PlayerWindowOpen(s.data)))
                continue;
            // NeedsSheet holds the fastest player back from optional conversations, so these stay
            // unstarted even when their conditions hold.
            if (!NeedsSheet(s.data.dsid) || !Holds(s))
                continue;
            Spend(m_fast ? 2 : 20, m_facts.ChapterOfSheet(s.data.dsid), Part::Other);
            PlaySheet(s);
            return true;
        }
        return false;
    }

    std::optional<std::pair<double, std::string>> NextEvent() const {
        std::optional<std::pair<double, std::string>> next;
        // Act has just found nothing, so any entry that is not started lies ahead of m_t.
        // Conditions are not checked again here: if they fail by then, Act drops the sheet when
        // the clock arrives.
        for (const auto& s : m_model.sheets) {
            const DialogSheetData& d = s.data;
            const int dsid = d.dsid;
            auto due = m_due.find(dsid);
            if (due == m_due.end() || m_started.count(dsid) || (next && next->first <= due->second))
                continue;
            const double at = due->second;
            const std::string why = d.begintime >= 0
                                        ? fmt::format("hours {0}-{1}", d.begintime, d.entime)
                                        : fmt::format("delay {0}", d.aidelay);
            next = std::make_pair(at, fmt::format("{0} starts ({1})", ShortName(dsid), why));
        }
        // A player's conversation whose hours have not begun yet.
        for (const auto& s : m_model.sheets) {
            if (!IsTrigger(s, DSTriggerType::TRI_PLAYER) || s.data.begintime < 0 ||
                s.data.priority < 0 || !NeedsSheet(s.data.dsid) || !Holds(s) ||
                PlayerWindowOpen(s.data))
                continue;
            const double now = std::fmod(Clock(), kDay);
            // Today's opening time, or tomorrow's if that has passed. Hours 9-11 seen at 20:00
            // give 32400, which is behind 72000, so a day is added: 118800, or 46800 s after a
            // start at 20:00.
            double at = Clock() - now + s.data.begintime * 3600.0;
            if (at <= Clock())
                at += kDay;
            // Back to seconds since the start, the unit of m_t and m_due.
            at -= m_options.startSecondOfDay;
            if (!next || at < next->first)
                next = std::make_pair(
                    at, fmt::format("{0} can be started (hours {1}-{2})", ShortName(s.data.dsid),
                                    s.data.begintime, s.data.entime));
        }
        return next;
    }

    void Spend(double seconds, int chapter, Part part) {
        m_run.spent[static_cast<std::size_t>(part)] += seconds;
        // The chapter serves as an index. Both vectors grow together, so they stay equally long.
        if (m_run.chapterSeconds.size() <= static_cast<std::size_t>(chapter)) {
            m_run.chapterSeconds.resize(chapter + 1, 0.0);
            m_run.chapterWaits.resize(chapter + 1, 0.0);
        }
        // The waiting before an action counts to the action's chapter.
        m_run.chapterSeconds[chapter] += seconds + m_pendingWait;
        m_run.chapterWaits[chapter] += m_pendingWait;
        // Cleared at once so that the wait is charged a single time, although PlaySheet calls
        // Spend for each part. m_t gets only the action's seconds, since Play has already moved it
        // over the wait.
        m_pendingWait = 0;
        m_t += seconds;
    }

    double ReadingSeconds(const std::string& text) const {
        // At 300 Hanzi a minute a text of 300 takes the typical player 60 s and the fastest 20 s.
        // The floor of 1 below keeps a speed of zero from dividing by zero.
        const double perMinute = m_options.charactersPerMinute * (m_fast ? 3 : 1);
        return StoryStats::Hanzi(text) * 60.0 / std::max(1.0, perMinute);
    }

    // The fastest player collects only the items the way to the end needs, and no term.
    bool Wanted(const ClueTag& c) const {
        return !m_needed || (c.kind == StoryTagType::ITEM &&
                             m_facts.Has(*m_needed, Guarantees::Fact::ItemCollected, c.id));
    }

    int Collectable(const ArticleSource& a) const {
        int n = 0;
        for (const auto& c : a.clues) {
            if (!Wanted(c))
                continue;
            if (c.kind == StoryTagType::ITEM) {
                // An item that the model does not list is treated as having no prerequisite.
                auto item =
                    std::find_if(m_model.items.begin(), m_model.items.end(),
                                 [&](const ItemSource& i) { return i.data.itemid == c.id; });
                // An item counts only in its home article, once unlocked and with its prerequisite
                // collected. The lookup with at() finds an entry because the constructor recorded
                // each item clue of the model's articles. Terms have no such home test.
                if (!m_collected.count(c.id) && m_unlockedItems.count(c.id) &&
                    m_itemHome.at(c.id) == &a &&
                    (item == m_model.items.end() || !item->data.preitemid ||
                     m_collected.count(item->data.preitemid)))
                    ++n;
            } else if (!m_collectedTerms.count(c.id) && m_unlockedTerms.count(c.id)) {
                ++n;
            }
        }
        return n;
    }

    void ReadArticle(const ArticleSource& a, bool first) {
        const int id = a.data.chapterid;
        const int chapter = m_facts.ChapterOfArticle(id);
        // Folders found by scanning may make more clues collectable: scan until none is left.
        double seconds = first ? ReadingSeconds(a.data.title + a.data.text) : 15;
        int scans = 0;
        for (int n; (n = Collectable(a)) > 0;) {
            for (const auto& c : a.clues) {
                if (!Wanted(c))
                    continue;
                if (c.kind == StoryTagType::TERM && m_unlockedTerms.count(c.id)) {
                    m_collectedTerms.insert(c.id);
                } else if (c.kind == StoryTagType::ITEM && m_unlockedItems.count(c.id)) {
                    auto item =
                        std::find_if(m_model.items.begin(), m_model.items.end(),
                                     [&](const ItemSource& i) { return i.data.itemid == c.id; });
                    if (item == m_model.items.end() || !item->data.preitemid ||
                        m_collected.count(item->data.preitemid))
                        m_collected.insert(c.id);
                }
            }
            scans += n;
        }
        // One clue a small think, each after the think's cool-down.
        const double scanning =
            scans > 0 ? (scans - 1) * m_config.SmallThinkCD() + 2.0 * scans : 0.0;
        // While reading for the first time the player scans as they go.
        Spend(seconds, chapter, Part::Reading);
        // On a first reading only the scanning that outlasts the reading costs extra: 26 s of
        // scanning adds 6 s to 20 s of reading and nothing to 60 s. On a return visit all of it
        // counts.
        Spend(first ? std::max(0.0, scanning - seconds) : scanning, chapter, Part::Scanning);
        // From here on Act treats the article as a return visit, and sheets that end with this
        // article are closed.
        m_readArticles.insert(id);
        TryFinish(a);
    }

    void TryFinish(const ArticleSource& a) {
        const int id = a.data.chapterid;
        if (m_finishedArticles.count(id))
            return;
        // Only uncollected items marked isdir hold an article open; terms, other items and items
        // the model does not list do not. An article without such items is finished by its first
        // reading. Otherwise ReadArticle asks again after each return visit.
        for (const auto& c : a.clues) {
            if (c.kind != StoryTagType::ITEM || m_collected.count(c.id))
                continue;
            auto item = std::find_if(m_model.items.begin(), m_model.items.end(),
                                     [&](const ItemSource& i) { return i.data.itemid == c.id; });
            if (item != m_model.items.end() && item->data.isdir)
                return;
        }
        // Being finished, not merely read, is what releases the next article and the sheets that
        // begin after this one.
        m_finishedArticles.insert(id);
        if (a.opensArticle)
            m_unlockedArticles.insert(a.opensArticle);
        if (id == kFirstArticle)
            m_unlockedArticles.insert(kPreviewArticle);
    }

    void Show(const SheetSource& s, int sid) {
        const auto& sentence = s.data.sentences[sid];
        // An unlocked clue is not yet collected: that happens when Act next turns to an article
        // that holds it.
        if (sentence.unlockitemid)
            m_unlockedItems.insert(sentence.unlockitemid);
        if (sentence.unlocktermid)
            m_unlockedTerms.insert(sentence.unlocktermid);
        // A character without an entry starts from 0 here, as in Holds.
        m_affinity[s.data.GetCharacterId()] += sentence.endaffinity;
    }

    void PlaySheet(const SheetSource& s) {
        const DialogSheetData& d = s.data;
        const int chapter = m_facts.ChapterOfSheet(d.dsid);
        m_started.insert(d.dsid);
        m_due.erase(d.dsid);
        // Done before the lines are walked, so the character is already unlocked for whatever is
        // checked after this sheet.
        if (m_unlockList.count(d.dsid))
            m_unlockedCharacters.insert(d.GetCharacterId());
        // From now on Holds refuses character 5 everything but the resurrection sheet. The sheet
        // being played still runs to its end, because Holds is not asked again during it.
        if (d.dsid == 5308673)
            m_dead.insert(5);
        if (d.dsid == 4588033)
            m_dead.insert(9);
        const int n = static_cast<int>(d.sentences.size());
        // The fastest player's choices: the quickest way to an end among those that unlock
        // the most clues and keep the most affinity, so that skipping a branch never strands
        // the story.
        std::vector<double> best(n, 0.0);
        std::vector<int> clues(n, 0), affinity(n, 0), pick(n, -1);
        // Going backwards means that a child's totals are ready when its parent needs them. That
        // is true only of children further on, so links to the same or an earlier line are passed
        // over.
        for (int i = n - 1; i >= 0; --i) {
            const auto& children = d.schildren[i].children;
            for (int c : children) {
                if (c <= i || c >= n)
                    continue;
                const int p = pick[i];
                // Clues weigh first, affinity second and time last: a reply leading to one clue in
                // 40 s beats one leading to none in 10 s, but with equal clues and affinity the 10
                // s reply wins.
                if (p < 0 || std::tie(clues[c], affinity[c]) > std::tie(clues[p], affinity[p]) ||
                    (std::tie(clues[c], affinity[c]) == std::tie(clues[p], affinity[p]) &&
                     best[c] < best[p]))
                    pick[i] = c;
            }
            const auto& own = d.sentences[i];
            clues[i] = (own.unlockitemid ? 1 : 0) + (own.unlocktermid ? 1 : 0) +
                       (pick[i] >= 0 ? clues[pick[i]] : 0);
            affinity[i] = own.endaffinity + (pick[i] >= 0 ? affinity[pick[i]] : 0);
            // A reply costs 1 s, the same as the fastest player is charged for answering further
            // down.
            best[i] = (own.type == 1 ? own.GetDelay(m_config) : 1.0) +
                      (pick[i] >= 0 ? best[pick[i]] : 0.0);
        }
        // A negative suspendtime means that the sheet has no time-out.
        const double cut = d.suspendtime >= 0 ? d.suspendtime : std::numeric_limits<double>::max();
        double elapsed = 0;
        bool cutShort = false;
        // Where the sheet's time goes, as far as a time-out lets it.
        std::array<double, kParts> parts{};
        auto add = [&](Part part, double seconds) {
            // Only the seconds before the time-out are booked, while elapsed takes them all: with
            // a limit of 30 and 25 elapsed, a step of 10 books 5 and leaves elapsed at 35, which
            // ends the walk. The seconds must not be negative, as std::clamp needs its lower bound
            // below the upper.
            parts[static_cast<std::size_t>(part)] += std::clamp(cut - elapsed, 0.0, seconds);
            elapsed += seconds;
        };
        for (int i = 0; i >= 0 && i < n;) {
            const auto& sentence = d.sentences[i];
            if (sentence.type == 1) {
                const double delay = sentence.GetDelay(m_config);
                // The line's delay as written and the character's pause; the compiled delay
                // also holds the difference of their typing speed, which is typing.
                const double written = static_cast<double>(s.sentenceSources[i].writtenDelay) +
                                       m_pauses[d.GetCharacterId()];
                // The pause cannot exceed the whole delay. A written delay of 3 with a character's
                // pause of 1 splits a delay of 10 into 4 of pause and 6 of typing; a delay of 2
                // would be all pause.
                const double pause = std::min(written, delay);
                add(Part::Pauses, pause);
                add(Part::Typing, delay - pause);
            }
            // Leaving before Show means that a line overtaken by the time-out unlocks nothing and
            // changes no affinity. A line that ends exactly on the limit is still shown.
            if (elapsed > cut) {
                cutShort = true;
                break;
            }
            Show(s, i);
            const auto& children = d.schildren[i].children;
            if (children.empty())
                break;
            // The type of the first child tells who is next: with 1 a character's line follows,
            // otherwise the children are replies for the player to choose from.
            if (d.sentences[children[0]].type == 1) {
                // After the character's own line, or a right answer: the second child.
                i = children.size() >= 2 ? children[1] : children[0];
                continue;
            }
            // The first reply also serves the fastest player when no child lies further on and
            // pick is therefore unset.
            const int chosen = m_fast && pick[i] >= 0 ? pick[i] : children[0];
            std::string offered;
            for (int c : children)
                offered += d.sentences[c].optiontext.empty() ? d.sentences[c].text
                                                             : d.sentences[c].optiontext;
            // The typical player reads all the replies, not just the chosen one: 25 Hanzi at 300 a
            // minute make 4 + 5 = 9 s.
            add(Part::Answering, m_fast ? 1.0 : 4.0 + ReadingSeconds(offered));
            if (elapsed > cut) {
                cutShort = true;
                break;
            }
            i = chosen;
        }
        const int character = d.GetCharacterId();
        m_run.characterLines[character] += parts[static_cast<std::size_t>(Part::Pauses)] +
                                           parts[static_cast<std::size_t>(Part::Typing)];
        m_run.characterPauses[character] += parts[static_cast<std::size_t>(Part::Pauses)];
        // The clock stood still while the lines were walked and moves only now, part by part. Any
        // pending wait goes with the first of these calls, to the sheet's chapter.
        for (std::size_t k = 0; k < kParts; ++k)
            Spend(parts[k], chapter, static_cast<Part>(k));
        // A sheet cut off by its time-out gets here too, so it counts as finished and still opens
        // its article.
        m_finished.insert(d.dsid);
        if (s.opensArticle)
            m_unlockedArticles.insert(s.opensArticle);
    }

    // Kept by reference, and the article maps point into it, so the model must outlive the
    // simulation and stay unchanged while it runs.
    const StoryModel& m_model;
    const bool m_fast;
    const PaceSimulator::Options m_options;
    Guarantees m_facts;
    GameplayConfig m_config;
    int m_ending = 0;                           // the sheet marked 'ends-story'
    std::optional<Guarantees::Facts> m_needed;  // unset: everything is played
    // Seconds since the game was begun; Clock() turns them into a time of day.
    double m_t = 0;
    // Waiting that m_t already includes but no chapter has been charged for.
    double m_pendingWait = 0;
    // Ids are only ever added to these sets. That makes a Simulation good for a single run;
    // another run needs a new object.
    std::unordered_set<int> m_started, m_finished, m_unlockedArticles, m_readArticles,
        m_finishedArticles, m_unlockedItems, m_collected, m_unlockedTerms, m_collectedTerms,
        m_unlockedCharacters, m_dead, m_unlockList;
    std::unordered_map<int, int> m_affinity, m_pauses;
    std::unordered_map<int, const ArticleSource*> m_itemHome, m_termHome;
    // When each scheduled sheet of a character is due, in seconds since the start. An entry goes
    // when the sheet is played or its conditions have failed.
    std::map<int, double> m_due;
    PaceSimulator::Run m_run;
};

}  // namespace

std::string PaceSimulator::Clock(double seconds) {
    // Rounding comes before the split, so 59.6 s becomes 1:00 and not 0:60. For 3909 the parts are
    // 3909 / 3600 = 1, 65 % 60 = 5 and 3909 % 60 = 9.
    const long total = std::lround(seconds);
    if (total >= 3600)
        return fmt::format("{0}:{1:02}:{2:02}", total / 3600, total / 60 % 60, total % 60);
    return fmt::format("{0}:{1:02}", total / 60, total % 60);
}

PaceSimulator::Run PaceSimulator::Play(const StoryModel& model, bool fastest,
                                       const Options& options) {
    if (!fastest)
        return Simulation(model, false, false, options).Play();
    Run quick = Simulation(model, true, true, options).Play();
    // Without a marked end the first run had nothing to leave out, so a second one would only
    // repeat it.
    if (quick.reachedEnd || quick.playedEverything)
        return quick;
    // The end waits for more than its conditions say (an affinity gate that optional
    // conversations open): the fastest player then plays whatever they can.
    return Simulation(model, true, false, options).Play();
}

void PaceSimulator::Print(const StoryModel& model, const Options& options, std::ostream& out) {
    const Run fast = Play(model, true, options);
    const Run typical = Play(model, false, options);
    const int start = options.startSecondOfDay;
    out << fmt::format(
        "Pace: reading {0:.0f} Hanzi a minute (the fastest player skims at three "
        "times that), begun at {1:02}:{2:02}\n\n",
        options.charactersPerMinute, start / 3600, start / 60 % 60);
    out << "               fastest   (waiting)    typical   (waiting)\n";
    // The two runs may reach different chapters; cell shows 0:00 where one run has no entry.
    const std::size_t chapters =
        std::max(fast.chapterSeconds.size(), typical.chapterSeconds.size());
    auto cell = [](const std::vector<double>& v, std::size_t i) {
        return PaceSimulator::Clock(i < v.size() ? v[i] : 0.0);
    };
    double fastWaits = 0, typicalWaits = 0;
    for (std::size_t c = 0; c < chapters; ++c) {
        out << fmt::format("{0:<13}{1:>9}   {2:>9}  {3:>9}   {4:>9}\n",
                           StoryStats::ChapterName(static_cast<int>(c)),
                           cell(fast.chapterSeconds, c), cell(fast.chapterWaits, c),
                           cell(typical.chapterSeconds, c), cell(typical.chapterWaits, c));
        fastWaits += c < fast.chapterWaits.size() ? fast.chapterWaits[c] : 0;
        typicalWaits += c < typical.chapterWaits.size() ? typical.chapterWaits[c] : 0;
    }
    out << fmt::format("{0:<13}{1:>9}   {2:>9}  {3:>9}   {4:>9}\n", "total", Clock(fast.total),
                       Clock(fastWaits), Clock(typical.total), Clock(typicalWaits));
    // The order must follow the values of Part, because the loop below uses one index for the
    // names and for spent.
    static constexpr const char* kPartNames[kParts] = {
        "lines' delays", "typing", "answering", "reading", "scanning", "starting, shaking"};
    out << "\nWhere the time goes  fastest     typical\n";
    for (std::size_t k = 0; k < kParts; ++k)
        out << fmt::format("{0:<18}{1:>9}   {2:>9}\n", kPartNames[k], Clock(fast.spent[k]),
                           Clock(typical.spent[k]));
    out << fmt::format("{0:<18}{1:>9}   {2:>9}\n", "waiting", Clock(fastWaits),
                       Clock(typicalWaits));
    out << "\nThe typical player's time with each character's lines (of it, the lines' "
           "delays):\n";
    for (const auto& [character, seconds] : typical.characterLines) {
        auto pauses = typical.characterPauses.find(character);
        // A Hanzi takes two columns of a terminal and three bytes.
        const std::string name(CommonDefine::CharacterName(character));
        // Bytes less Hanzi gives the columns: a name of two Hanzi has 6 - 2 = 4, and 4 blanks fill
        // it up to 8. The padding is kept from going below 0 because fmt refuses a negative width.
        const int columns = static_cast<int>(name.size()) - StoryStats::Hanzi(name);
        out << fmt::format("  {0}{1:{2}}{3:>9}  ({4})\n", name, "", std::max(0, 8 - columns),
                           Clock(seconds),
                           Clock(pauses == typical.characterPauses.end() ? 0 : pauses->second));
    }
    for (const auto& [who, run] : {std::pair{"typical", &typical}, std::pair{"fastest", &fast}}) {
        out << fmt::format("\nWaits of {0} or more with nothing to do, {1} player:\n",
                           Clock(options.longWait), who);
        for (const Wait& w : run->waits) {
            // The remainder brings a wait after midnight back to a time of day: begun at 72000, a
            // wait at 18000 gives 90000 % 86400 = 3600, printed as 01:00.
            const long clock = std::lround(start + w.at) % 86400;
            out << fmt::format("  at {0:02}:{1:02}  {2:>8}  until {3}\n", clock / 3600,
                               clock / 60 % 60, Clock(w.seconds), w.before);
        }
    }
    if (!typical.neverPlayed.empty()) {
        out << "\nNever played by the typical player:";
        for (const auto& name : typical.neverPlayed)
            out << " " << name;
        out << "\n";
    }
    if (fast.playedEverything)
        out << "The fastest player plays every conversation they can: "
            << (fast.reachedEnd ? "the end needs more than its conditions name (an affinity gate?)"
                                : "no sheet is marked 'ends-story'")
            << ".\n";
    for (const auto& [who, run] : {std::pair{"typical", &typical}, std::pair{"fastest", &fast}}) {
        if (run->neverRead.empty())
            continue;
        out << "Never read by the " << who << " player:";
        for (int article : run->neverRead)
            out << " " << article;
        out << "\n";
    }
    if (!fast.neverPlayed.empty()) {
        out << "Never played by the fastest player:";
        for (const auto& name : fast.neverPlayed)
            out << " " << name;
        out << "\n";
    }
}

}  // namespace fog::content
