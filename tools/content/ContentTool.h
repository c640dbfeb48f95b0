#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "Diagnostics.h"
#include "StoryModel.h"

namespace fog::content {

// The commands of fogtalk-content, callable in-process (the tests do).
class ContentTool {
public:
    // Reads, parses and checks every source under `source`.
    static StoryModel Load(const std::string& source, Diagnostics& diagnostics);

    // argv without the program name: build SRC OUT | check SRC | graph SRC OUT.svg, with
    // options. Returns the exit code.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

private:
    static int Build(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static int Check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static int Graph(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static int Stats(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static int Pace(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static int Media(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace fog::content
