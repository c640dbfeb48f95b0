#pragma once

#include "Diagnostics.h"
#include "OptimisticPlay.h"
#include "StoryModel.h"

namespace fog::content {

// The notebook shows only folders, each with the items filed in it: an item that can be
// collected but sits in no folder has no page, and a book without a folder stays empty.
class StoryCheckerNotebook {
public:
    explicit StoryCheckerNotebook(Diagnostics& diagnostics) : m_diag(diagnostics) {}

    void Check(const StoryModel& model, const OptimisticPlay& play);

private:
    Diagnostics& m_diag;
};

}  // namespace fog::content
