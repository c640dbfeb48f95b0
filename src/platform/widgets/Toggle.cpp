/*
 * Keeps an on/off value, its check mark and its group in step. Clicks and both setters end in Set,
 * which stores the value, updates the look, lets the group switch the other toggles off and only
 * then tells this toggle's listeners.
 */
#include "platform/widgets/Toggle.h"

#include "platform/scene/Invalidation.h"
#include "platform/scene/Node.h"
#include "platform/widgets/ToggleGroup.h"

namespace fog {

Toggle::~Toggle() {
    if (m_group)
        m_group->Unregister(this);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (on == m_isOn)
        return;
    m_isOn = on;
    UpdateCheckmark();
    Invalidation::RedrawNeeded();
    if (on && m_group)
        m_group->ToggleTurnedOn(this, notify);
    if (notify)
        m_onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group == m_group)
        return;
    if (m_group)
        m_group->Unregister(this);
    m_group = group;
    if (m_group) {
        m_group->Register(this);
        // A toggle that joins while on wins over the one already on, and the switch is silent
        // because no value was set by a user or caller.
        if (m_isOn)
            m_group->ToggleTurnedOn(this, false);
    }
}

void Toggle::SetCheckmark(Node* node) {
    m_checkmark = node;
    UpdateCheckmark();
}

void Toggle::UpdateCheckmark() {
    if (m_checkmark)
        m_checkmark->SetActive(m_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    if (m_isOn && m_group && !m_group->AllowSwitchOff())
        return;
    SetIsOn(!m_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    UpdateCheckmark();
}

}  // namespace fog
