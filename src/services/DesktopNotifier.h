#pragma once

#include <string>
#include <string_view>

namespace fog {

// Tells the desktop's notification service that a character wrote, while the game's window is
// hidden or not in front. The service's library is opened when first needed, so the game runs
// the same where there is none (nothing is shown then, and that is logged once). A click on a
// notification is reported by Poll, which also runs the service's pending callbacks; call it
// once a frame while notifications are on.
class DesktopNotifier {
public:
    static DesktopNotifier& Instance();

    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // Shows "title" with "body"; false when the service is not there or refused it. A newer
    // notification of the same character replaces the older one.
    bool Notify(int characterId, const std::string& title, const std::string& body);
    // The character whose notification the player clicked since the last call (0: none).
    int Poll();

    // The first words of a line for a notification: at most `maxChars` characters, cut at a
    // blank or a punctuation mark when one is near the end, with "…" when anything was cut.
    static std::string FirstWords(std::string_view text, int maxChars = 20);

private:
    DesktopNotifier() = default;
    ~DesktopNotifier();
    bool Open();
    static void OnClick(void* notification, char* action, void* userData);

    struct Library;
    Library* m_lib = nullptr;
    bool m_tried = false;
    bool m_refusedLogged = false;
    int m_clicked = 0;
};

}  // namespace fog
