#pragma once

#include <string_view>
#include <vector>

#include "content/ResourcePaths.h"
#include "core/JsonRecord.h"

namespace fog {

// The designers' tuning values "data/HelpData/GameplayConfig". Constant for the whole run.
// The members' JSON names are the field names (m_...).
class GameplayConfig {
public:
    static constexpr const char* RESOURCE_PATH = ResourcePaths::TUNING;

    // Reads the tuning values resource over this record; false (and an error under "SYSTEM")
    // when it is missing or is not this record, leaving the values as they were.
    bool Load();
    // Reads tuning values from JSON text; false when the text is not this record.
    bool LoadFromText(std::string_view text);

    // The running game's tuning values, for code that has no handle on the gameplay manager
    // (a sentence's typing delay). The gameplay manager sets it in Init to its own record and
    // keeps that record alive; until then (and after SetCurrent(nullptr)) a record with the
    // defaults below is current.
    static void SetCurrent(const GameplayConfig* config);
    static const GameplayConfig& Current();

    int WaitSecondsWhenAIDsTriggerIsBlocked() const {
        return m_waitSecondsWhenAIDsTriggerIsBlocked;
    }
    float SentenceDelayPerWord() const { return m_sentenceDelayPerWord; }
    float SentenceDelayMin() const { return m_sentenceDelayMin; }
    float ShowReplyAnswerDelay() const { return m_showReplyAnswerDelay; }
    float PopdownReplyTableDelay() const { return m_popdownReplyTableDelay; }
    float SmallThinkCD() const { return m_smallThinkCD; }
    float BigThinkCD() const { return m_bigThinkCD; }
    float ScanLines() const { return m_scanLines; }
    float TipThinkCD() const { return m_tipThinkCD; }
    int ResurrectionDsId() const { return m_resurrectionDsId; }
    const std::vector<int>& CharacterUnlockDsList() const { return m_characterUnlockDsList; }

    // "AI DS触发等待时间"
    int m_waitSecondsWhenAIDsTriggerIsBlocked = 0;
    // "角色发送对话每个字延迟时间"
    float m_sentenceDelayPerWord = 0.0f;
    // "角色发送对话最小延迟时间"
    float m_sentenceDelayMin = 0.0f;
    // "显示回答选项延迟时间"
    float m_showReplyAnswerDelay = 0.0f;
    // "弹出回答面板延迟时间"
    float m_popdownReplyTableDelay = 0.0f;
    // "小药水CD"
    float m_smallThinkCD = 0.0f;
    // "大药水CD"
    float m_bigThinkCD = 0.0f;
    // "扫描行数"
    float m_scanLines = 0.0f;
    // "智能提示CD"
    float m_tipThinkCD = 0.0f;
    // "角色复活DSID"
    int m_resurrectionDsId = 0;
    // "角色解锁依赖的DS列表"
    std::vector<int> m_characterUnlockDsList;
};

FOG_JSON_RECORD(GameplayConfig, m_waitSecondsWhenAIDsTriggerIsBlocked, m_sentenceDelayPerWord,
                m_sentenceDelayMin, m_showReplyAnswerDelay, m_popdownReplyTableDelay,
                m_smallThinkCD, m_bigThinkCD, m_scanLines, m_tipThinkCD, m_resurrectionDsId,
                m_characterUnlockDsList)

}  // namespace fog
