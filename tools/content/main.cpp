#include <iostream>
#include <string>
#include <vector>

#include "ContentTool.h"
#include "platform/base/Logger.h"

int main(int argc, char** argv) {
    // The game's loaders log; the tool reports in its own words.
    fog::Logger::SetEnabled(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return fog::content::ContentTool::Run(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "fogtalk-content: " << e.what() << "\n";
        return 1;
    }
}
