/*
 * Resizes a node, one axis at a time, to the minimum or preferred size that LayoutUtility reports
 * for it. Changing a fit mode or enabling the component only flags the layout as changed; the size
 * itself is written when SetLayoutHorizontal and SetLayoutVertical are called.
 */
#include "platform/widgets/ContentSizeFitter.h"

#include "platform/scene/Invalidation.h"
#include "platform/scene/Node.h"
#include "platform/widgets/LayoutUtility.h"

namespace fog {

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
    m_horizontal = m;
    Invalidation::LayoutChanged();
}

void ContentSizeFitter::SetVerticalFit(FitMode m) {
    m_vertical = m;
    Invalidation::LayoutChanged();
}

void ContentSizeFitter::OnEnable() {
    Invalidation::LayoutChanged();
}

void ContentSizeFitter::SetLayoutHorizontal() {
    // Unconstrained returns before touching the rectangle, so the width set by anchors or other
    // code stays.
    if (m_horizontal == FitMode::Unconstrained)
        return;
    const float size = m_horizontal == FitMode::MinSize
                           ? LayoutUtility::MinSize(GetNode(), Axis::Horizontal)
                           : LayoutUtility::PreferredSize(GetNode(), Axis::Horizontal);
    Rect().SetSizeWithCurrentAnchors(Axis::Horizontal, size);
}

void ContentSizeFitter::SetLayoutVertical() {
    if (m_vertical == FitMode::Unconstrained)
        return;
    const float size = m_vertical == FitMode::MinSize
                           ? LayoutUtility::MinSize(GetNode(), Axis::Vertical)
                           : LayoutUtility::PreferredSize(GetNode(), Axis::Vertical);
    Rect().SetSizeWithCurrentAnchors(Axis::Vertical, size);
}

}  // namespace fog
