#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/JsonRecord.h"
#include "core/SerializableDictionary.h"
#include "core/SerializebleDateTime.h"

namespace fog {

// The quote on the cover.
struct CoverText {
    int Id = 0;
    std::string Text;

    // Id 1001, "很高兴认识你们。——叶秋云".
    void LoadDefault();
};

FOG_JSON_RECORD(CoverText, Id, Text)

struct PlayerState {
    int64_t UserId = 0;
    bool IsSmallThinkOk = false;
    bool IsBigThinkOK = false;
    bool IsTipThinkOK = false;
    SerializebleDateTime SmallThinkCDTime;
    SerializebleDateTime BigThinkCDTime;
    SerializebleDateTime TipThinkCDTime;
    IntIntDictionary UsedThinkCount;  // article id -> small thinks used in it
    int ShowHintChapterId = 0;
    int ShowHintItemId = 0;
    bool SoundEffectOn = false;
    bool MusicOn = false;
    int NewUnlockChapterID = 0;
    SerializebleDateTime OfflineTime;
    SerializebleDateTime LoginTime;
    bool IsShowPlayerHeadClear = false;
    CoverText coverText;
    bool IsShowCopyright = false;
    std::vector<int> GuideDoneIdList;

    // A new game's values: tools ready, sounds on, article 1001, time stamps now, a random
    // UserId.
    void LoadDefault();
    // The player id made from a UUID's 16-byte form: its first 8 bytes, little-endian.
    static int64_t UserIdFromUuid(const std::array<std::uint8_t, 16>& uuid);
};

FOG_JSON_RECORD(PlayerState, UserId, IsSmallThinkOk, IsBigThinkOK, IsTipThinkOK, SmallThinkCDTime,
                BigThinkCDTime, TipThinkCDTime, UsedThinkCount, ShowHintChapterId, ShowHintItemId,
                SoundEffectOn, MusicOn, NewUnlockChapterID, OfflineTime, LoginTime,
                IsShowPlayerHeadClear, coverText, IsShowCopyright, GuideDoneIdList)

}  // namespace fog
