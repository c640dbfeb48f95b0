#pragma once

#include <string>

#include "StoryModel.h"

namespace fog::content {

// The story's structure as a Graphviz graph: sheets, articles, items and terms, with edges
// for what unlocks what and for the conditions of each sheet.
class ContentGraph {
public:
    static std::string ToDot(const StoryModel& model);
    // Runs "dot -Tsvg" on the graph (no shell); false with `error` when dot fails.
    static bool WriteSvg(const std::string& dot, const std::string& svgPath, std::string& error);
};

}  // namespace fog::content
