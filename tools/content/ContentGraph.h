#pragma once

#include <string>

#include "StoryModel.h"

namespace fog::content {

// The story's structure as a Graphviz graph: sheets, articles, items and terms, with edges
// for what unlocks what, the conditions of each sheet, the evidence its replies ask for and
// its affinity gate. What no path of play reaches has a red dashed border.
class ContentGraph {
public:
    // What to draw: everything, or one chapter's or one character's sheets and articles with
    // the items and terms they touch.
    struct Filter {
        int chapter = -1;   // -1: every chapter
        int character = 0;  // 0: every character
    };

    static std::string ToDot(const StoryModel& model);
    static std::string ToDot(const StoryModel& model, const Filter& filter);
    // Runs "dot -Tsvg" on the graph (no shell); false with `error` when dot fails.
    static bool WriteSvg(const std::string& dot, const std::string& svgPath, std::string& error);
};

}  // namespace fog::content
