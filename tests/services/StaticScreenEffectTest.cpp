/*
 * Checks that the effect hands its alpha and its enabled state on to the noise overlay.
 */
#include "services/StaticScreenEffect.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/scene/Node.h"
#include "platform/widgets/NoiseOverlay.h"

namespace fog {
namespace {

TEST(StaticScreenEffectTest, TheClueFlashDrivesTheOverlayAndLeavesItClearAndOff) {
    Node node("Effect");
    auto* effect = node.AddComponent<StaticScreenEffect>();
    NoiseOverlay* overlay = effect->Overlay();
    ASSERT_NE(overlay, nullptr);
    effect->SetEnabled(false);
    EXPECT_FALSE(overlay->Enabled());

    effect->SetEnabled(true);
    effect->alpha = 0.2f;
    effect->Update();
    EXPECT_TRUE(overlay->Enabled());
    EXPECT_FLOAT_EQ(overlay->Alpha(), 0.2f);

    // SetAlpha passes the zero on without waiting for an Update; otherwise the overlay would be
    // switched off still holding 0.2.
    effect->alpha = 0.0f;
    effect->SetAlpha();
    effect->SetEnabled(false);
    EXPECT_FLOAT_EQ(overlay->Alpha(), 0.0f);
    EXPECT_FALSE(overlay->Enabled());
}

}  // namespace
}  // namespace fog
