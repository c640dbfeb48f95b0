// The article reader on the small story's article 1001: links over the drawn text, scans,
// collecting, the tip think, finishing, the music and the pending hint.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/pool/ViewPools.h"
#include "platform/runtime/App.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/ParticleSystem.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "rules/GameplayManager.h"
#include "rules/ItemStateManager.h"
#include "rules/PlayerStateManager.h"
#include "rules/StoryStateManager.h"
#include "services/AudioManager.h"
#include "services/PlayerSettings.h"
#include "ui/shell/CommonWindow.h"
#include "ui/shell/CommonWindowMgr.h"
#include "ui/shell/NavWinView.h"
#include "ui/shell/UIRoot.h"
#include "ui/story/StoryArticleView.h"
#include "ui/story/StoryChapterView.h"
#include "ui/story/StoryChaterOptionView.h"
#include "ui/story/StoryInterface.h"
#include "ui/story/StoryLinkText.h"
#include "ui/story/StoryScannedItemEffect.h"
#include "ui/story/StoryScreenTest.h"
#include "ui/story/StoryTermScanEffect.h"

namespace fog::test {
namespace {

// Opens articles in a running game, acts on the reader through taps, scrolls and direct calls,
// lets time pass with Wait, then checks states, nodes and sounds. Expected positions and hits are
// worked out from the laid-out text, through the link segments and their world boxes, so they
// follow the layout instead of being fixed by hand. The audio request log is shared: taking it
// just before a step keeps earlier sounds out of the check. StorySettingsTest shields the other
// tests from text size and reduced motion, which live in a singleton.
constexpr const char* kPool = "SotryArticle";

class StoryArticleViewTest : public StoryScreenTest {
protected:
    // The three accessors go through Instance() on each call and dereference unchecked: they need
    // a running game, and no reference is kept here across a Restart.
    ItemStateManager& Items() { return *GameplayManager::Instance()->ItemMgr; }
    PlayerStateManager& Player() { return *GameplayManager::Instance()->PlayerMgr; }
    StoryStateManager& Stories() { return *GameplayManager::Instance()->StoryMgr; }
    // The nodes of that name shown under `node`.
    static int ActiveNamed(const Node& node, const std::string& name) {
        // A node under a hidden parent counts as 0 even when its own flag is set, since
        // ActiveInHierarchy takes the parents into account.
        int n = node.Name() == name && node.ActiveInHierarchy() ? 1 : 0;
        for (Node* child : node.Children())
            n += ActiveNamed(*child, name);
        return n;
    }
    static int ActiveLights(const Node& node) { return ActiveNamed(node, "effect_11_light02"); }
    // Matches a whole log entry such as "sound ThinkTipBtn" or "music bgm_fog_harbor"; order and
    // repeats do not matter.
    bool HasSound(const std::vector<std::string>& log, const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    // Which links a scan of that shape should find, from the segments' world boxes.
    template <typename Touches>
    std::vector<int> Expected(Touches touches) {
        std::vector<int> out;
        // Links are visited in index order and left at the first touching segment, so a wrapped
        // link appears once and the result can be compared with LastScan() element by element.
        for (int i = 0; i < Links().storyInfoCount; ++i) {
            for (const StoryLinkSegment& seg : Segments(i)) {
                if (touches(SegmentWorldBox(i, seg))) {
                    out.push_back(i);
                    break;
                }
            }
        }
        return out;
    }
};

TEST_F(StoryArticleViewTest, LinksMarkersAndRedLinesLieOverTheirCharacters) {
    OpenArticle(1001);
    const std::vector<std::pair<int, std::string>> clues = {
        {30002, "雾港"},
        {10001, "叶秋云"},
        {20003, "牛皮纸档案袋，袋口用红线缠了三圈，封口处还压着一枚旧邮票"},
        {20001, "截图"},
        {20002, "旧船票"},
        {20004, "值班记录"},
        {30003, "夜航"}};
    ASSERT_EQ(Links().storyInfoCount, static_cast<int>(clues.size()));
    EXPECT_EQ(Links().GetText()->GetText().find("\n\n"), std::string::npos)
        << "blank lines between paragraphs become one break";
    for (std::size_t i = 0; i < clues.size(); ++i) {
        EXPECT_EQ(Links().storyInfo[i].Id, clues[i].first);
        EXPECT_EQ(Links().storyInfo[i].GetText(), clues[i].second);
    }
    const int wrapped = LinkOf(20003);
    ASSERT_EQ(Segments(wrapped).size(), 2u);

    Items().ScanItem(20003);
    Items().ScanItem(20002);
    Wait(0.1);
    // The two folders start found; the long item has a marker per line.
    std::vector<StoryScannedItemEffect*> markers;
    for (StoryScannedItemEffect* m : Reader().ActiveMarkers()) {
        if (m->ItemId() == 20003)
            markers.push_back(m);
    }
    // The two folders give 2, the wrapped 20003 gives 2 and 20002 gives 1, which makes 5.
    ASSERT_EQ(Reader().ActiveMarkers().size(), 5u);
    ASSERT_EQ(markers.size(), 2u);
    // Position is compared in world space, whatever parent the node hangs under, and width in
    // local units, as GetLength measures it. seg.end is the last character itself, not one past
    // it.
    auto expectOver = [&](Node& node, int link, const StoryLinkSegment& seg) {
        const Vector3 want = SegmentCenterWorld(link, seg);
        const Vector3 got = node.Rect().WorldPosition();
        EXPECT_NEAR(got.x, want.x, 1e-3f);
        EXPECT_NEAR(got.y, want.y, 1e-3f);
        EXPECT_NEAR(node.Rect().Width(), Links().storyInfo[link].GetLength(seg.start, seg.end),
                    1e-3f);
    };
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(markers[k]->ItemId(), 20003);
        EXPECT_EQ(markers[k]->Index(), k);
        expectOver(markers[k]->GetNode(), wrapped, Segments(wrapped)[k]);
    }

    // Tapping the first line's marker collects the item: both lines burst, one light flies.
    StoryScannedItemEffect* first = markers[0];
    StoryScannedItemEffect* second = markers[1];
    // The tap goes to the first line alone, yet both lights must go out: the state belongs to the
    // item, and its markers follow together.
    ASSERT_TRUE(Tap(first->GetNode()));
    EXPECT_EQ(Items().GetItemState(20003), ItemAndTermState::COLLECTED);
    EXPECT_FALSE(first->Light()->ActiveSelf());
    EXPECT_FALSE(second->Light()->ActiveSelf());
    EXPECT_EQ(ActiveLights(game->GetApp().Root()), 1);
    ASSERT_EQ(Reader().ActiveRedLines().size(), 2u);
    for (int k = 0; k < 2; ++k)
        expectOver(*Reader().ActiveRedLines()[k], wrapped, Segments(wrapped)[k]);

    // Once the flight and its 0.8 s are over, the markers and the light are back in the pool.
    const Vector3 target = UIRoot::Instance()->GetColleciontBtnWorldPos();
    const Vector3 from = SegmentCenterWorld(wrapped, Segments(wrapped)[0]);
    // The light covers 5 world units a second, so a distance of 10 takes 2 s. The wait is then 2.9
    // s: the flight, the 0.8 s after it and 0.1 s of slack.
    const double flight = std::hypot(target.x - from.x, target.y - from.y) / 5.0;
    Wait(flight + 0.9);
    EXPECT_FALSE(ViewPools::IsSpawned(kPool, &first->GetNode()));
    EXPECT_FALSE(ViewPools::IsSpawned(kPool, &second->GetNode()));
    EXPECT_EQ(ViewPools::SpawnedCount(kPool), 2 + 3);  // two red lines, three other markers
}

TEST_F(StoryArticleViewTest, SmallThinkFindsTheCluesWithinItsRadiusAndNoneBeyond) {
    OpenArticle(1001);
    // States are recorded first because the clues do not start alike: the two folders are already
    // found, so an untouched clue must be compared with its own earlier state, not with UNLOCKED.
    std::vector<ItemAndTermState> before;
    for (int i = 0; i < Links().storyInfoCount; ++i) {
        const StoryLinkInfo& link = Links().storyInfo[i];
        before.push_back(link.TagType == StoryTagType::ITEM ? Items().GetItemState(link.Id)
                                                            : Items().GetTermState(link.Id));
    }
    // The reach is in text units: ScanLines() times 21, so 4 lines would give 84.
    const float radius = GameplayManager::Instance()->GameplayConfig.ScanLines() * 21.0f;
    ASSERT_TRUE(Tap("*/Tools/Small/Btn"));
    // The tap before this one armed the tool; this one scans. Aiming at the words puts the centre
    // on clue 20002 wherever the layout placed it.
    auto [code, out] = game->RunScript("tap */Body \"旧船票\"\n");
    ASSERT_EQ(code, 0) << out;
    const Vector3 centre = Reader().PointerWorld();
    // Boxes and centre are in world units. TransformVector applies the scale without the position,
    // which turns the text-unit radius into a world length.
    const float r = Links().GetText()->Rect().TransformVector({radius, 0, 0}).x;
    const std::vector<int> expected = Expected([&](const Rect& box) {
        // Distance from the centre to the box along x, 0 when the centre lies within its span. For
        // a box from 2 to 4, a centre at 1 gives max(1, 0, -3) = 1 and a centre at 3 gives max(-1,
        // 0, -1) = 0.
        const float dx = std::max({box.x - centre.x, 0.0f, centre.x - box.XMax()});
        const float dy = std::max({box.y - centre.y, 0.0f, centre.y - box.YMax()});
        return dx * dx + dy * dy <= r * r;
    });
    // The hits are known right after the tap, while the states change later, so this list is
    // checked before the wait.
    EXPECT_EQ(Reader().LastScan(), expected);
    ASSERT_FALSE(expected.empty());
    ASSERT_LT(expected.size(), 4u) << "the scan should not reach the whole article";
    EXPECT_NE(std::find(expected.begin(), expected.end(), LinkOf(20002)), expected.end());

    EXPECT_EQ(Items().GetItemState(20002), ItemAndTermState::UNLOCKED);  // not before 0.8 s
    Wait(0.9);
    for (int i = 0; i < Links().storyInfoCount; ++i) {
        const StoryLinkInfo& link = Links().storyInfo[i];
        const bool found = std::find(expected.begin(), expected.end(), i) != expected.end();
        const ItemAndTermState state = link.TagType == StoryTagType::ITEM
                                           ? Items().GetItemState(link.Id)
                                           : Items().GetTermState(link.Id);
        EXPECT_EQ(state, found ? ItemAndTermState::SCANNED : before[i]) << link.Id;
    }
}

TEST_F(StoryArticleViewTest, BigThinkScansTheFixedAreaMeasuredWhenTheArticleLoads) {
    OpenArticle(1001);
    // The reader was set up while the story tab was parked at size 0.
    const auto corners = Reader().Scroll()->GetNode().Rect().WorldCorners();
    const Rect area = Reader().TextRect();
    EXPECT_FLOAT_EQ(area.x, -2.811094f);
    EXPECT_FLOAT_EQ(area.y, -5.075412f);
    EXPECT_NEAR(area.width, corners[2].x - corners[0].x, 1e-4f);
    EXPECT_NEAR(area.height, corners[2].y - corners[0].y, 1e-4f);
    // Two zero widths would agree in the comparison above; this demands a real area.
    ASSERT_GT(area.width, 1.0f);

    Reader().Scroll()->SetVerticalNormalizedPosition(0.0f);  // the article's end in view
    Wait(0.1);
    ASSERT_TRUE(Tap("*/Tools/Big/Btn"));
    ASSERT_TRUE(TapBody());
    const std::vector<int> expected = Expected([&](const Rect& box) {
        // Strict comparisons: a box that merely shares an edge with the area is outside, whereas
        // the circle scan counts a touch.
        return box.XMax() > area.x && box.x < area.XMax() && box.YMax() > area.y &&
               box.y < area.YMax();
    });
    EXPECT_EQ(Reader().LastScan(), expected);
    ASSERT_FALSE(expected.empty());
    EXPECT_LT(expected.size(), static_cast<std::size_t>(Links().storyInfoCount));
}

TEST_F(StoryArticleViewTest, TipThinkRevealsAHiddenClueOrSpendsItselfOnNone) {
    OpenArticle(1002);  // no clues at all
    // With nothing to reveal the think is still spent, but no mask comes up.
    Reader().OnTipThinkBtnClick();
    EXPECT_FALSE(Player().IsTipThinkOk());
    EXPECT_FALSE(game->IsVisible("UIRoot/Mask"));

    Restart(301);  // past the tip think's cool-down
    OpenArticle(1001);
    const int hidden = GameplayManager::Instance()->GetHideItemIdByChapterId(1001);
    ASSERT_NE(hidden, 0);
    AudioManager::TakeRequestLog();
    Reader().OnTipThinkBtnClick();
    EXPECT_TRUE(HasSound(AudioManager::TakeRequestLog(), "sound ThinkTipBtn"));
    EXPECT_TRUE(game->IsVisible("UIRoot/Mask"));
    // By 2.1 s the mask is gone with the clue still UNLOCKED, and by 2.1 + 0.8 = 2.9 s it is
    // SCANNED, so the change has to fall between the two checks.
    Wait(2.1);
    EXPECT_FALSE(game->IsVisible("UIRoot/Mask"));
    EXPECT_EQ(Items().GetItemState(hidden), ItemAndTermState::UNLOCKED);
    Wait(0.8);
    EXPECT_EQ(Items().GetItemState(hidden), ItemAndTermState::SCANNED);
}

TEST_F(StoryArticleViewTest, FinishingWaitsForTheObviousCluesOnly) {
    OpenArticle(1001);
    Node* disabled = game->Find("*/Finish/FinishDisableBtn");
    ASSERT_TRUE(disabled && disabled->ActiveInHierarchy());
    Reader().Scroll()->SetVerticalNormalizedPosition(0.0f);
    Wait(0.1);
    ASSERT_TRUE(Tap("*/Finish/FinishDisableBtn"));
    ASSERT_NE(CommonWindowMgr::Instance()->OpenCommonWin(), nullptr);
    EXPECT_EQ(CommonWindowMgr::Instance()->OpenCommonWin()->GetText(),
              StoryArticleView::kRefusalText);
    // The window is confirmed and given time to close, so that it does not lie over the finish
    // button at the later tap.
    CommonWindowMgr::Instance()->OpenCommonWin()->OnConfirmBtn();
    Wait(0.5);

    // The two folders collected; the hidden clues still wait, and do not hold it back.
    Items().CollectItem(10001);
    // No ScanItem call is needed here, because both folders start out found; the hidden 20002 is
    // scanned before it is collected in other tests.
    Items().CollectItem(20004);
    Wait(0.1);
    EXPECT_TRUE(Reader().IsAllItemDicFound());
    EXPECT_FALSE(disabled->ActiveInHierarchy());
    AudioManager::TakeRequestLog();
    ASSERT_TRUE(Tap("*/Finish/FinishBtn"));
    EXPECT_EQ(Stories().GetArticleReadState(1001), ArticleReadState::FINISHED);
    EXPECT_TRUE(HasSound(AudioManager::TakeRequestLog(), "sound FinishReadBtn"));
    EXPECT_TRUE(game->IsVisible("*/End/Stamp"));
    EXPECT_FALSE(game->IsVisible("*/End/Finish"));
    EXPECT_FALSE(game->IsVisible("*/FinishTips"));
}

TEST_F(StoryArticleViewTest, MusicStartsBelowItsDepthAndStopsWhenTheTabChanges) {
    OpenArticle(1001);
    AudioManager::TakeRequestLog();
    // Position 1 is the top and 0 the end, so 0.95 is 5% down and silent, while 0.85 is 15% down
    // and starts the music: the depth lies between them.
    Reader().Scroll()->SetVerticalNormalizedPosition(0.95f);
    Wait(0.1);
    EXPECT_FALSE(AudioManager::instance->IsPlaying());
    Reader().Scroll()->SetVerticalNormalizedPosition(0.85f);
    Wait(0.1);
    EXPECT_TRUE(HasSound(AudioManager::TakeRequestLog(), "music bgm_fog_harbor"));
    EXPECT_TRUE(AudioManager::instance->IsPlaying());
    UIRoot::Instance()->NavWin()->ClickNavButtion(MainInterfaceType::Chat);
    Wait(3.2);
    EXPECT_FALSE(AudioManager::instance->IsPlaying());

    // Opened to show a clue, scrolling leaves the music off.
    OpenArticle(1001, 20002, false);
    // 0.1 is far below the depth that started the music before, so the silence comes from how the
    // article was opened.
    Reader().Scroll()->SetVerticalNormalizedPosition(0.1f);
    Wait(0.1);
    EXPECT_FALSE(AudioManager::instance->IsPlaying());
}

// Scrolled past its depth while the music was off, the article still has its own music once the
// player turns the music on again.
TEST_F(StoryArticleViewTest, MusicTurnedOnAgainPlaysThisArticlesMusic) {
    AudioManager::instance->SetMusicAudioCategory(false);
    OpenArticle(1001);
    Reader().Scroll()->SetVerticalNormalizedPosition(0.85f);
    Wait(0.1);
    EXPECT_FALSE(AudioManager::instance->IsPlaying());
    // Emptied before music is allowed again, so the entry checked below must come from the switch
    // or from the scroll after it, whichever starts the music.
    AudioManager::TakeRequestLog();
    AudioManager::instance->SetMusicAudioCategory(true);
    Reader().Scroll()->SetVerticalNormalizedPosition(0.8f);
    Wait(0.1);
    EXPECT_TRUE(HasSound(AudioManager::TakeRequestLog(), "music bgm_fog_harbor"));
    EXPECT_EQ(AudioManager::instance->MusicName(), "bgm_fog_harbor");
}

TEST_F(StoryArticleViewTest, AHintOnACollectedItemIsShownOnceThenForgotten) {
    Items().ScanItem(20002);
    Items().CollectItem(20002);
    OpenArticle(1001, 20002, true);
    // The player state holds the hinted id until the article is shown again without one; 0 then
    // means no hint.
    EXPECT_EQ(Player().ShowHintItemId(), 20002);
    Node* frame = game->Find("*/Body/HintFrame");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->GetComponent<Image>()->Enabled());
    const float clueY = Links().storyInfo[LinkOf(20002)].GetFirstCharacterPos().y;
    // A loose bound: it shows that the frame went to the clue's height, give or take 300 units,
    // without fixing its exact place.
    EXPECT_LE(std::fabs(frame->Rect().LocalPosition().y - clueY), 300.0f);

    Story().ShowArticleView(1001, 0, false);  // from its section row
    Wait(0.5);
    EXPECT_EQ(Player().ShowHintItemId(), 0);
    EXPECT_FALSE(frame->GetComponent<Image>()->Enabled());
}

TEST_F(StoryArticleViewTest, HiddenClueCounterShakesWhenItsCountChanges) {
    OpenArticle(1001);
    const int before = GameplayManager::Instance()->GetHideItemCountByChapterId(1001);
    ASSERT_GT(before, 0);
    Node* counter = game->Find("*/StoryArticleView/ClueTip");
    ASSERT_TRUE(game->IsVisible(*counter));
    EXPECT_NEAR(counter->Rect().WorldPosition().x, -2.14f, 0.01f);
    EXPECT_NEAR(counter->Rect().WorldPosition().y, 3.3f, 0.01f);
    EXPECT_EQ(counter->Find("Count")->GetComponent<Text>()->GetText(), std::to_string(before));
    Items().ScanItem(20002);
    Items().CollectItem(20002);
    // At 0.1 s the old number still shows, and 1.0 s later the new one must. The number changes in
    // the course of the shake, so a check made too early sees the old count.
    Wait(0.1);
    EXPECT_EQ(counter->Find("Count")->GetComponent<Text>()->GetText(), std::to_string(before));
    Wait(1.0);
    EXPECT_EQ(counter->Find("Count")->GetComponent<Text>()->GetText(), std::to_string(before - 1));
    EXPECT_FLOAT_EQ(counter->Rect().LocalRotationZ(), 0.0f);
}

}  // namespace
}  // namespace fog::test

namespace fog::test {
namespace {

class StorySettingsTest : public StoryArticleViewTest {
protected:
    // The reset and the directory come before the base setup, so whatever it builds sees default
    // settings and the test's own directory.
    void SetUp() override {
        PlayerSettings::Instance().Reset();
        PlayerSettings::SetConfigDir(data.Path());
        StoryArticleViewTest::SetUp();
    }
    void TearDown() override {
        StoryArticleViewTest::TearDown();
        // The settings object outlives the fixture: without this reset, a text size of 3 or
        // reduced motion would carry over into later tests.
        PlayerSettings::Instance().Reset();
        PlayerSettings::SetConfigDir("");
    }
    // Content y (from the content's top, y up) of a character's top-left corner.
    float ContentY(int index) {
        // The text and the scroll content are different rects, so the corner goes from text space
        // to world and from there into content space. A character 100 units below the content's
        // top gives -100.
        Text& body = *Links().GetText();
        const TextCharInfo c = body.LocalCharacter(index);
        const Vector3 w = body.Rect().TransformPoint({c.topLeftX, c.ascender, 0});
        return Reader().Scroll()->Content()->Rect().InverseTransformPoint(w).y;
    }
};

TEST_F(StorySettingsTest, ALargerTextFlowsAgainAroundTheLineBeingRead) {
    OpenArticle(1001);
    Items().ScanItem(20002);
    Wait(0.1);
    Node& content = *Reader().Scroll()->Content();
    content.Rect().SetAnchoredY(520);
    Wait(0.1);
    // Scrolling down raises the content: 520 units up puts the view's top edge at -520 in content
    // coordinates.
    const float top = -content.Rect().AnchoredPosition().y;
    int first = 0;
    // Skips characters whose top lies above the edge. With the edge at -520, one at -510 is passed
    // over and one at -530 ends the search, giving an offset of -10. Some character has to lie
    // below the edge.
    while (ContentY(first) > top)
        ++first;
    const float before = ContentY(first) - top;

    PlayerSettings::Instance().SetTextSize(3);
    Wait(0.1);
    EXPECT_FLOAT_EQ(Links().GetText()->FontSize(), 30.0f * PlayerSettings::TextScale(3));
    // The same offset, taken with the new scroll position: a character pushed from -530 to -690
    // needs the content at 680, since -690 + 680 = -10 again.
    EXPECT_NEAR(ContentY(first) + content.Rect().AnchoredPosition().y, before, 1.0f);
    // The marker follows its characters into their new place.
    const int link = LinkOf(20002);
    const StoryScannedItemEffect* marker = nullptr;
    for (StoryScannedItemEffect* m : Reader().ActiveMarkers()) {
        if (m->ItemId() == 20002 && m->Index() == 0)
            marker = m;
    }
    ASSERT_NE(marker, nullptr);
    // The segments are read again after the new layout; positions from before the change would be
    // out of date.
    const Vector3 want = SegmentCenterWorld(link, Segments(link)[0]);
    EXPECT_NEAR(marker->GetNode().Rect().WorldPosition().y, want.y, 1e-3f);
    EXPECT_NEAR(marker->GetNode().Rect().WorldPosition().x, want.x, 1e-3f);
}

TEST_F(StorySettingsTest, UnderReducedMotionTheRippleIsAPlainHighlight) {
    OpenArticle(1001);
    Node* ring = game->Find("*/ScanEffect/Ring");
    ASSERT_NE(ring, nullptr);
    // Both plays use the same arguments in the same open article, so the different animator state
    // comes from the setting alone.
    Reader().ScanEffect()->Play(3, {0, 0}, {});
    EXPECT_EQ(ring->GetComponent<Animator>()->CurrentState(), "Wait");
    PlayerSettings::Instance().SetReducedMotion(true);
    Reader().ScanEffect()->Play(3, {0, 0}, {});
    EXPECT_EQ(ring->GetComponent<Animator>()->CurrentState(), "Still");
    Wait(0.4);
    EXPECT_FLOAT_EQ(ring->Rect().LocalScale().x, 1.0f);
}

// Under reduced motion nothing else in the story tab shakes, sparkles or fades either: a
// locked chapter's lock stays still, an armed tool does not bubble, a found term does not
// flash, the hidden-clue counter simply changes its number, and a collected clue goes without
// a burst or a light flying to the notebook.
TEST_F(StorySettingsTest, UnderReducedMotionNothingShakesSparklesOrFades) {
    PlayerSettings::Instance().SetReducedMotion(true);
    Node& root = game->GetApp().Root();
    ASSERT_TRUE(Tap("*/Toggles/Story"));
    StoryChaterOptionView& locked = *Story().ChapterView()->Options()[1];
    ASSERT_TRUE(locked.IsLocked());
    ASSERT_TRUE(Tap(locked.GetNode()));
    // With motion on, the lock is tilted 0.2 s after the tap, so a zero angle at this moment means
    // no shake rather than a finished one.
    Wait(0.2);
    EXPECT_FALSE(locked.IsShaking());
    EXPECT_FLOAT_EQ(locked.LockImage()->GetNode().Rect().LocalRotationZ(), 0.0f);

    OpenArticle(1001);
    AudioManager::TakeRequestLog();
    ASSERT_TRUE(Tap("*/Tools/Small/Btn"));
    // Reduced motion takes away the picture, not the sound: the bubbling is still requested while
    // no particle is alive.
    EXPECT_TRUE(HasSound(AudioManager::TakeRequestLog(), "sound Bubbles-Water"));
    EXPECT_FALSE(game->Find("*/Tools/Small/Particles")->GetComponent<ParticleSystem>()->IsAlive());
    ASSERT_EQ(Items().GetTermState(30002), ItemAndTermState::UNLOCKED);
    auto [code, out] = game->RunScript("tap */Body \"雾港\"\n");
    ASSERT_EQ(code, 0) << out;
    Wait(0.9);
    ASSERT_EQ(Items().GetTermState(30002), ItemAndTermState::SCANNED);
    EXPECT_EQ(ActiveNamed(root, StoryArticleView::kTermFlash), 0);

    Node* counter = game->Find("*/StoryArticleView/ClueTip");
    Text* count = counter->Find("Count")->GetComponent<Text>();
    const int hidden = GameplayManager::Instance()->GetHideItemCountByChapterId(1001);
    ASSERT_EQ(count->GetText(), std::to_string(hidden));
    Items().ScanItem(20002);
    Items().CollectItem(20002);
    // With motion on, the old number would still show at 0.1 s; without the shake the new one is
    // already there.
    Wait(0.1);
    EXPECT_EQ(count->GetText(), std::to_string(hidden - 1));
    EXPECT_FLOAT_EQ(counter->Rect().LocalRotationZ(), 0.0f);
    EXPECT_EQ(ActiveNamed(root, StoryArticleView::kCounterEffect), 0);

    Items().ScanItem(20003);
    Wait(0.1);
    std::vector<StoryScannedItemEffect*> markers;
    for (StoryScannedItemEffect* m : Reader().ActiveMarkers()) {
        if (m->ItemId() == 20003)
            markers.push_back(m);
    }
    ASSERT_EQ(markers.size(), 2u);
    ASSERT_EQ(markers[0]->Index(), 0);
    AudioManager::TakeRequestLog();
    ASSERT_TRUE(Tap(markers[0]->GetNode()));
    EXPECT_EQ(Items().GetItemState(20003), ItemAndTermState::COLLECTED);
    EXPECT_TRUE(HasSound(AudioManager::TakeRequestLog(), "sound Blood-Stab"));
    EXPECT_EQ(ActiveLights(root), 0);
    EXPECT_FALSE(game->IsVisible("UIRoot/Mask"));
    for (StoryScannedItemEffect* marker : markers) {
        EXPECT_FALSE(marker->GetNode().Find("Burst")->GetComponent<ParticleSystem>()->IsAlive());
    }
    // There is no flight to wait for: both markers are back in the pool within 0.1 s, instead of
    // after the flight and its 0.8 s.
    Wait(0.1);
    for (StoryScannedItemEffect* marker : markers)
        EXPECT_FALSE(ViewPools::IsSpawned(kPool, &marker->GetNode()));
}

}  // namespace
}  // namespace fog::test

namespace fog::test {
namespace {

TEST_F(StoryArticleViewTest, OpenedToShowAClueTheReaderScrollsItIntoView) {
    OpenArticle(1001, 30003, false);  // the article's last clue
    const int link = LinkOf(30003);
    const Vector3 clue = SegmentCenterWorld(link, Segments(link)[0]);
    const auto view = Reader().Scroll()->GetNode().Rect().WorldCorners();
    EXPECT_GT(Reader().Scroll()->Content()->Rect().AnchoredPosition().y, 0.0f);
    // Corner 0 is at the bottom and corner 1 at the top, so the clue's centre has to lie strictly
    // between the view's edges.
    EXPECT_GT(clue.y, view[0].y);
    EXPECT_LT(clue.y, view[1].y);
}

TEST_F(StoryArticleViewTest, AnArmedToolBubblesUntilItIsPutDown) {
    OpenArticle(1001);
    AudioManager::TakeRequestLog();
    ASSERT_TRUE(Tap("*/Tools/Small/Btn"));
    EXPECT_TRUE(HasSound(AudioManager::TakeRequestLog(), "sound Bubbles-Water"));
    // A second tap on the armed tool puts it down. The check before it emptied the log, so the
    // empty log below also shows that this tap makes no sound.
    ASSERT_TRUE(Tap("*/Tools/Small/Btn"));
    ASSERT_TRUE(TapBody());  // disarmed: nothing is scanned, nothing plays
    EXPECT_TRUE(AudioManager::TakeRequestLog().empty());
    EXPECT_TRUE(Player().IsSmallThinkOk());
}

}  // namespace
}  // namespace fog::test
