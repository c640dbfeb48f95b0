#pragma once

#include <string>
#include <vector>

#include "Diagnostics.h"

namespace fog::content {

// One source file, split into lines (no line ends, no byte-order mark).
struct SourceFile {
    std::string path;  // as shown in messages: the source folder joined with the relative path
    std::vector<std::string> lines;
};

// Finds and reads the story sources: every "*.txt" under a folder, in path order.
class SourceReader {
public:
    // Reads every source under `root`. Problems (missing folder, unreadable file, invalid
    // UTF-8) are reported to `diagnostics`; a file that cannot be read is left out.
    static std::vector<SourceFile> ReadTree(const std::string& root, Diagnostics& diagnostics);
    // Splits a text into a file's lines; reports the first invalid UTF-8 byte, reads every
    // invalid byte as U+FFFD and returns false then.
    static bool SplitText(const std::string& path, const std::string& text, SourceFile& out,
                          Diagnostics& diagnostics);
    // Number of code points in the first `bytes` bytes of `line`, plus one.
    static int ColumnOf(const std::string& line, std::size_t bytes);
};

}  // namespace fog::content
