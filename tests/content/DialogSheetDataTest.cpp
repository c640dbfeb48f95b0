/*
 * Parses short JSON texts into DialogSheetData to pin which members may be absent, which texts are
 * refused, and how the index lookups treat their bounds. A refusal covers the whole text: one bad
 * member leaves no record at all. The lookups return pointers, null when there is nothing at the
 * index.
 */
#include "content/DialogSheetData.h"

#include <gtest/gtest.h>

#include "content/ContentText.h"
#include "platform/base/LogCapture.h"

namespace fog {
namespace {

// The text gives only dsid and one sentence, plus a key the record does not have, which is
// ignored. Absent numbers take the record's own defaults, which are not all zero: 1 for
// triggertype and priority, -1 for the time fields.
TEST(DialogSheetDataTest, MissingMembersKeepANewRecordsDefaults) {
    const auto sheet = ContentText::Parse<DialogSheetData>(
        R"({"dsid": 66305, "unknown": [1, 2], "sentences": [{"text": "hi"}]})");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->dsid, 66305);
    EXPECT_EQ(sheet->triggertype, 1);
    EXPECT_EQ(sheet->priority, 1);
    EXPECT_EQ(sheet->suspendtime, -1);
    EXPECT_EQ(sheet->begintime, -1);
    EXPECT_EQ(sheet->entime, -1);
    EXPECT_EQ(sheet->aidelay, -1);
    EXPECT_EQ(sheet->edittag, -1);
    EXPECT_TRUE(sheet->schildren.empty());
    ASSERT_EQ(sheet->sentences.size(), 1u);
    EXPECT_EQ(sheet->sentences[0].type, 0);
    EXPECT_EQ(sheet->sentences[0].text, "hi");
    // Sheets compiled before wrong cards had reactions of their own.
    EXPECT_TRUE(sheet->sentences[0].wrongitemids.empty());
}

TEST(DialogSheetDataTest, TextThatIsNoSheetYieldsNoRecord) {
    // Besides text that is no JSON, these cover valid JSON of the wrong shape: an array at the
    // top, a quoted number, and an object where the sentence list belongs.
    for (const char* text :
         {"", "not json", "[1, 2]", R"({"dsid": "66305"})", R"({"sentences": {"text": 1}})"}) {
        EXPECT_FALSE(ContentText::Parse<DialogSheetData>(text)) << text;
    }
}

TEST(DialogSheetDataTest, ANumberNoFieldCanTakeRefusesTheTextAndSaysWhere) {
    struct Case {
        const char* text;
        const char* where;  // empty: the text reads
    };
    // 4294967296 is 2 to the power 32 and would become 0 if cut to 32 bits. The path in the log
    // counts from zero, so sentences[1] is the second sentence. The last case uses both limits of
    // a 32-bit int.
    const Case cases[] = {
        {R"({"dsid": 1e40})", "dsid = 1e+40"},
        {R"({"sentences": [{"delay": 1}, {"delay": -3e9}]})", "sentences[1].delay = -3000000000.0"},
        {R"({"dsid": 4294967296})", "dsid = 4294967296"},
        {R"({"dsid": 2147483647, "sentences": [{"delay": -2147483648}]})", ""},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case keeps a line logged by an earlier one from satisfying the
        // check.
        LogCapture log;
        const bool read = ContentText::Parse<DialogSheetData>(c.text).has_value();
        EXPECT_EQ(read, std::string(c.where).empty()) << c.text;
        if (!read) {
            EXPECT_TRUE(log.Contains(
                std::string("SYSTEM: Content text has a number out of range: ") + c.where))
                << c.text;
        }
    }
}

// Entry n of schildren belongs to sentence n. An entry without children, one with an empty list
// and an index outside the four entries all give null, so callers need just one check.
TEST(DialogSheetDataTest, ChildrenOfASentence) {
    const auto sheet = ContentText::Parse<DialogSheetData>(
        R"({"schildren": [{"children": [1]}, {}, {"children": []}, {"children": [4, 5]}]})");
    ASSERT_TRUE(sheet);
    struct Case {
        int sentence;
        std::optional<std::vector<int>> children;
    };
    const Case cases[] = {
        {0, std::vector<int>{1}},    {1, std::nullopt},  // entry without children
        {2, std::nullopt},                               // empty children
        {3, std::vector<int>{4, 5}}, {4, std::nullopt},  // past the end: the sheet ends
        {-1, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto* children = sheet->GetSencenceChildren(c.sentence);
        // Fatal on a mismatch, so a non-null pointer below guarantees that c.children holds a
        // value to compare with.
        ASSERT_EQ(children != nullptr, c.children.has_value()) << c.sentence;
        if (children) {
            EXPECT_EQ(*children, *c.children);
        }
    }
    EXPECT_EQ(DialogSheetData{}.GetSencenceChildren(0), nullptr);
}

// With two sentences the valid indices are 0 and 1; both 2 and -1 give null instead of reading out
// of bounds.
TEST(DialogSheetDataTest, SentenceByIndex) {
    DialogSheetData sheet;
    sheet.sentences.resize(2);
    sheet.sentences[1].text = "second";
    EXPECT_EQ(sheet.GetSentence(1)->text, "second");
    EXPECT_EQ(sheet.GetSentence(2), nullptr);
    EXPECT_EQ(sheet.GetSentence(-1), nullptr);
}

}  // namespace
}  // namespace fog
