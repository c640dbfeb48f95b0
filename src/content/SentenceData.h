#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/JsonRecord.h"

namespace fog {

class GameplayConfig;

// One sentence of a dialog sheet; its id is its index in the sheet's `sentences`.
struct SentenceData {
    int sid = 0;
    int type = 0;  // ActorType: 0 the player speaks, 1 the character
    int endaffinity = 0;
    int unlockitemid = 0;
    int unlocktermid = 0;
    int delay = 0;                     // base typing delay in seconds
    std::vector<int> optionalitemids;  // evidence the player may present; 0 = empty place
    int answeritemid = 0;
    std::string text;
    std::string optiontext;  // reply button text; empty: `text` is shown
    std::string attachment;  // "name.png" shows a picture, any other extension plays a voice clip
    // Wrong cards with a reaction of their own: child 2 + k begins the reaction to
    // wrongitemids[k]. Child 0 is the reaction to every other wrong card, child 1 the answer's.
    std::vector<int> wrongitemids;

    ActorType GetActorType() const { return static_cast<ActorType>(type); }
    bool GotAvailableOptions() const;
    // Which of this reply's children follows when the player presents `itemId`.
    std::size_t BranchFor(int itemId) const;
    // Seconds the character types before this sentence shows.
    float GetDelay(const GameplayConfig& config) const;
    // Uses the running game's tuning values.
    float GetDelay() const;
    void Reset();
};

FOG_JSON_RECORD(SentenceData, sid, type, endaffinity, unlockitemid, unlocktermid, delay,
                optionalitemids, answeritemid, text, optiontext, attachment, wrongitemids)

}  // namespace fog
