#pragma once

#include "platform/base/Messenger.h"
#include "platform/scene/Component.h"

namespace fog {

class Image;
class Text;
class Toggle;
class ToggleGroup;
struct ItemData;

// One file row of a catalogue: a collected folder's title, red while its cards are shown, and
// a red dot while the folder or one of its items is unread or can start a conversation.
class CollectionFileView : public Component {
public:
    static constexpr int kTitleLines = 2;

    void Awake() override;
    void OnDestroy() override;

    void Init(const ItemData& data, ToggleGroup* group);
    void UpdateView();
    bool GotNew() const;
    // Shows its cards, turning the row on when it is not.
    void Open();

    int ItemId() const { return m_itemId; }
    bool IsOn() const { return m_isOn; }

private:
    void OnValueChanged(bool isOn);

    Image* m_redDot = nullptr;
    Text* m_text = nullptr;
    Toggle* m_toggle = nullptr;
    int m_itemId = 0;
    bool m_isOn = false;
    Messenger::ListenerId m_readListener = 0;
};

}  // namespace fog
