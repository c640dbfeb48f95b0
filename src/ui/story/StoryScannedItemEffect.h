#pragma once

#include <array>
#include <functional>

#include "platform/base/Vector3.h"
#include "platform/scene/Component.h"
#include "ui/story/StoryTasks.h"

namespace fog {

class Button;
class Node;
class ParticleSystem;

// The glowing, tappable marker over one line of a scanned item in the article. When the item
// is collected every marker bursts; the first line's marker also sends a light flying to the
// notebook tab.
class StoryScannedItemEffect : public Component {
public:
    static constexpr const char* kPool = "SotryArticle";
    static constexpr const char* kLightEffect = "effect_11_light02";
    static constexpr const char* kCollectSound = "Blood-Stab";
    static constexpr float kFlightSpeed = 5.0f;  // world units a second
    static constexpr float kAfterFlight = 0.8f;

    void Awake() override;

    // `cutConers`: the scroll view's world corners (bottom-left … bottom-right); the glow is
    // clipped to them.
    void Init(int itemId, int index, std::function<void(int)> cb,
              const std::array<Vector3, 4>& cutConers);
    void OnClick();
    // Returns how long the light flies to the notebook tab (0 when this marker sends none).
    float Explode();

    int ItemId() const { return m_itemId; }
    int Index() const { return m_index; }
    Node* Light() const { return m_lightObj; }

private:
    void ReturnToPool();

    int m_itemId = 0;
    ParticleSystem* m_explodeEffect = nullptr;
    Node* m_lightObj = nullptr;
    Button* m_btn = nullptr;
    int m_index = 0;
    std::function<void(int)> m_cb;
    StoryTasks m_tasks;
};

}  // namespace fog
