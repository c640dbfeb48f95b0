/*
 * Binds a tab to its toggle and template values, then lets the toggle drive everything: each
 * change repaints the tab, and turning on also reports the interface type. Open takes the same
 * path by setting the toggle, so a press and a call from code end in the same callback.
 */
#include "ui/shell/NavButtonView.h"

#include "platform/prefab/JsonValues.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"

namespace fog {

void NavButtonView::Init(std::function<void(MainInterfaceType)> callback) {
    ViewBinder bind(GetNode());
    InterfaceType = static_cast<MainInterfaceType>(bind.Int("InterfaceType", 0));
    m_onSprite = bind.String("OnSprite");
    m_offSprite = bind.String("OffSprite");
    m_image = bind.Field<Image>("m_image");
    m_label = bind.Field<Text>("m_label");
    if (m_label)
        m_label->SetText(bind.String("Label"));
    // A missing or unreadable colour keeps the current one, white at first.
    if (const auto* on = bind.Value("OnColor"))
        m_onColor = JsonValues::ColorOf(*on).value_or(m_onColor);
    if (const auto* off = bind.Value("OffColor"))
        m_offColor = JsonValues::ColorOf(*off).value_or(m_offColor);
    // Without this a second Init would leave two listeners, and one press would report twice.
    if (m_toggle)
        m_toggle->OnValueChanged().Remove(m_toggleListener);
    m_toggle = GetNode().GetComponent<Toggle>();
    m_onToggleOn = std::move(callback);
    if (m_toggle) {
        m_toggleListener = m_toggle->OnValueChanged().Add([this](bool on) { OnValueChanged(on); });
        // Paints the starting state directly, so Init itself does not run the callback, even for a
        // tab already on.
        ShowSprite(m_toggle->IsOn());
    }
}

void NavButtonView::Open() {
    if (m_toggle)
        m_toggle->SetIsOn(true);
}

bool NavButtonView::IsOn() const {
    return m_toggle && m_toggle->IsOn();
}

void NavButtonView::OnValueChanged(bool on) {
    ShowSprite(on);
    if (on && m_onToggleOn)
        m_onToggleOn(InterfaceType);
}

void NavButtonView::ShowSprite(bool on) {
    if (m_image)
        m_image->SetSprite(on ? m_onSprite : m_offSprite);
    if (m_label)
        m_label->SetColor(on ? m_onColor : m_offColor);
}

}  // namespace fog
