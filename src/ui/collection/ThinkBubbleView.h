#pragma once

#include <functional>

#include "platform/scene/Component.h"

namespace fog {

class Button;
class CanvasGroup;
class Image;
class Node;
class ParticleSystem;
class Text;

// One character's head on the think table: hidden, greyed (the conversation about the item has
// been had) or pickable.
class ThinkBubbleView : public Component {
public:
    static constexpr float kFadeDelay = 0.8f;
    static constexpr float kFadeTime = 1.0f;

    void Awake() override;

    void Init(int characterId, std::function<void(int)> selectCb);
    // Shows the head for a sheet; true when it can be picked.
    bool Show(int dsid);
    void Hide();
    bool IsOn() const { return m_isOn; }
    void SetIsOn(bool on);

    int CharacterId() const { return m_characterId; }
    int ForwardDsId() const { return m_itemForwardDsId; }
    bool IsShown() const;
    bool IsPickable() const;

private:
    Image* m_headImg = nullptr;
    Image* m_enableImg = nullptr;
    ParticleSystem* m_selectEffect = nullptr;
    Text* m_name = nullptr;
    Image* m_selectImg = nullptr;
    CanvasGroup* m_cg = nullptr;
    Button* m_btn = nullptr;
    std::function<void(int)> m_selectCallBack;
    int m_itemForwardDsId = 0;
    int m_characterId = 0;
    bool m_isOn = false;
};

}  // namespace fog
