/*
 * Turns the clue tags met during layout into entries of storyInfo. Awake attaches a tag registry
 * to the Text on the same node, and the registry calls OnTag for opening and closing tags. An
 * opening tag fills the slot at storyInfoCount, and its closing tag measures the length and only
 * then advances the count. The registry's second callback sets the count and the flags back for a
 * fresh pass.
 */
#include "ui/story/StoryLinkText.h"

#include <cmath>
#include <cstdlib>

#include "platform/base/Logger.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Text.h"
#include "rules/GameplayManager.h"
#include "rules/ItemStateManager.h"

namespace fog {

namespace {

constexpr Color kScannedTermColor{0.886f, 0.659f, 0.294f, 1.0f};  // #E2A84B

// Text that does not start with a number gives 0, and "12.7" gives 12. Values beyond the int range
// are turned into 0 first, since casting them would be undefined.
int WholeNumber(const std::string& value) {
    const double v = std::strtod(value.c_str(), nullptr);
    if (!std::isfinite(v) || std::fabs(v) > 2147483647.0)
        return 0;
    return static_cast<int>(v);
}

}  // namespace

void StoryLinkText::Awake() {
    m_text = GetNode().GetComponent<Text>();
    m_tags = std::make_shared<TextTagRegistry>();
    m_tags->Register(
        kTagName, [this](const TextTag& tag, TextTagContext& ctx) { OnTag(tag, ctx); },
        [this] {
            // Old entries stay in the vector and are overwritten in place. Clearing the flags
            // keeps a tag left open in one pass from affecting the next.
            storyInfoCount = 0;
            m_insideTag = false;
            m_colored = false;
        });
    if (m_text)
        m_text->SetTagRegistry(m_tags);
}

ItemAndTermState StoryLinkText::TermState(int termId) const {
    // A source set from outside wins over the game's rules. With neither at hand the state is
    // INVALID, so the term is drawn unstyled.
    if (m_termState)
        return m_termState(termId);
    GameplayManager* gm = GameplayManager::Instance();
    if (!gm || !gm->ItemMgr)
        return ItemAndTermState::INVALID;
    return gm->ItemMgr->GetTermState(termId);
}

void StoryLinkText::OnTag(const TextTag& tag, TextTagContext& ctx) {
    if (!tag.closing) {
        if (static_cast<int>(storyInfo.size()) < storyInfoCount + 1)
            storyInfo.resize(storyInfoCount + 1);
        // The reference is taken after the resize, which could move the elements.
        StoryLinkInfo& link = storyInfo[storyInfoCount];
        link = StoryLinkInfo{};
        link.textComponent = m_text;
        link.linkTextfirstCharacterIndex = ctx.CharacterCount();
        // Only the first attribute counts. A tag without attributes takes its id from its own
        // value and ends up as type NONE.
        const auto* attr = tag.attributes.empty() ? nullptr : &tag.attributes.front();
        const std::string name = attr ? attr->first : std::string();
        link.Id = attr ? WholeNumber(attr->second) : WholeNumber(tag.value);
        if (name == "termid") {
            link.TagType = StoryTagType::TERM;
            if (TermState(link.Id) == ItemAndTermState::SCANNED) {
                ctx.SetBold(true);
                ctx.SetColor(kScannedTermColor);
                m_colored = true;
            }
        } else if (name == "itemid") {
            link.TagType = StoryTagType::ITEM;
        } else {
            link.TagType = StoryTagType::NONE;
            Logger::Error("STORY", "Clue tag needs itemid or termid, got '{0}'",
                          name.empty() ? tag.value : name);
        }
        m_insideTag = true;
        return;
    }
    // A closing tag without its opening names no entry: it only ends the styling.
    if (m_insideTag) {
        StoryLinkInfo& link = storyInfo[storyInfoCount];
        link.linkTextLength = ctx.CharacterCount() - link.linkTextfirstCharacterIndex;
        // A tag that opens at character 12 and closes at 15 has length 3. An empty one leaves the
        // count alone, so the next tag reuses its slot.
        if (link.linkTextLength > 0) {
            ++storyInfoCount;
        } else {
            Logger::Warning("STORY", "Clue tag for {0} wraps no text", link.Id);
        }
        m_insideTag = false;
    }
    if (m_colored) {
        ctx.ResetColor();
        m_colored = false;
    }
    ctx.SetBold(false);
}

}  // namespace fog
