#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/GameEnums.h"
#include "platform/scene/Component.h"
#include "platform/text/TextTagRegistry.h"
#include "ui/story/StoryLinkInfo.h"

namespace fog {

class Text;

// The clue tag of an article body, `<clue itemid=N>…</clue>` or `<clue termid=N>…</clue>`:
// sits beside the node's Text and records one link per closed tag at every layout. A scanned
// term is drawn in bold, in the clue colour; nothing else marks a clue in the text.
class StoryLinkText : public Component {
public:
    static constexpr const char* kTagName = "clue";

    // The state of a term while the text is laid out; the game's item rules when unset.
    using TermStateFn = std::function<ItemAndTermState(int termId)>;

    void Awake() override;
    Text* GetText() const { return m_text; }
    void SetTermStateSource(TermStateFn fn) { m_termState = std::move(fn); }

    // Valid entries are 0 .. storyInfoCount - 1; the array only grows.
    std::vector<StoryLinkInfo> storyInfo;
    int storyInfoCount = 0;

private:
    void OnTag(const TextTag& tag, TextTagContext& ctx);
    ItemAndTermState TermState(int termId) const;

    Text* m_text = nullptr;
    std::shared_ptr<TextTagRegistry> m_tags;
    TermStateFn m_termState;
    bool m_insideTag = false;
    bool m_colored = false;
};

}  // namespace fog
