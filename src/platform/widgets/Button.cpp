/*
 * Sends pointer clicks and presses from code through one check before listeners run.
 */
#include "platform/widgets/Button.h"

namespace fog {

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    m_onClick.Invoke();
}

}  // namespace fog
