#pragma once

#include <iosfwd>
#include <string>

#include "StoryModel.h"

namespace fog::content {

// The figures of a story: how much is written (Hanzi) per character, sheet, chapter and
// article, its clues, the sheets of each character, and what nothing uses.
class StoryStats {
public:
    static void Print(const StoryModel& model, std::ostream& out);
    // Chinese characters in a text (CJK ideographs; punctuation, Latin and digits do not count).
    static int Hanzi(const std::string& text);
    // "prologue", "chapter 2".
    static std::string ChapterName(int chapter);
};

}  // namespace fog::content
