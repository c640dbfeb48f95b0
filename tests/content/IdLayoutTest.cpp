/*
 * Pins how ids encode their meaning, so that a change to the arithmetic shows up at once. Sheet
 * ids pack serial, character and type into bit fields, while article and item ids are read by
 * their decimal digits. No content is mounted, since the functions work on the values passed in.
 * The last two tests cover path trimming and Reset.
 */
#include <gtest/gtest.h>

#include "content/DialogSheetData.h"
#include "content/DsBaseInfo.h"
#include "content/ItemData.h"
#include "content/StoryData.h"

namespace fog {
namespace {

TEST(IdLayoutTest, SheetIdCarriesCharacterAndType) {
    struct Case {
        int dsid;
        int character;
        DSType type;
    };
    // The low byte is the type, the next byte the character, and the serial lies above them.
    // 133633 is 0x00020A01: serial 2, character 10, type 1. The 0x7FFF case has the largest serial
    // that keeps a 32-bit int positive.
    const Case cases[] = {
        {133633, 10, DSType::DS_MAIN},  // serial 2 of character 10
        {0x00070702, 7, DSType::DS_BRANCH},
        {0x7FFF0702, 7, DSType::DS_BRANCH},  // whatever the serial
        {5308673, 1, DSType::DS_MAIN},
        {4588033, 2, DSType::DS_MAIN},
        {6947073, 1, DSType::DS_MAIN},
        {0, 0, DSType::DS_INVALID_TYPE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DialogSheetData::GetCharacterIDFrom(c.dsid), c.character) << c.dsid;
        DsBaseInfo info;
        info.dsid = c.dsid;
        EXPECT_EQ(info.GetDsTypeID(), c.type) << c.dsid;
        DialogSheetData sheet;
        sheet.dsid = c.dsid;
        EXPECT_EQ(sheet.GetCharacterId(), c.character);
    }
    // The reverse direction: 2 * 65536 + 10 * 256 + 1 = 133633.
    EXPECT_EQ(DialogSheetData::MakeDsId(2, 10, DSType::DS_MAIN), 133633);
}

TEST(IdLayoutTest, ArticleChapterTypeAndSequence) {
    // In most cases the type is the thousands digit, but the 4000 range is divided: 4001 gives 4,
    // 4002 and 4011 give 5, and 4012 gives 6. Id 0 gives -1.
    const std::pair<int, int> types[] = {{1001, 1}, {2005, 2}, {3999, 3}, {4001, 4}, {4002, 5},
                                         {4011, 5}, {4012, 6}, {5003, 5}, {6001, 6}, {0, -1}};
    for (const auto& [id, type] : types)
        EXPECT_EQ(StoryData::GetChapterTypeID(id), type) << id;
    // The sequence is what remains below the thousands, so 4012 gives 12; id 0 gives -1 here as
    // well, not 0.
    const std::pair<int, int> sequences[] = {{1001, 1}, {4012, 12}, {0, -1}};
    for (const auto& [id, seq] : sequences)
        EXPECT_EQ(StoryData::GetSequenceIdFrom(id), seq) << id;
}

TEST(IdLayoutTest, ItemType) {
    // The ten-thousands digit selects the type, and 9999, which has none, is invalid.
    const std::pair<int, ItemType> cases[] = {{10003, ItemType::ITEM_CHARACTER},
                                              {20010, ItemType::ITEM_EVENT},
                                              {30001, ItemType::ITEM_REASONING},
                                              {9999, ItemType::ITEM_INVALID}};
    for (const auto& [id, type] : cases)
        EXPECT_EQ(ItemData::GetItemType(id), type) << id;
}

// Everything from the first dot on is dropped, so a.b.c becomes a and not a.b; a path without a
// dot comes back unchanged.
TEST(IdLayoutTest, ArticlePathIsCutAtTheFirstDot) {
    const std::pair<const char*, const char*> cases[] = {
        {"data/story/articles/1001.txt", "data/story/articles/1001"},
        {"data/story/articles/1002", "data/story/articles/1002"},
        {"data/story/a.b.c", "data/story/a"},
        {"", ""},
    };
    for (const auto& [path, content] : cases)
        EXPECT_EQ(StoryData::ContentPathOf(path), content);
}

TEST(IdLayoutTest, ResetsClearValuesButKeepArrayLengths) {
    // The values are given in member order, so reordering ItemData's members would break this
    // line. The two forward ids become two zeros after Reset, so the list's length says nothing
    // about how many ids are set.
    ItemData item{10001, true, 20001, "t", "x", {197123, 5}};
    item.Reset();
    EXPECT_EQ(item.itemid, 0);
    EXPECT_FALSE(item.isdir);
    EXPECT_TRUE(item.title.empty());
    EXPECT_EQ(item.forworddsids, (std::vector<int>{0, 0}));

    StoryData story{1001, 66305, "t", "x"};
    story.Reset();
    EXPECT_EQ(story.chapterid, 0);
    EXPECT_TRUE(story.text.empty());
}

}  // namespace
}  // namespace fog
