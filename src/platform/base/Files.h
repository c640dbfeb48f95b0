#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fog {

// Whole-file reads and crash-safe writes in the persistent data folder.
class Files {
public:
    // The whole file, or nullopt when it cannot be opened or read.
    static std::optional<std::string> ReadFile(const std::string& path);
    static bool Exists(const std::string& path);

    // Replaces `path` with `bytes` so that after a crash or power loss at any moment the file
    // holds either its old or its new content, never a mix: the bytes go to a temporary file
    // in the same folder, which is flushed and fsynced, renamed over the target, and then the
    // folder is fsynced. A symbolic link is written through: the file it points to is replaced
    // (in that file's folder) and the link stays. On failure the target is untouched, the
    // temporary is removed and `error` says why.
    static bool WriteFileAtomic(const std::string& path, std::string_view bytes,
                                std::string* error = nullptr);

    // Copies a file to a new path; never replaces an existing file (false then).
    static bool CopyToNew(const std::string& from, const std::string& to,
                          std::string* error = nullptr);
    // Gives a file a new name in its folder without reading it; never replaces an existing
    // file (false then).
    static bool MoveToNew(const std::string& from, const std::string& to,
                          std::string* error = nullptr);

    // The file a path finally names once symbolic links are followed (the path itself when it
    // is no link; a dangling link gives the path it points to).
    static std::string ResolveLinks(const std::string& path);

    // Why a file cannot be written at `path` (a folder stands there, its folder is missing or
    // not a folder, or not writable); empty when it can.
    static std::string WhyNotWritable(const std::string& path);

    // The temporary file WriteFileAtomic uses for `path`. One left over by a crash is never
    // read; the next write replaces it and RemoveLeftoverTemporary deletes it.
    static std::string TemporaryPathFor(const std::string& path);
    static void RemoveLeftoverTemporary(const std::string& path);
};

}  // namespace fog
