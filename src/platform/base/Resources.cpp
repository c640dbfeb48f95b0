/*
 * Serves reads, existence checks and listings from a single PhysicsFS mount. The root's name is
 * kept in one file-wide string, and that string being non-empty is what counts as mounted. Mount
 * starts the library when needed and sets the string only after the mount succeeds. Reads and
 * existence checks test the path first, then the mount, and give an empty result if either fails.
 * The recursive listing is built on the single-folder one.
 */
#include "platform/base/Resources.h"

#include <physfs.h>

#include <algorithm>

#include "platform/base/Logger.h"

namespace fog {

namespace {

std::string g_root;

bool EnsureInit() {
    if (PHYSFS_isInit())
        return true;
    if (!PHYSFS_init(nullptr)) {
        Logger::Error("SYSTEM", "Resources: cannot start PhysicsFS: {0}",
                      std::string(PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode())));
        return false;
    }
    return true;
}

bool CheckPath(std::string_view path) {
    if (Resources::IsSafePath(path))
        return true;
    std::string shown;
    // A NUL is written out as a backslash and a zero, so the log shows where it stood.
    for (char c : path)
        shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    Logger::Error("SYSTEM", "Resource path refused: {0}", shown);
    return false;
}

}  // namespace

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/')
        return false;
    if (path.find('\0') != std::string_view::npos)
        return false;
    if (path.find('\\') != std::string_view::npos)
        return false;
    if (path.find(':') != std::string_view::npos)
        return false;
    // Compares whole parts between slashes, so "a/../b" is refused while "a/..b" passes. With no
    // further slash, end is the path's size and start moves past it, which ends the loop after the
    // last part.
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool Resources::Mount(const std::string& rootDirOrArchive) {
    if (!EnsureInit())
        return false;
    // The old root goes first, so a failed mount leaves nothing mounted rather than the earlier
    // root.
    Unmount();
    if (!PHYSFS_mount(rootDirOrArchive.c_str(), nullptr, 0)) {
        Logger::Error("SYSTEM", "Resources: cannot mount {0}: {1}", rootDirOrArchive,
                      std::string(PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode())));
        return false;
    }
    g_root = rootDirOrArchive;
    return true;
}

void Resources::Unmount() {
    if (!g_root.empty() && PHYSFS_isInit())
        PHYSFS_unmount(g_root.c_str());
    // Cleared even if the library is no longer running, so IsMounted turns false in either case.
    g_root.clear();
}

bool Resources::IsMounted() {
    return !g_root.empty();
}

const std::string& Resources::Root() {
    return g_root;
}

std::optional<std::vector<std::uint8_t>> Resources::ReadBytes(std::string_view path) {
    if (!CheckPath(path) || !IsMounted())
        return std::nullopt;
    const std::string p(path);
    PHYSFS_File* file = PHYSFS_openRead(p.c_str());
    if (!file)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    const PHYSFS_sint64 length = PHYSFS_fileLength(file);
    // An empty file skips the read and yields an empty vector, which callers can tell apart from
    // the nullopt of a failure.
    if (length > 0) {
        bytes.resize(static_cast<std::size_t>(length));
        const PHYSFS_sint64 got = PHYSFS_readBytes(file, bytes.data(), bytes.size());
        // A short read fails as a whole; partial bytes are not returned.
        if (got != length) {
            PHYSFS_close(file);
            return std::nullopt;
        }
    }
    PHYSFS_close(file);
    return bytes;
}

std::optional<std::string> Resources::ReadText(std::string_view path) {
    auto bytes = ReadBytes(path);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool Resources::Exists(std::string_view path) {
    if (!CheckPath(path) || !IsMounted())
        return false;
    return PHYSFS_exists(std::string(path).c_str()) != 0;
}

std::vector<std::string> Resources::List(std::string_view folder) {
    std::vector<std::string> names;
    // An empty name means the root itself. IsSafePath refuses empty paths, so that case has to
    // bypass the check.
    if (!folder.empty() && (!CheckPath(folder) || !IsMounted()))
        return names;
    char** list = PHYSFS_enumerateFiles(std::string(folder).c_str());
    if (!list)
        return names;
    for (char** i = list; *i; ++i)
        names.emplace_back(*i);
    // The array belongs to PhysicsFS and is released with its own function, after the names have
    // been copied out.
    PHYSFS_freeList(list);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Resources::ListFiles(std::string_view folder) {
    const auto join = [](const std::string& a, const std::string& b) {
        return a.empty() ? b : a + "/" + b;
    };
    std::vector<std::string> files;
    // Folders still to read, from `folder`; the mount follows no links, so none loops.
    std::vector<std::string> folders{""};
    // Walks the tree with an explicit stack instead of recursion. Stacked names are relative to
    // `folder`: for "ui" with "chat" inside, the folder read is "ui/chat", while its file is
    // stored as "chat/pin.svg".
    while (!folders.empty()) {
        const std::string inside = folders.back();
        folders.pop_back();
        const std::string path = join(std::string(folder), inside);
        for (const std::string& entry : List(path)) {
            PHYSFS_Stat stat{};
            if (!PHYSFS_stat(join(path, entry).c_str(), &stat))
                continue;
            if (stat.filetype == PHYSFS_FILETYPE_DIRECTORY)
                folders.push_back(join(inside, entry));
            else
                files.push_back(join(inside, entry));
        }
    }
    // List sorts only within one folder and the stack visits the last folder first, so the full
    // paths need a sort of their own.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace fog
