/*
 * Turns a range of laid-out characters back into UTF-8, clamping both ends, so an empty or
 * reversed range gives "".
 */
#include "platform/text/TextLayout.h"

#include <algorithm>

#include "platform/base/Utf8.h"

namespace fog {

std::string TextLayout::Text(int first, int last) const {
    std::string out;
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(characters.size()) - 1);
    for (int i = first; i <= last; ++i)
        utf8::Append(out, characters[i].character);
    return out;
}

}  // namespace fog
