/*
 * Warns or reports an error where an item that play can collect gets no page in the notebook. One
 * pass over the items notes which books have a folder and judges each collectable item. A second
 * pass over the three books needs the finished per-book arrays, so it runs last.
 */
#include "StoryCheckerNotebook.h"

#include <array>
#include <unordered_map>

#include <fmt/format.h>

#include "core/GameEnums.h"

namespace fog::content {

namespace {

const char* BookName(ItemType type) {
    switch (type) {
        case ItemType::ITEM_CHARACTER:
            return "people (10000s)";
        case ItemType::ITEM_EVENT:
            return "events (20000s)";
        case ItemType::ITEM_REASONING:
            return "reasoning (30000s)";
        default:
            return "?";
    }
}

}  // namespace

void StoryCheckerNotebook::Check(const StoryModel& model, const OptimisticPlay& play) {
    std::unordered_map<int, const ItemSource*> items;
    for (const auto& i : model.items)
        items.emplace(i.data.itemid, &i);

    // Per book: its first item and whether it has a folder.
    std::array<const ItemSource*, 3> firstOfBook{};
    std::array<bool, 3> bookHasFolder{};
    for (const auto& i : model.items) {
        // The item type less one is the slot, so type 1 fills slot 0; types outside 1 to 3 are
        // skipped. The last loop adds the one back to get the type for BookName.
        const int book = static_cast<int>(i.data.GetItemType()) - 1;
        if (book < 0 || book >= 3)
            continue;
        if (!firstOfBook[book])
            firstOfBook[book] = &i;
        // A folder counts for its book even if play cannot collect it, and is not asked for a
        // folder of its own.
        if (i.data.isdir) {
            bookHasFolder[book] = true;
            continue;
        }
        // Items no play can collect are reported by the reachability check already.
        if (!play.items.count(i.data.itemid))
            continue;
        const int folder = i.data.preitemid;
        // A warning, not an error: a story in progress may file its items later.
        if (!folder) {
            m_diag.Warning(i.where,
                           fmt::format("item {0} can be collected but belongs to no folder, so "
                                       "it has no page in the notebook: give it `in: FOLDER`",
                                       i.data.itemid));
            continue;
        }
        // A folder id that matches no item passes without a message here; only an existing item
        // that is not a folder is an error.
        auto f = items.find(folder);
        if (f != items.end() && !f->second->data.isdir)
            m_diag.Error(i.where,
                         fmt::format("item {0} is in {1}, which is no folder, so it has no "
                                     "page in the notebook: mark {1} `folder: yes`",
                                     i.data.itemid, folder));
    }
    for (int book = 0; book < 3; ++book) {
        if (firstOfBook[book] && !bookHasFolder[book])
            m_diag.Warning(firstOfBook[book]->where,
                           fmt::format("the notebook's book of {0} has no folder: it stays "
                                       "empty all game",
                                       BookName(static_cast<ItemType>(book + 1))));
    }
}

}  // namespace fog::content
