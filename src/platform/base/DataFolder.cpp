#include "platform/base/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

namespace fog {

namespace {

std::optional<std::string>& Resolved() {
    static std::optional<std::string> path;
    return path;
}

std::string FromEnvironment() {
    if (const char* dir = std::getenv("FOGTALK_DATA_DIR"); dir && *dir) return dir;
    // A relative XDG data home is invalid by the XDG rules (it would follow the working folder).
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::string(xdg) + "/fogtalk";
    }
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/fogtalk";
}

}  // namespace

void DataFolder::Set(const std::string& path) { Resolved() = path; }

const std::string& DataFolder::Path() {
    auto& path = Resolved();
    if (!path) path = FromEnvironment();
    std::error_code ec;
    std::filesystem::create_directories(*path, ec);
    return *path;
}

void DataFolder::Reset() { Resolved().reset(); }

}  // namespace fog
