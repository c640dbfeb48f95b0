// libFuzzer target: any bytes as a story folder of one or more source files, read, parsed into
// one model and checked, then counted, paced, listed and drawn, as `fogtalk-content` does.
//
// A line "#=== FILE name.txt" starts the next file, so that one input can put a sheet in one
// file and the item it waits for in another; without one the whole input is one file. The line
// is a comment in the authoring format, so a seed reads the same as one file or as several.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ContentGraph.h"
#include "Diagnostics.h"
#include "MediaList.h"
#include "PaceSimulator.h"
#include "SourceReader.h"
#include "StoryChecker.h"
#include "StoryParser.h"
#include "StoryStats.h"
#include "TypingSpeed.h"

namespace {

constexpr std::string_view kSeparator = "#=== FILE";
// A real story has a few dozen files; more only makes each run slower, not deeper.
constexpr std::size_t kMaxFiles = 16;
constexpr std::size_t kMaxNameBytes = 64;

struct Chunk {
    std::string name;
    std::string text;
};

// The name written after the separator, trimmed and cut short (it only labels messages).
std::string FileName(std::string_view rest, std::size_t index) {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
        rest.remove_suffix(1);
    if (rest.empty())
        return "fuzz-" + std::to_string(index) + ".txt";
    return std::string(rest.substr(0, kMaxNameBytes));
}

// Cuts the input at its separator lines. Text before the first separator is a file of its own
// when it is not empty; separators past the cap stay in the last file as comments.
std::vector<Chunk> SplitFiles(std::string_view input) {
    std::vector<Chunk> files(1);
    files[0].name = "fuzz.txt";
    bool leading = true;  // files[0] is the text before any separator
    std::size_t at = 0;
    while (at < input.size()) {
        std::size_t end = input.find('\n', at);
        end = end == std::string_view::npos ? input.size() : end + 1;
        const std::string_view line = input.substr(at, end - at);
        if (line.substr(0, kSeparator.size()) == kSeparator && files.size() < kMaxFiles) {
            if (leading && files[0].text.empty())
                files.clear();
            leading = false;
            std::string_view rest = line.substr(kSeparator.size());
            if (!rest.empty() && rest.back() == '\n')
                rest.remove_suffix(1);
            files.push_back({FileName(rest, files.size()), {}});
        } else {
            files.back().text.append(line);
        }
        at = end;
    }
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace fog::content;
    Diagnostics diag;
    StoryModel model;
    StoryParser parser(diag);
    for (const Chunk& chunk :
         SplitFiles(std::string_view(reinterpret_cast<const char*>(data), size))) {
        // As when reading a folder, a file with invalid UTF-8 is still parsed (the bad bytes
        // read as U+FFFD) after its error is reported.
        SourceFile file;
        SourceReader::SplitText(chunk.name, chunk.text, file, diag);
        parser.Parse(file, model);
    }
    TypingSpeed::Apply(model);
    StoryChecker(diag).Check(model);
    diag.Lines();
    std::ostringstream out;
    StoryStats::Print(model, out);
    PaceSimulator::Print(model, {}, out);
    for (const MediaEntry& entry : MediaList::Collect(model))
        out << MediaList::Format(entry) << '\n';
    ContentGraph::ToDot(model);
    return 0;
}
