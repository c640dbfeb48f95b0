// The headless driver against the real game over the test resource root, with a few widgets
// of the test's own on the canvas: taps go through the real pointer path, time passes only
// through the script, and failures name their lines.
#include "game/HeadlessGame.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "FixtureEnvironment.h"
#include "core/CommonDefine.h"
#include "platform/base/FrameTime.h"
#include "platform/base/Timers.h"
#include "platform/base/WallClock.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "services/AudioManager.h"

namespace fog {
namespace {

// Starts a fresh game in its main scene for each test and drives it with script text. A test puts
// nodes of its own on the canvas or asks for a sound, hands RunScript a few lines, then checks the
// exit code, the output and what changed in nodes, clocks or the save file. The code is 0 when the
// script went through, 1 when a step failed and 2 when the script itself is wrong. Wall time and
// frame counts are read before and after a script, so a test can tell what the script spent.
class HeadlessGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessOptions options;
        options.resDir = FOGTALK_FIXTURE_RES;
        options.dataDir = m_folder.Path();
        // WallSecondsSinceStart and the saved-time check in the last test repeat this date, so the
        // three must change together.
        options.now = DateTime::FromCivil(2040, 1, 1, 21, 0, 0);
        options.startAt = HeadlessOptions::StartAt::Main;
        m_game = std::make_unique<HeadlessGame>(options);
        ASSERT_TRUE(m_game->Ok()) << m_game->Error();
        // Drops what start-up wrote, because some tests compare a script's whole output with an
        // exact string.
        m_game->TakeOutput();
    }
    // Also runs when SetUp stopped at an ASSERT; reset does nothing if no game was made.
    void TearDown() override { m_game.reset(); }

    // A button at (x, y) canvas units from the centre, counting its clicks.
    Node* AddButton(Node& parent, const char* name, Vector2 pos, Vector2 size, int& clicks) {
        Node* n = parent.CreateChild(name);
        n->Rect().SetAnchoredPosition(pos);
        n->Rect().SetSizeDelta(size);
        // The Image gives the node an area the pointer can hit; in a later test Cover blocks a tap
        // with an Image alone.
        n->AddComponent<Image>();
        // The counter is captured by reference and the button lives until TearDown, so no click
        // may come once the test body has returned.
        n->AddComponent<Button>()->OnClick().Add([&clicks] { ++clicks; });
        return n;
    }
    // Reads the wall clock instead of counting frames, so `clock` jumps show up here as well as
    // waited time.
    double WallSecondsSinceStart() const {
        return WallClock::Now().SecondsSince(DateTime::FromCivil(2040, 1, 1, 21, 0, 0));
    }

    // Declared before m_game, so it is destroyed after it and the folder outlives the game that
    // writes there.
    test::ScopedDataFolder m_folder;
    std::unique_ptr<HeadlessGame> m_game;
};

TEST_F(HeadlessGameTest, TapsPressTheRealPointerPathOnNodesTextsAndWords) {
    int panel = 0, left = 0, right = 0;
    Node* p = AddButton(m_game->Canvas(), "Panel", {0, 300}, {400, 200}, panel);
    Node* label = p->CreateChild("Label");
    label->Rect().SetSizeDelta({400, 60});
    // A label that takes no pointer itself: a tap on it lands on its button.
    auto* labelText = label->AddComponent<Text>();
    labelText->SetText("阅读完毕");
    labelText->SetRaycastTarget(false);
    // Seven characters of 28 units fill the article's 196 units; each half is a button.
    Node* article = m_game->Canvas().CreateChild("Article");
    article->Rect().SetSizeDelta({196, 40});
    auto* text = article->AddComponent<Text>();
    text->SetFontSize(28);
    text->SetText("雾港的旧<b>档案袋</b>");
    // Words are tapped where they stand in the line, which runs from -98 to 98. "雾港" covers -98 to
    // -42, inside this button's -98 to 0. Zero alpha hides the button, yet it must still take the
    // tap.
    AddButton(*article, "Left", {-49, 0}, {98, 40}, left)
        ->GetComponent<Image>()
        ->SetColor({0, 0, 0, 0});
    // "档案袋" starts after four characters, at -98 + 4 × 28 = 14, and ends at 98, inside this
    // button's 0 to 98. The tags count for no width.
    AddButton(*article, "Right", {49, 0}, {98, 40}, right)
        ->GetComponent<Image>()
        ->SetColor({0, 0, 0, 0});
    m_game->Wait(0.1);

    // A plain "Article" works because the node is a direct child of the canvas, where paths start.
    // The last line passes on a part of the label's text.
    const auto [code, output] = m_game->RunScript(
        "tap */Panel\n"
        "tap \"阅读完毕\"       # the label, inside the panel\n"
        "tap */Article \"雾港\"\n"
        "tap Article \"档案袋\"\n"
        "expect text */Label \"完毕\"\n");
    EXPECT_EQ(code, 0) << output;
    // One tap came by the panel's path, the other through its label.
    EXPECT_EQ(panel, 2);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
}

TEST_F(HeadlessGameTest, ScrollBringsANodeOfALongListIntoViewAndDragMovesIt) {
    // A 400-unit list at the canvas's middle holding 20 items of 200 units: item 15 lies far
    // below the canvas.
    Node* list = m_game->Canvas().CreateChild("List");
    list->Rect().SetSizeDelta({720, 400});
    list->AddComponent<Image>();
    Node* content = list->CreateChild("Content");
    // Stretched along the list's top edge with the pivot on that edge: a zero width delta means
    // full width, and the anchored y is how far the content has been scrolled up.
    content->Rect().SetAnchors({0, 1}, {1, 1});
    content->Rect().SetPivot({0.5f, 1});
    content->Rect().SetSizeDelta({0, 4000});
    for (int i = 0; i < 20; ++i) {
        Node* item = content->CreateChild("Item");
        item->Rect().SetAnchors({0, 1}, {1, 1});
        item->Rect().SetPivot({0.5f, 1});
        // Item 15 starts 15 × 200 = 3000 units below the content's top, item 17 at 3400.
        item->Rect().SetAnchoredPosition({0, -200.0f * i});
        item->Rect().SetSizeDelta({0, 200});
        // A row found by its text even while it is scrolled out of view.
        if (i == 17)
            item->AddComponent<Text>()->SetText("第十七行");
    }
    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->SetMovementType(MovementType::Clamped);
    m_game->Wait(0.1);

    // The second look at item 15, after the wait, shows that the list stays where `scroll` put it.
    // Going back to item 0 takes row 17 out of view, so finding it by text has to scroll again.
    // The pair is not const because std::tie assigns to it below.
    auto [code, output] = m_game->RunScript(
        "expect no */Content/Item[15]\n"
        "scroll */Content/Item[15]\n"
        "expect */Content/Item[15]\n"
        "wait 0.5\n"
        "expect */Content/Item[15]\n"
        "scroll */Content/Item[0]\n"
        "expect no \"第十七行\"\n"
        "scroll \"第十七行\"\n"
        "expect \"第十七行\"\n"
        "scroll */Nothing\n");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(output, "expect failed at 10: scroll */Nothing: no such node\n");
    const float before = content->Rect().AnchoredPosition().y;
    // Row 17 was just brought into view, so the content is far from its top and has room to come
    // down. A positive drag goes down the screen while the anchored y grows upwards, hence the
    // smaller y.
    std::tie(code, output) = m_game->RunScript("drag */List 0 300 0.2\nwait 1\n");
    EXPECT_EQ(code, 0) << output;
    EXPECT_LT(content->Rect().AnchoredPosition().y, before - 100);  // pulled down with the finger
}

TEST_F(HeadlessGameTest, FailuresNameTheirLineAndTheRunGoesOn) {
    int clicks = 0;
    AddButton(m_game->Canvas(), "Panel", {0, 0}, {200, 200}, clicks);
    // Created after Panel and so drawn over it, across the centre where the tap lands.
    Node* cover = m_game->Canvas().CreateChild("Cover");
    cover->Rect().SetSizeDelta({100, 100});
    cover->AddComponent<Image>();
    const double before = WallSecondsSinceStart();

    const auto [code, output] = m_game->RunScript(
        "wait 1\n"
        "tap */Panel\n"
        "expect */Nothing\n"
        "expect no */Cover\n"
        "until */Nothing 0.5\n"
        "wait 2\n");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(output,
              "expect failed at 2: tap */Panel: covered by Canvas/Cover\n"
              "expect failed at 3: expect */Nothing: no such node\n"
              "expect failed at 4: expect no */Cover: visible at Canvas/Cover\n"
              "expect failed at 5: until */Nothing 0.5: not visible within 0.5 s\n");
    EXPECT_EQ(clicks, 0);
    // The waits give 1 + 0.5 + 2 = 3.5 s: the failed `until` uses its whole limit, while the
    // failed tap and expects take no time.
    EXPECT_NEAR(WallSecondsSinceStart() - before, 3.5, 1e-6);
}

TEST_F(HeadlessGameTest, AWrongScriptRunsNothing) {
    const std::int64_t frames = FrameTime::FrameCount();
    const auto [code, output] = m_game->RunScript("wait 5\nwalk */Panel\n");
    EXPECT_EQ(code, 2);
    EXPECT_EQ(output, "script error at 2: walk */Panel: unknown command \"walk\"\n");
    EXPECT_EQ(FrameTime::FrameCount(), frames);
}

TEST_F(HeadlessGameTest, TimePassesOnlyThroughTheScript) {
    Node* late = m_game->Canvas().CreateChild("Late");
    late->SetActive(false);
    Timers::After(2.0, [late] { late->SetActive(true); });
    const double before = WallSecondsSinceStart();
    const std::int64_t frames = FrameTime::FrameCount();

    // `until` ends as soon as the node shows, here after the timer's 2 s and not at the 5 s limit.
    auto [code, output] = m_game->RunScript("until */Late 5\n");
    EXPECT_EQ(code, 0) << output;
    EXPECT_NEAR(WallSecondsSinceStart() - before, 2.0, 0.05);

    std::tie(code, output) = m_game->RunScript("clock +3600\nclock -600\n");
    EXPECT_EQ(code, 0) << output;
    // 2 + 3600 - 600 = 3002: the jumps move the wall clock both ways.
    EXPECT_NEAR(WallSecondsSinceStart() - before, 3002.0, 0.05);

    std::tie(code, output) = m_game->RunScript("wait 90\n");
    EXPECT_NEAR(WallSecondsSinceStart() - before, 3092.0, 0.05);
    // The clock jumps bring no frames: only 2 s of `until` and 90 s of `wait` count, at 60 frames
    // a second.
    EXPECT_NEAR(static_cast<double>(FrameTime::FrameCount() - frames), 92 * 60, 4);
}

TEST_F(HeadlessGameTest, SoundsStateAndQuitReportAndSave) {
    // Empties the log of earlier requests, so that "unlock" is the one sound to report.
    AudioManager::TakeRequestLog();
    AudioManager::PlaySound("unlock");
    // The `wait 60` after `quit` must not turn the result into a failure.
    const auto [code, output] = m_game->RunScript("sounds\nsounds\nstate\nquit\nwait 60\n");
    EXPECT_EQ(code, 0) << output;
    // The second "sounds" has nothing new to say.
    EXPECT_NE(output.find("\nsound unlock\n{\"Character\":"), std::string::npos) << output;
    EXPECT_NE(output.find("\"OfflineTime\":{\"timeInlong\":" +
                          std::to_string(DateTime::FromCivil(2040, 1, 1, 21, 0, 0).ticks)),
              std::string::npos)
        << "a new game's clock is the session's";
    EXPECT_NE(output.find("Save Player data Succeed!"), std::string::npos) << output;
    EXPECT_TRUE(m_game->QuitRequested());
    EXPECT_TRUE(std::filesystem::exists(CommonDefine::SAVE_PATH()));
}

}  // namespace
}  // namespace fog
