#pragma once

#include "rules/GameplayManager.h"
#include "rules/PlayerStateManager.h"
#include "ui/story/StoryThinkTool.h"

namespace fog {

// The button of the tip think: reveals one hidden clue; it is never armed.
class StoryTipsThink : public StoryThinkTool {
protected:
    bool CanArm() const override { return false; }

private:
    bool IsReady() const override {
        const GameplayManager* gm = GameplayManager::Instance();
        return gm && gm->PlayerMgr && gm->PlayerMgr->IsTipThinkOk();
    }
    float Progress() const override {
        const GameplayManager* gm = GameplayManager::Instance();
        return gm && gm->PlayerMgr ? gm->PlayerMgr->GetTipThinkCurCDPercentage() : 1.0f;
    }
};

}  // namespace fog
