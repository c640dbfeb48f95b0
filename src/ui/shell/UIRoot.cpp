/*
 * Runs the main screen: it creates the tab interfaces, switches between them and handles the
 * return button, the enlarged picture, the flash effects and the page shown for a missing tab.
 * Create builds it from its template and Awake binds the widgets and adds the listeners; Init must
 * follow to create the tabs, in three steps of which the last two wait for the end of a frame. The
 * navigation window is given a callback that leads to ShowInterface. CurInterface, LastInterface
 * and the return button's callback hold where the player is and where going back leads.
 */
#include "ui/shell/UIRoot.h"

#include "core/EventNames.h"
#include "platform/base/Logger.h"
#include "platform/prefab/TemplateLibrary.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/runtime/App.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/GlitchEffect.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "services/AudioManager.h"
#include "services/GesturesHelper.h"
#include "services/StaticScreenEffect.h"
#include "ui/chat/ChatInterface.h"
#include "ui/collection/CollectionInterface.h"
#include "ui/settings/SettingInterface.h"
#include "ui/shell/CommonWindowMgr.h"
#include "ui/shell/NavWinView.h"
#include "ui/shell/SpriteIndexHelper.h"
#include "ui/shell/UGUIHelper.h"
#include "ui/story/StoryInterface.h"

namespace fog {

namespace {

constexpr const char* kChatTemplate = "Prefabs/UI/Chat/ChatInterface";
constexpr const char* kCollectionTemplate = "Prefabs/UI/Collection/CollectionInterface";
constexpr const char* kStoryTemplate = "Prefabs/UI/Story/StoryInterface";
constexpr const char* kSettingTemplate = "Prefabs/UI/Setting/SettingInterface";

// ambient says whether the m_ambientNormal backdrop is on while the tab is open.
struct TabLook {
    const char* title;
    bool ambient;
};

// Title and ambient backdrop of each tab, by MainInterfaceType (1..4).
constexpr TabLook kTabs[] = {{"雾语", true}, {"线索", false}, {"故事", true}, {"设定", true}};

}  // namespace

UIRoot* UIRoot::Create(Node& parent) {
    Node* node = TemplateLibrary::AddChild(parent, kTemplate);
    if (!node)
        return nullptr;
    UIRoot* root = node->GetComponent<UIRoot>();
    if (!root)
        Logger::Error("SYSTEM", "template {0} has no UIRoot on its root", kTemplate);
    // Init is left to the caller; until it runs there are no tabs and the return button has no
    // handler.
    return root;
}

// Callbacks that run later hold m_alive weakly and test it first, as this object may be gone by
// then.
UIRoot::UIRoot() : m_alive(std::make_shared<bool>(true)) {}

UIRoot::~UIRoot() {
    *m_alive = false;
    // The listeners and timers capture `this`, so one left behind would call into a destroyed
    // object.
    for (auto& [name, id] : m_listeners)
        Messenger::RemoveListener(name, id);
    for (Timers::TimerId id : m_timers)
        Timers::Cancel(id);
    // Tested first, because another UIRoot may have taken over s_instance in its Awake.
    if (s_instance == this)
        s_instance = nullptr;
}

void UIRoot::Awake() {
    s_instance = this;
    ViewBinder bind(GetNode());
    // The methods below test the bound pointers before use, so a part that is not bound goes
    // without effect.
    m_mainContent = bind.FieldNode("m_mainContent");
    MavTitle = bind.Field<Text>("MavTitle");
    m_navWin = bind.Field<NavWinView>("m_navWin");
    m_returnBtn = bind.Field<Button>("m_returnBtn");
    m_ambientNormal = bind.FieldNode("m_ambientNormal");
    m_mask = bind.FieldNode("m_mask");
    m_headIconViewGo = bind.FieldNode("m_headIconViewGo");
    m_headIconImg = bind.Field<Image>("m_headIconImg");
    if (auto* close = bind.Field<Button>("m_headIconClose"))
        close->OnClick().Add([this] { CancelShowHeadIcon(); });
    m_staticScreenEffect = bind.Field<StaticScreenEffect>("m_staticScreenEffect");
    m_gesturesHelper = GetNode().GetComponent<GesturesHelper>();
    m_glitchEffect = bind.Field<GlitchEffect>("m_glitchEffect");
    m_emptyPage = bind.FieldNode("m_emptyPage");
    m_emptyTitle = bind.Field<Text>("m_emptyTitle");
    m_emptyText = bind.Field<Text>("m_emptyText");
    m_emptyIcon = bind.Field<Image>("m_emptyIcon");
    m_flashAlpha = bind.Float("FlashAlpha", 0.2f);
    m_flashTime = bind.Float("FlashTime", 0.5f);
    if (const nlohmann::json* pages = bind.Value("EmptyPages"); pages && pages->is_array())
        m_emptyPages = *pages;

    SprHelper = GetNode().GetComponent<SpriteIndexHelper>();
    if (SprHelper) {
        if (const nlohmann::json* list = bind.Value("SpriteList"); list && list->is_array()) {
            for (const auto& name : *list) {
                if (name.is_string())
                    SprHelper->SpriteList.push_back(name.get<std::string>());
            }
        }
        // Init builds its index from SpriteList, so the names have to be in the list before this
        // call.
        SprHelper->Init();
    }

    // From here to the empty page, everything that shows only at times is switched off, whatever
    // state the template gave it.
    HideScreenEffects();
    if (m_mask)
        m_mask->SetActive(false);
    if (m_headIconViewGo)
        m_headIconViewGo->SetActive(false);
    SetReturnBtn(false);
    ShowEmptyPage(MainInterfaceType::None);

    // Keeps each listener's id beside its event name, as the destructor needs both to remove it.
    auto listen = [this](const char* name, auto&& fn) {
        m_listeners.emplace_back(name,
                                 Messenger::AddListener(name, std::forward<decltype(fn)>(fn)));
    };
    // The swipe detector reports only while its switch is on; a swipe across an open pop-up
    // window does not go back behind it.
    listen(EventNames::MSG_GESTURE_EVENT_RIGHT, [this] {
        // With no window manager there is no pop-up to respect, and the swipe goes back.
        CommonWindowMgr* windows = CommonWindowMgr::Instance();
        if (!windows || !windows->HasOpenWindow())
            OnReturnClickBtnClick();
    });
    listen(EventNames::MSG_CHAT_HEADICON_ONCLICK, [this](int id) { CHAT_HEADICON_ONCLICK(id); });
    listen(EventNames::MSG_CHAT_IMAGE_ONCLICK,
           [this](const std::string& name) { CHAT_IMAGE_ONCLICK(name); });
}

void UIRoot::OnDestroy() {
    if (s_instance == this)
        s_instance = nullptr;
}

// To be called once: a second call would add a second click handler, so one press would go back
// twice, and would create the tabs again.
void UIRoot::Init() {
    if (m_returnBtn)
        m_returnBtn->OnClick().Add([this] { OnReturnClickBtnClick(); });
    CreateStep1();
}

// A tab that cannot be created is logged and left out, and the rest of the screen goes on without
// it. typeName is used only in the log; the view is found here as a BaseMainInterface and
// CreateStep1 casts it to its own class.
BaseMainInterface* UIRoot::CreateInterface(const char* templatePath, const char* typeName) {
    if (!m_mainContent) {
        Logger::Error("SYSTEM", "main screen: no m_mainContent to create {0} in", templatePath);
        return nullptr;
    }
    Node* node = UGUIHelper::AddChild(*m_mainContent, templatePath);
    if (!node) {
        Logger::Error("SYSTEM", "main screen: the template {0} is missing; its tab stays empty",
                      templatePath);
        return nullptr;
    }
    auto* view = node->GetComponent<BaseMainInterface>();
    if (!view) {
        Logger::Error("SYSTEM", "main screen: the template {0} has no {1} on its root '{2}'",
                      templatePath, typeName, node->Name());
        // Without a view the node would not get into m_interfaceList, and no tab change could hide
        // it.
        Node::Destroy(node);
    }
    return view;
}

// Runs a step at the end of a frame. The callback may outlast this object, so it locks the weak
// pointer and touches `this` only when the flag still holds; otherwise the step is dropped.
void UIRoot::AfterFrame(void (UIRoot::*step)()) {
    std::weak_ptr<bool> alive = m_alive;
    App::AtEndOfFrame([this, alive, step] {
        if (auto a = alive.lock(); a && *a)
            (this->*step)();
    });
}

// Creates all the interfaces at once, so that a tap on any tab finds its view in the list. Only
// chat and collection are initialised here; story and settings follow in the next two steps.
void UIRoot::CreateStep1() {
    SubInterfaceChat =
        dynamic_cast<ChatInterface*>(CreateInterface(kChatTemplate, "ChatInterface"));
    SubInterfaceCollecion = dynamic_cast<CollectionInterface*>(
        CreateInterface(kCollectionTemplate, "CollectionInterface"));
    SubInterfaceStory =
        dynamic_cast<StoryInterface*>(CreateInterface(kStoryTemplate, "StoryInterface"));
    SubInterfaceSetting =
        dynamic_cast<SettingInterface*>(CreateInterface(kSettingTemplate, "SettingInterface"));
    // Chat is the first tab to open, so it is initialised before it is shown below.
    if (SubInterfaceChat)
        SubInterfaceChat->Init();
    m_interfaceList.clear();
    for (BaseMainInterface* view : std::initializer_list<BaseMainInterface*>{
             SubInterfaceChat, SubInterfaceCollecion, SubInterfaceStory, SubInterfaceSetting}) {
        // Views are found by their interface type and not by position, so a missing one may simply
        // be left out.
        if (view)
            m_interfaceList.push_back(view);
    }
    if (m_navWin) {
        // The callback has to be in place before the click that opens the first tab. Without a
        // navigation window ShowInterface is called directly.
        m_navWin->Init([this](MainInterfaceType type) { ShowInterface(type); });
        m_navWin->ClickNavButtion(MainInterfaceType::Chat);
    } else {
        ShowInterface(MainInterfaceType::Chat);
    }
    if (SubInterfaceCollecion) {
        SubInterfaceCollecion->Init();
        // Hidden again after its Init, since chat is the tab that was just opened.
        SubInterfaceCollecion->Hide();
    }
    AfterFrame(&UIRoot::CreateStep2);
}

void UIRoot::CreateStep2() {
    FinishInterface(SubInterfaceStory);
    AfterFrame(&UIRoot::CreateStep3);
}

void UIRoot::CreateStep3() {
    FinishInterface(SubInterfaceSetting);
    // Set only when each interface that could be created has been through Init.
    m_created = true;
}

// The player may have tapped this tab before its interface was ready: it is then the current
// one and is shown again now that it can lay itself out, not hidden.
void UIRoot::FinishInterface(BaseMainInterface* view) {
    if (!view)
        return;
    view->Init();
    if (view->GetInterfaceType() == CurInterface)
        view->Show();
    else
        view->Hide();
}

void UIRoot::ShowInterface(MainInterfaceType type) {
    CurInterface = type;
    // Types count from 1, so type 1 reads kTabs[0]. A type outside 1 to 4 leaves the title and the
    // backdrop as they were.
    const int index = static_cast<int>(type) - 1;
    if (index >= 0 && index < 4) {
        SetNavWinTitle(kTabs[index].title);
        SetAmbient(kTabs[index].ambient);
    }
    // Done before the views are shown, so a view whose Show asks for the return button keeps it.
    HideReturnButttonAndShowNav();
    bool shown = false;
    for (BaseMainInterface* view : m_interfaceList) {
        if (view->GetInterfaceType() == CurInterface) {
            view->Show();
            shown = true;
        } else {
            view->Hide();
        }
    }
    // When no view has this type, its empty page takes the place; None switches the page off.
    ShowEmptyPage(shown ? MainInterfaceType::None : type);
}

void UIRoot::ShowEmptyPage(MainInterfaceType type) {
    if (!m_emptyPage)
        return;
    // Counts as in ShowInterface: type 3 reads entry 2. An index outside the list, as for None,
    // hides the page.
    const int index = static_cast<int>(type) - 1;
    if (index < 0 || index >= static_cast<int>(m_emptyPages.size())) {
        m_emptyPage->SetActive(false);
        return;
    }
    // Each entry must be a JSON object, as value() throws on other types. A missing key gives an
    // empty string, so nothing of the page shown before stays.
    const nlohmann::json& page = m_emptyPages[index];
    if (m_emptyTitle)
        m_emptyTitle->SetText(page.value("title", ""));
    if (m_emptyText)
        m_emptyText->SetText(page.value("text", ""));
    if (m_emptyIcon)
        m_emptyIcon->SetSprite(page.value("icon", ""));
    m_emptyPage->SetActive(true);
}

void UIRoot::SetAmbient(bool on) {
    if (m_ambientNormal)
        m_ambientNormal->SetActive(on);
}

void UIRoot::ShowChatWindow(int characterId) {
    if (m_navWin)
        m_navWin->ClickNavButtion(MainInterfaceType::Chat);
    // Comes after the tab change, which hides the return button and brings the navigation back;
    // the window opened here then has the last word on both.
    if (SubInterfaceChat)
        SubInterfaceChat->ShowChatWindow(characterId, false);
}

void UIRoot::ShowStoryArticleWindow(int chapterId, MainInterfaceType fromInterface, int itemId,
                                    bool showHint) {
    // Read by OnReturnClickBtnClick, which leads back to this tab when it is Chat or Collection;
    // for other values going back stays in the story tab.
    LastInterface = fromInterface;
    if (SubInterfaceChat && SubInterfaceChat->IsShowChatWindow()) {
        SubInterfaceChat->ShowContactWindow(false);
        SubInterfaceChat->HideChatWindow();
    }
    if (m_navWin)
        m_navWin->ClickNavButtion(MainInterfaceType::Story);
    if (SubInterfaceStory)
        SubInterfaceStory->ShowArticleView(chapterId, itemId, showHint);
}

void UIRoot::OnReturnClickBtnClick() {
    // The callback is taken out and the member cleared before the call, so it runs once and may
    // itself set a new one through ShowReturnButtonAndHideNav without losing it.
    std::function<void()> action = std::move(m_returnBtnClickCb);
    m_returnBtnClickCb = nullptr;
    // Hidden before the action for the same reason: the action may show the button again for the
    // page it goes back to.
    SetReturnBtn(false);
    if (action)
        action();
    // For an article opened from Collection, the action runs first, then the Collection tab is
    // clicked. LastInterface is then cleared, so the next return does not jump there again.
    if (LastInterface == MainInterfaceType::Chat ||
        LastInterface == MainInterfaceType::Collection) {
        if (m_navWin)
            m_navWin->ClickNavButtion(LastInterface);
        LastInterface = MainInterfaceType::None;
        HideReturnButttonAndShowNav();
    }
}

void UIRoot::OnDeviceBackKey() {
    CommonWindowMgr* windows = CommonWindowMgr::Instance();
    // An open pop-up window answers first, as it covers the screen behind it.
    if (windows && windows->OnBackKey())
        return;
    // A pending callback means there is a page to go back from. Only when neither a pop-up nor
    // such a page takes the key does it ask about quitting.
    if (m_returnBtnClickCb) {
        OnReturnClickBtnClick();
        return;
    }
    if (windows)
        windows->ShowQuitWin();
}

void UIRoot::ShowReturnButton() {
    SetReturnBtn(true);
    // The right swipe does the same as the button, so the two are switched together.
    SetGesturesOn(true);
}

void UIRoot::HideReturnButton() {
    SetReturnBtn(false);
    SetGesturesOn(false);
}

void UIRoot::ShowReturnButtonAndHideNav(std::function<void()> action) {
    SetReturnBtn(true);
    // Replaces an action set earlier. Unlike ShowReturnButton, this leaves the swipe switch as it
    // is.
    m_returnBtnClickCb = std::move(action);
    if (m_navWin)
        m_navWin->HideNavWin();
}

void UIRoot::HideReturnButttonAndShowNav() {
    SetReturnBtn(false);
    if (m_navWin)
        m_navWin->ShowNavWin();
}

void UIRoot::SetReturnBtn(bool shown) {
    if (!m_returnBtn)
        return;
    // A return button that cannot be pressed is not shown either.
    m_returnBtn->SetInteractable(shown);
    m_returnBtn->GetNode().SetActive(shown);
}

bool UIRoot::IsReturnButtonShown() const {
    // Being interactable stands for being shown, as SetReturnBtn changes the two together.
    return m_returnBtn && m_returnBtn->Interactable();
}

void UIRoot::SetNavWinTitle(const std::string& text) {
    if (MavTitle)
        MavTitle->SetText(text);
}

void UIRoot::ShowHideMask(bool show) {
    if (m_mask)
        m_mask->SetActive(show);
}

bool UIRoot::IsMaskShown() const {
    return m_mask && m_mask->ActiveSelf();
}

Vector3 UIRoot::GetColleciontBtnWorldPos() const {
    const Vector3 p = m_navWin ? m_navWin->CollectionBtnWorldPos : Vector3{0, 0, 0};
    // One unit is taken off y. With no navigation window the result is (0, -1, 0).
    return {p.x, p.y - 1, p.z};
}

bool UIRoot::CanStartNewChatInCurView() const {
    if (!SubInterfaceChat || !SubInterfaceCollecion)
        return false;
    // IsShow is tested as well, because a chat window left open in a hidden tab does not stand in
    // the way. The same goes for the think window below.
    if (SubInterfaceChat->IsShow && SubInterfaceChat->IsShowChatWindow())
        return false;
    if (SubInterfaceCollecion->IsShow && SubInterfaceCollecion->IsShowThinkWindow())
        return false;
    return true;
}

void UIRoot::ShowScreenEffect() {
    if (m_staticScreenEffect) {
        m_staticScreenEffect->SetEnabled(true);
        // SetAlpha takes no argument, so alpha has to be set before it is called.
        m_staticScreenEffect->alpha = m_flashAlpha;
        m_staticScreenEffect->SetAlpha();
    }
    if (m_glitchEffect)
        m_glitchEffect->SetEnabled(true);
    AudioManager::PlaySound("FindItemEffect");
    // Each flash has its own timer; the first to run switches the effects off.
    std::weak_ptr<bool> alive = m_alive;
    // With a flash time of 0.5, flashes at 0 and 0.2 seconds both end at 0.5, so the second lasts
    // only 0.3. Its own timer then runs at 0.7 and finds the effects already off.
    m_timers.push_back(Timers::After(m_flashTime, [this, alive] {
        if (auto a = alive.lock(); !a || !*a)
            return;
        HideScreenEffects();
    }));
}

void UIRoot::HideScreenEffects() {
    if (m_staticScreenEffect) {
        m_staticScreenEffect->alpha = 0;
        m_staticScreenEffect->SetAlpha();
        m_staticScreenEffect->SetEnabled(false);
    }
    if (m_glitchEffect)
        m_glitchEffect->SetEnabled(false);
}

bool UIRoot::IsScreenEffectOn() const {
    // One effect is enough, as either of them may be unbound.
    return (m_staticScreenEffect && m_staticScreenEffect->Enabled()) ||
           (m_glitchEffect && m_glitchEffect->Enabled());
}

void UIRoot::CHAT_HEADICON_ONCLICK(int characterId) {
    // Without the sprite helper the name is empty, and the view still opens, with no picture in
    // it.
    ShowHeadIcon(SprHelper ? SprHelper->GetBigHeadIcon(characterId) : std::string());
}

void UIRoot::CHAT_IMAGE_ONCLICK(const std::string& imageName) {
    // GetEmojiSprite is a plain lookup by name, so it serves other chat pictures as well.
    ShowHeadIcon(SprHelper ? SprHelper->GetEmojiSprite(imageName) : std::string());
}

void UIRoot::ShowHeadIcon(const std::string& sprite) {
    if (m_headIconViewGo)
        m_headIconViewGo->SetActive(true);
    if (m_headIconImg)
        m_headIconImg->SetSprite(sprite);
}

void UIRoot::CancelShowHeadIcon() {
    // The sprite is cleared too, so the closed view keeps nothing of the last picture.
    if (m_headIconImg)
        m_headIconImg->SetSprite({});
    if (m_headIconViewGo)
        m_headIconViewGo->SetActive(false);
}

void UIRoot::CheckGuide(bool canTalk, bool waitTalk) {
    if (!SubInterfaceChat || !SubInterfaceChat->IsShow)
        return;
    // The two flags are independent: with both set, 15 is broadcast and then 16. Neither goes out
    // unless the chat interface is showing.
    if (canTalk)
        Messenger::Broadcast(EventNames::MSG_SHOW_GUIDE, 15, Action{}, Action{});
    if (waitTalk)
        Messenger::Broadcast(EventNames::MSG_SHOW_GUIDE, 16, Action{}, Action{});
}

bool UIRoot::GesturesOn() const {
    // Without a gestures helper swipes count as off, and SetGesturesOn does nothing.
    return m_gesturesHelper && m_gesturesHelper->GesturesOn();
}

void UIRoot::SetGesturesOn(bool on) {
    if (m_gesturesHelper)
        m_gesturesHelper->SetGesturesOn(on);
}

}  // namespace fog
