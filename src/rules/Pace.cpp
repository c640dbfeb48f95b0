#include "rules/Pace.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace fog {

namespace {

PaceMode g_mode = PaceMode::Real;

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

void Pace::Set(PaceMode mode) {
    g_mode = mode;
}

PaceMode Pace::Get() {
    return g_mode;
}

bool Pace::Parse(std::string_view text, PaceMode& mode) {
    const std::string key = Lower(text);
    if (key == "real" || key == "真实")
        mode = PaceMode::Real;
    else if (key == "compact" || key == "紧凑")
        mode = PaceMode::Compact;
    else if (key == "instant" || key == "即时")
        mode = PaceMode::Instant;
    else
        return false;
    return true;
}

const char* Pace::Name(PaceMode mode) {
    switch (mode) {
        case PaceMode::Compact:
            return "紧凑";
        case PaceMode::Instant:
            return "即时";
        case PaceMode::Real:
            break;
    }
    return "真实";
}

float Pace::TypingDelay(float seconds) {
    switch (g_mode) {
        case PaceMode::Compact:
            return seconds / 4.0f;
        case PaceMode::Instant:
            return 0.0f;
        case PaceMode::Real:
            break;
    }
    return seconds;
}

double Pace::CharacterWait(double seconds) {
    switch (g_mode) {
        case PaceMode::Compact:
            return std::min(seconds, CompactWaitCap);
        case PaceMode::Instant:
            // A second in the past is due at the very next tick, as a written delay of -1 is.
            return std::min(seconds, -1.0);
        case PaceMode::Real:
            break;
    }
    return seconds;
}

double Pace::BlockedWait(double seconds) {
    // Retrying every frame would flood the log while a chat stays open; once a second is
    // quick enough that the player never notices.
    return g_mode == PaceMode::Instant ? std::min(seconds, InstantRetry) : seconds;
}

bool Pace::WindowsOpenAtOnce() {
    return g_mode != PaceMode::Real;
}

}  // namespace fog
