/* Preloaded into a saving process to make the disk fail the way real disks do. FOGTALK_FAULT
 * names one call and its error: "write:ENOSPC", "fsync:EIO", "rename:EIO", "open:EROFS",
 * "read:EIO" (a damaged sector under the save). Only
 * calls on paths (or descriptors of files) whose name contains "Fogtalk" fail. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

/* The colon must follow the name directly: for "open:EROFS" and "open", n is 4 and fault[4] is the
   colon. The index is read only after n characters matched, so it stays within the string. */
static int Faulted(const char* call) {
    const char* fault = getenv("FOGTALK_FAULT");
    size_t n = strlen(call);
    return fault && strncmp(fault, call, n) == 0 && fault[n] == ':';
}

/* Call only after Faulted has returned true, since it relies on the variable being set and holding
   a colon. Names other than the two compared here give EIO. */
static int FaultErrno(void) {
    const char* name = strchr(getenv("FOGTALK_FAULT"), ':') + 1;
    if (strcmp(name, "ENOSPC") == 0)
        return ENOSPC;
    if (strcmp(name, "EROFS") == 0)
        return EROFS;
    return EIO;
}

/* Searches the whole path, folders included, and is case-sensitive. */
static int OursPath(const char* path) {
    return path && strstr(path, "Fogtalk") != NULL;
}

/* Finds the file behind a descriptor through its link in /proc. Pipes and sockets give names that
   do not match, so ordinary output passes. */
static int OursFd(int fd) {
    char link[64];
    char target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t len = readlink(link, target, sizeof target - 1);
    if (len <= 0)
        return 0;
    /* readlink adds no terminator; the byte held back above leaves room for it. */
    target[len] = '\0';
    return OursPath(target);
}

ssize_t write(int fd, const void* buf, size_t count) {
    static ssize_t (*real)(int, const void*, size_t);
    /* Looks up the next definition, the C library's, once. Calling write by name here would come
       back to this function. */
    if (!real)
        real = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    if (Faulted("write") && OursFd(fd)) {
        errno = FaultErrno();
        return -1;
    }
    return real(fd, buf, count);
}

ssize_t read(int fd, void* buf, size_t count) {
    static ssize_t (*real)(int, void*, size_t);
    if (!real)
        real = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
    /* The open has already succeeded by now, so the caller meets the error only when it asks for
       the contents. */
    if (Faulted("read") && OursFd(fd)) {
        errno = FaultErrno();
        return -1;
    }
    return real(fd, buf, count);
}

int fsync(int fd) {
    static int (*real)(int);
    if (!real)
        real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    if (Faulted("fsync") && OursFd(fd)) {
        errno = FaultErrno();
        return -1;
    }
    return real(fd);
}

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    if (!real)
        real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    /* Judged by the destination, whatever the source is called. */
    if (Faulted("rename") && OursPath(to)) {
        errno = FaultErrno();
        return -1;
    }
    return real(from, to);
}

static int OpenFaulted(const char* path, int flags) {
    /* O_RDONLY is 0 on Linux, so opening to read never matches and existing files stay readable,
       as on a read-only disk. */
    return Faulted("open") && OursPath(path) && (flags & (O_WRONLY | O_RDWR));
}

int open(const char* path, int flags, ...) {
    static int (*real)(const char*, int, ...);
    if (!real)
        real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
    mode_t mode = 0;
    /* Callers pass a mode only with O_CREAT, so it may be fetched only then. It is read as an int,
       the type small integers are promoted to in variable arguments. */
    if (flags & O_CREAT) {
        va_list args;
        va_start(args, flags);
        mode = (mode_t)va_arg(args, int);
        va_end(args);
    }
    if (OpenFaulted(path, flags)) {
        errno = FaultErrno();
        return -1;
    }
    return real(path, flags, mode);
}

/* Programs built for large files on glibc call this name instead of open, so it needs the same
   fault. */
int open64(const char* path, int flags, ...) {
    static int (*real)(const char*, int, ...);
    if (!real)
        real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open64");
    mode_t mode = 0;
    if (flags & O_CREAT) {
        va_list args;
        va_start(args, flags);
        mode = (mode_t)va_arg(args, int);
        va_end(args);
    }
    if (OpenFaulted(path, flags)) {
        errno = FaultErrno();
        return -1;
    }
    return real(path, flags, mode);
}
