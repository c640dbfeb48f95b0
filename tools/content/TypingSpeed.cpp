/*
 * Recomputes the delay of character lines from each character's typing speed and pause, leaving
 * sheets whose character sets neither untouched.
 */
#include "TypingSpeed.h"

#include <cmath>

namespace fog::content {

int TypingSpeed::TextLength(const std::string& text) {
    int units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80)
            continue;
        // "a", one Hanzi and one emoji past U+FFFF give 1 + 1 + 2 = 4.
        units += c >= 0xF0 ? 2 : 1;  // a character past U+FFFF is a surrogate pair
    }
    return units;
}

void TypingSpeed::Apply(StoryModel& model) {
    const float perWord = model.tuning ? model.tuning->config.SentenceDelayPerWord() : 0.0f;
    for (auto& sheet : model.sheets) {
        const int id = sheet.data.GetCharacterId();
        const CharacterSource* character = nullptr;
        for (const auto& c : model.characters)
            if (c.state.Id == id)
                character = &c;
        if (!character || (!character->typing && character->pause == 0))
            continue;
        for (std::size_t i = 0; i < sheet.data.sentences.size(); ++i) {
            auto& s = sheet.data.sentences[i];
            if (s.type != 1)
                continue;
            // Without a typing speed of its own the difference is zero, and only the pause is
            // added.
            const float typing = character->typing.value_or(perWord);
            const float extra = static_cast<float>(TextLength(s.text)) * (typing - perWord);
            // Starting from writtenDelay, not s.delay, keeps a second call from adding twice. With
            // 20 units, typing 0.15, perWord 0.1, written delay 2 and pause 1, the result is 2 + 1
            // + 1 = 4.
            s.delay = sheet.sentenceSources[i].writtenDelay + character->pause +
                      static_cast<int>(std::lround(extra));
        }
    }
}

}  // namespace fog::content
