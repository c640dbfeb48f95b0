#pragma once

#include "platform/scene/Signal.h"
#include "platform/widgets/Selectable.h"

namespace fog {

class ToggleGroup;
class Node;

// An on/off switch. Value-changed listeners run only when the value changes. In an exclusive
// group, turning one toggle on turns the others off; a toggle that is on cannot be switched off
// by a click unless the group allows it.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    ~Toggle() override;

    bool IsOn() const { return m_isOn; }
    // Sets the value; notifies the listeners when it changed.
    void SetIsOn(bool on);
    // Sets the value without telling the listeners (restoring a look from saved state); the
    // group still switches the others off, silently too.
    void SetIsOnWithoutNotify(bool on);
    Signal<bool>& OnValueChanged() { return m_onValueChanged; }

    ToggleGroup* Group() const { return m_group; }
    void SetGroup(ToggleGroup* group);
    // The node shown while on (a check mark); may be none.
    void SetCheckmark(Node* node);

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateCheckmark();

    bool m_isOn = false;
    ToggleGroup* m_group = nullptr;
    Node* m_checkmark = nullptr;
    Signal<bool> m_onValueChanged;
};

}  // namespace fog
