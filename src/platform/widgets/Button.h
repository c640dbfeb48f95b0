#pragma once

#include "platform/scene/Signal.h"
#include "platform/widgets/Selectable.h"

namespace fog {

// Runs its click listeners when pressed and released on it while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    Signal<>& OnClick() { return m_onClick; }
    void OnPointerClick(PointerEventData& e) override;
    // A click from code (the device back key, the test driver), if interactable.
    void Press();

private:
    Signal<> m_onClick;
};

}  // namespace fog
