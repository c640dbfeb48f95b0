// The headless driver's script language: what a wrong script is told, and how targets find
// nodes in a small tree shaped like the main screen's.
#include <gtest/gtest.h>

#include <memory>

#include "game/UiScript.h"
#include "game/UiTarget.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Text.h"

namespace fog {
namespace {

// Checks the script language in two parts, without starting a game. UiScript::Check takes a whole
// script and gives back one message for each wrong line, which the first tests compare with the
// exact text. UiTarget::Parse turns a path or quoted words into a target, and its Find looks that
// up in a small node tree built by hand. The tree holds decoys with the same text, off the canvas
// or inactive, so a lookup that ignores visibility returns the wrong node.
struct CheckCase {
    const char* script;
    const char* error;  // the one expected line; "" for a good script
};

TEST(UiScriptCheck, NamesEachWrongLineAndAcceptsEveryCommand) {
    const CheckCase cases[] = {
        {"wait 9.5\nuntil */Toggles/Story 12\ntap \"阅读完毕\"\ntap */Article \"旧档案袋\"\n"
         "press */Card 1.5\ndrag */List 0 -400 0.5\nscroll */Content/Item[12]\nswipe right\n"
         "back\nshake\nclock +3600\nclock -60\nexpect */MavTitle\nexpect no */QuitWindow\n"
         "expect text */MavTitle \"雾语 # 不是注释\"\nshot a.png\ntree\ntree */NavWin\nsounds\n"
         "state\nquit # leaves\n\n   # only a comment\n",
         ""},
        {"jump 3", "script error at 1: jump 3: unknown command \"jump\""},
        {"wait\n", "script error at 1: wait: usage: wait S"},
        {"\nwait soon", "script error at 2: wait soon: \"soon\" is no number of seconds or units"},
        {"wait -1", "script error at 1: wait -1: \"-1\" is no number of seconds or units"},
        {"tap */Card[x]",
         "script error at 1: tap */Card[x]: [N] wants a whole number from 0 in "
         "\"Card[x]\""},
        {"tap UIRoot//Nav",
         "script error at 1: tap UIRoot//Nav: empty name in the path "
         "\"UIRoot//Nav\""},
        {"tap \"open", "script error at 1: a quote is not closed"},
        {"tap */Article words",
         "script error at 1: tap */Article words: the words to tap are "
         "written in quotes"},
        {"clock 60", "script error at 1: clock 60: usage: clock +S|-S"},
        {"swipe sideways", "script error at 1: swipe sideways: usage: swipe left|right|up|down"},
        {"expect text */Title 雾语",
         "script error at 1: expect text */Title 雾语: the words to "
         "expect are written in quotes"},
        {"back now", "script error at 1: back now: usage: back"},
    };
    for (const CheckCase& c : cases) {
        const auto errors = UiScript::Check(c.script);
        if (*c.error == '\0') {
            EXPECT_TRUE(errors.empty()) << c.script << "\n" << (errors.empty() ? "" : errors[0]);
        } else {
            // Stops before errors[0] would be read from an empty list.
            ASSERT_EQ(errors.size(), 1u) << c.script;
            EXPECT_EQ(errors[0], c.error);
        }
    }
}

TEST(UiScriptCheck, EveryWrongLineIsToldNotOnlyTheFirst) {
    EXPECT_EQ(UiScript::Check("wait 1\nfly\nwait 2\nswim\n").size(), 2u);
}

// Canvas → UIRoot → {Nav → Toggles → {Chat, Story}, Content → Item ×3, Off (off the canvas),
// Hidden (inactive)} with a few texts.
class UiTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_canvas = std::make_unique<Node>("Canvas");
        m_canvas->Rect().SetSizeDelta({720, 1280});
        // A scale other than 1 makes sure that rectangles come back in canvas units: Story must
        // measure 180 wide, not 1.8.
        m_canvas->Rect().SetLocalScale(0.01f);
        Node* root = Child(*m_canvas, "UIRoot", {0, 0}, {720, 1280});
        // Nav is 120 high and centred 580 below the middle, so it spans -640 to -520 and touches
        // the canvas's bottom edge.
        Node* toggles =
            Child(*Child(*root, "Nav", {0, -580}, {720, 120}), "Toggles", {0, 0}, {720, 120});
        m_chat = Child(*toggles, "Chat", {-270, 0}, {180, 120});
        m_story = Child(*toggles, "Story", {-90, 0}, {180, 120});
        Node* content = Child(*root, "Content", {0, 0}, {720, 800});
        // The items are centred at 300, 100 and -100. At 160 high they leave gaps of 40 and stay
        // inside the content's 800.
        for (int i = 0; i < 3; ++i)
            m_items.push_back(Child(*content, "Item", {0, 300.0f - 200 * i}, {720, 160}));
        m_items[1]->AddComponent<Text>()->SetText("旧档案袋 <b>雾港</b>");
        m_items[2]->AddComponent<Text>()->SetText("雾港");
        // Active but far outside the canvas, so its text must not win a search.
        m_off = Child(*root, "Off", {10000, 10000}, {0, 0});
        m_off->AddComponent<Text>()->SetText("雾港");
        m_hidden = Child(*root, "Hidden", {0, 0}, {100, 100});
        m_hidden->AddComponent<Text>()->SetText("雾港");
        // Lies in the middle of the canvas and comes last under the root; being inactive is the
        // one thing that keeps it from being found.
        m_hidden->SetActive(false);
    }
    // The position runs from the parent's centre with y upwards. The parent owns the new node and
    // the caller only borrows the pointer.
    static Node* Child(Node& parent, const char* name, Vector2 pos, Vector2 size) {
        Node* n = parent.CreateChild(name);
        n->Rect().SetAnchoredPosition(pos);
        n->Rect().SetSizeDelta(size);
        return n;
    }
    // A target that cannot be parsed fails the test here, so a null result that a case expects
    // means that no node was found.
    Node* Find(const char* words) {
        std::string error;
        const auto target = UiTarget::Parse(words, error);
        EXPECT_TRUE(target) << words << ": " << error;
        return target ? target->Find(*m_canvas) : nullptr;
    }

    // Owns the whole tree; the pointers below are valid as long as it lives.
    std::unique_ptr<Node> m_canvas;
    Node* m_chat = nullptr;
    Node* m_story = nullptr;
    std::vector<Node*> m_items;
    Node* m_off = nullptr;
    Node* m_hidden = nullptr;
};

TEST_F(UiTargetTest, PathsSuffixesIndexesAndTextsFindTheirNodes) {
    // Indexes count from 0, so Item[3] is past the last of three, and a name without an index
    // takes the first.
    const struct {
        const char* target;
        Node* expected;
    } cases[] = {
        {"UIRoot/Nav/Toggles/Story", m_story},
        {"*/Toggles/Chat", m_chat},
        {"*/Story", m_story},
        {"Nav/Toggles/Story", nullptr},  // a path starts at the canvas root
        {"*/Content/Item[2]", m_items[2]},
        {"UIRoot/Content/Item", m_items[0]},
        {"*/Item[3]", nullptr},
        {"\"旧档案袋 雾港\"", m_items[1]},  // tags are not part of the shown text
        {"\"雾港\"", m_items[2]},           // the top-most visible one, not Off or Hidden
        {"\"无此字\"", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Find(c.target), c.expected) << c.target;
}

TEST_F(UiTargetTest, VisibleMeansActiveAndOnTheCanvas) {
    EXPECT_TRUE(UiTarget::IsVisible(*m_story, *m_canvas));
    EXPECT_FALSE(UiTarget::IsVisible(*m_off, *m_canvas));
    EXPECT_FALSE(UiTarget::IsVisible(*m_hidden, *m_canvas));
    // A suffix prefers a visible match over an earlier hidden one.
    m_off->SetName("Item");
    // Now first under the root, the renamed node comes before the content's items in tree order,
    // yet it still lies off the canvas.
    m_off->SetSiblingIndex(0);
    EXPECT_EQ(Find("*/Item"), m_items[0]);
    // The rectangle is measured from the canvas's top left corner with y downwards. Story's centre
    // is 90 left of and 580 below the middle, so x = 360 - 90 - 90 = 180 and y = 640 + 580 - 60 =
    // 1160.
    const Rect r = UiTarget::CanvasRect(*m_story, *m_canvas);
    EXPECT_FLOAT_EQ(r.x, 180);
    EXPECT_FLOAT_EQ(r.y, 1160);
    EXPECT_FLOAT_EQ(r.width, 180);
    EXPECT_FLOAT_EQ(r.height, 120);
}

}  // namespace
}  // namespace fog
