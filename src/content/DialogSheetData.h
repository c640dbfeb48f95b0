#pragma once

#include <cstdint>
#include <vector>

#include "content/SentenceData.h"
#include "core/JsonRecord.h"

namespace fog {

// One conversation: a header saying when it may start, and a tree of sentences.
// Sheet id layout: serial in bits 16-31, character in bits 8-15, DSType in bits 0-7.
struct DialogSheetData {
    static constexpr std::uint32_t DS_GENERATED_ID_MASK = 0xFFFF0000u;
    static constexpr std::uint32_t DS_CHARACTER_ID_MASK = 0x0000FF00u;
    static constexpr std::uint32_t DS_TYPE_ID_MASK = 0x000000FFu;

    // Entry i lists the sentences that may follow sentence i.
    struct SentenceChildren {
        std::vector<int> children;
    };

    int dsid = 0;
    int triggertype = 1;
    int itemid = 0;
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
    std::vector<SentenceChildren> schildren;
    std::vector<SentenceData> sentences;

    static int GetCharacterIDFrom(int dsid) { return (dsid >> 8) & 0xFF; }
    static DSType GetDsTypeFrom(int dsid) { return static_cast<DSType>(dsid & 0xFF); }
    // Builds an id from its three fields.
    static int MakeDsId(int serial, int characterId, DSType type) {
        return static_cast<int>((static_cast<std::uint32_t>(serial) << 16) |
                                (static_cast<std::uint32_t>(characterId & 0xFF) << 8) |
                                static_cast<std::uint32_t>(static_cast<int>(type) & 0xFF));
    }
    int GetCharacterId() const { return GetCharacterIDFrom(dsid); }

    // The sentence at that index, or nullptr when there is none.
    const SentenceData* GetSentence(int sentenceId) const;
    // The ids that may follow, or nullptr when the sheet ends after that sentence.
    const std::vector<int>* GetSencenceChildren(int senteceId) const;
};

FOG_JSON_RECORD(DialogSheetData::SentenceChildren, children)
FOG_JSON_RECORD(DialogSheetData, dsid, triggertype, itemid, usinghp, unlockchapterid,
                beginchapterid, endchapterid, enabledbyitemid, disabledbyitemid, enabledbydsid,
                disabledbydsid, systemeventid, affinitythreshold, priority, suspendtime, begintime,
                entime, aidelay, edittag, schildren, sentences)

}  // namespace fog
