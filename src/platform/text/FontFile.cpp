#include "platform/text/FontFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <unordered_map>

namespace fog {
namespace {

struct Mapping {
    const void* data = nullptr;
    std::size_t size = 0;
};

// One mapping per file, kept for the life of the program: fonts opened on it may be closed as
// late as the font engine's own shutdown, and the pages cost nothing while untouched.
Mapping Map(const std::string& path) {
    static auto* mappings = new std::unordered_map<std::string, Mapping>();
    if (const auto it = mappings->find(path); it != mappings->end())
        return it->second;
    Mapping m;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0) {
        void* data =
            ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (data != MAP_FAILED) {
            // Glyphs are read here and there: no read-ahead, so only the pages read are resident.
            ::madvise(data, static_cast<std::size_t>(st.st_size), MADV_RANDOM);
            m = {data, static_cast<std::size_t>(st.st_size)};
        }
    }
    if (fd >= 0)
        ::close(fd);
    // A file that cannot be mapped is not tried again; it is opened as a file each time.
    mappings->emplace(path, m);
    return m;
}

}  // namespace

TTF_Font* FontFile::Open(const std::string& path, int size, long index) {
    const Mapping m = Map(path);
    if (!m.data)
        return TTF_OpenFontIndex(path.c_str(), size, index);
    SDL_RWops* rw = SDL_RWFromConstMem(m.data, static_cast<int>(m.size));
    return rw ? TTF_OpenFontIndexRW(rw, 1, size, index) : nullptr;
}

}  // namespace fog
