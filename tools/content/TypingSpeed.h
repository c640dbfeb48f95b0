#pragma once

#include <string>

#include "StoryModel.h"

namespace fog::content {

// Turns each character's typing speed and pause into the delays of their lines. The game
// waits `delay` + characters × SentenceDelayPerWord (at least SentenceDelayMin) before a line,
// so a character who types at `typing` seconds a character gets
// delay = written delay + pause + characters × (typing − SentenceDelayPerWord), rounded to
// whole seconds; a fast typist's delay may be negative, which shortens the wait down to
// SentenceDelayMin and no further.
class TypingSpeed {
public:
    static void Apply(StoryModel& model);
    // Characters of a text as the game counts them (16-bit units).
    static int TextLength(const std::string& text);
};

}  // namespace fog::content
