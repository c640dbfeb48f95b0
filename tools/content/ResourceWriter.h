#pragma once

#include <string>
#include <vector>

#include "ContentCompiler.h"

namespace fog::content {

// Writes the compiled files as the data/ folder of a resource root. The folder is written
// beside the old one and swapped in only when complete, so a failed build never leaves a
// half-written root; the rest of the root (config/, prefabs/, …) is never touched. Sub-folders
// of the old data/ that the story does not write (sound/, where the voice clips are rendered)
// are kept; loose files there are not.
class ResourceWriter {
public:
    // Content texts are enciphered with the key EncryptHelper holds; there must be one.
    static bool Write(const std::string& root, const std::vector<OutputFile>& files,
                      std::string& error);
};

}  // namespace fog::content
