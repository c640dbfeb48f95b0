#pragma once

#include <utility>
#include <vector>

#include "core/GameEnums.h"
#include "platform/base/Messenger.h"
#include "platform/scene/Component.h"

namespace fog {

class Image;
class Toggle;

// One book tab of the notebook. The book that is open stands raised and straight in full
// colour; the others lie tilted and greyed. A red dot tells of news in the book's item type.
class CollectionCatalogOption : public Component {
public:
    static constexpr float kLookTime = 0.2f;
    static constexpr float kRaiseX = 18.0f;
    static constexpr float kRaiseY = 25.0f;
    static constexpr float kTilt = -20.0f;
    static constexpr float kGrey = 0.6f;

    void Awake() override;
    void OnDestroy() override;

    // Turns the tab's toggle on (which opens its catalogue).
    void Open();
    void UpdateRedDot();
    bool IsOn() const { return m_isOn; }
    bool RedDotShown() const;

    ItemType OptionType = ItemType::ITEM_INVALID;

private:
    void OnValueChanged(bool isOn);
    void ApplyLook(bool animate);

    Image* m_bookImg = nullptr;
    Image* m_textImg = nullptr;
    Image* m_redDot = nullptr;
    Toggle* m_toggle = nullptr;
    float originPosx = 0.0f;
    bool m_isOn = false;
    std::vector<std::pair<const char*, Messenger::ListenerId>> m_listeners;
};

}  // namespace fog
