#pragma once

#include "platform/scene/Component.h"
#include "platform/widgets/LayoutInterfaces.h"

namespace fog {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its own node to the min or preferred size its layout elements report (a text's
// preferred height, a layout group's total).
class ContentSizeFitter : public Component, public ILayoutController {
public:
    void SetHorizontalFit(FitMode m);
    void SetVerticalFit(FitMode m);
    FitMode HorizontalFit() const { return m_horizontal; }
    FitMode VerticalFit() const { return m_vertical; }

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    bool ControlsSelf() const override { return true; }
    void OnEnable() override;

private:
    FitMode m_horizontal = FitMode::Unconstrained;
    FitMode m_vertical = FitMode::Unconstrained;
};

}  // namespace fog
