// The enlarged portrait in the real game: the shipped prologue, the real pointer path.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixtures/FixtureEnvironment.h"
#include "game/HeadlessGame.h"
#include "platform/scene/Node.h"
#include "platform/testing/UiTestDriver.h"
#include "platform/widgets/Image.h"
#include "rules/GameplayManager.h"
#include "rules/PlayerStateManager.h"

namespace fog {
namespace {

struct PortraitCase {
    const char* name;
    const char* target;  // what the player taps in N's chat
    const char* picture;
};

TEST(ChatPortraitTest, TappingAHeadOrAPictureInABubbleOpensItEnlarged) {
    const PortraitCase cases[] = {
        {"N's head", "*/Content/ChatBubble[0]/IconContainer/Icon", "icon_bigtx_1"},
        {"her picture", "*/Content/ChatBubble[2]/ChatContent/Picture", "notes_last_page"},
    };
    for (const PortraitCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScopedDataFolder folder;
        HeadlessOptions options;
        options.resDir = FOGTALK_RES_DIR;
        options.dataDir = folder.Path();
        options.now = DateTime::FromCivil(2026, 12, 23, 20, 0, 0);
        options.startAt = HeadlessOptions::StartAt::Main;
        HeadlessGame game(options);
        ASSERT_TRUE(game.Ok()) << game.Error();
        // The tutorial's windows would cover the chat.
        auto& done = GameplayManager::Instance()->PlayerMgr->GuideDoneIdList();
        for (int step = 1; step <= 20; ++step)
            done.push_back(step);
        game.Wait(5.0);
        ASSERT_EQ(game.RunScript("tap */Contact1\nwait 20\n").first, 0);
        Node* tapped = game.Find(c.target);
        ASSERT_NE(tapped, nullptr);
        EXPECT_FALSE(game.IsVisible("*/HeadIconView"));
        ASSERT_TRUE(game.Driver().Tap(*tapped));
        ASSERT_TRUE(game.IsVisible("*/HeadIconView"));
        Node* picture = game.Find("*/HeadIconView/Frame/Picture");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetComponent<Image>()->Sprite(), c.picture);
        // A tap anywhere on the enlarged view closes it, back on the same chat.
        ASSERT_TRUE(game.Driver().Tap(*game.Find("*/HeadIconView")));
        EXPECT_FALSE(game.IsVisible("*/HeadIconView"));
        EXPECT_TRUE(game.IsVisible("*/ChatWindow"));
    }
}

}  // namespace
}  // namespace fog
