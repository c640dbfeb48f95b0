/*
 * Hands the command line to SaveTool::Run and exits with its code.
 */
#include <iostream>

#include "SaveTool.h"

int main(int argc, char** argv) {
    return fog::SaveTool::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                              std::cerr);
}
