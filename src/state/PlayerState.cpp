/*
 * Sets a new game's player values, reading the clock once so that its five time stamps are equal,
 * and folds a UUID into the numeric player id.
 */
#include "state/PlayerState.h"

#include "platform/base/Random.h"
#include "platform/base/WallClock.h"

namespace fog {

int64_t PlayerState::UserIdFromUuid(const std::array<std::uint8_t, 16>& uuid) {
    uint64_t value = 0;
    // Counting down puts byte 0 lowest: bytes 01 02 followed by zeros give 0x0201, or 513. A byte
    // 7 of 0x80 or more makes the id negative.
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | uuid[static_cast<std::size_t>(i)];
    return static_cast<int64_t>(value);
}

void CoverText::LoadDefault() {
    Id = 1001;
    Text = "很高兴认识你们。——叶秋云";
}

void PlayerState::LoadDefault() {
    const SerializebleDateTime now(WallClock::Now());
    UserId = UserIdFromUuid(Random::NewUuid());
    IsSmallThinkOk = true;
    IsBigThinkOK = true;
    IsTipThinkOK = true;
    SmallThinkCDTime = now;
    BigThinkCDTime = now;
    TipThinkCDTime = now;
    UsedThinkCount.Clear();
    ShowHintChapterId = 0;
    ShowHintItemId = 0;
    SoundEffectOn = true;
    MusicOn = true;
    NewUnlockChapterID = 1001;
    OfflineTime = now;
    LoginTime = now;
    IsShowPlayerHeadClear = false;
    coverText.LoadDefault();
    IsShowCopyright = false;
    GuideDoneIdList.clear();
}

}  // namespace fog
