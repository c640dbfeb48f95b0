/*
 * Builds the labels that the text player prints for characters, items, terms, articles and
 * sentences. Names of items, terms and articles are looked up in the running game's managers;
 * without a game, or for an unknown id, the label is the id and a question mark, such as "10001
 * ?". ReplyLabel builds on SentenceBody and Item.
 */
#include "CliText.h"

#include <fmt/format.h>

#include "content/DialogSheetData.h"
#include "core/CommonDefine.h"
#include "rules/GameplayManager.h"
#include "rules/ItemStateManager.h"
#include "rules/StoryStateManager.h"

namespace fog {

std::string CliText::Character(int characterId) {
    return fmt::format("{} {}", characterId, CommonDefine::CharacterName(characterId));
}

std::string CliText::Speaker(const SentenceData& sentence, int characterId) {
    if (sentence.GetActorType() == ActorType::ACTOR_PLAYER)
        return "me";
    return std::string(CommonDefine::CharacterName(characterId));
}

std::string CliText::Item(int itemId) {
    const auto* gm = GameplayManager::Instance();
    const ItemData* data = nullptr;
    if (gm && gm->ItemMgr) {
        for (const auto& item : gm->ItemMgr->GetItemDataList()) {
            if (item.itemid == itemId) {
                data = &item;
                break;
            }
        }
    }
    return data ? fmt::format("{} {}", itemId, data->title) : fmt::format("{} ?", itemId);
}

std::string CliText::Term(int termId) {
    const auto* gm = GameplayManager::Instance();
    const TermData* data = gm && gm->ItemMgr ? gm->ItemMgr->GetTermData(termId) : nullptr;
    return data ? fmt::format("{} {}", termId, data->termtext) : fmt::format("{} ?", termId);
}

std::string CliText::Article(int chapterId) {
    const auto* gm = GameplayManager::Instance();
    if (gm && gm->StoryMgr) {
        for (const auto& info : gm->StoryMgr->StoryBasicList()) {
            if (info.chapterid == chapterId)
                return fmt::format("{} {}", chapterId, info.title);
        }
    }
    return fmt::format("{} ?", chapterId);
}

std::string CliText::SentenceBody(const SentenceData& sentence) {
    std::string body = sentence.text;
    if (!sentence.attachment.empty()) {
        // Only a lower-case ".png" ending with something before it counts as a picture: "map.png"
        // does, while "a.ogg" and "map.PNG" are labelled as voice.
        const bool picture = sentence.attachment.size() > 4 &&
                             sentence.attachment.substr(sentence.attachment.size() - 4) == ".png";
        body += fmt::format("{}({}: {})", body.empty() ? "" : " ", picture ? "picture" : "voice",
                            sentence.attachment);
    }
    return body;
}

std::string CliText::ReplyLabel(const SentenceData& sentence) {
    // The option text wins; without one the button shows what the sentence itself would show,
    // attachment included.
    std::string label = sentence.optiontext.empty() ? SentenceBody(sentence) : sentence.optiontext;
    if (sentence.GotAvailableOptions()) {
        std::string items;
        for (int id : sentence.optionalitemids) {
            // Zero entries name no item and are skipped. The separator goes in only once something
            // is listed, so 0, 10001, 10002 gives two items with one " | " between them.
            if (id == 0)
                continue;
            items += items.empty() ? "" : " | ";
            items += Item(id);
        }
        label += fmt::format(" [evidence: {}]", items);
    }
    return label;
}

}  // namespace fog
