/*
 * Runs the player's think tools and exposes other saved player settings, all on one PlayerState
 * record that Init must supply first; apart from Update, the methods use the pointer unchecked.
 * Using a tool clears its ready flag and stores the wall-clock time at which it is ready again.
 * Update, run each frame, compares that time with now and sets the flag back, and the progress
 * getters compute from the same pair. Cool-down lengths come from the gameplay configuration,
 * chapter needs and cover quotes from the chapter descriptions.
 */
#include "rules/PlayerStateManager.h"

#include "rules/GameplayManager.h"
#include "platform/base/WallClock.h"

namespace fog {

namespace {

// The end is stored as a point in wall-clock time, not as a countdown: a tool used at 10:00:00
// with 90 seconds to wait is ready from 10:01:30. Moving the system clock therefore shifts the
// wait. A refused use changes neither value, so pressing again does not lengthen it.
bool UseTool(bool& ready, SerializebleDateTime& readyAgain, float coolDownSeconds) {
    if (!ready)
        return false;
    ready = false;
    readyAgain.Time = WallClock::Now().AddSeconds(coolDownSeconds);
    readyAgain.OnBeforeSerialize();
    return true;
}

void EndCoolDown(bool& ready, const SerializebleDateTime& readyAgain, DateTime now) {
    if (!ready && now >= readyAgain.Time)
        ready = true;
}

float Progress(bool ready, const SerializebleDateTime& readyAgain, float coolDownSeconds) {
    if (ready)
        return 1.0f;
    // A zero cool-down ends on the next frame; there is no part of it to show.
    if (coolDownSeconds <= 0.0f)
        return 1.0f;
    // With a 60 second cool-down and 45 left the result is (60 - 45) / 60 = 0.25. It passes 1 when
    // the time is over but Update has not set the flag yet, and can fall below 0 when the clock
    // was moved back.
    const double remaining = readyAgain.Time.SecondsSince(WallClock::Now());
    return static_cast<float>((coolDownSeconds - remaining) / coolDownSeconds);
}

// Falls back to GameplayConfig::Current() when no gameplay manager exists, so the cool-downs do
// not depend on one.
const GameplayConfig& Config() {
    const GameplayManager* gm = GameplayManager::Instance();
    return gm != nullptr ? gm->GameplayConfig : GameplayConfig::Current();
}

}  // namespace

void PlayerStateManager::Init(PlayerState& state) {
    m_playerState = &state;
}

void PlayerStateManager::Update(float dt) {
    if (m_playerState == nullptr)
        return;
    // One reading of the clock serves all three tools, so they are judged against the same moment.
    const DateTime now = WallClock::Now();
    EndCoolDown(m_playerState->IsSmallThinkOk, m_playerState->SmallThinkCDTime, now);
    EndCoolDown(m_playerState->IsBigThinkOK, m_playerState->BigThinkCDTime, now);
    EndCoolDown(m_playerState->IsTipThinkOK, m_playerState->TipThinkCDTime, now);
}

bool PlayerStateManager::UseSmallThink() {
    return UseTool(m_playerState->IsSmallThinkOk, m_playerState->SmallThinkCDTime,
                   Config().SmallThinkCD());
}

bool PlayerStateManager::UseBigThink() {
    return UseTool(m_playerState->IsBigThinkOK, m_playerState->BigThinkCDTime,
                   Config().BigThinkCD());
}

bool PlayerStateManager::UseTipThink() {
    return UseTool(m_playerState->IsTipThinkOK, m_playerState->TipThinkCDTime,
                   Config().TipThinkCD());
}

bool PlayerStateManager::IsSmallThinkOk() const {
    return m_playerState->IsSmallThinkOk;
}
bool PlayerStateManager::IsBigThinkOk() const {
    return m_playerState->IsBigThinkOK;
}
bool PlayerStateManager::IsTipThinkOk() const {
    return m_playerState->IsTipThinkOK;
}

float PlayerStateManager::GetSamllThinkCurCDPercentage() const {
    return Progress(m_playerState->IsSmallThinkOk, m_playerState->SmallThinkCDTime,
                    Config().SmallThinkCD());
}

float PlayerStateManager::GetBigThinkCurCDPercentage() const {
    return Progress(m_playerState->IsBigThinkOK, m_playerState->BigThinkCDTime,
                    Config().BigThinkCD());
}

float PlayerStateManager::GetTipThinkCurCDPercentage() const {
    return Progress(m_playerState->IsTipThinkOK, m_playerState->TipThinkCDTime,
                    Config().TipThinkCD());
}

bool PlayerStateManager::IsUsedThinkCountEnough(int chapterId) const {
    const GameplayManager* gm = GameplayManager::Instance();
    const int need = gm != nullptr && gm->ChapterDescMgr
                         ? gm->ChapterDescMgr->GetTipsThinkNeedCountById(chapterId)
                         : 0;
    int used = 0;
    // No entry means 0 uses, and 0 > need is the same test as need < 0.
    if (!m_playerState->UsedThinkCount.TryGetValue(chapterId, used))
        return need < 0;
    // The count must exceed the need: with a need of 3, three uses are not enough and four are.
    // Without chapter descriptions the need is 0, so one use is enough.
    return used > need;
}

// Counts one more use. A chapter without an entry starts from 0, so the first call stores 1 and
// the second 2.
void PlayerStateManager::SetUsedTinkCount(int chapterId) {
    int used = 0;
    m_playerState->UsedThinkCount.TryGetValue(chapterId, used);
    m_playerState->UsedThinkCount.Set(chapterId, used + 1);
}

void PlayerStateManager::SaveOfflineTime() {
    m_playerState->OfflineTime = SerializebleDateTime(WallClock::Now());
}

void PlayerStateManager::SetConverText() {
    const int chapterId = NewUnlockChapterID();
    // A stored 0 has already become 1001 here, so only a negative id ends the call.
    if (chapterId <= 0)
        return;
    const GameplayManager* gm = GameplayManager::Instance();
    const ChapterDes* desc = gm != nullptr && gm->ChapterDescMgr
                                 ? gm->ChapterDescMgr->GetChapterDesc(chapterId)
                                 : nullptr;
    if (desc == nullptr)
        return;
    m_playerState->coverText.Id = desc->Id;
    m_playerState->coverText.Text = desc->CoverText;
}

bool PlayerStateManager::SoundEffectOn() const {
    return m_playerState->SoundEffectOn;
}
void PlayerStateManager::SetSoundEffectOn(bool on) {
    m_playerState->SoundEffectOn = on;
}
bool PlayerStateManager::MusicOn() const {
    return m_playerState->MusicOn;
}
void PlayerStateManager::SetMusicOn(bool on) {
    m_playerState->MusicOn = on;
}
int PlayerStateManager::ShowHintChapterId() const {
    return m_playerState->ShowHintChapterId;
}
void PlayerStateManager::SetShowHintChapterId(int chapterId) {
    m_playerState->ShowHintChapterId = chapterId;
}
int PlayerStateManager::ShowHintItemId() const {
    return m_playerState->ShowHintItemId;
}
void PlayerStateManager::SetShowHintItemId(int itemId) {
    m_playerState->ShowHintItemId = itemId;
}

int PlayerStateManager::NewUnlockChapterID() const {
    const int stored = m_playerState->NewUnlockChapterID;
    // 0 is the mark for nothing stored, so writing 0 through the setter reads back as 1001.
    return stored == 0 ? DEFAULT_NEW_UNLOCK_CHAPTER_ID : stored;
}

void PlayerStateManager::SetNewUnlockChapterID(int chapterId) {
    m_playerState->NewUnlockChapterID = chapterId;
}

bool PlayerStateManager::IsShowPlayerHeadClear() const {
    return m_playerState->IsShowPlayerHeadClear;
}
void PlayerStateManager::SetIsShowPlayerHeadClear(bool clear) {
    m_playerState->IsShowPlayerHeadClear = clear;
}
const CoverText& PlayerStateManager::coverText() const {
    return m_playerState->coverText;
}
void PlayerStateManager::SetCoverText(const CoverText& text) {
    m_playerState->coverText = text;
}
// Hands out the record's own list, so what the caller changes is changed in the player state at
// once.
std::vector<int>& PlayerStateManager::GuideDoneIdList() {
    return m_playerState->GuideDoneIdList;
}
const std::vector<int>& PlayerStateManager::GuideDoneIdList() const {
    return m_playerState->GuideDoneIdList;
}

}  // namespace fog
