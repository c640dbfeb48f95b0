/*
 * Gives the log names of the item and article states.
 */
#include "core/GameEnums.h"

namespace fog {

const char* ToString(ItemAndTermState state) {
    switch (state) {
        case ItemAndTermState::LOCKED: return "LOCKED";
        case ItemAndTermState::UNLOCKED: return "UNLOCKED";
        case ItemAndTermState::SCANNED: return "SCANNED";
        case ItemAndTermState::COLLECTED: return "COLLECTED";
        // INVALID leaves the switch and shares the final return with numbers outside the
        // enumeration. Without a default label, compilers can warn when a new state has no case.
        case ItemAndTermState::INVALID: break;
    }
    return "INVALID";
}

const char* ToString(ArticleReadState state) {
    switch (state) {
        case ArticleReadState::LOCKED: return "LOCKED";
        case ArticleReadState::READING: return "READING";
        case ArticleReadState::FINISHED: return "FINISHED";
        case ArticleReadState::INVALID: break;
    }
    return "INVALID";
}

}  // namespace fog
