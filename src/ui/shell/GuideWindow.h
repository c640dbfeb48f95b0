#pragma once

#include "content/GuideData.h"
#include "platform/base/Vector3.h"
#include "platform/scene/Component.h"

namespace fog {

class Image;
class Node;
class Text;

// The tutorial window: a dimming mask with a hole at the spot the step is about, a pointer,
// and a tip panel that slides in from the left and out again when dismissed.
class GuideWindow : public Component {
public:
    static constexpr float kSlideTime = 0.2f;
    static constexpr float kPanelOutX = -1000.0f;
    static constexpr float kPanelLeftX = -304.0f;
    static constexpr float kPanelAboveSpot = 300.0f;

    void Show(const GuideDataListItem& item);
    void Show(const GuideDataListItem& item, const Vector3& worldPos);
    // Slides the panel out; when it is out, MSG_HIDE_GUIDE and the window goes away.
    void Hide();
    // From Show until the slide-out has ended.
    bool IsShowing() const { return m_isShow; }

    void Awake() override;

private:
    void SetHole(float x, float y);

    Node* m_panel = nullptr;
    Text* m_text = nullptr;
    Node* m_point = nullptr;
    Image* m_mask = nullptr;
    Node* m_pointPos = nullptr;
    bool m_isShow = false;
    bool m_hiding = false;
};

}  // namespace fog
