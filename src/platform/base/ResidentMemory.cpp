#include "platform/base/ResidentMemory.h"

#include <fstream>
#include <string>

namespace fog {

namespace {

long FromStatus(const std::string& path) {
    std::ifstream status(path);
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

}  // namespace

long ResidentMemory::OfThisProcess() {
    return FromStatus("/proc/self/status");
}

long ResidentMemory::OfProcess(int pid) {
    return pid > 0 ? FromStatus("/proc/" + std::to_string(pid) + "/status") : 0;
}

}  // namespace fog
