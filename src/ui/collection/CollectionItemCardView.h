#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/ItemData.h"
#include "platform/base/Timers.h"
#include "platform/math/Geometry.h"
#include "platform/scene/Component.h"

namespace fog {

class Button;
class Image;
class Node;
class Text;

// One item's card: its title and text in handwriting on paper. A new card glows until the
// player taps it; a read card is pinned and offers the think table and the jump to the
// article that holds the item. Its paper and the pin's place are drawn once, at creation.
class CollectionItemCardView : public Component {
public:
    static constexpr float kPinMinX = 30.0f;
    static constexpr float kPinMaxX = 160.0f;
    static constexpr float kPinMinY = 90.0f;
    static constexpr float kPinMaxY = 105.0f;
    static constexpr float kGuideDelay = 0.5f;
    static constexpr int kTutorialItem = 20001;
    static constexpr int kGuideReadCard = 10;
    static constexpr int kGuideThink = 11;

    void Awake() override;
    void OnDestroy() override;

    void Init(const ItemData& item);
    void Show();
    void Hide();
    void UpdateView();

    // The card's own handlers, bound in its template.
    void OnClick();
    void Think();
    void JumpToStory();

    const ItemData& Data() const { return m_data; }
    bool IsNew() const { return m_isNew; }
    int BackgroundIndex() const { return m_bgIndex; }
    Vector2 PinPosition() const;

private:
    void StartGuide();
    bool TabShown() const;

    Text* m_title = nullptr;
    Text* m_text = nullptr;
    Button* m_thinkBtn = nullptr;
    Button* m_storyBtn = nullptr;
    Image* m_pinImage = nullptr;
    Node* m_newHint = nullptr;
    std::vector<std::string> m_bgNormal;
    std::vector<std::string> m_bgHighLight;
    ItemData m_data;
    int m_bgIndex = 0;
    Image* m_bg = nullptr;
    bool m_isNew = false;
    Vector2 m_bgSize{0, 0};
    Timers::TimerId m_guideTimer = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace fog
