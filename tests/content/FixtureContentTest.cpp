// The fixture root is written by hand; these checks keep its index true to its sheets so that
// rule tests built on it test the rules, not a typo.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/ContentText.h"
#include "content/DialogSheetData.h"
#include "content/GameDataManager.h"
#include "content/ItemData.h"
#include "content/StoryData.h"
#include "fixtures/FixtureEnvironment.h"

namespace fog {
namespace {

bool Contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Walks the whole index and checks each entry three ways: its key matches its dsid, it is filed in
// the list of its trigger type, and its fields equal those of the sheet it names.
TEST(FixtureContentTest, EveryIndexEntryCarriesItsSheetsHeader) {
    test::MountFixtures();
    GameDataManager index;
    index.Init();
    const auto& data = index.Data();
    for (const auto& [dsid, info] : data.DsBaseInfoDic) {
        EXPECT_EQ(info.dsid, dsid);
        // Type 1 is looked up in the item list and 2 in the player list; any other value is
        // expected in the AI list.
        const auto& list = info.triggertype == 1   ? data.ItemTriggeredDsIdList
                           : info.triggertype == 2 ? data.PlayerTriggeredDsIdList
                                                   : data.AITriggeredDsIdList;
        EXPECT_TRUE(Contains(list, dsid)) << dsid;
        const auto sheet =
            ContentText::Load<DialogSheetData>(ContentText::DialogSheetPath(dsid, info.fileName));
        // This entry names a sheet that must fail to load. Skipping the rest matters, since the
        // checks below dereference the sheet.
        if (info.fileName == "ds_missing") {
            EXPECT_FALSE(sheet);
            continue;
        }
        // Fatal, so the first unreadable sheet ends the walk, while a mere field mismatch lets it
        // go on to the next entry.
        ASSERT_TRUE(sheet) << dsid;
        EXPECT_EQ(sheet->dsid, dsid);
        // Works on both the sheet and the index entry because they share these member names.
        // Putting the values in one vector compares them all at once and prints both sides on a
        // mismatch. A header field added later is compared only if it is listed here too.
        const auto header = [](const auto& h) {
            return std::vector<int>{h.triggertype,
                                    h.usinghp,
                                    h.unlockchapterid,
                                    h.beginchapterid,
                                    h.endchapterid,
                                    h.enabledbyitemid,
                                    h.disabledbyitemid,
                                    h.enabledbydsid,
                                    h.disabledbydsid,
                                    h.systemeventid,
                                    h.affinitythreshold,
                                    h.priority,
                                    h.suspendtime,
                                    h.begintime,
                                    h.entime,
                                    h.aidelay,
                                    h.edittag};
        };
        EXPECT_EQ(header(*sheet), header(info)) << dsid;
        // The item id is not part of the header list; for item-triggered sheets it is checked
        // through the index's lookup from sheet to item.
        if (info.triggertype == 1) {
            EXPECT_EQ(index.GetItemIdByDsId(dsid), sheet->itemid);
        }
    }
}

// The counts 8 and 3 are those of the fixture data, so adding an item or a term there means
// changing them here.
TEST(FixtureContentTest, ItemsArticlesAndTermsAreLoadable) {
    test::MountFixtures();
    const auto items = ContentText::Load<ItemDataList>(ContentText::ITEMS);
    ASSERT_TRUE(items);
    EXPECT_EQ(items->items.size(), 8u);
    const auto story = ContentText::Load<StoryContents>(ContentText::STORY_CONTENTS);
    ASSERT_TRUE(story);
    EXPECT_EQ(story->terms.size(), 3u);
    for (const auto& entry : story->contents) {
        // The listed path may carry an extension, which ContentPathOf cuts off before loading. The
        // article's own chapterid must then agree with the entry that led to it.
        const auto article = ContentText::Load<StoryData>(StoryData::ContentPathOf(entry.path));
        ASSERT_TRUE(article) << entry.path;
        EXPECT_EQ(article->chapterid, entry.chapterid);
    }
}

}  // namespace
}  // namespace fog
