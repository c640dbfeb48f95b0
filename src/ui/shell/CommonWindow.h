#pragma once

#include <functional>
#include <string>

#include "platform/scene/Component.h"

namespace fog {

class Text;

// The message window (one button, a close callback) or the confirmation window (confirm and
// cancel, each with its action), by the template it was built from.
class CommonWindow : public Component {
public:
    enum class Kind { Message, Confirmation };

    ~CommonWindow() override;

    void Show(const std::string& text, std::function<void()> callback);
    void Show(const std::string& text, std::function<void()> confirm, std::function<void()> cancel);
    void OnConfirmBtn();
    void OnCancelBtn();
    // Runs the close callback, then the window goes away.
    void Hide();
    // Closed without an answer: a confirmation runs its cancel action, then Hide.
    void Dismiss();

    Kind GetKind() const { return m_kind; }
    void SetKind(Kind kind) { m_kind = kind; }
    std::string GetText() const;

    void Awake() override;

private:
    Text* m_text = nullptr;
    std::function<void()> m_callback;
    std::function<void()> m_confirmAction;
    std::function<void()> m_cancelAction;
    Kind m_kind = Kind::Message;
    bool m_closing = false;
};

}  // namespace fog
