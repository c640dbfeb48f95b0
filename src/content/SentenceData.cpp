#include "content/SentenceData.h"

#include <algorithm>
#include <cstdint>

#include "content/GameplayConfig.h"

namespace fog {

namespace {

// The text's length in 16-bit text units: one per character, two for a character outside the
// basic plane, as the writers' tools count it.
std::size_t Utf16Length(const std::string& text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        std::size_t length = 1;
        if (c >= 0xF0 && c < 0xF8) {
            length = 4;
            ++units;  // a surrogate pair
        } else if (c >= 0xE0) {
            length = 3;
        } else if (c >= 0xC0) {
            length = 2;
        }
        ++units;
        i += length;
    }
    return units;
}

}  // namespace

bool SentenceData::GotAvailableOptions() const {
    return std::any_of(optionalitemids.begin(), optionalitemids.end(),
                       [](int id) { return id != 0; });
}

std::size_t SentenceData::BranchFor(int itemId) const {
    if (itemId == answeritemid)
        return 1;
    const auto own = std::find(wrongitemids.begin(), wrongitemids.end(), itemId);
    return own != wrongitemids.end() ? 2 + static_cast<std::size_t>(own - wrongitemids.begin()) : 0;
}

float SentenceData::GetDelay(const GameplayConfig& config) const {
    float d = static_cast<float>(delay);
    if (!text.empty())
        d += static_cast<float>(Utf16Length(text)) * config.SentenceDelayPerWord();
    if (d < config.SentenceDelayMin())
        d = config.SentenceDelayMin();
    // The attachment's time comes after the minimum: a picture always waits a second more,
    // a voice clip two.
    if (!attachment.empty())
        d += attachment.find("png") != std::string::npos ? 1.0f : 2.0f;
    return d;
}

float SentenceData::GetDelay() const {
    return GetDelay(GameplayConfig::Current());
}

void SentenceData::Reset() {
    sid = 0;
    type = 0;
    endaffinity = 0;
    unlockitemid = 0;
    unlocktermid = 0;
    delay = 0;
    std::fill(optionalitemids.begin(), optionalitemids.end(), 0);
    answeritemid = 0;
    text.clear();
    optiontext.clear();
    attachment.clear();
    wrongitemids.clear();
}

}  // namespace fog
