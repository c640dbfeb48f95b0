/*
 * Runs tweens, sprite animation and particles over simulated seconds and checks the values they
 * leave on nodes, along with the geometry of laid-out text. Each time-based test starts its
 * motion, advances the driver past a chosen moment and then reads the node or component. Tweens
 * live in a static store rather than in the nodes, so the fixture empties it around each test.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "platform/base/LogCapture.h"
#include "platform/motion/NodeTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/ParticleSystem.h"
#include "platform/widgets/Text.h"

namespace fog {
namespace {

class MotionTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Tweens::Clear();
    }
    void TearDown() override {
        // Cleared before the base fixture is torn down, the reverse of the set-up order, so no
        // tween is left holding a node or a callback that refers to a finished test's locals.
        Tweens::Clear();
        AppFixture::TearDown();
    }
};

TEST_F(MotionTest, NodeTweensReachTheirEndValuesAndCompleteInOrder) {
    Node* n = Root().CreateChild("N");
    auto* img = n->AddComponent<Image>();
    auto* group = n->AddComponent<CanvasGroup>();
    std::vector<int> order;
    // Started as 1, 2, 3 but lasting 0.2, 0.1 and 0.3 seconds, the three finish as 2, 1, 3, which
    // shows that completion follows the end time and not the order of creation.
    NodeTweens::MoveAnchoredX(*n, 720, 0.2f).OnComplete([&] { order.push_back(1); });
    NodeTweens::Fade(*img, 0.0f, 0.1f).OnComplete([&] { order.push_back(2); });
    NodeTweens::Fade(*group, 0.5f, 0.3f).OnComplete([&] { order.push_back(3); });
    NodeTweens::MoveWorld(*n->Parent()->CreateChild("M"), {-2.14f, 3.3f, 0}, 0.2f);
    driver->Seconds(0.5);
    EXPECT_FLOAT_EQ(n->Rect().AnchoredPosition().x, 720);
    EXPECT_FLOAT_EQ(img->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
    // The target is given in world units and stored relative to the parent, so it is compared with
    // a tolerance for the rounding of the conversion.
    EXPECT_NEAR(Root().Find("M")->Rect().WorldPosition().x, -2.14f, 1e-5f);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
}

TEST_F(MotionTest, TweensDieWithTheirNode) {
    Node* n = Root().CreateChild("N");
    bool completed = false;
    NodeTweens::MoveAnchoredY(*n, 100, 1.0f).OnComplete([&] { completed = true; });
    NodeTweens::ShakeRotation(*n, 1.0f, 60);
    EXPECT_TRUE(Tweens::IsTweening(n));
    driver->Frames(2);
    Node::Destroy(n);
    // No flush comes between Destroy and this check: the node's tweens must go at the call itself,
    // not when the node is finally freed.
    EXPECT_FALSE(Tweens::IsTweening(n));
    driver->Seconds(1.5);  // a live tween would write into freed memory here
    EXPECT_FALSE(completed);
}

TEST_F(MotionTest, AnimatorPlaysNamedStatesOnTheBaseLayer) {
    Node* n = Root().CreateChild("Voice");
    n->AddComponent<Image>();
    auto* a = n->AddComponent<Animator>();
    Animator::State play;
    play.frames = {"voice_1", "voice_2", "voice_3"};
    play.framesPerSecond = 10;
    Animator::State wait;
    wait.frames = {"voice_3"};
    a->AddState(Animator::kBaseLayer, "Play", play);
    a->AddState(Animator::kBaseLayer, "Wait", wait);
    a->Play("Play");
    EXPECT_EQ(a->CurrentState(), "Play");
    // At 10 frames per second each sprite lasts 0.1 s, so 0.15 s falls in the middle of the second
    // one.
    driver->Seconds(0.15);
    EXPECT_EQ(n->GetComponent<Image>()->Sprite(), "voice_2");
    a->Play("Wait");
    // The state name changes as soon as Play is called, but the sprite is read only after a frame
    // has advanced the animator.
    driver->Frames(1);
    EXPECT_EQ(n->GetComponent<Image>()->Sprite(), "voice_3");
    LogCapture log;
    a->Play("Nope");
    // An unknown state leaves the current one playing and logs a single entry.
    EXPECT_EQ(a->CurrentState(), "Wait");
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(MotionTest, ParticlesBurstLiveTheirLifetimeAndClear) {
    Node* n = Root().CreateChild("Sparks");
    auto* p = n->AddComponent<ParticleSystem>();
    ParticleSystem::Settings s;
    s.burst = 12;
    // With no emission time, the whole burst has to appear inside Play, before any frame runs. The
    // 12 particles share a 0.5 s lifetime, so all are present at 0.25 s and none at 0.65 s.
    s.duration = 0;
    s.lifetime = 0.5f;
    p->SetSettings(s);
    p->Play();
    EXPECT_EQ(p->ParticleCount(), 12);
    driver->Seconds(0.25);
    EXPECT_EQ(p->ParticleCount(), 12);
    driver->Seconds(0.4);
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_FALSE(p->IsAlive());
    p->Emit(5);
    p->Clear();
    EXPECT_EQ(p->ParticleCount(), 0);
}

// Character geometry comes back in the text rectangle's local coordinates (origin at the
// pivot, y up), whatever the pivot.
TEST_F(MotionTest, TextCharactersAreInLocalCoordinates) {
    Node* n = Root().CreateChild("T");
    n->Rect().SetSizeDelta({400, 200});
    n->Rect().SetPivot({0, 1});
    auto* t = n->AddComponent<Text>();
    t->SetFontSize(30);
    t->SetText("雾港");
    const TextCharInfo first = t->LocalCharacter(0);
    const TextCharInfo raw = t->Layout().characters[0];
    EXPECT_FLOAT_EQ(first.topLeftX, raw.topLeftX);   // pivot at the top-left: x is unchanged
    EXPECT_FLOAT_EQ(first.ascender, -raw.ascender);  // and y flips
    EXPECT_GT(first.ascender, first.descender);
    n->Rect().SetPivot({0.5f, 0.5f});
    const TextCharInfo centred = t->LocalCharacter(1);
    // Raw layout positions run right and down from the top-left corner. In a 400 by 200 rectangle
    // with a central pivot that corner is at (-200, 100), so x loses 200 and y becomes 100 minus
    // the raw value.
    EXPECT_FLOAT_EQ(centred.topLeftX, t->Layout().characters[1].topLeftX - 200);
    EXPECT_FLOAT_EQ(centred.descender, 100 - t->Layout().characters[1].descender);
    // Indices count characters, not UTF-8 bytes, and the last one is included: 0 to 1 returns
    // both.
    EXPECT_EQ(t->CharacterText(0, 1), "雾港");
}

}  // namespace
}  // namespace fog
