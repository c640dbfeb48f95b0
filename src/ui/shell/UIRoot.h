#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameEnums.h"
#include "platform/base/Messenger.h"
#include "platform/base/Timers.h"
#include "platform/base/Vector3.h"
#include "platform/pool/ViewPools.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "rules/IUIRoot.h"

namespace fog {

class BaseMainInterface;
class Button;
class ChatInterface;
class CollectionInterface;
class GesturesHelper;
class GlitchEffect;
class Image;
class NavWinView;
class SettingInterface;
class SpriteIndexHelper;
class StaticScreenEffect;
class StoryInterface;
class Text;

// The one root view of the main scene: the four main interfaces, the navigation bar, the
// shared title, the return button with its one held return action, the enlarged-picture view,
// the input mask and the clue flash. Reached through Instance() while it exists.
class UIRoot : public Component, public IUIRoot {
public:
    static constexpr const char* kTemplate = "Prefabs/UI/Main/UIRoot";
    // The interfaces fill the canvas below the title bar; while the navigation bar shows it
    // covers their lowest kNavBarHeight units (a screen keeps its own controls above it).
    static constexpr float kTitleBarHeight = 120.0f;
    static constexpr float kNavBarHeight = 120.0f;

    static UIRoot* Instance() { return s_instance; }
    // Builds the main scene's template under `parent` (the main screen with its common window
    // manager) and returns the main screen, or nullptr when the template is missing. Init is
    // the caller's next step, once the gameplay manager exists.
    static UIRoot* Create(Node& parent);

    UIRoot();
    ~UIRoot() override;

    // Wires the return button and starts the three-step creation of the interfaces.
    void Init();

    // A view pool instance's component of type T (nullptr when the pool or name is unknown or
    // the instance lacks T).
    template <typename T>
    static T* SpawnUI(const std::string& poolName, const std::string& name) {
        Node* node = ViewPools::Spawn(poolName, name);
        return node ? node->GetComponent<T>() : nullptr;
    }
    static void DespawnUI(const std::string& poolName, Node& instance) {
        ViewPools::Despawn(poolName, &instance);
    }

    // The tab switch; called by the navigation bar.
    void ShowInterface(MainInterfaceType type);
    // Turns the chat tab on and opens that character's chat without the slide.
    void ShowChatWindow(int characterId);
    // Opens an article from another tab; the return action later goes back to that tab.
    void ShowStoryArticleWindow(int chapterId, MainInterfaceType fromInterface, int itemId,
                                bool showHint);

    // The return action: the return button, the right swipe and the device back key.
    void OnReturnClickBtnClick();
    void ShowReturnButton();
    void HideReturnButton();
    // Holds `action` as the one return action (replacing any held one) and hides the bar.
    void ShowReturnButtonAndHideNav(std::function<void()> action);
    // Shows the bar; a held return action stays held.
    void HideReturnButttonAndShowNav();
    bool HasReturnAction() const { return static_cast<bool>(m_returnBtnClickCb); }
    bool IsReturnButtonShown() const;

    void SetNavWinTitle(const std::string& text);
    void ShowHideMask(bool show);
    bool IsMaskShown() const;
    // One world unit below the notebook button's position at start-up.
    Vector3 GetColleciontBtnWorldPos() const;

    // IUIRoot
    bool CanStartNewChatInCurView() const override;
    void ShowScreenEffect() override;
    // The noise overlay or the glitch effect is on (a flash is running).
    bool IsScreenEffectOn() const;

    // The enlarged-picture view.
    void CHAT_HEADICON_ONCLICK(int characterId);
    void CHAT_IMAGE_ONCLICK(const std::string& imageName);
    void CancelShowHeadIcon();

    // Tutorial prompts of the contact list (only while the chat tab shows).
    void CheckGuide(bool canTalk, bool waitTalk);

    // The device back key: an open pop-up window first (CommonWindowMgr::OnBackKey), then the
    // held return action, else (on a main view) the quit window, at most one.
    void OnDeviceBackKey();

    // The swipe detector's switch: swipes are reported only while it is on.
    bool GesturesOn() const;
    void SetGesturesOn(bool on);

    NavWinView* NavWin() const { return m_navWin; }
    const std::vector<BaseMainInterface*>& Interfaces() const { return m_interfaceList; }
    // True once the three creation steps have run.
    bool IsCreated() const { return m_created; }

    ChatInterface* SubInterfaceChat = nullptr;
    CollectionInterface* SubInterfaceCollecion = nullptr;
    StoryInterface* SubInterfaceStory = nullptr;
    SettingInterface* SubInterfaceSetting = nullptr;
    MainInterfaceType CurInterface = MainInterfaceType::None;
    MainInterfaceType LastInterface = MainInterfaceType::None;
    SpriteIndexHelper* SprHelper = nullptr;

    void Awake() override;
    void OnDestroy() override;

private:
    void CreateStep1();
    void CreateStep2();
    void CreateStep3();
    void FinishInterface(BaseMainInterface* view);
    BaseMainInterface* CreateInterface(const char* templatePath, const char* typeName);
    void SetAmbient(bool on);
    void HideScreenEffects();
    // Runs a creation step after the current frame, unless the main screen is gone by then.
    void AfterFrame(void (UIRoot::*step)());
    void ShowHeadIcon(const std::string& sprite);
    void SetReturnBtn(bool shown);
    // The designed page of a tab whose interface is not there (None hides it).
    void ShowEmptyPage(MainInterfaceType type);

    static inline UIRoot* s_instance = nullptr;

    Node* m_mainContent = nullptr;
    Text* MavTitle = nullptr;
    NavWinView* m_navWin = nullptr;
    Button* m_returnBtn = nullptr;
    Node* m_ambientNormal = nullptr;
    Node* m_mask = nullptr;
    Node* m_headIconViewGo = nullptr;
    Image* m_headIconImg = nullptr;
    StaticScreenEffect* m_staticScreenEffect = nullptr;
    GlitchEffect* m_glitchEffect = nullptr;
    GesturesHelper* m_gesturesHelper = nullptr;
    Node* m_emptyPage = nullptr;
    Text* m_emptyTitle = nullptr;
    Text* m_emptyText = nullptr;
    Image* m_emptyIcon = nullptr;
    nlohmann::json m_emptyPages = nlohmann::json::array();
    float m_flashAlpha = 0.2f;
    float m_flashTime = 0.5f;

    std::vector<BaseMainInterface*> m_interfaceList;
    std::function<void()> m_returnBtnClickCb;
    bool m_created = false;
    std::shared_ptr<bool> m_alive;
    std::vector<std::pair<const char*, Messenger::ListenerId>> m_listeners;
    std::vector<Timers::TimerId> m_timers;
};

}  // namespace fog
