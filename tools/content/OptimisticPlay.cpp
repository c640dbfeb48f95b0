/*
 * Plays the story with every choice going the player's way, repeating passes over sheets, articles
 * and items until none adds anything. The sets only grow and no condition asks for something to be
 * absent, so the order of the passes does not affect the result.
 */
#include "OptimisticPlay.h"

#include <unordered_map>
#include <vector>

namespace fog::content {

OptimisticPlay OptimisticPlay::Run(const StoryModel& model, int pending,
                                   const std::unordered_set<int>& never) {
    OptimisticPlay p;
    std::unordered_set<int> unlockList;
    if (model.tuning)
        unlockList.insert(model.tuning->config.m_characterUnlockDsList.begin(),
                          model.tuning->config.m_characterUnlockDsList.end());
    for (const auto& c : model.characters)
        if (c.state.IsUnlock)
            p.characters.insert(c.state.Id);
    std::unordered_set<int> unlockedItems;
    for (const auto& i : model.items)
        if (i.unlockedAtStart)
            unlockedItems.insert(i.data.itemid);
    // As in Guarantees, an item shown by several articles belongs to the first.
    std::unordered_map<int, int> itemHome;
    for (const auto& a : model.articles)
        for (const auto& c : a.clues)
            if (c.kind == StoryTagType::ITEM)
                itemHome.emplace(c.id, a.data.chapterid);
    std::unordered_map<int, int> articleOpens;
    for (const auto& a : model.articles)
        if (a.opensArticle)
            articleOpens[a.data.chapterid] = a.opensArticle;

    // The pending sheet counts as started but not as ended, so sheets enabled by its end stay
    // closed.
    auto finished = [&](int dsid) { return dsid != pending && p.sheets.count(dsid) > 0; };
    auto mayStart = [&](const SheetSource& s) {
        const DialogSheetData& d = s.data;
        const auto trigger = static_cast<DSTriggerType>(d.triggertype);
        // A sheet on the unlock list may start before its character is unlocked, unless the player
        // triggers it.
        const bool unlocked = p.characters.count(d.GetCharacterId()) ||
                              (trigger != DSTriggerType::TRI_PLAYER && unlockList.count(d.dsid));
        if (!unlocked)
            return false;
        // Item-triggered sheets ignore the three conditions tested below; there, an id of 0 means
        // no condition.
        if (trigger == DSTriggerType::TRI_ITEM)
            return p.items.count(d.itemid) &&
                   (d.unlockchapterid == 0 || p.articles.count(d.unlockchapterid));
        return (d.beginchapterid == 0 || p.articles.count(d.beginchapterid)) &&
               (d.enabledbyitemid == 0 || p.items.count(d.enabledbyitemid)) &&
               (d.enabledbydsid == 0 || finished(d.enabledbydsid));
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& s : model.sheets) {
            if (p.sheets.count(s.data.dsid) || never.count(s.data.dsid) || !mayStart(s))
                continue;
            p.sheets.insert(s.data.dsid);
            changed = true;
            if (unlockList.count(s.data.dsid))
                p.characters.insert(s.data.GetCharacterId());
            // Takes the unlocks of all sentences, even from branches that exclude each other,
            // where Guarantees keeps only the shared ones.
            for (const auto& sentence : s.data.sentences)
                if (sentence.unlockitemid)
                    unlockedItems.insert(sentence.unlockitemid);
            if (s.opensArticle && s.data.dsid != pending)
                p.articles.insert(s.opensArticle);
        }
        // Loops over a copy because inserting into p.articles may rehash it and invalidate its
        // iterators. An open article counts as finished at once, without waiting for its folder
        // items.
        for (int a : std::vector<int>(p.articles.begin(), p.articles.end())) {
            auto it = articleOpens.find(a);
            if (it != articleOpens.end() && p.articles.insert(it->second).second)
                changed = true;
            if (a == kFirstArticle && p.articles.insert(kPreviewArticle).second)
                changed = true;
        }
        // An item needs its unlock, its home article and its prerequisite; one listed before its
        // prerequisite is picked up in the next pass.
        for (const auto& i : model.items) {
            const int id = i.data.itemid;
            if (p.items.count(id) || !unlockedItems.count(id))
                continue;
            auto home = itemHome.find(id);
            if (home == itemHome.end() || !p.articles.count(home->second))
                continue;
            if (i.data.preitemid && !p.items.count(i.data.preitemid))
                continue;
            p.items.insert(id);
            changed = true;
        }
    }
    return p;
}

}  // namespace fog::content
