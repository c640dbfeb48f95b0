/*
 * Tracks the interactable and pressed states of a widget and shows them as a tint on a target
 * graphic. State changes end in ApplyTint, which picks the colour from the current flags.
 */
#include "platform/widgets/Selectable.h"

#include "platform/scene/Node.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Graphic.h"

namespace fog {

void Selectable::Awake() {
    if (!m_target)
        m_target = GetNode().GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool on) {
    if (on == m_interactable)
        return;
    m_interactable = on;
    // Otherwise the widget would still look pressed when switched on again.
    if (!on)
        m_pressed = false;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return m_interactable && CanvasGroup::AllowsInteraction(GetNode());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    m_target = graphic;
    ApplyTint();
}

void Selectable::SetTintColors(Color normal, Color pressed, Color disabled) {
    m_normal = normal;
    m_pressedColor = pressed;
    m_disabled = disabled;
    ApplyTint();
}

void Selectable::SetTintEnabled(bool on) {
    m_tintEnabled = on;
    // ApplyTint does nothing while tinting is off, so the last tint has to be cleared here.
    if (!on && m_target)
        m_target->SetTint(Color::White());
    ApplyTint();
}

void Selectable::OnEnable() {
    ApplyTint();
}

void Selectable::OnDisable() {
    m_pressed = false;
    ApplyTint();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable())
        return;
    m_pressed = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    m_pressed = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    if (!m_target || !m_tintEnabled)
        return;
    // Only the widget's own switch is looked at, so a blocking canvas group does not bring the
    // disabled colour.
    if (!m_interactable) {
        m_target->SetTint(m_disabled);
    } else {
        m_target->SetTint(m_pressed ? m_pressedColor : m_normal);
    }
}

}  // namespace fog
