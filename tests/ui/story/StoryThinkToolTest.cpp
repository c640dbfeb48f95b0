// The think tools' buttons and the scan ripple in the reader.
#include <algorithm>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "rules/GameplayManager.h"
#include "rules/ItemStateManager.h"
#include "rules/PlayerStateManager.h"
#include "ui/story/StoryArticleView.h"
#include "ui/story/StoryBigThink.h"
#include "ui/story/StoryScreenTest.h"
#include "ui/story/StorySmallThink.h"
#include "ui/story/StoryTermScanEffect.h"

namespace fog::test {
namespace {

using State = StoryThinkTool::State;

class StoryThinkToolTest : public StoryScreenTest {};

TEST_F(StoryThinkToolTest, ButtonsRecoverWithTheCoolDownAcrossARestart) {
    OpenArticle(1001);
    StorySmallThink* small = Reader().SmallThink();
    StoryBigThink* big = Reader().BigThink();
    EXPECT_EQ(small->GetState(), State::Standby);
    EXPECT_EQ(big->GetState(), State::Standby);

    // Arming one tool stands the other by; a second press disarms.
    ASSERT_TRUE(Tap("*/Tools/Big/Btn"));
    EXPECT_EQ(big->GetState(), State::On);
    ASSERT_TRUE(Tap("*/Tools/Small/Btn"));
    EXPECT_EQ(small->GetState(), State::On);
    EXPECT_EQ(big->GetState(), State::Standby);
    EXPECT_EQ(Reader().OpState(), StoryArticleView::OperationState::SmallThink);
    ASSERT_TRUE(Tap("*/Tools/Small/Btn"));
    EXPECT_EQ(small->GetState(), State::Standby);
    EXPECT_EQ(Reader().OpState(), StoryArticleView::OperationState::Reading);

    // A tap on the body with nothing armed does nothing; armed, it spends the tool.
    ASSERT_TRUE(TapBody());
    EXPECT_TRUE(GameplayManager::Instance()->PlayerMgr->IsSmallThinkOk());
    ASSERT_TRUE(Tap("*/Tools/Small/Btn"));
    ASSERT_TRUE(TapBody());
    EXPECT_FALSE(GameplayManager::Instance()->PlayerMgr->IsSmallThinkOk());
    Wait(1.0 / 60);
    EXPECT_EQ(small->GetState(), State::Recover);
    EXPECT_FALSE(small->Btn()->Interactable());
    EXPECT_LT(small->Img()->FillAmount(), 0.1f);
    small->SetIsOn(true);  // ignored while recovering
    EXPECT_EQ(small->GetState(), State::Recover);
    Wait(15);
    EXPECT_NEAR(small->Img()->FillAmount(), 0.5f, 0.05f);

    // The cool-down's end is saved: ten seconds away leave it recovering, nearly full.
    Wait(5);
    Restart(5);
    OpenArticle(1001);
    small = Reader().SmallThink();
    EXPECT_EQ(small->GetState(), State::Recover);
    EXPECT_GT(small->Img()->FillAmount(), 0.8f);
    EXPECT_EQ(Reader().BigThink()->GetState(), State::Standby);
    Wait(5);
    EXPECT_EQ(small->GetState(), State::Standby);
    EXPECT_FLOAT_EQ(small->Img()->FillAmount(), 1.0f);
    EXPECT_TRUE(small->Btn()->Interactable());
}

// The big think's 180 s and the tip think's 300 s are stamped in the player's state too: half of
// either spent away from the game leaves it half recovered, the rest brings it back.
struct CoolDownCase {
    const char* name;
    bool (PlayerStateManager::*use)();
    bool (PlayerStateManager::*ready)() const;
    float (PlayerStateManager::*progress)() const;
    double seconds;
    bool bigThinkButton;  // the tip think's button shows only when a hidden clue is left
};

TEST_F(StoryThinkToolTest, TheBigAndTipThinksRecoverAcrossARestartToo) {
    const CoolDownCase cases[] = {
        {"big", &PlayerStateManager::UseBigThink, &PlayerStateManager::IsBigThinkOk,
         &PlayerStateManager::GetBigThinkCurCDPercentage, 180, true},
        {"tip", &PlayerStateManager::UseTipThink, &PlayerStateManager::IsTipThinkOk,
         &PlayerStateManager::GetTipThinkCurCDPercentage, 300, false},
    };
    for (const CoolDownCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenArticle(1001);
        ASSERT_TRUE((GameplayManager::Instance()->PlayerMgr.get()->*c.use)());
        Wait(6);  // the periodic save takes the stamp
        Restart(c.seconds / 2 - 6);
        OpenArticle(1001);
        const PlayerStateManager* player = GameplayManager::Instance()->PlayerMgr.get();
        EXPECT_FALSE((player->*c.ready)());
        EXPECT_NEAR((player->*c.progress)(), 0.5f, 0.02f);
        if (c.bigThinkButton) {
            EXPECT_EQ(Reader().BigThink()->GetState(), State::Recover);
            EXPECT_NEAR(Reader().BigThink()->Img()->FillAmount(), 0.5f, 0.02f);
        }
        Restart(c.seconds / 2 + 1);
        OpenArticle(1001);
        player = GameplayManager::Instance()->PlayerMgr.get();
        EXPECT_TRUE((player->*c.ready)());
        if (c.bigThinkButton)
            EXPECT_EQ(Reader().BigThink()->GetState(), State::Standby);
    }
}

TEST_F(StoryThinkToolTest, RippleRunsTheLatestCallbackAndHidesAfterTheLastPlay) {
    OpenArticle(1001);
    StoryTermScanEffect& ripple = *Reader().ScanEffect();
    std::vector<char> calls;
    ripple.Play(3, {10, 20}, [&] { calls.push_back('a'); });
    EXPECT_TRUE(ripple.IsShowing());
    EXPECT_FLOAT_EQ(ripple.Rect().LocalScale().x, 3.0f);
    Wait(0.5);
    ripple.PlayFullScreen([&] { calls.push_back('b'); });
    EXPECT_FLOAT_EQ(ripple.Rect().LocalScale().x, 22.0f);
    EXPECT_FLOAT_EQ(ripple.Rect().LocalPosition().y, -140.0f);
    Wait(0.4);
    EXPECT_EQ(calls, std::vector<char>{'b'});
    Wait(0.5);
    EXPECT_EQ(calls, (std::vector<char>{'b', 'b'}));
    EXPECT_TRUE(ripple.IsShowing());  // 0.9 s after the second
    Wait(0.4);
    EXPECT_FALSE(ripple.IsShowing());
}

}  // namespace
}  // namespace fog::test

namespace fog::test {
namespace {

TEST_F(StoryThinkToolTest, TheReaderAsksForItsTutorialStepsAsItReachesThem) {
    auto asked = [this](int step) {
        return std::find(guides->Steps.begin(), guides->Steps.end(), step) != guides->Steps.end();
    };
    OpenArticle(1001);
    EXPECT_TRUE(asked(2));
    EXPECT_FALSE(asked(7));
    ASSERT_TRUE(Tap("*/Tools/Big/Btn"));
    EXPECT_TRUE(asked(7));
    ASSERT_TRUE(Tap("*/Tools/Big/Btn"));

    // The tip think shows once the folders are in and two small thinks (more than the
    // article's one) were spent, while a hidden clue still waits.
    GameplayManager& gm = *GameplayManager::Instance();
    gm.ItemMgr->CollectItem(10001);
    gm.ItemMgr->CollectItem(20004);
    for (int use = 0; use < 2; ++use) {
        ASSERT_TRUE(Tap("*/Tools/Small/Btn"));
        ASSERT_TRUE(TapBody());
        Wait(31);
    }
    EXPECT_TRUE(game->IsVisible("*/Tools/Tip/Btn"));
    EXPECT_TRUE(asked(8));
}

}  // namespace
}  // namespace fog::test
