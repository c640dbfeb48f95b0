// libFuzzer target: any bytes as one story source file, read, parsed and checked.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Diagnostics.h"
#include "SourceReader.h"
#include "StoryChecker.h"
#include "StoryParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fog::content::Diagnostics diag;
    fog::content::SourceFile file;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!fog::content::SourceReader::SplitText("fuzz.txt", text, file, diag))
        return 0;
    fog::content::StoryModel model;
    fog::content::StoryParser(diag).Parse(file, model);
    fog::content::StoryChecker(diag).Check(model);
    return 0;
}
