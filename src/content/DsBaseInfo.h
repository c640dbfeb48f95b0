/*
 * Holds what can be known about a dialog sheet without opening its text. The defaults equal those
 * of DialogSheetData; the sentences and itemid are left out, the item being kept in the index's
 * DsIdItemIdDic.
 */
#pragma once

#include <string>

#include "content/DialogSheetData.h"
#include "core/GameEnums.h"
#include "core/JsonRecord.h"
#include "core/SerializableDictionary.h"

namespace fog {

// A dialog sheet's entry in the content index: its file name and its header values.
struct DsBaseInfo {
    std::string fileName;  // the {1} of "data/ds/{0}/{1}"
    int dsid = 0;
    int triggertype = 1;
    int usinghp = 0;
    int unlockchapterid = 0;
    int beginchapterid = 0;
    int endchapterid = 0;
    int enabledbyitemid = 0;
    int disabledbyitemid = 0;
    int enabledbydsid = 0;
    int disabledbydsid = 0;
    int systemeventid = 0;
    int affinitythreshold = 0;
    int priority = 1;
    int suspendtime = -1;
    int begintime = -1;
    int entime = -1;
    int aidelay = -1;
    int edittag = -1;

    // The type has no field of its own: it is the low byte of dsid, so 197125 (0x00030205) has
    // type 5.
    DSType GetDsTypeID() const { return DialogSheetData::GetDsTypeFrom(dsid); }
};

// A new header field has to be added to this list as well as to the struct.
FOG_JSON_RECORD(DsBaseInfo, fileName, dsid, triggertype, usinghp, unlockchapterid, beginchapterid,
                endchapterid, enabledbyitemid, disabledbyitemid, enabledbydsid, disabledbydsid,
                systemeventid, affinitythreshold, priority, suspendtime, begintime, entime, aidelay,
                edittag)

using IntDsBaseInfoDictionary = SerializableDictionary<int, DsBaseInfo>;

}  // namespace fog
