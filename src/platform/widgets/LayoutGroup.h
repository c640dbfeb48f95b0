#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/RectTransform.h"
#include "platform/widgets/LayoutInterfaces.h"

namespace fog {

class Node;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct Padding {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    friend bool operator==(const Padding&, const Padding&) = default;
};

// Arranges the active children of its node one after another along one axis (top to bottom
// or left to right), inside the padding, with spacing between them, aligned in the free space
// by the child alignment. With "control size" on an axis it also sets the children's sizes
// from their preferred sizes; "force expand" shares the free space among them. Children end
// up anchored at the top-left. It reports the total as its node's preferred size.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    Padding GetPadding() const { return m_padding; }
    void SetPadding(Padding p);
    float Spacing() const { return m_spacing; }
    void SetSpacing(float s);
    TextAnchor ChildAlignment() const { return m_alignment; }
    void SetChildAlignment(TextAnchor a);
    void SetChildControlSize(bool width, bool height);
    void SetChildForceExpand(bool width, bool height);
    bool IsVertical() const { return m_vertical; }
    // Children in reverse sibling order: the last sibling comes first (at the top or left).
    void SetReverseArrangement(bool on);
    bool ReverseArrangement() const { return m_reverse; }

    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1); }
    float MinWidth() const override { return m_totalMin[0]; }
    float PreferredWidth() const override { return m_totalPreferred[0]; }
    float FlexibleWidth() const override { return m_totalFlexible[0]; }
    float MinHeight() const override { return m_totalMin[1]; }
    float PreferredHeight() const override { return m_totalPreferred[1]; }
    float FlexibleHeight() const override { return m_totalFlexible[1]; }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit LayoutGroup(bool vertical) : m_vertical(vertical) {}

private:
    std::vector<Node*> LayoutChildren() const;
    void ChildSizes(Node& child, int axis, float& min, float& preferred, float& flexible) const;
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);
    float StartOffset(int axis, float requiredWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    void SetChildAlongAxis(Node& child, int axis, float pos, float size, bool setSize) const;

    bool m_vertical;
    bool m_reverse = false;
    Padding m_padding;
    float m_spacing = 0;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_controlSize[2] = {true, true};
    bool m_forceExpand[2] = {false, false};
    float m_totalMin[2] = {0, 0};
    float m_totalPreferred[2] = {0, 0};
    float m_totalFlexible[2] = {0, 0};
};

}  // namespace fog
