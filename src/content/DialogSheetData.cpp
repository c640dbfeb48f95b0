/*
 * Gives bounds-checked access by index to a sheet's sentences and to the links between them.
 */
#include "content/DialogSheetData.h"

namespace fog {

const SentenceData* DialogSheetData::GetSentence(int sentenceId) const {
    if (sentenceId < 0 || sentenceId >= static_cast<int>(sentences.size()))
        return nullptr;
    return &sentences[static_cast<std::size_t>(sentenceId)];
}

const std::vector<int>* DialogSheetData::GetSencenceChildren(int senteceId) const {
    if (senteceId < 0 || senteceId >= static_cast<int>(schildren.size()))
        return nullptr;
    // A row without children gives nullptr just as a missing row does, so callers need one test
    // for the end.
    const auto& children = schildren[static_cast<std::size_t>(senteceId)].children;
    return children.empty() ? nullptr : &children;
}

}  // namespace fog
