#pragma once

#include <string>
#include <vector>

#include "StoryModel.h"
#include "content/GameDataHelperData.h"
#include "content/ResourcePaths.h"

namespace fog::content {

// One file of the resource root: its path under the root without extension, and its JSON.
struct OutputFile {
    std::string path;
    std::string json;
    bool enciphered = true;  // a content text; false for the two designer records
};

// Turns a checked story into the records the game reads, and derives the content index.
class ContentCompiler {
public:
    static constexpr const char* CONTENT_INDEX = ResourcePaths::CONTENT_INDEX;
    static constexpr const char* TUNING = ResourcePaths::TUNING;

    // The derived content index.
    static GameDataHelperData BuildIndex(const StoryModel& model);
    // Every file of the resource root's data/ folder, in a fixed order.
    static std::vector<OutputFile> Compile(const StoryModel& model);
};

}  // namespace fog::content
