#pragma once

#include <vector>

#include "state/PlayerState.h"

namespace fog {

// The player's own settings and tools: sound switches, think-tool cool-downs, small-think
// counts, the pending hint, the cover quote, the portrait choice and the finished guide steps.
class PlayerStateManager {
public:
    static constexpr int DEFAULT_NEW_UNLOCK_CHAPTER_ID = 1001;

    // Keeps the sub-record (not owned).
    void Init(PlayerState& state);
    // Per frame: ends the cool-downs whose ready-again time has come.
    void Update(float dt);

    // Start the tool's cool-down; false (and no change) when it is not ready.
    bool UseSmallThink();
    bool UseBigThink();
    bool UseTipThink();
    bool IsSmallThinkOk() const;
    bool IsBigThinkOk() const;
    bool IsTipThinkOk() const;
    // Part of the cool-down already elapsed; 1 when ready; not clamped.
    float GetSamllThinkCurCDPercentage() const;
    float GetBigThinkCurCDPercentage() const;
    float GetTipThinkCurCDPercentage() const;

    bool IsUsedThinkCountEnough(int chapterId) const;
    void SetUsedTinkCount(int chapterId);
    // Stamps the current local time into OfflineTime (before each periodic save).
    void SaveOfflineTime();
    // The cover quote becomes that of the newest unlocked article, when it has a description.
    void SetConverText();

    bool SoundEffectOn() const;
    void SetSoundEffectOn(bool on);
    bool MusicOn() const;
    void SetMusicOn(bool on);
    int ShowHintChapterId() const;
    void SetShowHintChapterId(int chapterId);
    int ShowHintItemId() const;
    void SetShowHintItemId(int itemId);
    // The stored article, or 1001 when none is stored.
    int NewUnlockChapterID() const;
    void SetNewUnlockChapterID(int chapterId);
    bool IsShowPlayerHeadClear() const;
    void SetIsShowPlayerHeadClear(bool clear);
    const CoverText& coverText() const;
    void SetCoverText(const CoverText& text);
    // Guide progress appends to it in place.
    std::vector<int>& GuideDoneIdList();
    const std::vector<int>& GuideDoneIdList() const;

private:
    PlayerState* m_playerState = nullptr;
};

}  // namespace fog
