#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Messenger.h"
#include "platform/base/Vector3.h"
#include "platform/math/Geometry.h"
#include "ui/story/StorySubView.h"
#include "ui/story/StoryTasks.h"

namespace fog {

class Button;
class Image;
class Node;
class ScrollRect;
class Scrollbar;
class StoryBigThink;
class StoryLinkText;
class StoryScannedItemEffect;
class StorySmallThink;
class StoryTermScanEffect;
class StoryTipsThink;
class Text;

// The article reader: one article's heading and body with its clues, the three think tools,
// the markers and red lines of found clues, the hidden-clue counter, the finish controls, the
// article's music and the first article's tutorial steps.
class StoryArticleView : public StorySubView {
public:
    enum class OperationState { Reading = 0, SmallThink = 1, BigThink = 2 };

    static constexpr const char* kPool = "SotryArticle";
    static constexpr const char* kMarker = "StoryScannedItemEffect";
    static constexpr const char* kRedLine = "StoryRedLine";
    static constexpr const char* kTermFlash = "TermScanEffect";
    static constexpr const char* kCounterEffect = "effect_14_bloodsmall";
    static constexpr const char* kFinishSound = "FinishReadBtn";
    static constexpr Vector2 kBigThinkCorner{-2.811094f, -5.075412f};
    static constexpr Vector3 kCounterEffectPos{-2.14f, 3.3f, 0.0f};
    static constexpr float kSmallThinkRadiusPerLine = 21.0f;
    static constexpr float kFinishGuideHeight = 0.5f;
    static constexpr float kFinishTipMusicPointHeight = 4.0f;
    static constexpr float kBottomMargin = 150.0f;
    static constexpr int kHintSpread = 300;
    static constexpr int kGuideTermId = 30002;
    static constexpr int kGuideItemId = 10001;
    static constexpr const char* kRefusalText =
        "只有将当前章节中的全部“<color=red>明显线索</color>”收集完成后，才能点击阅读完毕。";

    ~StoryArticleView() override;

    void Init() override;
    StorySubViewType GetViewType() const override { return StorySubViewType::Aarticle; }
    void UpdateView() override;
    void Hide() override;

    void OnFocusOff();
    void Load(int chapterId, int itemId, bool showHint);
    void StopBgm(float delay);
    void FinHideItem();
    void CheckGuide();

    // Widget handlers.
    void OnVerticalValueChange();
    void OnFinishBtnClick();
    void OnFinishBtnDisableClick();
    void OnSmallThinkBtnClick();
    void OnBigThinkBtnClick();
    void OnTipThinkBtnClick();
    void OnArticleClick();
    void OnItemScannedEffectBtnClick(int itemId);

    int CurChapterId() const { return m_chapterId; }
    float TextScale() const { return m_textScale; }
    OperationState OpState() const { return m_opState; }
    bool IsAllItemDicFound() const;
    StoryLinkText* ArticleLinks() const { return m_links; }
    Text* ArticleText() const { return m_article; }
    ScrollRect* Scroll() const { return m_scrollRect; }
    StorySmallThink* SmallThink() const { return m_samllThink; }
    StoryBigThink* BigThink() const { return m_bigThink; }
    StoryTermScanEffect* ScanEffect() const { return m_scanEffect; }
    const std::vector<StoryScannedItemEffect*>& ActiveMarkers() const {
        return m_avtiveScannedItemEffect;
    }
    const std::vector<Node*>& ActiveRedLines() const { return m_activeTermEffect; }
    const std::vector<int>& LastScan() const { return m_helpIntList; }
    fog::Rect TextRect() const { return m_textRect; }
    // The world point a small think at that pointer position scans around.
    Vector3 PointerWorld() const;

private:
    void Bind();
    void TakeScrollRange();
    void OnItemTermScanned(int id);
    void UpdateItemAndTermShow();
    void UpdateFinishTip(bool fromRefresh);
    void SetFinishBtnTipState(bool state);
    // Scans the lines around `world`: where the finger tapped, or the tutorial's term.
    void UseSmallThink(const Vector3& world);
    void UseBigThink();
    void ScanItemsAndTerms(const std::vector<int>& links);
    void CreateTermScannedEffect(int linkIndex);
    void MoveToTrem(int id, float duration);
    Vector2 GetTermPosInMiddle(int id) const;
    // The first link's first character, in the scroll content's coordinates (y up from its
    // top); 0 when no link has that id.
    float ContentYOfClue(int id) const;
    // Where the clue's first character is, in the world.
    Vector3 ClueWorld(int id) const;
    int FirstLinkOf(int id) const;
    void UpdateTipThinkBtnState();
    void UpdateClueTipState();
    void PlayClueTipsEffect(int n);
    void CheckScannedTerm();
    void ShowHintFrame(int linkIndex);
    void FirstUpdate();
    void ItemCollectGuide();
    void RequestGuide(int step, Action onDismissed = {}, Action openNext = {});
    bool IsGuideDone(int step) const;
    void ClearEffects();
    // The article's type at the player's text size; with `keepPlace`, the line at the top of
    // the view stays there once the body has flowed again.
    void ApplyTextSize(bool keepPlace);
    int TopVisibleCharacter() const;
    float ContentYOfCharacter(int index) const;

    StoryTermScanEffect* m_scanEffect = nullptr;
    Text* m_title = nullptr;
    Text* m_article = nullptr;
    StoryLinkText* m_links = nullptr;
    ScrollRect* m_scrollRect = nullptr;
    Node* m_finishObj = nullptr;
    Button* m_finishDisableBtn = nullptr;
    Button* m_finishBtn = nullptr;
    Image* m_finishImg = nullptr;
    StorySmallThink* m_samllThink = nullptr;
    StoryBigThink* m_bigThink = nullptr;
    StoryTipsThink* m_tipThink = nullptr;
    Image* m_hintFrame = nullptr;
    Text* m_itemCount = nullptr;
    Node* m_clueTipObj = nullptr;
    Node* m_tipThinkObj = nullptr;
    Scrollbar* m_scrollBar = nullptr;
    Node* m_finishBtnTips = nullptr;
    Node* m_musicPoint = nullptr;
    Image* m_cover = nullptr;
    Text* m_meta = nullptr;

    std::vector<StoryScannedItemEffect*> m_avtiveScannedItemEffect;
    std::vector<Node*> m_activeTermEffect;
    OperationState m_opState = OperationState::Reading;
    int m_chapterId = 0;
    fog::Rect m_textRect{};
    int m_showItemId = 0;
    bool m_showHint = false;
    std::array<Vector3, 4> m_scrollRange{};
    std::vector<int> m_helpIntList;
    int m_tempClueCount = 0;
    float m_bgmPosition = 0.0f;
    // The article's music is decoded only when the reader first needs it: decoding it at every
    // opening made opening an article slow, and an article opened to show a clue never plays it.
    std::string m_bgmId;
    int m_bgmLoopTime = 0;
    bool m_bgmPrepared = false;
    Vector2 m_guideTermInMiddle{0, 0};
    bool m_bJumpToItem = false;

    bool m_bound = false;
    bool m_laidOut = false;  // the first refresh after a load has run
    float m_textScale = 1.0f;
    // The designed sizes of the heading and body, read from the template.
    float m_titleSize = 0, m_bodySize = 0, m_bodyLineSpacing = 0, m_bodyParagraphSpacing = 0;
    std::vector<std::pair<const char*, Messenger::ListenerId>> m_listeners;
    StoryTasks m_tasks;
};

}  // namespace fog
