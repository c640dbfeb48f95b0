#pragma once

#include <functional>
#include <vector>

#include "platform/base/Messenger.h"
#include "platform/scene/Component.h"

namespace fog {

class ContactPersonView;
class Node;

// The contact list: a row per character, the unlocked ones shown and ranked (unread first,
// then the last one chatted with, then the order they were met), with marks checked every
// 2 s even while the list is covered.
class ContactWindowView : public Component {
public:
    static constexpr const char* kTemplate = "Prefabs/UI/Chat/ContactWindow";
    static constexpr int kGuideCharacterId = 2;

    ~ContactWindowView() override;

    void Init(std::function<void(int)> onClick);
    void Show();
    void Hide();
    void UpdateWindow();
    void CheckState();

    bool IsShow = false;
    float m_checkInterval = 2.0f;

    const std::vector<ContactPersonView*>& Rows() const { return m_contactViews; }
    ContactPersonView* Row(int characterId) const;
    Node* Container() const { return m_container; }

    void Update() override;

private:
    void SortRows();

    Node* m_container = nullptr;
    std::vector<ContactPersonView*> m_contactViews;
    float m_time = 0.0f;
    std::vector<std::pair<const char*, Messenger::ListenerId>> m_listeners;
};

}  // namespace fog
