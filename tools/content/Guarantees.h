#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "StoryModel.h"

namespace fog::content {

// What holds on every path of play at a given moment: the facts that must have happened
// before it (sheets started and ended, lines shown, articles unlocked and finished, items
// collected), and what the player can then do alone (scan, finish articles). The other
// checks ask it whether evidence can be held when a reply is offered, and whether a sheet
// can only start after its character has died.
class Guarantees {
public:
    enum class Fact : std::uint8_t {
        SheetStarted,
        SheetEnded,
        ItemUnlocked,  // a line that unlocks it was shown (or it is unlocked at the start)
        ItemCollected,
        ArticleUnlocked,
        ArticleFinished,
    };
    using Key = std::uint64_t;
    using Facts = std::set<Key>;

    explicit Guarantees(const StoryModel& model);

    static Key Of(Fact fact, int id) {
        return (static_cast<Key>(fact) << 32) | static_cast<std::uint32_t>(id);
    }

    // Facts that hold whenever the sheet starts, and whenever it has ended.
    const Facts& AtStart(int dsid);
    const Facts& AtEnd(int dsid);
    // Facts that hold whenever the article unlocks, and whenever the item is collected.
    const Facts& AtUnlock(int article);
    const Facts& AtCollect(int item);
    // The chapter a sheet or an article belongs to: the number of chapter ends (sheets that
    // close a chapter) that must have passed before it, a closing sheet being its own chapter's.
    int ChapterOfSheet(int dsid);
    int ChapterOfArticle(int article);
    // Facts at the moment sentence `sid` of the sheet is offered (a reply) or about to show:
    // the sheet's start and the lines shown on every way to it.
    Facts Before(int dsid, int sid);
    // Adds what the player can do alone with those facts: collect the unlocked items whose
    // article is open, finish the articles whose folder items are collected, and so unlock
    // the articles those open.
    Facts Closure(Facts facts) const;
    bool Has(const Facts& facts, Fact fact, int id) const { return facts.count(Of(fact, id)); }

    // "N:1:main → article 1001 → 苏岚:2:branch": one way of play to the sheet, following the
    // first condition it waits for; the last eight steps of a longer way, after "…".
    std::string PathTo(int dsid) const;

    // The article an item hides in (0: none).
    int HomeOfItem(int item) const;
    // The sheets with a line that unlocks the item.
    std::vector<int> UnlockersOf(int item) const;

private:
    enum class Node : std::uint8_t { Start, End, Unlock, Finish, Collect, ItemUnlock };
    const Facts& Get(Node node, int id);
    Facts Compute(Node node, int id);
    // Items unlocked by the lines shown on every way from the sheet's first line to `sid`,
    // `sid` itself included.
    const std::vector<std::set<int>>& LineUnlocks(int dsid);

    int ChapterAfter(const Facts& facts, int ownSheet) const;

    const StoryModel& m_model;
    std::map<int, int> m_chapterEnds;  // chapter → the sheet that closes it
    std::unordered_map<int, const SheetSource*> m_sheets;
    std::unordered_map<int, const ArticleSource*> m_articles;
    std::unordered_map<int, const ItemSource*> m_items;
    std::unordered_map<int, int> m_itemHome;
    std::unordered_map<int, std::vector<int>> m_articleFolders;  // folder items it shows
    std::unordered_map<int, std::vector<int>> m_itemsOf;         // every item it shows
    std::unordered_map<int, std::vector<int>> m_sheetOpeners, m_articleOpeners, m_itemUnlockers;
    std::map<std::pair<Node, int>, Facts> m_memo;
    std::set<std::pair<Node, int>> m_busy;
    std::unordered_map<int, std::vector<std::set<int>>> m_lineUnlocks;
};

}  // namespace fog::content
