/*
 * Holds non-owning pointers to the toggles that joined and switches the rest off when one turns
 * on. Toggles register themselves, and each side clears the other's pointer when it is destroyed.
 */
#include "platform/widgets/ToggleGroup.h"

#include <vector>

#include "platform/widgets/Toggle.h"

namespace fog {

ToggleGroup::~ToggleGroup() {
    for (Toggle* t : m_toggles)
        t->m_group = nullptr;
}

bool ToggleGroup::AnyTogglesOn() const {
    return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : m_toggles) {
        if (t->IsOn())
            return t;
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    if (!m_allowSwitchOff)
        return;
    // Walks a copy, since a listener run by Set may make a toggle join or leave and so change
    // m_toggles.
    for (Toggle* t : std::vector<Toggle*>(m_toggles))
        t->Set(false, notify);
}

void ToggleGroup::Register(Toggle* toggle) {
    m_toggles.push_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    std::erase(m_toggles, toggle);
}

void ToggleGroup::ToggleTurnedOn(Toggle* toggle, bool notify) {
    for (Toggle* t : std::vector<Toggle*>(m_toggles)) {
        if (t != toggle)
            t->Set(false, notify);
    }
}

}  // namespace fog
