#pragma once

#include <string>
#include <vector>

#include "core/JsonRecord.h"

namespace fog {

// One tutorial step.
struct GuideDataListItem {
    int Id = 0;
    int PointX = 0;  // pointer and clear spot, anchored position in interface units
    int PointY = 0;
    int PanelX = 0;  // the tip panel slides from x -1000 to PanelX at PanelY
    int PanelY = 0;
    int NextId = 0;    // step chained after this one; 0 = none
    int Delay = 0;     // seconds before this step shows when chained
    int IsForced = 0;  // 1: the requester's callback runs when the step closes
    std::string TipText;
};

FOG_JSON_RECORD(GuideDataListItem, Id, PointX, PointY, PanelX, PanelY, NextId, Delay, IsForced,
                TipText)

// "data/DefaultGameState/GuideData"; rebuilt from content at every start, never saved.
struct AllGuideData {
    std::vector<GuideDataListItem> GuideDataList;

    void LoadDefault();
};

FOG_JSON_RECORD(AllGuideData, GuideDataList)

}  // namespace fog
