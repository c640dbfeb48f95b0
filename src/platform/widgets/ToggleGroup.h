#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace fog {

class Toggle;

// Makes its toggles exclusive: at most one is on (exactly one unless switching off is allowed).
class ToggleGroup : public Component {
public:
    ~ToggleGroup() override;

    bool AllowSwitchOff() const { return m_allowSwitchOff; }
    void SetAllowSwitchOff(bool on) { m_allowSwitchOff = on; }
    const std::vector<Toggle*>& Toggles() const { return m_toggles; }
    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    // Turns every toggle off (only when switching off is allowed).
    void SetAllTogglesOff(bool notify = true);

private:
    friend class Toggle;
    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    void ToggleTurnedOn(Toggle* toggle, bool notify);

    std::vector<Toggle*> m_toggles;
    bool m_allowSwitchOff = false;
};

}  // namespace fog
