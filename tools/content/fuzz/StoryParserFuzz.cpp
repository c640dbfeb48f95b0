// libFuzzer target: any bytes as one story source file, read, parsed and checked, then
// drawn, counted and paced.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "ContentGraph.h"
#include "Diagnostics.h"
#include "MediaList.h"
#include "PaceSimulator.h"
#include "SourceReader.h"
#include "StoryChecker.h"
#include "StoryParser.h"
#include "StoryStats.h"
#include "TypingSpeed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fog::content::Diagnostics diag;
    fog::content::SourceFile file;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!fog::content::SourceReader::SplitText("fuzz.txt", text, file, diag))
        return 0;
    fog::content::StoryModel model;
    fog::content::StoryParser(diag).Parse(file, model);
    fog::content::TypingSpeed::Apply(model);
    fog::content::StoryChecker(diag).Check(model);
    diag.Lines();
    std::ostringstream out;
    fog::content::StoryStats::Print(model, out);
    fog::content::PaceSimulator::Print(model, {}, out);
    fog::content::MediaList::Collect(model);
    fog::content::ContentGraph::ToDot(model);
    return 0;
}
