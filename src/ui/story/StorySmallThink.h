#pragma once

#include "rules/GameplayManager.h"
#include "rules/PlayerStateManager.h"
#include "ui/story/StoryThinkTool.h"

namespace fog {

// The button of the small think: its armed tap scans a circle around the tap.
class StorySmallThink : public StoryThinkTool {
private:
    bool IsReady() const override {
        const GameplayManager* gm = GameplayManager::Instance();
        return gm && gm->PlayerMgr && gm->PlayerMgr->IsSmallThinkOk();
    }
    float Progress() const override {
        const GameplayManager* gm = GameplayManager::Instance();
        return gm && gm->PlayerMgr ? gm->PlayerMgr->GetSamllThinkCurCDPercentage() : 1.0f;
    }
};

}  // namespace fog
