#pragma once

#include <deque>
#include <functional>
#include <string>

#include "content/GuideData.h"
#include "platform/base/Vector3.h"
#include "platform/scene/Component.h"
#include "rules/IGuideWindow.h"

namespace fog {

class CommonWindow;
class GuideWindow;
class Node;
class PlayTipsWindow;
class ProducerListWindow;
class QuitWindow;

// Opens the pop-up windows any screen may need. Each kind exists at most once; it is created
// from its template when asked for and destroyed when it closes. The message and the
// confirmation window are one window at a time: asking for the other kind while one is open
// replaces it with a window of the kind asked for, so a confirmation always has its cancel
// button. A message asked for while another message shows waits its turn: the player reads
// every one (a kept save file, a failed save), in the order they came.
class CommonWindowMgr : public Component, public IGuideWindow {
public:
    static constexpr const char* kCommonWindow = "Prefabs/UI/Common/CommonWindow";
    static constexpr const char* kCommonActionWindow = "Prefabs/UI/Common/CommonActionWindow";
    static constexpr const char* kGuideWindow = "Prefabs/UI/Common/GuideWindow";
    static constexpr const char* kProducerListWindow = "Prefabs/UI/Common/ProducerListWindow";
    static constexpr const char* kPlayTipsWindow = "Prefabs/UI/Common/PlayTipsWindow";
    static constexpr const char* kQuitWindow = "Prefabs/UI/Common/QuitWindow";

    static CommonWindowMgr* Instance() { return s_instance; }

    CommonWindowMgr();
    ~CommonWindowMgr() override;

    // The message window: `callback` runs when it closes (by either button).
    void ShowCommonWin(const std::string& text, std::function<void()> callback);
    // The confirmation window: `confirm` or `cancel` runs on its button, then it closes.
    void ShowCommonWin(const std::string& text, std::function<void()> confirm,
                       std::function<void()> cancel);

    // IGuideWindow
    bool IsGuideWinShowing() const override;
    void ShowGuideWin(const GuideDataListItem& item) override;
    void ShowGuideWin(const GuideDataListItem& item, const Vector3& worldPos) override;

    // Each opens its window unless one is already open.
    void ShowProducerListWin();
    void ShowPlayTipsWin();
    void ShowQuitWin();

    // The device back key while a window is open: the producer list and the play tips close, a
    // message closes, a question is cancelled; the quit window and a guide keep it. False when
    // no window is open.
    bool OnBackKey();
    // Any window is open (they cover the screen and take its touches).
    bool HasOpenWindow() const;

    // The open windows (nullptr when closed).
    CommonWindow* OpenCommonWin() const { return m_CommonWin; }
    GuideWindow* OpenGuideWin() const { return m_guideWin; }
    ProducerListWindow* OpenProducerListWin() const { return m_producerListWin; }
    PlayTipsWindow* OpenPlayTipsWin() const { return m_playTipsWin; }
    QuitWindow* OpenQuitWin() const { return m_quitWindow; }

    // A window closes: its slot empties and the window is destroyed (also without a manager).
    static void CloseWindow(Component& window);
    // After a message or confirmation window closed and its action ran: the next waiting
    // message, if any, shows.
    void ShowWaitingMessage();

    void Awake() override;
    void OnDestroy() override;

private:
    template <typename T>
    T* Open(T*& slot, const char* templatePath);
    Node* WindowParent() const;
    void Close(const Component* window);
    // Closes the open message or confirmation window to make room for the other kind.
    void Replace();

    static inline CommonWindowMgr* s_instance = nullptr;

    struct WaitingMessage {
        std::string text;
        std::function<void()> callback;
    };
    std::deque<WaitingMessage> m_waitingMessages;
    bool m_replacing = false;

    Node* m_uiRoot = nullptr;
    CommonWindow* m_CommonWin = nullptr;
    GuideWindow* m_guideWin = nullptr;
    ProducerListWindow* m_producerListWin = nullptr;
    QuitWindow* m_quitWindow = nullptr;
    PlayTipsWindow* m_playTipsWin = nullptr;
};

}  // namespace fog
