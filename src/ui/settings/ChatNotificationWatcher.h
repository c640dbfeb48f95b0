#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/scene/Component.h"

namespace fog {

// Tells the desktop when a character writes while the game's window is hidden or not in
// front: the character's name and the first words of the line. A click on the notification
// brings the window forward on that chat. Does nothing while the player's setting is off or
// the game runs without a window.
class ChatNotificationWatcher : public Component {
public:
    // The desktop side, replaceable by tests: is the window in front, show a notification,
    // and the character whose notification was clicked (0: none).
    std::function<bool()> windowInFront;
    std::function<void(int characterId, const std::string& title, const std::string& body)> notify;
    std::function<int()> takeClick;

    void Awake() override;
    void Update() override;

private:
    // The sheet a character was in at the last look and how many of its lines were shown.
    struct Seen {
        int dsid = 0;
        std::size_t shown = 0;
    };
    void Look(bool tell);

    std::array<Seen, 11> m_seen{};
    bool m_primed = false;
};

}  // namespace fog
