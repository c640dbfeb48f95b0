/*
 * Works out which facts are common to every way of reaching a moment in the story. The constructor
 * indexes the model; queries then go through Get, which stores what Compute derives by asking Get
 * for the conditions that come before. Conditions that must hold together are united and
 * alternatives are intersected, so an absent fact means "not guaranteed", not "impossible".
 * Closure works forwards instead, adding what follows from given facts, and PathTo follows a
 * single chain of conditions for display. The indexes point into the model, which must outlive
 * this object and stay unchanged.
 */
#include "Guarantees.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include <fmt/format.h>

#include "StoryChecker.h"

namespace fog::content {

namespace {

Guarantees::Facts Intersect(const Guarantees::Facts& a, const Guarantees::Facts& b) {
    Guarantees::Facts out;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
    return out;
}

void Add(Guarantees::Facts& to, const Guarantees::Facts& from) {
    to.insert(from.begin(), from.end());
}

}  // namespace

// Builds the reverse indexes: from an article or item to what opens or unlocks it. Where ids
// repeat, emplace keeps the first entry.
Guarantees::Guarantees(const StoryModel& model) : m_model(model) {
    for (const auto& s : model.sheets) {
        m_sheets.emplace(s.data.dsid, &s);
        if (s.endsChapter >= 0)
            m_chapterEnds.emplace(s.endsChapter, s.data.dsid);
        if (s.opensArticle)
            m_sheetOpeners[s.opensArticle].push_back(s.data.dsid);
        for (const auto& sentence : s.data.sentences)
            if (sentence.unlockitemid)
                m_itemUnlockers[sentence.unlockitemid].push_back(s.data.dsid);
    }
    for (const auto& i : model.items)
        m_items.emplace(i.data.itemid, &i);
    for (const auto& a : model.articles) {
        m_articles.emplace(a.data.chapterid, &a);
        if (a.opensArticle)
            m_articleOpeners[a.opensArticle].push_back(a.data.chapterid);
        for (const auto& c : a.clues) {
            if (c.kind != StoryTagType::ITEM)
                continue;
            // An item shown by several articles belongs to the first one. Skipping the rest also
            // keeps a folder from being required by an article that is not its home.
            if (!m_itemHome.emplace(c.id, a.data.chapterid).second)
                continue;
            m_itemsOf[a.data.chapterid].push_back(c.id);
            auto item = m_items.find(c.id);
            if (item != m_items.end() && item->second->data.isdir)
                m_articleFolders[a.data.chapterid].push_back(c.id);
        }
    }
    // Finishing the first article also opens the preview article, a rule the articles' own
    // opensArticle does not carry. Closure applies the same rule.
    if (m_articles.count(kFirstArticle))
        m_articleOpeners[kPreviewArticle].push_back(kFirstArticle);
}

int Guarantees::HomeOfItem(int item) const {
    auto it = m_itemHome.find(item);
    return it == m_itemHome.end() ? 0 : it->second;
}

const Guarantees::Facts& Guarantees::AtUnlock(int article) {
    return Get(Node::Unlock, article);
}

const Guarantees::Facts& Guarantees::AtCollect(int item) {
    return Get(Node::Collect, item);
}

// Relies on m_chapterEnds being ordered by chapter number. If the sheets closing chapters 0 and 1
// have both ended, the result is 2; with none ended it is 0.
int Guarantees::ChapterAfter(const Facts& facts, int ownSheet) const {
    int chapter = 0;
    for (const auto& [number, dsid] : m_chapterEnds) {
        // A closing sheet belongs to the chapter it closes, whatever the facts say, so this test
        // comes before the one on ended sheets.
        if (dsid == ownSheet)
            return number;
        if (Has(facts, Fact::SheetEnded, dsid))
            chapter = std::max(chapter, number + 1);
    }
    return chapter;
}

int Guarantees::ChapterOfSheet(int dsid) {
    return ChapterAfter(AtStart(dsid), dsid);
}

int Guarantees::ChapterOfArticle(int article) {
    // An article is no sheet, so 0 is passed as the sheet of its own.
    return ChapterAfter(AtUnlock(article), 0);
}

std::vector<int> Guarantees::UnlockersOf(int item) const {
    auto it = m_itemUnlockers.find(item);
    return it == m_itemUnlockers.end() ? std::vector<int>{} : it->second;
}

const Guarantees::Facts& Guarantees::AtStart(int dsid) {
    return Get(Node::Start, dsid);
}

const Guarantees::Facts& Guarantees::AtEnd(int dsid) {
    return Get(Node::End, dsid);
}

// Returned references stay valid while later queries add nodes, because std::map does not move its
// entries.
const Guarantees::Facts& Guarantees::Get(Node node, int id) {
    const auto key = std::make_pair(node, id);
    auto it = m_memo.find(key);
    if (it != m_memo.end())
        return it->second;
    // Static, so that the reference handed out inside a cycle outlives the call. An empty answer
    // can only make the results smaller, since Compute does nothing but unite, intersect and add a
    // node's own facts.
    static const Facts kNone;
    // A cycle of conditions is reported on its own; inside it nothing is guaranteed.
    if (!m_busy.insert(key).second)
        return kNone;
    // Compute calls back into Get, so the key has to be marked busy before this and released after
    // it; otherwise a cycle would recurse without end.
    Facts facts = Compute(node, id);
    m_busy.erase(key);
    return m_memo.emplace(key, std::move(facts)).first->second;
}

// Each case adds the node's own fact even for an id the model does not have, so an unknown id
// yields a small set, not a failure.
Guarantees::Facts Guarantees::Compute(Node node, int id) {
    Facts facts;
    switch (node) {
        case Node::Start: {
            facts.insert(Of(Fact::SheetStarted, id));
            auto s = m_sheets.find(id);
            if (s == m_sheets.end())
                break;
            const DialogSheetData& d = s->second->data;
            // A sheet triggered by an item waits on itemid and unlockchapterid only; the other
            // three conditions are read for the remaining triggers. All that apply must hold
            // together, hence the union.
            if (d.triggertype == static_cast<int>(DSTriggerType::TRI_ITEM)) {
                if (d.itemid)
                    Add(facts, Get(Node::Collect, d.itemid));
                if (d.unlockchapterid)
                    Add(facts, Get(Node::Finish, d.unlockchapterid));
                break;
            }
            if (d.beginchapterid)
                Add(facts, Get(Node::Finish, d.beginchapterid));
            if (d.enabledbyitemid)
                Add(facts, Get(Node::Collect, d.enabledbyitemid));
            if (d.enabledbydsid)
                Add(facts, Get(Node::End, d.enabledbydsid));
            break;
        }
        case Node::End: {
            // This copies the start facts, so the insertions below leave the stored Start entry
            // untouched.
            facts = Get(Node::Start, id);
            facts.insert(Of(Fact::SheetEnded, id));
            auto s = m_sheets.find(id);
            if (s == m_sheets.end())
                break;
            const SheetSource& sheet = *s->second;
            if (sheet.opensArticle)
                facts.insert(Of(Fact::ArticleUnlocked, sheet.opensArticle));
            // A time-out may cut the sheet before any line; else every way to an end shows
            // the lines common to all of them.
            if (sheet.data.suspendtime >= 0)
                break;
            const auto& unlocks = LineUnlocks(id);
            std::optional<std::set<int>> common;
            for (std::size_t i = 0; i < unlocks.size(); ++i) {
                // Only lines without children can end the sheet. If one ending has shown the
                // unlocks {5, 7} and another {5}, only item 5 is guaranteed.
                if (!sheet.data.schildren[i].children.empty())
                    continue;
                if (!common) {
                    common = unlocks[i];
                } else {
                    std::set<int> both;
                    std::set_intersection(common->begin(), common->end(), unlocks[i].begin(),
                                          unlocks[i].end(), std::inserter(both, both.end()));
                    common = std::move(both);
                }
            }
            if (common)
                for (int item : *common)
                    facts.insert(Of(Fact::ItemUnlocked, item));
            break;
        }
        case Node::Unlock: {
            // Any one opener is enough to unlock the article, so only facts shared by all of them
            // hold. The optional tells "no opener seen yet" from "nothing in common"; starting
            // from an empty set would make every intersection empty.
            std::optional<Facts> common;
            auto meet = [&](const Facts& f) { common = common ? Intersect(*common, f) : f; };
            if (auto o = m_sheetOpeners.find(id); o != m_sheetOpeners.end())
                for (int dsid : o->second)
                    meet(Get(Node::End, dsid));
            if (auto o = m_articleOpeners.find(id); o != m_articleOpeners.end())
                for (int article : o->second)
                    meet(Get(Node::Finish, article));
            if (common)
                facts = std::move(*common);
            facts.insert(Of(Fact::ArticleUnlocked, id));
            break;
        }
        case Node::Finish: {
            facts = Get(Node::Unlock, id);
            facts.insert(Of(Fact::ArticleFinished, id));
            // Only folder items hold back the finish; other items the article shows may remain
            // uncollected. Collect brings in each folder's own conditions too.
            if (auto folders = m_articleFolders.find(id); folders != m_articleFolders.end())
                for (int item : folders->second)
                    Add(facts, Get(Node::Collect, item));
            break;
        }
        case Node::Collect: {
            // Collecting needs three things at once: the item unlocked, its home article open and
            // its prerequisite item, if there is one, collected.
            facts = Get(Node::ItemUnlock, id);
            facts.insert(Of(Fact::ItemCollected, id));
            if (int home = HomeOfItem(id))
                Add(facts, Get(Node::Unlock, home));
            auto item = m_items.find(id);
            if (item != m_items.end() && item->second->data.preitemid)
                Add(facts, Get(Node::Collect, item->second->data.preitemid));
            break;
        }
        case Node::ItemUnlock: {
            auto item = m_items.find(id);
            // An item unlocked from the start depends on no sheet, so it gets no facts beyond its
            // own.
            if (item != m_items.end() && !item->second->unlockedAtStart) {
                std::optional<Facts> common;
                if (auto u = m_itemUnlockers.find(id); u != m_itemUnlockers.end())
                    for (int dsid : u->second)
                        common = common ? Intersect(*common, Get(Node::Start, dsid))
                                        : Get(Node::Start, dsid);
                if (common)
                    facts = std::move(*common);
            }
            facts.insert(Of(Fact::ItemUnlocked, id));
            break;
        }
    }
    return facts;
}

// The result is indexed by sentence and is empty for an unknown sheet.
const std::vector<std::set<int>>& Guarantees::LineUnlocks(int dsid) {
    auto it = m_lineUnlocks.find(dsid);
    if (it != m_lineUnlocks.end())
        return it->second;
    std::vector<std::set<int>> unlocks;
    auto s = m_sheets.find(dsid);
    if (s != m_sheets.end()) {
        const DialogSheetData& d = s->second->data;
        const std::size_t n = d.sentences.size();
        std::vector<std::vector<int>> parents(n);
        for (std::size_t i = 0; i < n && i < d.schildren.size(); ++i)
            for (int c : d.schildren[i].children)
                if (c > static_cast<int>(i) && c < static_cast<int>(n))
                    parents[c].push_back(static_cast<int>(i));
        // Children always come after their parents, so one pass in order sees every parent
        // before its children.
        unlocks.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            std::optional<std::set<int>> common;
            for (int p : parents[i]) {
                if (!common) {
                    common = unlocks[p];
                    continue;
                }
                std::set<int> both;
                std::set_intersection(common->begin(), common->end(), unlocks[p].begin(),
                                      unlocks[p].end(), std::inserter(both, both.end()));
                common = std::move(both);
            }
            if (common)
                unlocks[i] = std::move(*common);
            if (d.sentences[i].unlockitemid)
                unlocks[i].insert(d.sentences[i].unlockitemid);
        }
    }
    return m_lineUnlocks.emplace(dsid, std::move(unlocks)).first->second;
}

// Intersects over the parents of `sid` and leaves out the item that `sid` itself unlocks, since
// that line has not been shown yet. A sentence without parents gets the start facts alone.
Guarantees::Facts Guarantees::Before(int dsid, int sid) {
    Facts facts = AtStart(dsid);
    auto s = m_sheets.find(dsid);
    if (s == m_sheets.end())
        return facts;
    const DialogSheetData& d = s->second->data;
    const auto& unlocks = LineUnlocks(dsid);
    std::optional<std::set<int>> common;
    for (std::size_t i = 0; i < d.schildren.size() && i < unlocks.size(); ++i) {
        const auto& children = d.schildren[i].children;
        if (std::find(children.begin(), children.end(), sid) == children.end())
            continue;
        if (!common) {
            common = unlocks[i];
            continue;
        }
        std::set<int> both;
        std::set_intersection(common->begin(), common->end(), unlocks[i].begin(), unlocks[i].end(),
                              std::inserter(both, both.end()));
        common = std::move(both);
    }
    if (common)
        for (int item : *common)
            facts.insert(Of(Fact::ItemUnlocked, item));
    return facts;
}

Guarantees::Facts Guarantees::Closure(Facts facts) const {
    // Repeats until a whole pass adds nothing, because an item may wait for one listed later, or
    // for an article that this pass opens. Facts are only added and the model is finite, so the
    // loop ends.
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& i : m_model.items) {
            const int id = i.data.itemid;
            if (Has(facts, Fact::ItemCollected, id))
                continue;
            // Items unlocked at the start may lack an ItemUnlocked fact in the given set, so the
            // model's flag is checked as well.
            if (!i.unlockedAtStart && !Has(facts, Fact::ItemUnlocked, id))
                continue;
            const int home = HomeOfItem(id);
            if (!home || !Has(facts, Fact::ArticleUnlocked, home))
                continue;
            if (i.data.preitemid && !Has(facts, Fact::ItemCollected, i.data.preitemid))
                continue;
            facts.insert(Of(Fact::ItemCollected, id));
            changed = true;
        }
        for (const auto& a : m_model.articles) {
            const int id = a.data.chapterid;
            if (!Has(facts, Fact::ArticleUnlocked, id) || Has(facts, Fact::ArticleFinished, id))
                continue;
            auto folders = m_articleFolders.find(id);
            // An article without folder items finishes as soon as it is unlocked.
            if (folders != m_articleFolders.end() &&
                !std::all_of(folders->second.begin(), folders->second.end(),
                             [&](int item) { return Has(facts, Fact::ItemCollected, item); }))
                continue;
            facts.insert(Of(Fact::ArticleFinished, id));
            if (a.opensArticle)
                facts.insert(Of(Fact::ArticleUnlocked, a.opensArticle));
            if (id == kFirstArticle)
                facts.insert(Of(Fact::ArticleUnlocked, kPreviewArticle));
            changed = true;
        }
    }
    return facts;
}

// Walks backwards from the sheet, so steps[0] is the target and the text is put together in
// reverse.
std::string Guarantees::PathTo(int dsid) const {
    std::vector<std::string> steps;
    std::set<std::pair<char, int>> seen;
    char kind = 's';
    int id = dsid;
    // `seen` holds kind and id together, as a sheet and an article may share a number; it stops
    // the walk when conditions form a cycle.
    while (id != 0 && seen.emplace(kind, id).second) {
        int nextId = 0;
        char nextKind = 's';
        if (kind == 's') {
            const std::string name = StoryChecker::SheetName(id);
            steps.push_back(name.substr(0, name.find(' ')));
            auto s = m_sheets.find(id);
            if (s == m_sheets.end())
                break;
            const DialogSheetData& d = s->second->data;
            const bool byItem = d.triggertype == static_cast<int>(DSTriggerType::TRI_ITEM);
            // Where a sheet has several conditions, a preceding sheet is followed first, then an
            // article, then an item.
            if (!byItem && d.enabledbydsid)
                nextId = d.enabledbydsid;
            else if (byItem ? d.unlockchapterid : d.beginchapterid)
                nextKind = 'a', nextId = byItem ? d.unlockchapterid : d.beginchapterid;
            else if (byItem ? d.itemid : d.enabledbyitemid)
                nextKind = 'i', nextId = byItem ? d.itemid : d.enabledbyitemid;
        } else if (kind == 'a') {
            steps.push_back(fmt::format("article {0}", id));
            // Of several openers only the first is followed, and a sheet is preferred to an
            // article.
            if (auto o = m_sheetOpeners.find(id); o != m_sheetOpeners.end())
                nextId = o->second.front();
            else if (auto a = m_articleOpeners.find(id); a != m_articleOpeners.end())
                nextKind = 'a', nextId = a->second.front();
        } else {
            steps.push_back(fmt::format("item {0}", id));
            nextKind = 'a';
            // Goes on to the article the item hides in, not to the sheets that unlock it; without
            // a home the walk ends here.
            nextId = HomeOfItem(id);
        }
        kind = nextKind;
        id = nextId;
    }
    // The last steps are the ones that matter; a long way starts with "…".
    constexpr std::size_t kShown = 8;
    std::string out = steps.size() > kShown ? "… → " : "";
    const std::size_t shown = std::min(steps.size(), kShown);
    // Ten steps print as "… → " followed by steps[7] down to steps[0].
    for (std::size_t k = shown; k-- > 0;)
        out += steps[k] + (k == 0 ? "" : " → ");
    return out;
}

}  // namespace fog::content
