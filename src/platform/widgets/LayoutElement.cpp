/*
 * Stores the size overrides and the ignore flag that layout queries read back through the getters.
 * Each setter marks layout as pending even when the value is unchanged, and nothing moves until
 * layout next runs.
 */
#include "platform/widgets/LayoutElement.h"

#include "platform/scene/Invalidation.h"

namespace fog {

void LayoutElement::SetIgnoreLayout(bool on) {
    m_ignore = on;
    Invalidation::LayoutChanged();
}

void LayoutElement::SetMinSize(float width, float height) {
    m_minW = width;
    m_minH = height;
    Invalidation::LayoutChanged();
}

void LayoutElement::SetPreferredSize(float width, float height) {
    m_prefW = width;
    m_prefH = height;
    Invalidation::LayoutChanged();
}

void LayoutElement::SetFlexibleSize(float width, float height) {
    m_flexW = width;
    m_flexH = height;
    Invalidation::LayoutChanged();
}

}  // namespace fog
