/*
 * Lays out texts of mixed scripts and tags and checks the resulting TextLayout: character boxes,
 * lines, pages, visibility and positions in the source. Expected values come from the font size,
 * from FontLibrary's advances or from a line height read from the layout itself, so they hold
 * whatever the font's vertical metrics are. Coordinates grow rightwards and downwards; characters
 * name their line by index, and lines give their first and last character, both inclusive. Tag
 * handlers registered by a test run in the middle of the layout and change the style from that
 * point on.
 */
#include "platform/text/TextLayouter.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/text/FontLibrary.h"

namespace fog {
namespace {

// Ideographs are one em wide, so line widths can be worked out by hand: a rect 140 wide holds five
// of them, one 280 wide holds ten.
constexpr float kSize = 28.0f;

class TextLayouterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FontLibrary::IsAvailable()); }

    // The font size is set here, so a size a test puts into its settings is lost; the caller's own
    // settings stay as they were, being passed by value. A rect width of 0 means no wrapping.
    TextLayout Lay(const std::string& text, Vector2 rect, TextSettings settings = {},
                   const TextTagRegistry* tags = nullptr) {
        settings.fontSize = kSize;
        TextLayout layout;
        TextLayouter::Layout(text, settings, rect, layout, tags);
        return layout;
    }
    static std::vector<std::string> LineTexts(const TextLayout& layout) {
        std::vector<std::string> out;
        for (const auto& line : layout.lines)
            out.push_back(layout.Text(line.firstChar, line.lastChar));
        return out;
    }
};

TEST_F(TextLayouterTest, CharacterBoxesFollowTheFontAdvancesAndShareTheBaseline) {
    TextLayout layout = Lay("雾港Fog talk，终", {0, 0});
    ASSERT_EQ(layout.characters.size(), 12u);
    ASSERT_EQ(layout.lines.size(), 1u);
    // Each box must begin exactly where the previous one ended, so the pen finishes at the width
    // of the whole line.
    float pen = 0.0f;
    for (const TextCharInfo& ch : layout.characters) {
        EXPECT_FLOAT_EQ(ch.topLeftX, pen);
        EXPECT_EQ(ch.topLeftX, ch.bottomLeftX);
        EXPECT_EQ(ch.topRightX, ch.bottomRightX);
        EXPECT_FLOAT_EQ(ch.topRightX - ch.topLeftX,
                        FontLibrary::Advance(ch.character, false, kSize));
        EXPECT_LT(ch.ascender, ch.baseline);
        EXPECT_GT(ch.descender, ch.baseline);
        EXPECT_FLOAT_EQ(ch.baseline, layout.lines[0].baseline);
        // A space keeps a box with its full advance and is merely not visible.
        EXPECT_EQ(ch.visible, ch.character != ' ');
        pen = ch.topRightX;
    }
    // Ideographs and full-width punctuation are one em wide; Latin letters are narrower.
    EXPECT_FLOAT_EQ(layout.characters[0].topRightX, kSize);
    // Index 10 is the full-width comma: two ideographs come first, then "Fog talk" with its space
    // takes 2 to 9.
    EXPECT_FLOAT_EQ(layout.characters[10].topRightX - layout.characters[10].topLeftX, kSize);
    EXPECT_LT(layout.characters[2].topRightX - layout.characters[2].topLeftX, kSize);
    EXPECT_FLOAT_EQ(layout.preferredWidth, pen);
    EXPECT_FLOAT_EQ(layout.lines[0].top, 0.0f);
    EXPECT_FLOAT_EQ(layout.characters[0].ascender, 0.0f);
    EXPECT_FLOAT_EQ(layout.preferredHeight, layout.lines[0].height);
}

TEST_F(TextLayouterTest, ChineseWrapsBetweenCharactersAndNeverStartsALineWithClosingPunctuation) {
    const std::u32string closing = U"，。！？、）」》：；";
    const std::vector<std::string> texts = {
        "一二三四五六七八九十，一二三四五六七八九十。一二三",
        "雾港的夜晚很安静，只有汽笛声在远处回响。她把旧档案袋放在桌上（没有打开），然后说：「你来得"
        "太晚了。」",
        "他问：“你是谁？”我没有回答！窗外下着雨、雾、还有风》",
    };
    for (const std::string& text : texts) {
        // The widths hold 10, 7, 5 and 3 ideographs, so the breaks fall at different places and
        // meet the punctuation in different ways.
        for (float width : {280.0f, 200.0f, 150.0f, 100.0f}) {
            TextLayout layout = Lay(text, {width, 0});
            ASSERT_GT(layout.lines.size(), 1u) << text << " @" << width;
            for (std::size_t li = 0; li < layout.lines.size(); ++li) {
                const TextLineInfo& line = layout.lines[li];
                // The small allowance is for rounding when the advances are added up.
                EXPECT_LE(line.width, width + 0.01f) << text << " line " << li;
                if (li > 0) {
                    char32_t first = layout.characters[line.firstChar].character;
                    EXPECT_EQ(closing.find(first), std::u32string::npos)
                        << text << " @" << width << " line " << li;
                }
                for (int i = line.firstChar; i <= line.lastChar; ++i) {
                    EXPECT_EQ(layout.characters[i].lineNumber, static_cast<int>(li));
                }
            }
        }
    }
    // Ten ideographs fill a 280-wide line exactly; the comma pulls the tenth down with it.
    TextLayout layout = Lay("一二三四五六七八九十，一二", {280, 0});
    EXPECT_EQ(LineTexts(layout), (std::vector<std::string>{"一二三四五六七八九", "十，一二"}));
    // The counterpart without punctuation: nothing has to be kept together, so all ten stay on the
    // first line.
    EXPECT_EQ(LineTexts(Lay("一二三四五六七八九十一二", {280, 0})),
              (std::vector<std::string>{"一二三四五六七八九十", "一二"}));
}

TEST_F(TextLayouterTest, MixedTextBreaksAtSpacesAndIdeographsButKeepsLatinWordsWhole) {
    const std::string text =
        "Fogtalk 雾语 is a mystery game 在雾港 played through a messenger app.";
    // Even the narrowest width has to hold the longest word, "messenger"; otherwise it would be
    // cut and the check below would fail.
    for (float width : {300.0f, 220.0f, 160.0f}) {
        TextLayout layout = Lay(text, {width, 0});
        ASSERT_GT(layout.lines.size(), 1u);
        for (std::size_t li = 1; li < layout.lines.size(); ++li) {
            int first = layout.lines[li].firstChar;
            // The character before a line's first one ends the previous line. If both are Latin
            // letters, the break went through a word; a space or an ideograph on either side is a
            // proper place to break.
            char32_t prev = layout.characters[first - 1].character;
            char32_t next = layout.characters[first].character;
            auto latin = [](char32_t c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            };
            EXPECT_FALSE(latin(prev) && latin(next))
                << "word split at line " << li << " @" << width;
            EXPECT_LE(layout.lines[li - 1].width, width + 0.01f);
        }
    }
    // A word wider than the line is the one case that is cut.
    TextLayout narrow = Lay("Supercalifragilistic", {100, 0});
    EXPECT_GT(narrow.lines.size(), 1u);
    for (const auto& line : narrow.lines)
        EXPECT_LE(line.width, 100.01f);
}

TEST_F(TextLayouterTest, LineFeedsBreakAndTrailingSpacesDoNotCountInTheWidth) {
    TextLayout layout = Lay("第一行\n\n第三   \n", {0, 0});
    // A line feed belongs to the line it ends, and the one at the very end opens an empty fourth
    // line, which counts in the height like the others.
    ASSERT_EQ(layout.lines.size(), 4u);
    EXPECT_EQ(LineTexts(layout), (std::vector<std::string>{"第一行\n", "\n", "第三   \n", ""}));
    // Two ideographs make 56; the three spaces stay among the line's characters but add nothing to
    // its width.
    EXPECT_FLOAT_EQ(layout.lines[2].width, 2 * kSize);
    float lineHeight = layout.lines[0].height;
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(layout.lines[i].top, i * lineHeight);
    EXPECT_FLOAT_EQ(layout.preferredHeight, 4 * lineHeight);
}

TEST_F(TextLayouterTest, BuiltInTagsSetColourBoldAndSizeAndNest) {
    TextLayout layout = Lay(
        "<color=red>红<b>粗<size=56>大</size>粗</b></color>普<color=#00FF0080>绿<color=#0000FF>蓝"
        "</color>绿</color><size=50%>小</size>",
        {0, 0});
    // An end index past the last character is cut to the text, so 99 simply asks for everything.
    ASSERT_EQ(layout.Text(0, 99), "红粗大粗普绿蓝绿小");
    const auto& c = layout.characters;
    EXPECT_EQ(c[0].color, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(c[0].bold);
    EXPECT_TRUE(c[1].bold);
    EXPECT_FLOAT_EQ(c[2].fontSize, 56.0f);
    EXPECT_TRUE(c[2].bold);
    // Closing the size tag restores only the size: the bold and the red opened outside it are
    // still in force.
    EXPECT_FLOAT_EQ(c[3].fontSize, kSize);
    EXPECT_TRUE(c[3].bold);
    EXPECT_EQ(c[3].color, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(c[4].bold);
    EXPECT_EQ(c[4].color, Color::White());
    // The last two hex digits are the alpha: 80 is 128, so 128 / 255, about 0.5.
    EXPECT_EQ(c[5].color, (Color{0, 1, 0, 128 / 255.0f}));
    EXPECT_EQ(c[6].color, (Color{0, 0, 1, 1}));
    // Closing the inner colour brings back the outer one, its alpha included, not the default
    // white.
    EXPECT_EQ(c[7].color, c[5].color);
    EXPECT_FLOAT_EQ(c[8].fontSize, kSize / 2);
    // The big character sets the line's baseline for all.
    EXPECT_FLOAT_EQ(layout.lines[0].baseline, FontLibrary::Ascent(true, 56.0f));
    // The largest character touches the top of the line. The smaller ones share its baseline, so
    // their boxes begin further down.
    EXPECT_FLOAT_EQ(c[2].ascender, 0.0f);
    EXPECT_GT(c[0].ascender, 0.0f);
}

TEST_F(TextLayouterTest, UnknownOrMalformedTagsStayAsText) {
    // Opening and closing tags are judged separately. A colour that cannot be read leaves its
    // opening tag in the text while the closing one is still consumed, so
    // "<color=nocolour>x</color>" shows "<color=nocolour>x". A lone closing tag disappears, and an
    // unclosed one applies to the end.
    const std::vector<std::tuple<std::string, std::string>> cases = {
        {"<foo>x</foo>", "<foo>x</foo>"},
        {"<color=nocolour>x</color>", "<color=nocolour>x"},
        {"<size=abc>x", "<size=abc>x"},
        {"a < b > c", "a < b > c"},
        {"1<2", "1<2"},
        {"<b>粗", "粗"},
        {"</b>x", "x"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(Lay(text, {0, 0}).Text(0, 999), shown) << text;
    TextSettings plain;
    plain.richText = false;
    EXPECT_EQ(Lay("<b>x</b>", {0, 0}, plain).Text(0, 99), "<b>x</b>");
}

TEST_F(TextLayouterTest, BrokenInputLaysOutWithoutFaults) {
    const std::vector<std::string> inputs = {
        std::string("\xE9\x9B"),  // cut UTF-8
        std::string("a\xFF\xFE"
                    "b"),        // bytes that are never UTF-8
        std::string("x\0y", 3),  // a NUL inside
        "<",
        "<<<<<>>>>",
        "<color=",
        "<color=#12345>",
        "<size=>",
        "</>",
        "<=1>",
        "<clue itemid=\"10001>x</clue>",  // unclosed quote
        std::string(300, '<') + "b>",
        "<size=100000>巨</size>",
    };
    TextTagRegistry tags;
    tags.Register("clue", [](const TextTag&, TextTagContext& ctx) { ctx.SetBold(false); });
    for (const std::string& text : inputs) {
        TextLayout layout = Lay(text, {100, 100}, {}, &tags);
        for (const auto& ch : layout.characters) {
            // The size has a ceiling, whatever a tag asks for; the last input asks for 100000.
            EXPECT_LE(ch.fontSize, 400.0f);
            EXPECT_LE(ch.utf8Index, static_cast<int>(text.size()));
        }
        // The lines must share out the characters without a gap or an overlap. Both ends are
        // inclusive, so a line from 3 to 5 covers 5 - 3 + 1 = 3.
        int covered = 0;
        for (const auto& line : layout.lines)
            covered += line.lastChar - line.firstChar + 1;
        EXPECT_EQ(covered, static_cast<int>(layout.characters.size())) << text;
    }
    // The two bytes are the start of a three-byte sequence and are replaced by U+FFFD rather than
    // dropped.
    EXPECT_EQ(Lay("\xE9\x9B", {0, 0}).characters[0].character, U'\uFFFD');
    // The length is given because a plain literal would end at the NUL. The NUL keeps an entry,
    // with no width, so the characters after it keep their place.
    TextLayout nul = Lay(std::string("x\0y", 3), {0, 0});
    EXPECT_FALSE(nul.characters[1].visible);
    EXPECT_EQ(nul.characters[1].topLeftX, nul.characters[1].topRightX);
}

TEST_F(TextLayouterTest, CustomTagHandlersSeeTagsAttributesAndTheRunningCharacterCount) {
    struct Event {
        bool closing;
        std::string attribute;
        std::string value;
        int count;
        bool operator==(const Event&) const = default;
    };
    std::vector<Event> events;
    int begins = 0;
    TextTagRegistry tags;
    // Two callbacks are registered: the first runs for each opening and closing tag, the second
    // once per layout, which gives a handler a place to reset what it gathers.
    tags.Register(
        "clue",
        [&](const TextTag& tag, TextTagContext& ctx) {
            Event e{tag.closing, "", "", ctx.CharacterCount()};
            if (!tag.attributes.empty()) {
                e.attribute = tag.attributes[0].first;
                e.value = tag.attributes[0].second;
            }
            events.push_back(e);
            // Only links with a termid switch bold on; the itemid link is bold here because of the
            // <b> around it.
            if (!tag.closing && tag.Attribute("termid"))
                ctx.SetBold(true);
            if (tag.closing)
                ctx.SetBold(false);
        },
        [&] { ++begins; });
    // The three links write the value without quotes, in double and in single quotes, and the
    // handler gets it bare each time. The name matches in either case.
    TextLayout layout =
        Lay("前<b>文<clue itemid=10001>旧档案袋</clue>后</b><CLUE termid=\"30002\">雾港</clue>。"
            "<clue termid='3'>x y</clue>",
            {0, 0}, {}, &tags);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(layout.Text(0, 99), "前文旧档案袋后雾港。x y");
    // The count is of characters laid out so far, without tags: two before the first link, 2 + 4 =
    // 6 at its end, 7 after the next character, then 7 + 2 = 9, 10 after the full stop, and 10 + 3
    // = 13, the space included.
    EXPECT_EQ(events, (std::vector<Event>{{false, "itemid", "10001", 2},
                                          {true, "", "", 6},
                                          {false, "termid", "30002", 7},
                                          {true, "", "", 9},
                                          {false, "termid", "3", 10},
                                          {true, "", "", 13}}));
    std::vector<bool> bold;
    for (const auto& ch : layout.characters)
        bold.push_back(ch.bold);
    // The closing handler switches bold off, also the <b> that was open before the link.
    EXPECT_EQ(bold, (std::vector<bool>{false, true, true, true, true, true, false, true, true,
                                       false, true, true, true}));
    // A second layout with the same registry runs the start callback again.
    TextLayouter::Layout("<clue itemid=1>a</clue>", {}, {0, 0}, layout, &tags);
    EXPECT_EQ(begins, 2);
}

TEST_F(TextLayouterTest, AHandlerMayMeasureAnotherTextInTheMiddleOfALayout) {
    TextTagRegistry tags;
    float measured = 0.0f;
    // The inner measurement starts when the outer layout has six characters, one of them on the
    // unfinished second line. Working state shared by the two would be overwritten here and spoil
    // the breaks checked below.
    tags.Register("w", [&](const TextTag& tag, TextTagContext&) {
        if (!tag.closing)
            measured = TextLayouter::PreferredWidth("一二三", {});
    });
    TextLayout layout = Lay("一二三四五六<w>七八九十一二</w>三四", {140, 0}, {}, &tags);
    // The measurement uses default settings, so this also relies on the default font size being
    // 28.
    EXPECT_FLOAT_EQ(measured, 3 * 28.0f);
    EXPECT_EQ(LineTexts(layout),
              (std::vector<std::string>{"一二三四五", "六七八九十", "一二三四"}));
}

TEST_F(TextLayouterTest, SourceIndexesCountTagsInUtf8AndUtf16) {
    TextLayout layout = Lay("a<b>雾</b>😀z", {0, 0});
    ASSERT_EQ(layout.characters.size(), 4u);
    std::vector<int> u8, u16;
    for (const auto& ch : layout.characters) {
        u8.push_back(ch.utf8Index);
        u16.push_back(ch.utf16Index);
    }
    // In UTF-8 the first tag takes bytes 1 to 3, the ideograph 4 to 6 and the closing tag 7 to 10;
    // the emoji at 11 takes four, which puts z at 15. In UTF-16 the ideograph is one unit and the
    // emoji two, so they start at 4 and 9, and z at 11.
    EXPECT_EQ(u8, (std::vector<int>{0, 4, 11, 15}));
    EXPECT_EQ(u16, (std::vector<int>{0, 4, 9, 11}));
    EXPECT_EQ(layout.characters[2].character, U'😀');
}

TEST_F(TextLayouterTest, LineLimitHidesLaterLinesAndBoundsThePreferredHeight) {
    TextSettings settings;
    settings.maxVisibleLines = 2;
    TextLayout layout =
        Lay("一二三四五六七八九十一二三四五六七八九十一二三四五", {140, 0}, settings);
    // The limit hides lines but does not drop them: all 25 characters are still laid out, five to
    // a line.
    ASSERT_EQ(layout.lines.size(), 5u);
    for (const auto& ch : layout.characters)
        EXPECT_EQ(ch.visible, ch.lineNumber < 2);
    EXPECT_TRUE(layout.lines[1].visible);
    EXPECT_FALSE(layout.lines[2].visible);
    EXPECT_FLOAT_EQ(layout.preferredHeight, layout.lines[1].top + layout.lines[1].height);
    // Lay changed only its own copy of the settings, so this call uses the default size; the
    // heights agree because that is 28 too.
    EXPECT_FLOAT_EQ(TextLayouter::PreferredHeight("一二三四五六七八九十一二三四五", settings, 140),
                    layout.preferredHeight);
}

TEST_F(TextLayouterTest, AlignmentPlacesLinesInTheRect) {
    const Vector2 rect{300, 200};
    struct Case {
        TextAlignH h;
        TextAlignV v;
        // The factors say how much of the free space goes before the text: none, half or all of
        // it.
        float xFactor;
        float yFactor;
    };
    for (const Case& c : {Case{TextAlignH::Left, TextAlignV::Top, 0, 0},
                          Case{TextAlignH::Center, TextAlignV::Middle, 0.5f, 0.5f},
                          Case{TextAlignH::Right, TextAlignV::Bottom, 1, 1}}) {
        TextSettings settings;
        settings.alignH = c.h;
        settings.alignV = c.v;
        TextLayout layout = Lay("一二三四五\n六七", rect, settings);
        ASSERT_EQ(layout.lines.size(), 2u);
        // The lines move up or down as one block, while sideways each is placed by its own width:
        // centred in 300, the 140-wide line starts at 80 and the 56-wide one at 122.
        float block = layout.lines[1].top + layout.lines[1].height - layout.lines[0].top;
        EXPECT_FLOAT_EQ(layout.lines[0].top, (rect.y - block) * c.yFactor);
        for (const auto& line : layout.lines) {
            EXPECT_FLOAT_EQ(line.x, (rect.x - line.width) * c.xFactor);
            EXPECT_FLOAT_EQ(layout.characters[line.firstChar].topLeftX, line.x);
        }
    }
}

TEST_F(TextLayouterTest, ParagraphSpacingFollowsLineFeedsOnly) {
    TextSettings settings;
    settings.lineSpacing = 4;
    settings.paragraphSpacing = 24;
    // Two characters' width: the first paragraph wraps once, then a line feed.
    const float w = 2 * 28.0f + 1;
    TextLayout layout = Lay("一二三\n四", {w, 0}, settings);
    ASSERT_EQ(layout.lines.size(), 3u);
    const float h = layout.lines[0].height;
    EXPECT_FLOAT_EQ(layout.lines[1].top, h + 4);
    // Both steps include the line spacing of 4, but only the second follows a line feed and gets
    // the 24 on top. Nothing is added below the last line.
    EXPECT_FLOAT_EQ(layout.lines[2].top, 2 * (h + 4) + 24);
    EXPECT_FLOAT_EQ(layout.preferredHeight, 2 * (h + 4) + 24 + h);
}

TEST_F(TextLayouterTest, LineSpacingTruncationAndPages) {
    TextSettings settings;
    settings.lineSpacing = 10;
    TextLayout spaced = Lay("一\n二\n三", {100, 0}, settings);
    float h = spaced.lines[0].height;
    EXPECT_FLOAT_EQ(spaced.lines[2].top, 2 * (h + 10));
    EXPECT_FLOAT_EQ(spaced.preferredHeight, 2 * (h + 10) + h);

    // Room for two lines (with spacing) per page.
    const Vector2 rect{100, 2 * h + 10 + 1};
    settings.overflow = TextOverflow::Truncate;
    TextLayout cut = Lay("一\n二\n三\n四\n五", rect, settings);
    for (const auto& ch : cut.characters) {
        // Line feeds are left out, since they have nothing to show on any line.
        if (ch.character != '\n') {
            EXPECT_EQ(ch.visible, ch.lineNumber < 2);
        }
    }

    settings.overflow = TextOverflow::Page;
    // This setting counts pages from 1 while pageNumber counts from 0, so 2 shows the lines whose
    // pageNumber is 1.
    settings.pageToDisplay = 2;
    TextLayout paged = Lay("一\n二\n三\n四\n五", rect, settings);
    EXPECT_EQ(paged.pageCount, 3);
    std::vector<int> pages;
    for (const auto& line : paged.lines)
        pages.push_back(line.pageNumber);
    EXPECT_EQ(pages, (std::vector<int>{0, 0, 1, 1, 2}));
    // Each page starts at the top of the rect again: the third line is back at 0 and the fourth
    // one step below it.
    EXPECT_FLOAT_EQ(paged.lines[2].top, 0.0f);
    EXPECT_FLOAT_EQ(paged.lines[3].top, h + 10);
    for (const auto& ch : paged.characters) {
        if (ch.character != '\n') {
            EXPECT_EQ(ch.visible, ch.pageNumber == 1) << ch.lineNumber;
        }
    }
}

TEST_F(TextLayouterTest, PreferredWidthIsTheWidestUnwrappedLine) {
    TextSettings settings;
    // These calls do not go through Lay, so the size has to be set here.
    settings.fontSize = kSize;
    EXPECT_FLOAT_EQ(TextLayouter::PreferredWidth("一二三\n一二三四五", settings), 5 * kSize);
    EXPECT_FLOAT_EQ(TextLayouter::PreferredWidth("", settings), 0.0f);
    TextLayout empty = Lay("", {100, 100});
    EXPECT_TRUE(empty.characters.empty());
    // An empty text has no line at all, unlike one ending in a line feed, which gets an empty last
    // line.
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_FLOAT_EQ(empty.preferredHeight, 0.0f);
}

}  // namespace
}  // namespace fog
