/*
 * Plain records of what the story has yet to trigger or end: timed sheets, forced ends and three
 * collections of ids, gathered in GameEventState. FOG_JSON_RECORD names the members of each for
 * the JSON code.
 */
#pragma once

#include <vector>

#include "core/JsonRecord.h"
#include "core/SerializebleDateTime.h"
#include "core/SerializebleHashSet.h"
#include "core/SerializebleList.h"

namespace fog {

// A character-initiated sheet scheduled for a local time.
struct AIDsEvent {
    int dsid = 0;
    int edittag = 0;
    SerializebleDateTime triggerTime;
};

FOG_JSON_RECORD(AIDsEvent, dsid, edittag, triggerTime)

// The forced end of a running sheet.
struct DsTimeoutEvent {
    int dsid = 0;
    SerializebleDateTime timeoutTime;
};

FOG_JSON_RECORD(DsTimeoutEvent, dsid, timeoutTime)

using AIDsEventList = SerializebleList<AIDsEvent>;
using DsTimeoutEventList = SerializebleList<DsTimeoutEvent>;

struct GameEventState {
    AIDsEventList WaitToTriggerAIDsEventList;
    DsTimeoutEventList DsTimeoutDsEventList;
    // A new game takes this list and the two sets below from the content index, while the two
    // timed lists above start empty.
    std::vector<int> InStackAIDSIdList;
    IntHashSet WaitToTriggerItemDsHs;
    IntHashSet WaitToTriggerPlayerDsHs;
};

FOG_JSON_RECORD(GameEventState, WaitToTriggerAIDsEventList, DsTimeoutDsEventList, InStackAIDSIdList,
                WaitToTriggerItemDsHs, WaitToTriggerPlayerDsHs)

}  // namespace fog
