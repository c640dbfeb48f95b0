/*
 * Reads whole files and creates, moves or replaces them through POSIX calls, reporting failures as
 * a return value plus an optional text built from errno. Replacement goes through a temporary file
 * beside the resolved target, so link resolution comes first and the rename last. The copy and
 * move operations instead refuse a name that is taken.
 */
#include "platform/base/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fog {

namespace {

// Reads errno, so call it straight after the failed call, before a close or unlink can change it.
// It returns false so that callers can return its result directly.
bool Fail(std::string* error, const std::string& what) {
    if (error)
        *error = what + ": " + std::strerror(errno);
    return false;
}

// "a/b.txt" gives "a", "b.txt" gives "." and "/b.txt" gives "/", so the result can always be
// opened as a folder.
std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// One write may take only part of the bytes, so this goes on from where the last one stopped and
// retries when a signal interrupts it.
bool WriteAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// An empty file gives an empty string; a read that fails midway gives nullopt, not the part
// already read.
std::optional<std::string> Files::ReadFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string content;
    struct stat st {};
    // The size is only a hint for the allocation. The loop reads until end of file, so a file that
    // grows or reports size 0 is still read whole.
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        content.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

// Follows links and accepts regular files only, so a folder gives false.
bool Files::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Files::TemporaryPathFor(const std::string& path) {
    return path + ".tmp";
}

void Files::RemoveLeftoverTemporary(const std::string& path) {
    ::unlink(TemporaryPathFor(ResolveLinks(path)).c_str());
}

std::string Files::ResolveLinks(const std::string& path) {
    std::string at = path;
    // As many hops as the kernel follows before it gives up on a loop.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        // Some links, such as those under /proc, report size 0, hence the 4096 byte buffer.
        // readlink adds no terminator; the count it returns sets the length.
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096), '\0');
        const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
        if (n <= 0)
            return at;
        target.resize(static_cast<std::size_t>(n));
        // A relative target counts from the link's own folder: "/d/a" pointing to "b" gives
        // "/d/b".
        at = target.front() == '/' ? target : FolderOf(at) + "/" + target;
    }
    return at;
}

std::string Files::WhyNotWritable(const std::string& path) {
    const std::string target = ResolveLinks(path);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return target + " is a folder, not a file";
    const std::string folder = FolderOf(target);
    if (::stat(folder.c_str(), &st) != 0)
        return folder + " does not exist";
    if (!S_ISDIR(st.st_mode))
        return folder + " is not a folder";
    // Permission on the folder is what matters, not on the file, because WriteFileAtomic creates a
    // temporary there and renames it.
    if (::access(folder.c_str(), W_OK) != 0)
        return folder + " cannot be written: " + std::strerror(errno);
    return {};
}

bool Files::CopyToNew(const std::string& from, const std::string& to, std::string* error) {
    const auto bytes = ReadFile(from);
    if (!bytes)
        return Fail(error, "cannot read " + from);
    // O_EXCL makes the check for an existing name and the creation one step, so no other process
    // can slip a file in between.
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return Fail(error, "cannot create " + to);
    const bool written = WriteAll(fd, *bytes) && ::fsync(fd) == 0;
    // Reported before the close, which could change errno; a failing close then must not replace
    // this first reason.
    if (!written)
        Fail(error, "cannot write " + to);
    if (::close(fd) != 0 && written)
        return Fail(error, "cannot close " + to);
    // Removes the partial copy, which would otherwise block the next attempt as an existing file.
    if (!written)
        ::unlink(to.c_str());
    return written;
}

bool Files::MoveToNew(const std::string& from, const std::string& to, std::string* error) {
    // A hard link refuses an existing name where a rename would replace it.
    if (::link(from.c_str(), to.c_str()) == 0) {
        // Until this succeeds the file has both names; if it fails, the new name is taken away
        // again.
        if (::unlink(from.c_str()) == 0)
            return true;
        ::unlink(to.c_str());
        return Fail(error, "cannot move " + from);
    }
    // Tests the errno left by link: a taken name ends here, while other failures go on to the
    // rename.
    if (errno == EEXIST)
        return Fail(error, to + " exists");
    // Folders that have no hard links: rename, having made sure the name is free.
    if (Exists(to))
        return Fail(error, to + " exists");
    if (::rename(from.c_str(), to.c_str()) != 0)
        return Fail(error, "cannot move " + from + " to " + to);
    return true;
}

bool Files::WriteFileAtomic(const std::string& linkOrPath, std::string_view bytes,
                            std::string* error) {
    // Renaming over a link would replace the link and leave the file it names stale.
    const std::string path = ResolveLinks(linkOrPath);
    // Being in the target's folder keeps both names on one filesystem, which rename needs.
    const std::string temporary = TemporaryPathFor(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return Fail(error, "cannot create " + temporary);
    if (!WriteAll(fd, bytes)) {
        Fail(error, "cannot write " + temporary);
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (::fsync(fd) != 0) {
        Fail(error, "cannot sync " + temporary);
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        Fail(error, "cannot close " + temporary);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        Fail(error, "cannot replace " + path);
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself is durable only once the folder's entry is on disk.
    const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new content is already in place, so failing to open or sync the folder does not turn the
    // result into a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace fog
