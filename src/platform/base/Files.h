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
    // folder is fsynced. On failure the target is untouched, the temporary is removed and
    // `error` says why.
    static bool WriteFileAtomic(const std::string& path, std::string_view bytes,
                                std::string* error = nullptr);

    // The temporary file WriteFileAtomic uses for `path`. One left over by a crash is never
    // read; the next write replaces it and RemoveLeftoverTemporary deletes it.
    static std::string TemporaryPathFor(const std::string& path);
    static void RemoveLeftoverTemporary(const std::string& path);
};

}  // namespace fog
