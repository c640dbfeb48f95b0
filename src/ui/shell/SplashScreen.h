#pragma once

#include <memory>
#include <vector>

#include "platform/base/Timers.h"
#include "platform/scene/Component.h"

namespace fog {

class Node;
class Text;

// The start scene's one view: the advice page for 4 s, then the splash page with the
// player's cover text and the version, the splash sound and the text's fade-in and echo, and
// after 9.5 s in all the request to load the main scene. It cannot be skipped. Meanwhile the
// pictures of its splash page and those the main screen opens with (the template's
// PicturesAhead) are made on the sprites' worker, each frame lending them a slice of its time.
class SplashScreen : public Component {
public:
    static constexpr const char* kTemplate = "Prefabs/UI/Start/SplashScreen";
    static constexpr const char* kMainScene = "Main";
    static constexpr const char* kSplashSound = "SoundEffect/Splash";

    // Builds the start scene's template under `parent` and starts the sequence. The gameplay
    // manager must exist and be initialised (the cover text is read from it). nullptr when
    // the template is missing.
    static SplashScreen* Create(Node& parent);

    ~SplashScreen() override;

    // Each frame lends the pictures being made ahead this much of its time.
    static constexpr double kWorkSlice = 0.003;

    // Starts the sequence (Create does it).
    void Begin();
    bool IsSplashShowing() const;
    void Update() override;

private:
    void ShowSplash();
    // The player's cover quote and the version on the splash page.
    void FillSplashPage();
    void PlayTextEffect();

    Node* m_advice = nullptr;
    Node* m_splash = nullptr;
    Text* m_tips = nullptr;
    Text* textUGUI = nullptr;
    Text* m_VersionText = nullptr;
    bool m_begun = false;
    std::vector<Timers::TimerId> m_timers;
};

}  // namespace fog
