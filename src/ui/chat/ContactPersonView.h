#pragma once

#include <functional>
#include <string>

#include "platform/scene/Component.h"

namespace fog {

class Image;
class Node;
class Text;

// One row of the contact list: the character's head, name and latest line, and the unread,
// can-talk, waiting and shake marks.
class ContactPersonView : public Component {
public:
    static constexpr const char* kTemplate = "Prefabs/UI/Chat/ContactPerson";
    static constexpr int kShakeCharacterId = 10;
    static constexpr int kShakeGuideId = 19;

    void Init(int characterId, std::function<void(int)> callback);
    void Show(const std::string& text, int priority, bool isAlive);
    void SetTalkState(bool newMsg, bool canTalk, bool waitTalk, bool isAlive);
    void Hide();
    void OnClick();
    void OnClickShakeImg();
    // The on-screen stand-in for shaking the phone (a player setting): counts as a shake.
    void OnClickShakeButton();

    int CharacterId = 0;
    // The order key given by the last Show; larger ranks higher.
    int Priority = 0;

    Text* Name() const { return m_name; }
    Text* LatestLine() const { return m_text; }
    Image* Head() const { return m_headImg; }
    Node* RedDot() const { return m_redDot; }
    Node* NewTalkMark() const { return m_newTalkImg; }
    Node* WaitTalkMark() const { return m_waitTalkImg; }
    Node* ShakeMark() const { return m_shakeTalkImg; }
    Node* ShakeButton() const { return m_shakeButton; }

    void Awake() override;

private:
    void ShowHead(bool isAlive);

    Image* m_headImg = nullptr;
    Text* m_name = nullptr;
    Text* m_text = nullptr;
    Node* m_redDot = nullptr;
    Node* m_newTalkImg = nullptr;
    Node* m_waitTalkImg = nullptr;
    Node* m_shakeTalkImg = nullptr;
    Node* m_shakeButton = nullptr;
    std::function<void(int)> m_clickCallBack;
};

}  // namespace fog
