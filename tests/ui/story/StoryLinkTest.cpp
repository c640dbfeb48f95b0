// The clue tag's links on a laid-out text, and the two hit tests over them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/LogCapture.h"
#include "platform/scene/Node.h"
#include "platform/text/FontLibrary.h"
#include "platform/widgets/Text.h"
#include "ui/story/StoryLinkText.h"
#include "ui/story/StoryLinkUtilities.h"

namespace fog::test {
namespace {

// Lays out tagged strings on a Text that carries a StoryLinkText and checks what the layout leaves
// behind: links, bold characters, segments and geometry, then the hit tests that search them. Lay
// sets width and text and forces the layout at once, so the results can be read straight after it.
// Term states come from scannedTerm, which has to be set before Lay. Characters are in local units
// and the hit tests work in world units; World converts between them.
class StoryLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FontLibrary::IsAvailable());
        node = root.CreateChild("Body");
        node->Rect().SetSizeDelta({600, 800});
        text = node->AddComponent<Text>();
        text->SetFontSize(30);
        links = node->AddComponent<StoryLinkText>();
        // The source reads scannedTerm when it is called, not when it is installed; the default 0
        // matches none of the term ids used here.
        links->SetTermStateSource([this](int id) {
            return id == scannedTerm ? ItemAndTermState::SCANNED : ItemAndTermState::UNLOCKED;
        });
    }
    void Lay(const std::string& s, float width = 600) {
        node->Rect().SetSizeDelta({width, 800});
        text->SetText(s);
        text->ForceLayout();
    }
    std::vector<StoryLinkSegment> Segments(int i) {
        std::vector<StoryLinkSegment> out;
        links->storyInfo[i].GetSegments(out);
        return out;
    }
    Vector3 World(float x, float y) { return node->Rect().TransformPoint({x, y, 0}); }

    Node root{"Canvas"};
    Node* node = nullptr;
    Text* text = nullptr;
    StoryLinkText* links = nullptr;
    int scannedTerm = 0;
};

// kind is the tag type as a number: 1 for itemid, 2 for termid, 0 for the unknown attribute. first
// counts characters from 0, with the tags left out.
struct LinkCase {
    const char* text;
    std::vector<std::vector<int>> links;  // {id, kind, first, length}
};

// Stray closing tags, empty links and unclosed ones leave nothing. A second opening tag replaces
// one still open, so of ids 3 and 4 just 4 remains, at character 1 behind 甲. An id of 7.9 is cut
// to 7, and an unknown attribute still makes a link, besides the logged message.
TEST_F(StoryLinkTest, OnlyClosedTagsWithTextBecomeLinks) {
    const LinkCase cases[] = {
        {"<clue itemid=10001>叶秋云</clue>", {{10001, 1, 0, 3}}},
        {"前</clue>后<clue termid=\"30002\">雾港</clue>", {{30002, 2, 2, 2}}},
        {"</clue></clue></clue>字", {}},
        {"<clue itemid=1></clue>字", {}},
        {"<clue itemid=2>未闭合", {}},
        {"<clue itemid=3>甲<clue itemid=4>乙</clue>", {{4, 1, 1, 1}}},
        {"<clue name=5>丙</clue>", {{5, 0, 0, 1}}},
        {"<clue itemid=7.9>丁</clue>和<clue itemid='8'>戊</clue>", {{7, 1, 0, 1}, {8, 1, 2, 1}}},
    };
    LogCapture log;
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.text);
        Lay(std::string("开头") + c.text);  // a layout before resets the count
        Lay(c.text);
        ASSERT_EQ(links->storyInfoCount, static_cast<int>(c.links.size()));
        for (std::size_t i = 0; i < c.links.size(); ++i) {
            const StoryLinkInfo& l = links->storyInfo[i];
            EXPECT_EQ(l.Id, c.links[i][0]);
            EXPECT_EQ(static_cast<int>(l.TagType), c.links[i][1]);
            EXPECT_EQ(l.linkTextfirstCharacterIndex, c.links[i][2]);
            EXPECT_EQ(l.linkTextLength, c.links[i][3]);
            EXPECT_EQ(l.textComponent, text);
        }
    }
    EXPECT_TRUE(log.Contains("STORY: Clue tag needs itemid or termid, got 'name'"));
}

TEST_F(StoryLinkTest, ScannedTermsAreBoldUntilTheirTagCloses) {
    scannedTerm = 30002;
    // The characters are 甲雾港乙夜航. 乙 lies inside the b tag yet is not bold, because the clue's
    // closing tag ends the bold for both. 夜航 stays plain since 30003 is not the scanned term.
    Lay("<b>甲<clue termid=30002>雾港</clue>乙</b><clue termid=30003>夜航</clue>");
    const auto& chars = text->Layout().characters;
    const std::vector<bool> bold = {true, true, true, false, false, false};
    ASSERT_EQ(chars.size(), bold.size());
    for (std::size_t i = 0; i < bold.size(); ++i)
        EXPECT_EQ(chars[i].bold, bold[i]) << i;
}

TEST_F(StoryLinkTest, SegmentsFollowTheLinesAndGeometryFollowsTheCharacters) {
    // Five characters fit on a line of 150 units.
    struct Case {
        const char* text;
        std::vector<std::string> segments;
    } cases[] = {
        {"一二<clue itemid=1>三</clue>", {"三"}},
        {"一二三<clue itemid=1>四五六七</clue>", {"四五", "六七"}},
        {"一二三四<clue itemid=1>五六</clue>", {"五", "六"}},
        {"<clue itemid=1>一二三四五六七八九十一</clue>", {"一二三四五", "六七八九十", "一"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Five characters of 30 units take 150, which leaves 2 units to spare. In the second case
        // 一二三 leave room for 四五, so the link splits into 四五 and 六七.
        Lay(c.text, 152);
        ASSERT_EQ(links->storyInfoCount, 1);
        const StoryLinkInfo& link = links->storyInfo[0];
        const auto segs = Segments(0);
        ASSERT_EQ(segs.size(), c.segments.size());
        std::string joined;
        for (std::size_t k = 0; k < segs.size(); ++k) {
            // Both ends are inclusive: for 四五 the segment runs from index 3 to 4.
            EXPECT_EQ(link.GetText(segs[k].start, segs[k].end), c.segments[k]);
            joined += c.segments[k];
            const TextCharInfo a = text->LocalCharacter(segs[k].start);
            const TextCharInfo b = text->LocalCharacter(segs[k].end);
            EXPECT_EQ(a.lineNumber, b.lineNumber);
            const Vector3 centre = link.GetCenterPos(segs[k].start, segs[k].end);
            EXPECT_FLOAT_EQ(centre.x, (a.topLeftX + b.bottomRightX) / 2);
            EXPECT_FLOAT_EQ(centre.y, (a.ascender + b.descender) / 2);
            EXPECT_FLOAT_EQ(link.GetLength(segs[k].start, segs[k].end),
                            b.bottomRightX - a.topLeftX);
        }
        // The joined segments give the link's whole text again, so no character is lost or doubled
        // at a line break.
        EXPECT_EQ(link.GetText(), joined);
        EXPECT_TRUE(link.IsVisible());
    }
}

// Touching counts as a hit, and corners are rounded: (2.3, 1.3) is 0.3 away from the box on both
// axes, so a box grown by 0.4 would take it in, while the true distance of about 0.424 needs the
// radius 0.43.
TEST_F(StoryLinkTest, CircleTouchesABoxByItsRoundedCorners) {
    // The box (0, 0)–(2, 1).
    const Vector3 bl{0, 0, 0}, tl{0, 1, 0}, tr{2, 1, 0}, br{2, 0, 0};
    struct Case {
        Vector3 centre;
        float r;
        bool hit;
    } cases[] = {
        {{1, 0.5f, 0}, 0.01f, true},     // inside
        {{-0.3f, 0.5f, 0}, 0.3f, true},  // beside an edge, just reaching it
        {{-0.31f, 0.5f, 0}, 0.3f, false}, {{1, 1.4f, 0}, 0.5f, true},  // above the top edge
        {{2.3f, 1.3f, 0}, 0.4f, false},  // off the corner: √0.18 > 0.4
        {{2.3f, 1.3f, 0}, 0.43f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoryLinkUtilities::CircleIntersectRectangle(c.centre, c.r, bl, tl, tr, br),
                  c.hit)
            << c.centre.x << "," << c.centre.y << " r " << c.r;
    }
}

TEST_F(StoryLinkTest, HitTestsFindEachTouchedLinkOnceAndEmptyTheirResult) {
    Lay("一二三<clue itemid=1>四五六七</clue>\n\n\n\n<clue itemid=2>甲</clue>", 152);
    const TextCharInfo six = text->LocalCharacter(5);  // the wrapped link's second line
    const TextCharInfo jia = text->LocalCharacter(links->storyInfo[1].linkTextfirstCharacterIndex);
    // Left-over values show that the search clears the vector it is given.
    std::vector<int> result = {9, 9};
    // Less than half a character's 30 units, so the circle reaches the link through its second
    // segment alone.
    const float r = 10;
    const Vector3 onSix =
        World((six.topLeftX + six.topRightX) / 2, (six.ascender + six.descender) / 2);
    StoryLinkUtilities::FindIntersectingStoryInCircle(*links, onSix, r, result);
    EXPECT_EQ(result, std::vector<int>{0});
    // From 四, two lines' reach finds link 0 but not 甲 five lines below; a wide one both.
    const TextCharInfo four = text->LocalCharacter(3);
    const Vector3 onFour =
        World((four.topLeftX + four.topRightX) / 2, (four.ascender + four.descender) / 2);
    StoryLinkUtilities::FindIntersectingStoryInCircle(*links, onFour, 80, result);
    EXPECT_EQ(result, std::vector<int>{0});
    // Both segments of link 0 are within this reach, yet it is listed once.
    StoryLinkUtilities::FindIntersectingStoryInCircle(*links, onFour, 2000, result);
    EXPECT_EQ(result, (std::vector<int>{0, 1}));

    // A rectangle whose top edge is 甲's bottom edge only touches it.
    const Vector3 foot = World(jia.bottomLeftX, jia.descender);
    const Vector3 head = World(jia.topRightX, jia.ascender);
    // The rectangle is x, y, width and height with y at the bottom, so its top edge is at foot.y -
    // 1 + 1 = foot.y. Sharing an edge is no hit here, unlike for the circle; the next call
    // overlaps by 0.001 and hits.
    StoryLinkUtilities::FindIntersectingStoryInRect(
        *links, {foot.x, foot.y - 1.0f, head.x - foot.x, 1.0f}, result);
    EXPECT_TRUE(result.empty());
    StoryLinkUtilities::FindIntersectingStoryInRect(
        *links, {foot.x, foot.y - 1.0f, head.x - foot.x, 1.001f}, result);
    EXPECT_EQ(result, std::vector<int>{1});

    Lay("没有线索。");
    result = {3};
    StoryLinkUtilities::FindIntersectingStoryInCircle(*links, World(0, 0), 1000, result);
    EXPECT_TRUE(result.empty());
    result = {3};
    StoryLinkUtilities::FindIntersectingStoryInRect(*links, {-100, -100, 200, 200}, result);
    EXPECT_TRUE(result.empty());
}

}  // namespace
}  // namespace fog::test
