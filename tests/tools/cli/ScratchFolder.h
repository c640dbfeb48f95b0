#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace fog::testing {

// A fresh folder for one test's data folder. Memory-backed when the machine has /dev/shm: a
// simulated hour saves 720 times, and a kill of the process (not of the machine) is the same
// test there as on a disk.
inline std::filesystem::path ScratchFolder(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                        ? fs::path("/dev/shm")
                        : fs::temp_directory_path();
    fs::path dir = base / ("fogtalk-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    return dir;
}

}  // namespace fog::testing
