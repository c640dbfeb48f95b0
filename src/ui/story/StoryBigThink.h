#pragma once

#include "rules/GameplayManager.h"
#include "rules/PlayerStateManager.h"
#include "ui/story/StoryThinkTool.h"

namespace fog {

// The button of the big think: its armed tap scans the whole visible page.
class StoryBigThink : public StoryThinkTool {
private:
    bool IsReady() const override {
        const GameplayManager* gm = GameplayManager::Instance();
        return gm && gm->PlayerMgr && gm->PlayerMgr->IsBigThinkOk();
    }
    float Progress() const override {
        const GameplayManager* gm = GameplayManager::Instance();
        return gm && gm->PlayerMgr ? gm->PlayerMgr->GetBigThinkCurCDPercentage() : 1.0f;
    }
};

}  // namespace fog
