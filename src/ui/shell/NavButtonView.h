#pragma once

#include <functional>
#include <string>

#include "core/GameEnums.h"
#include "platform/math/Geometry.h"
#include "platform/scene/Component.h"

namespace fog {

class Image;
class Text;
class Toggle;

// One tab of the navigation bar: a toggle in the bar's exclusive group whose picture follows
// its state, and that reports its interface type when it turns on.
class NavButtonView : public Component {
public:
    // Takes the toggle, shows the picture of its state and keeps the callback.
    void Init(std::function<void(MainInterfaceType)> callback);
    // Turns the toggle on (notifies only when it was off).
    void Open();
    bool IsOn() const;

    MainInterfaceType InterfaceType = MainInterfaceType::None;

private:
    void OnValueChanged(bool on);
    void ShowSprite(bool on);

    Image* m_image = nullptr;
    Text* m_label = nullptr;
    Color m_onColor = Color::White();
    Color m_offColor = Color::White();
    std::string m_onSprite;
    std::string m_offSprite;
    // On the same node: its listeners go with it, so only a second Init removes ours.
    Toggle* m_toggle = nullptr;
    int m_toggleListener = 0;
    std::function<void(MainInterfaceType)> m_onToggleOn;
};

}  // namespace fog
