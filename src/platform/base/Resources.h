#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fog {

// Packaged resources by path, from one mounted resource root (a folder or an archive),
// through PhysicsFS. Paths are relative to the root and use "/"; a path that could leave the
// root (a ".." part, an absolute path, a NUL byte, a backslash) is refused: the read yields
// nothing and the refusal is logged as an error under "SYSTEM".
class Resources {
public:
    // Mounts the root, replacing any earlier one. False (and logged) when it cannot be mounted.
    static bool Mount(const std::string& rootDirOrArchive);
    static void Unmount();
    static bool IsMounted();
    static const std::string& Root();

    // Reads the file at `path` (with its extension).
    static std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view path);
    static std::optional<std::string> ReadText(std::string_view path);
    static bool Exists(std::string_view path);
    // Files and folders directly inside a folder of the root, sorted.
    static std::vector<std::string> List(std::string_view folder);
    // Files inside a folder of the root and the folders in it, as paths from that folder
    // ("chat/pin.svg"), sorted.
    static std::vector<std::string> ListFiles(std::string_view folder);

    // Whether the path stays inside the root (no logging).
    static bool IsSafePath(std::string_view path);
};

}  // namespace fog
