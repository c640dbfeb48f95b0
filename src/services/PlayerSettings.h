#pragma once

#include <string>

#include "rules/Pace.h"

namespace fog {

// The player's own choices that are not part of the game: how fast the story runs, the text
// size of chats and articles, reduced motion, the shake button and desktop notifications. They
// live in one file of the user's config folder, never in the save (whose format stays), so a
// restored save point or a new game keeps them. Each starts off or at the game's usual
// behaviour. A change is stored at once and announced with MSG_SETTINGS_CHANGED (its key).
class PlayerSettings {
public:
    // The file's members, in this order:
    //   {"pace": "real", "textSize": 1, "reducedMotion": false, "shakeButton": false,
    //    "notifications": false}
    struct Values {
        PaceMode pace = PaceMode::Real;
        int textSize = 1;  // 0 … TextSizeSteps − 1; 1 is the designed size
        bool reducedMotion = false;
        bool shakeButton = false;
        bool notifications = false;
        friend bool operator==(const Values&, const Values&) = default;
    };

    static constexpr int TextSizeSteps = 4;
    static constexpr const char* FileName = "settings.json";
    static constexpr const char* ConfigDirVariable = "FOGTALK_CONFIG_DIR";
    // The keys MSG_SETTINGS_CHANGED carries.
    static constexpr const char* KeyPace = "pace";
    static constexpr const char* KeyTextSize = "textSize";
    static constexpr const char* KeyReducedMotion = "reducedMotion";
    static constexpr const char* KeyShakeButton = "shakeButton";
    static constexpr const char* KeyNotifications = "notifications";

    static PlayerSettings& Instance();

    // The folder: the one set here (--config-dir), else $FOGTALK_CONFIG_DIR, else
    // $XDG_CONFIG_HOME/fogtalk, else ~/.config/fogtalk. An empty path goes back to the default.
    static void SetConfigDir(std::string dir);
    static std::string ConfigDir();
    static std::string FilePath();

    // Reads the file and sets the story's pace from it. A missing file gives the defaults; a
    // broken file or member gives the default for what cannot be read (logged, the file is
    // left as it is until the next change).
    void Load();
    bool IsLoaded() const { return m_loaded; }
    const Values& Get() const { return m_values; }

    // Each stores the value, applies it, writes the file (once Load has read it) and
    // broadcasts the change; setting the value it already has does nothing.
    void SetPace(PaceMode pace);
    void SetTextSize(int step);  // clamped to the steps
    void SetReducedMotion(bool on);
    void SetShakeButton(bool on);
    void SetNotifications(bool on);

    // The factor on the designed font sizes for a step (0.85, 1, 1.15, 1.3), and its name.
    static float TextScale(int step);
    float TextScale() const { return TextScale(m_values.textSize); }
    static const char* TextSizeName(int step);

    // Tests: forget the values and the folder (back to a fresh start, nothing read).
    void Reset();

private:
    bool Save() const;
    void Changed(const char* key);

    Values m_values;
    bool m_loaded = false;
};

}  // namespace fog
