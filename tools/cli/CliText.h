#pragma once

#include <string>

#include "content/SentenceData.h"

namespace fog {

// How the text player names things in its lines.
class CliText {
public:
    // "2 苏岚"
    static std::string Character(int characterId);
    // "me" for the player, else the character's name.
    static std::string Speaker(const SentenceData& sentence, int characterId);
    // "10001 旧档案袋"
    static std::string Item(int itemId);
    // "30002 雾港"
    static std::string Term(int termId);
    // "1001 第一章"
    static std::string Article(int chapterId);
    // The sentence's text with its attachment, e.g. "你好 (picture: map.png)".
    static std::string SentenceBody(const SentenceData& sentence);
    // A reply button's label: the option text, else the text; with the evidence it asks for.
    static std::string ReplyLabel(const SentenceData& sentence);
};

}  // namespace fog
