/*
 * Drives one article row from binding to tap. Init sets the article and its title and has to come
 * before Show, which looks up the read state by m_chapterId. Show sets the row's marks afresh from
 * that state, so it can be called again after a change. A locked row either vanishes or stays as a
 * disabled row with a note, depending on its chapter type; an unlocked one can be tapped, and
 * OnClick opens its article through the StoryInterface above it.
 */
#include "ui/story/StorySectionTitleView.h"

#include <string>

#include "content/ChapterDescManager.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "rules/GameplayManager.h"
#include "rules/StoryStateManager.h"
#include "ui/story/StoryInterface.h"

namespace fog {

void StorySectionTitleView::Awake() {
    // Later code tests each bound pointer before use, so a row still works when its prefab leaves
    // a part out.
    ViewBinder bind(GetNode());
    m_text = bind.Field<Text>("m_text");
    m_newImg = bind.Field<Image>("m_newImg");
    m_readingImg = bind.Field<Image>("m_readingImg");
    m_topLineImg = bind.Field<Image>("m_topLineImg");
    m_lockImg = bind.Field<Image>("m_lockImg");
    m_itemCount = bind.Field<Text>("m_itemCount");
    m_clueTipObj = bind.FieldNode("m_clueTipObj");
    m_lockText = bind.Field<Text>("m_lockText");
    m_btn = GetNode().GetComponent<Button>();
    if (m_btn)
        m_btn->OnClick().Add([this] { OnClick(); });
}

void StorySectionTitleView::SetVisible(Image* image, bool on) {
    if (image)
        image->GetNode().SetActive(on);
}

void StorySectionTitleView::Init(const StoryBasicContent& info) {
    if (m_text)
        m_text->SetText(info.title);
    m_chapterId = info.chapterid;
    // The line shows above ids that end in 1: 11 and 21 have it, 12 does not.
    SetVisible(m_topLineImg, m_chapterId % 10 == 1);
}

void StorySectionTitleView::Show() {
    // Neither the manager nor its StoryMgr is tested for null, so Show may run only once both
    // exist.
    GameplayManager& gm = *GameplayManager::Instance();
    StoryStateManager& story = *gm.StoryMgr;
    // The preview article opens the first time a row shows after the first article is
    // finished; asking again would only be refused.
    if (story.GetArticleReadState(StoryStateManager::PREVIEW_ARTICLE) == ArticleReadState::LOCKED)
        story.CheckPreviewArticle();
    state = story.GetArticleReadState(m_chapterId);
    const int type = GetChapterTypeId();
    if (state == ArticleReadState::LOCKED) {
        // Only types 4, 5 and 6 keep a visible row while locked; a locked article of type 3 or 7
        // disappears from the list.
        if (type < 4 || type > 6) {
            GetNode().SetActive(false);
            return;
        }
        GetNode().SetActive(true);
        if (m_text)
            m_text->GetNode().SetActive(true);
        SetVisible(m_newImg, false);
        SetVisible(m_readingImg, false);
        SetVisible(m_lockImg, true);
        // Show enables the button again once the article is no longer locked.
        if (m_btn)
            m_btn->SetInteractable(false);
        if (m_clueTipObj)
            m_clueTipObj->SetActive(false);
        if (const CharacterChapterStory* s =
                gm.ChapterDescMgr->GetCharacterChapterStory(m_chapterId);
            s && m_lockText) {
            m_lockText->SetText("(" + s->TipsText + ")");
        }
        return;
    }
    GetNode().SetActive(true);
    if (m_text)
        m_text->GetNode().SetActive(true);
    if (m_btn)
        m_btn->SetInteractable(true);
    SetVisible(m_lockImg, false);
    // The same text carries the lock note and the unfinished note, so the old one is wiped here
    // and written again below only when it applies.
    if (m_lockText)
        m_lockText->SetText("");
    const int hidden = gm.GetHideItemCountByChapterId(m_chapterId);
    // The marker goes away when no hidden clue is left.
    if (m_clueTipObj)
        m_clueTipObj->SetActive(hidden > 0);
    if (m_itemCount)
        m_itemCount->SetText(std::to_string(hidden));
    // The new and reading marks exclude each other, and the unfinished note goes only with the
    // reading mark. Any other unlocked state shows none of the three.
    if (state == ArticleReadState::READING) {
        const bool isNew = story.IsArticleNew(m_chapterId);
        SetVisible(m_newImg, isNew);
        SetVisible(m_readingImg, !isNew);
        if (!isNew && m_lockText)
            m_lockText->SetText(kUnfinishedNote);
    } else {
        SetVisible(m_newImg, false);
        SetVisible(m_readingImg, false);
    }
}

void StorySectionTitleView::Hide() {
    GetNode().SetActive(false);
}

void StorySectionTitleView::OnClick() {
    // Item 0 with no hint opens the article without aiming at a clue. A row that has no
    // StoryInterface above it ignores the tap.
    if (auto* story = GetNode().GetComponentInParent<StoryInterface>())
        story->ShowArticleView(m_chapterId, 0, false);
}

}  // namespace fog
