/*
 * Puts an item record back to blank values.
 */
#include "content/ItemData.h"

#include <algorithm>

namespace fog {

void ItemData::Reset() {
    itemid = 0;
    isdir = false;
    preitemid = 0;
    title.clear();
    text.clear();
    // Keeps the list's length: 7, 9 becomes 0, 0.
    std::fill(forworddsids.begin(), forworddsids.end(), 0);
}

}  // namespace fog
