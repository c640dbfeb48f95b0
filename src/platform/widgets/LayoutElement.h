#pragma once

#include "platform/scene/Component.h"
#include "platform/widgets/LayoutInterfaces.h"

namespace fog {

// Overrides the sizes a node reports to layout groups (a value below 0 means "not set"), or
// takes it out of its parent's layout.
class LayoutElement : public Component, public ILayoutElement {
public:
    void SetIgnoreLayout(bool on);
    void SetMinSize(float width, float height);
    void SetPreferredSize(float width, float height);
    void SetFlexibleSize(float width, float height);

    bool IgnoreLayout() const override { return m_ignore; }
    float MinWidth() const override { return m_minW; }
    float MinHeight() const override { return m_minH; }
    float PreferredWidth() const override { return m_prefW; }
    float PreferredHeight() const override { return m_prefH; }
    float FlexibleWidth() const override { return m_flexW; }
    float FlexibleHeight() const override { return m_flexH; }
    int LayoutPriority() const override { return 1; }

private:
    bool m_ignore = false;
    float m_minW = -1, m_minH = -1, m_prefW = -1, m_prefH = -1, m_flexW = -1, m_flexH = -1;
};

}  // namespace fog
