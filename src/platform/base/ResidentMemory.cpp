/*
 * Scans a /proc status text for the line that starts with a field name and returns the number on
 * it.
 */
#include "platform/base/ResidentMemory.h"

#include <fstream>
#include <string>

namespace fog {

namespace {

long FromStatus(const std::string& path, const std::string& field = "VmRSS:") {
    std::ifstream status(path);
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(field.size()));
    return 0;
}

}  // namespace

long ResidentMemory::OfThisProcess() {
    return FromStatus("/proc/self/status");
}

long ResidentMemory::FileBackedOfThisProcess() {
    return FromStatus("/proc/self/status", "RssFile:");
}

long ResidentMemory::OfProcess(int pid) {
    return pid > 0 ? FromStatus("/proc/" + std::to_string(pid) + "/status") : 0;
}

}  // namespace fog
