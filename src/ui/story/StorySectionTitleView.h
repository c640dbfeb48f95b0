#pragma once

#include "content/StoryData.h"
#include "core/GameEnums.h"
#include "platform/scene/Component.h"

namespace fog {

class Button;
class Image;
class Node;
class Text;

// One article's row in the section list: its title, a "new" or "reading" mark, a lock with a
// bracketed note for locked character chapters, and the count of hidden clues waiting in it.
class StorySectionTitleView : public Component {
public:
    static constexpr const char* kUnfinishedNote = "(未点击阅读完毕按钮)";

    void Awake() override;
    void Init(const StoryBasicContent& info);
    void Show();
    void Hide();
    int GetChapterTypeId() const { return StoryData::GetChapterTypeID(m_chapterId); }
    int ChapterId() const { return m_chapterId; }
    void OnClick();

    ArticleReadState state = ArticleReadState::INVALID;

private:
    void SetVisible(Image* image, bool on);

    int m_chapterId = 0;
    Text* m_text = nullptr;
    Image* m_newImg = nullptr;
    Image* m_readingImg = nullptr;
    Image* m_topLineImg = nullptr;
    Image* m_lockImg = nullptr;
    Text* m_itemCount = nullptr;
    Node* m_clueTipObj = nullptr;
    Text* m_lockText = nullptr;
    Button* m_btn = nullptr;
};

}  // namespace fog
