#pragma once

#include <string>
#include <unordered_set>

#include "Diagnostics.h"
#include "Guarantees.h"
#include "OptimisticPlay.h"
#include "StoryModel.h"

namespace fog::content {

// Checks a parsed story as a whole: ids, references, the shape of every sheet, the ids the
// rules and screens rely on, and whether every sheet and article can be reached in play.
class StoryChecker {
public:
    explicit StoryChecker(Diagnostics& diagnostics) : m_diag(diagnostics) {}

    void Check(const StoryModel& model);

    // "苏岚:2:branch (131586)": how messages name a sheet.
    static std::string SheetName(int dsid);

private:
    void CheckIds(const StoryModel& model);
    void CheckReferences(const StoryModel& model);
    void CheckRequired(const StoryModel& model);
    void CheckSheets(const StoryModel& model);
    void CheckClues(const StoryModel& model);
    void CheckOpeners(const StoryModel& model);
    // Each character's lines against the voice rules the writer gives them.
    void CheckVoices(const StoryModel& model);
    void CheckReachability(const StoryModel& model, const OptimisticPlay& play);
    // A fair question: on every way to a reply, every card it offers can be in the notebook.
    void CheckEvidence(const StoryModel& model, const OptimisticPlay& play, Guarantees& facts);
    // Sheets that can start only after their character has died; returns them.
    std::unordered_set<int> CheckDeaths(const StoryModel& model, Guarantees& facts);
    // A player's line that names an item the player may not have seen yet.
    void CheckKnowledge(const StoryModel& model, const OptimisticPlay& play, Guarantees& facts);
    // A character's sheet whose affinity gate no way of play can open.
    void CheckAffinity(const StoryModel& model, const OptimisticPlay& play);
    // The sheet marked as the story's end can be reached.
    void CheckEnd(const StoryModel& model, const OptimisticPlay& play);

    Diagnostics& m_diag;
};

}  // namespace fog::content
