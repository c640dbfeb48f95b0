#pragma once

#include <SDL_ttf.h>

#include <string>

namespace fog {

// Font files opened from memory. A CJK face keeps its glyph outlines spread over 20 MB or more,
// and a font opened on the file itself seeks and reads it for every glyph it meets for the
// first time, in the frame that shows the glyph. Mapped read-only instead, the outlines are
// read from memory: the pages are the system's file cache, shared, and resident only once
// touched. A file that cannot be mapped is opened as a file.
class FontFile {
public:
    // The face `index` of the file at `path`, at `size` pixels; nullptr (with SDL_ttf's error)
    // when it cannot be opened.
    static TTF_Font* Open(const std::string& path, int size, long index);
};

}  // namespace fog
