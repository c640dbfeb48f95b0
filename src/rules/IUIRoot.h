#pragma once

namespace fog {

// The two questions and requests the rules put to the main screen. The main screen implements
// it; the text player and tests plug in their own (ScreenSeams::SetUIRoot).
class IUIRoot {
public:
    virtual ~IUIRoot() = default;

    // False while the chat tab shows an open chat window, while the notebook tab shows its
    // think window, and before the chat and notebook interfaces exist; true otherwise.
    // The scheduler asks it before it starts a conversation by itself.
    virtual bool CanStartNewChatInCurView() const = 0;
    // The found-clue flash; the item rules ask for it when an item becomes scanned.
    virtual void ShowScreenEffect() = 0;
};

}  // namespace fog
