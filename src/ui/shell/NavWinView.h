#pragma once

#include <functional>
#include <vector>

#include "core/GameEnums.h"
#include "platform/base/Messenger.h"
#include "platform/base/Vector3.h"
#include "platform/math/Geometry.h"
#include "platform/scene/Component.h"

namespace fog {

class NavButtonView;
class Node;

// The bottom navigation bar: one toggle button per main interface and the story red dot.
class NavWinView : public Component {
public:
    ~NavWinView() override;

    // Collects the buttons, remembers the bar's place and the notebook button's world
    // position, refreshes the red dot and listens to the story events.
    void Init(std::function<void(MainInterfaceType)> callback);
    void ShowNavWin();
    void HideNavWin();
    // Turns on the first button of that type; nothing when there is none.
    void ClickNavButtion(MainInterfaceType type);
    // The story red dot: on exactly when the story rules report an unread article.
    void RefreshStoryRedDot();
    bool IsStoryRedDotOn() const;
    bool IsShown() const { return m_shown; }

    const std::vector<NavButtonView*>& Buttons() const { return m_navbtnList; }
    Vector3 CollectionBtnWorldPos{0, 0, 0};
    float NavWinShowHideTime = 0.2f;

private:
    void OnButtonOn(MainInterfaceType type);
    void RemoveListeners();

    Node* m_storyRedDot = nullptr;
    Node* m_togglesObj = nullptr;
    Vector2 m_navWinRectOriginPos{0, 0};
    std::vector<NavButtonView*> m_navbtnList;
    std::function<void(MainInterfaceType)> m_onToggleOn;
    Messenger::ListenerId m_unlockedListener = 0;
    Messenger::ListenerId m_readListener = 0;
    bool m_shown = true;
};

}  // namespace fog
