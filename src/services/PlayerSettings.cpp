/*
 * Keeps the player's choices in memory, backed by a JSON file. Load starts from the defaults and
 * lays over them what the file gives; after that, a setter that really changes a value goes
 * through Changed, which saves and then broadcasts. Before Load the setters work in memory only.
 * The pace is also handed to Pace, by Load and by SetPace. The folder lives in a file-wide string,
 * and the path is worked out anew at each use.
 */
#include "services/PlayerSettings.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "core/DebugLogDefine.h"
#include "core/EventNames.h"
#include "platform/base/Files.h"
#include "platform/base/Logger.h"
#include "platform/base/Messenger.h"

namespace fog {

namespace {

std::string g_configDir;

// Indexed by the step, like the names below; ClampStep lets through 0 to TextSizeSteps - 1, so
// each step needs an entry in both.
constexpr float kTextScales[PlayerSettings::TextSizeSteps] = {0.85f, 1.0f, 1.15f, 1.3f};
constexpr const char* kTextSizeNames[PlayerSettings::TextSizeSteps] = {"小", "标准", "大", "特大"};

const char* LatinPace(PaceMode mode) {
    switch (mode) {
        case PaceMode::Compact:
            return "compact";
        case PaceMode::Instant:
            return "instant";
        case PaceMode::Real:
            break;
    }
    // Real shares this return with a value outside the enum, so every path gives a word to save.
    return "real";
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    // A std::string must not be built from the null that getenv gives for an unset variable. Unset
    // and empty look the same to the caller, and ConfigDir passes over both.
    return value != nullptr ? std::string(value) : std::string();
}

int ClampStep(int step) {
    // A step of -1 becomes 0 and 9 becomes 3, so the result can index the tables above.
    return std::clamp(step, 0, PlayerSettings::TextSizeSteps - 1);
}

// One member of the file, or the default when it is absent or of another type.
template <typename T>
void ReadMember(const nlohmann::json& j, const char* key, T& out) {
    const auto it = j.find(key);
    // The early returns leave `out` as the caller set it, which is how the default survives.
    if (it == j.end())
        return;
    // A number too large for the member would convert with undefined behaviour: it counts as
    // unreadable too.
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        if (it->is_number_float()) {
            const double d = it->get<double>();
            // Negated so that a NaN, which fails both comparisons, would be refused too. For an
            // int, 1e12 is refused, while 2.7 passes and is cut to 2.
            if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
                  d <= static_cast<double>(std::numeric_limits<T>::max()))) {
                Logger::Warning(DebugLogDefine::SYSTEM,
                                "Settings: {0} cannot be read, the default is used", key);
                return;
            }
        }
    }
    try {
        out = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        Logger::Warning(DebugLogDefine::SYSTEM, "Settings: {0} cannot be read, the default is used",
                        key);
    }
}

}  // namespace

PlayerSettings& PlayerSettings::Instance() {
    static PlayerSettings settings;
    return settings;
}

void PlayerSettings::SetConfigDir(std::string dir) {
    g_configDir = std::move(dir);
}

std::string PlayerSettings::ConfigDir() {
    if (!g_configDir.empty())
        return g_configDir;
    if (std::string dir = Env(ConfigDirVariable); !dir.empty())
        return dir;
    if (std::string xdg = Env("XDG_CONFIG_HOME"); !xdg.empty())
        return xdg + "/fogtalk";
    return Env("HOME") + "/.config/fogtalk";
}

std::string PlayerSettings::FilePath() {
    return ConfigDir() + "/" + FileName;
}

void PlayerSettings::Load() {
    m_values = Values{};
    m_loaded = true;
    const std::string path = FilePath();
    if (const auto text = Files::ReadFile(path)) {
        // The last argument turns parse exceptions off: broken text gives a discarded value, which
        // is no object and ends in the warning below.
        const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
        if (!j.is_object()) {
            Logger::Warning(DebugLogDefine::SYSTEM, "Settings: {0} is not readable, defaults used",
                            path);
        } else {
            std::string pace;
            ReadMember(j, KeyPace, pace);
            // An absent pace leaves the string empty, and that must not be logged as an unknown
            // one.
            if (!pace.empty() && !Pace::Parse(pace, m_values.pace))
                Logger::Warning(DebugLogDefine::SYSTEM, "Settings: unknown pace {0}", pace);
            ReadMember(j, KeyTextSize, m_values.textSize);
            // The file can hold any number; 7 becomes 3 here, before anything compares or uses the
            // step.
            m_values.textSize = ClampStep(m_values.textSize);
            ReadMember(j, KeyReducedMotion, m_values.reducedMotion);
            ReadMember(j, KeyShakeButton, m_values.shakeButton);
            ReadMember(j, KeyNotifications, m_values.notifications);
        }
    }
    // Runs on every path, so a missing or broken file also puts the default pace in force.
    Pace::Set(m_values.pace);
}

bool PlayerSettings::Save() const {
    // Settings that were never read from a file (the headless driver, most tests) stay in
    // memory: nothing writes over the player's own file.
    if (!m_loaded)
        return true;
    // Keeps the members in the order they are added; the plain json type would sort them by name.
    nlohmann::ordered_json j;
    j[KeyPace] = LatinPace(m_values.pace);
    j[KeyTextSize] = m_values.textSize;
    j[KeyReducedMotion] = m_values.reducedMotion;
    j[KeyShakeButton] = m_values.shakeButton;
    j[KeyNotifications] = m_values.notifications;
    const std::string dir = ConfigDir();
    std::error_code ec;
    // With `ec` passed a failure does not throw; the write below decides the result.
    std::filesystem::create_directories(dir, ec);
    std::string error;
    if (!Files::WriteFileAtomic(FilePath(), j.dump(2) + "\n", &error)) {
        Logger::Error(DebugLogDefine::SYSTEM, "Settings: cannot write {0}: {1}", FilePath(), error);
        return false;
    }
    return true;
}

void PlayerSettings::Changed(const char* key) {
    // Saved first, so the file is already up to date when listeners run. A failed write is logged,
    // and the change still holds in memory and is announced.
    Save();
    Messenger::Broadcast(EventNames::MSG_SETTINGS_CHANGED, std::string(key));
}

void PlayerSettings::SetPace(PaceMode pace) {
    if (m_values.pace == pace)
        return;
    m_values.pace = pace;
    // Comes before Changed, so that listeners find the new pace in force.
    Pace::Set(pace);
    Changed(KeyPace);
}

void PlayerSettings::SetTextSize(int step) {
    // Clamped before the comparison: asking for 9 while step 3 is set counts as no change.
    step = ClampStep(step);
    if (m_values.textSize == step)
        return;
    m_values.textSize = step;
    Changed(KeyTextSize);
}

void PlayerSettings::SetReducedMotion(bool on) {
    if (m_values.reducedMotion == on)
        return;
    m_values.reducedMotion = on;
    Changed(KeyReducedMotion);
}

void PlayerSettings::SetShakeButton(bool on) {
    if (m_values.shakeButton == on)
        return;
    m_values.shakeButton = on;
    Changed(KeyShakeButton);
}

void PlayerSettings::SetNotifications(bool on) {
    if (m_values.notifications == on)
        return;
    m_values.notifications = on;
    Changed(KeyNotifications);
}

float PlayerSettings::TextScale(int step) {
    return kTextScales[ClampStep(step)];
}

const char* PlayerSettings::TextSizeName(int step) {
    return kTextSizeNames[ClampStep(step)];
}

void PlayerSettings::Reset() {
    m_values = Values{};
    // Makes Save return early again, so setters called after this write no file until the next
    // Load.
    m_loaded = false;
    g_configDir.clear();
}

}  // namespace fog
