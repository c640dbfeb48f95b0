// Frame times of screen-like trees on the software renderer at 720×1280: a chat with 300
// pooled bubbles and a long article, scrolled every frame, and the same screens idle.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/base/FrameTime.h"
#include "platform/pool/ViewPools.h"
#include "platform/prefab/TemplateLibrary.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/App.h"
#include "platform/scene/Invalidation.h"
#include "platform/scene/Node.h"
#include "platform/text/TextDrawer.h"
#include "platform/text/TextTagRegistry.h"
#include "platform/widgets/ContentSizeFitter.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LayoutSystem.h"
#include "platform/widgets/Material.h"
#include "platform/widgets/RectMask.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/VerticalLayoutGroup.h"

namespace fog {
namespace {

// The text is stretched inside Content with 24 units less width and 12 less height, so a 600 wide
// Content leaves 576 for the text. The code that measures and sizes bubbles relies on both
// numbers. The names under "fields" are the ones ViewBinder is asked for.
constexpr const char* kBubble = R"({
    "name": "ChatBubble",
    "rect": { "anchor": "top-stretch", "pivot": [0.5, 1], "size": [0, 100] },
    "fields": { "m_icon": "Icon:Image", "m_text": "Content/Text:Text", "m_content": "Content" },
    "children": [
        { "name": "Icon", "rect": { "anchor": "top-left", "pivot": [0, 1], "pos": [12, 0], "size": [48, 48] },
          "components": [ { "type": "Image", "color": "#e0674f" } ] },
        { "name": "Content", "rect": { "anchor": "top-left", "pivot": [0, 1], "pos": [70, 0], "size": [600, 60] },
          "components": [ { "type": "Image", "color": "#ffffff" } ],
          "children": [ { "name": "Text", "rect": { "anchor": "stretch", "size": [-24, -12] },
                          "components": [ { "type": "Text", "fontSize": 22, "color": "#202020" } ] } ] }
    ]
})";

// Callers pick an entry with an index modulo 5, so that number must follow the length of this
// list.
const char* kSentences[] = {
    "你还记得那天晚上雾港的灯吗？",
    "我在旧档案袋里找到了一张照片，背面写着一个日期。",
    "别告诉任何人我们见过面。那个人一直在码头等着。",
    "Okay，我明天早上九点去图书馆，你要一起来吗？",
    "信里只写着一句话：去看看钟楼下面的那扇门。后来我再也没有收到他的消息。",
};

// Repeats the paragraph, with a clue after each of the first 40 rounds, until the count is
// reached. Tag markup and newlines are not counted, and a last clue can overshoot the target by up
// to 4. A full round adds about 117 characters, so 6000 leaves room for all 40 clues and some
// plain paragraphs after them.
std::string Article(int characters) {
    const std::string para =
        "雾港的清晨总是很安静，码头上的灯一盏接一盏地熄灭。N 沿着石板路走到旧档案馆，推开那扇"
        "沉重的木门，灰尘在光里慢慢落下。她翻开第一本卷宗，纸页已经发黄，上面记着二十年前的"
        "一桩旧案：一艘夜航船在雾里失踪，船上的七个人再也没有回来。";
    std::string out;
    int count = 0;
    int link = 0;
    while (count < characters) {
        for (std::size_t i = 0; i < para.size() && count < characters;) {
            const unsigned char c = static_cast<unsigned char>(para[i]);
            // The first byte of a UTF-8 character gives its length: "N" is below 0x80 and takes 1
            // byte, "雾" starts with 0xE9 and takes 3. Advancing by whole characters keeps i on a
            // first byte, so the cut at the target never splits one.
            const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            out.append(para, i, len);
            i += len;
            ++count;
        }
        if (link < 40) {
            out += "<clue itemid=" + std::to_string(10001 + link) + ">旧档案袋</clue>";
            // Counts the four characters shown between the tags.
            count += 4;
            ++link;
        }
        out += "\n";
    }
    return out;
}

AppOptions Headless() {
    AppOptions o;
    o.headless = true;
    o.width = 720;
    o.height = 1280;
    return o;
}

// A full-screen scroll view whose content is anchored and pivoted at its top.
struct Screen {
    // Owns the node tree; the raw pointers below point into it and are valid only as long as the
    // app lives.
    std::unique_ptr<App> app;
    ScrollRect* scroll = nullptr;
    Node* content = nullptr;
    int visibleAtTop = 0;

    Screen() : app(std::make_unique<App>(Headless())) {
        Node* view = app->Root().CreateChild("View");
        view->Rect().SetAnchors({0, 0}, {1, 1});
        view->Rect().SetSizeDelta({0, 0});
        view->AddComponent<Image>()->SetColor({0.1f, 0.1f, 0.12f, 1});
        view->AddComponent<RectMask>();
        scroll = view->AddComponent<ScrollRect>();
        content = view->CreateChild("Content");
        // With the pivot on the top edge the content grows downwards as its height is set, and a
        // larger anchored y moves it up, showing what lies further down.
        content->Rect().SetAnchors({0, 1}, {1, 1});
        content->Rect().SetPivot({0.5f, 1});
        content->Rect().SetSizeDelta({0, 0});
        scroll->SetContent(content);
    }
};

// Builds the chat by hand, without a layout group: each bubble is measured, sized and placed below
// the previous one. The pools are static state that outlives the screen, so they are cleared
// before use here and again by the benchmarks while the screen still exists.
std::unique_ptr<Screen> ChatScreen() {
    auto s = std::make_unique<Screen>();
    ViewPools::Clear();
    ViewPools::CreatePool("ChatContent", s->content);
    ViewPools::AddPrefab("ChatContent", "ChatBubble",
                         TemplateLibrary::Parse("Bench/ChatBubble", kBubble));
    // Distance from the top of the content to the next bubble, placed at -y because y points up. A
    // text 30 high gives h = 42, the bubble takes the icon's 48, and the next one starts at 20 +
    // 48 + 10 = 78.
    float y = 20;
    for (int i = 0; i < 300; ++i) {
        Node* bubble = ViewPools::Spawn("ChatContent", "ChatBubble");
        ViewBinder bind(*bubble);
        Text* text = bind.Field<Text>("m_text");
        text->SetText(kSentences[i % 5]);
        // Measures at the text's real width, 600 - 24, and adds back the 12 units that the
        // template takes off the height. Another width would wrap the lines differently and give a
        // wrong height.
        const float h = text->PreferredHeightAt(576) + 12;
        bind.FieldNode("m_content")->Rect().SetSizeWithCurrentAnchors(Axis::Vertical, h);
        bubble->Rect().SetSizeWithCurrentAnchors(Axis::Vertical, std::max(h, 48.0f));
        bubble->Rect().SetAnchoredPosition({0, -y});
        y += std::max(h, 48.0f) + 10;
    }
    s->content->Rect().SetSizeWithCurrentAnchors(Axis::Vertical, y);
    s->app->Step(1.0 / 60);
    s->visibleAtTop = 0;
    for (Node* b : s->content->Children()) {
        // Counts bubbles that overlap the band from -6.4 to 6.4 in world y, including those cut by
        // an edge; one that merely touches an edge is left out.
        if (b->Rect().WorldCorners()[0].y < 6.4f && b->Rect().WorldCorners()[1].y > -6.4f)
            ++s->visibleAtTop;
    }
    return s;
}

// Builds the article from one long text, leaving its height to the layout: the group adds the
// padding around the body and the fitter gives the content the resulting preferred height.
// ScrollFrames later takes its range from that height.
std::unique_ptr<Screen> ArticleScreen() {
    auto s = std::make_unique<Screen>();
    auto* group = s->content->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({30, 30, 30, 30});
    s->content->AddComponent<ContentSizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
    Node* body = s->content->CreateChild("Body");
    auto* text = body->AddComponent<Text>();
    text->SetFontSize(24);
    text->SetLineSpacing(6);
    text->SetColor({0.9f, 0.9f, 0.92f, 1});
    // Clue tags as the story screens will register them: each records its characters and the
    // scanned ones are bold.
    auto tags = std::make_shared<TextTagRegistry>();
    // Holds the start and length of each clue. The handlers share ownership, so the list survives
    // this function for later layouts, and the reset handler empties it so that entries of an
    // earlier pass do not pile up.
    auto links = std::make_shared<std::vector<std::pair<int, int>>>();
    tags->Register(
        "clue",
        [links](const TextTag& tag, TextTagContext& ctx) {
            if (!tag.closing) {
                // The length is unknown until the closing tag, which fills it in on the last
                // entry: opened at character 113 and closed at 117, a clue becomes {113, 4}.
                links->push_back({ctx.CharacterCount(), 0});
                // The new entry is already counted, so the second, fourth and later even clues are
                // bold.
                ctx.SetBold(links->size() % 2 == 0);
            } else {
                links->back().second = ctx.CharacterCount() - links->back().first;
                ctx.SetBold(false);
            }
        },
        [links] { links->clear(); });
    text->SetTagRegistry(tags);
    text->SetText(Article(6000));
    s->app->Step(1.0 / 60);
    return s;
}

// Scrolls by `step` units a frame, back and forth over the content.
void ScrollFrames(benchmark::State& state, Screen& s, float step, bool countGlyphs) {
    // The distance the content can move before its end reaches the bottom of the 1280 high view.
    // The content has to be taller than the view for the scroll to make sense.
    const float range = s.content->Rect().Height() - 1280.0f;
    float y = 0;
    float dir = 1;
    int draws = 0;
    int glyphs = 0;
    for (auto _ : state) {
        y += step * dir;
        // The position may pass either end by up to one step before turning; the next step brings
        // it back inside, so the direction does not flip twice in a row.
        if (y > range || y < 0)
            dir = -dir;
        s.content->Rect().SetAnchoredY(y);
        s.app->Step(1.0 / 60);
        draws += s.app->GetRenderer().DrawCalls();
        // Summed for the chat as well, but reported only where countGlyphs is set.
        glyphs += TextDrawer::LastDrawnGlyphs();
    }
    state.counters["draw_calls"] = benchmark::Counter(draws, benchmark::Counter::kAvgIterations);
    // Glyphs drawn per frame by the article's one text.
    if (countGlyphs)
        state.counters["glyphs"] = benchmark::Counter(glyphs, benchmark::Counter::kAvgIterations);
}

// After a few frames in which the screen settles, nothing changes: no frame should draw.
void IdleFrames(benchmark::State& state, Screen& s) {
    // These frames run before the timed loop, so the drawing they cause is neither timed nor
    // counted.
    for (int i = 0; i < 30; ++i)
        s.app->Step(1.0 / 60);
    int drawn = 0;
    for (auto _ : state) {
        s.app->Step(1.0 / 60);
        drawn += s.app->LastFrameDrew() ? 1 : 0;
    }
    // A plain total over all iterations, not an average, so even a single drawn frame shows up.
    state.counters["frames_drawn"] = drawn;
}

void BM_ChatScroll(benchmark::State& state) {
    auto s = ChatScreen();
    // Taken at the top before scrolling starts; it does not follow the scroll.
    state.counters["visible_bubbles"] = s->visibleAtTop;
    ScrollFrames(state, *s, 7, false);
    ViewPools::Clear();
}
BENCHMARK(BM_ChatScroll)->Unit(benchmark::kMillisecond);

// Opening a chat: 40 pooled bubbles given back and taken again with new texts, measured and
// placed, then one frame drawn.
void BM_ChatReopen(benchmark::State& state) {
    auto s = ChatScreen();
    int round = 0;
    for (auto _ : state) {
        for (Node* b : s->content->Children()) {
            // Passes over bubbles that are already inactive. The first iteration finds the 300
            // from ChatScreen, later ones the 40 of the round before.
            if (b->ActiveSelf())
                ViewPools::Despawn("ChatContent", b);
        }
        ++round;
        float y = 20;
        for (int i = 0; i < 40; ++i) {
            Node* bubble = ViewPools::Spawn("ChatContent", "ChatBubble");
            ViewBinder bind(*bubble);
            Text* text = bind.Field<Text>("m_text");
            // The shifted sentence and the round number give every bubble a text that no earlier
            // round used, so its measurement cannot be answered from an old string.
            text->SetText(std::string(kSentences[(i + round) % 5]) + std::to_string(round));
            const float h = text->PreferredHeightAt(576) + 12;
            bind.FieldNode("m_content")->Rect().SetSizeWithCurrentAnchors(Axis::Vertical, h);
            bubble->Rect().SetSizeWithCurrentAnchors(Axis::Vertical, std::max(h, 48.0f));
            bubble->Rect().SetAnchoredPosition({0, -y});
            y += std::max(h, 48.0f) + 10;
        }
        // Shrinks the content from the height of 300 bubbles to that of the 40 now in it.
        s->content->Rect().SetSizeWithCurrentAnchors(Axis::Vertical, y);
        s->app->Step(1.0 / 60);
    }
    ViewPools::Clear();
}
BENCHMARK(BM_ChatReopen)->Unit(benchmark::kMillisecond);

void BM_ChatIdle(benchmark::State& state) {
    auto s = ChatScreen();
    IdleFrames(state, *s);
    ViewPools::Clear();
}
BENCHMARK(BM_ChatIdle)->Unit(benchmark::kMillisecond);

void BM_ArticleScroll(benchmark::State& state) {
    auto s = ArticleScreen();
    ScrollFrames(state, *s, 9, true);
}
BENCHMARK(BM_ArticleScroll)->Unit(benchmark::kMillisecond);

void BM_ArticleIdle(benchmark::State& state) {
    auto s = ArticleScreen();
    IdleFrames(state, *s);
}
BENCHMARK(BM_ArticleIdle)->Unit(benchmark::kMillisecond);

// A translucent layer over the whole chat, redrawn every frame as its contents move: an unlock
// view's dimmed backdrop (a flat colour), or a guide's mask with its hole (the spot moving).
void OverlayFrames(benchmark::State& state, bool hole) {
    auto s = ChatScreen();
    Node* layer = s->app->Root().CreateChild("Overlay");
    layer->Rect().SetAnchors({0, 0}, {1, 1});
    layer->Rect().SetSizeDelta({0, 0});
    auto* image = layer->AddComponent<Image>();
    image->SetColor({0.02f, 0.03f, 0.04f, 0.78f});
    // Stays null for the flat layer, and the loop uses that to choose what to change. For the mask
    // it is the same material the image holds, so moving the centre here reaches the image.
    std::shared_ptr<Material> material;
    if (hole) {
        material = std::make_shared<Material>("Hole");
        material->SetFloat("_Radius", 88);
        image->SetMaterial(material);
    }
    float x = 0;
    bool odd = false;
    for (auto _ : state) {
        // Sweeps the hole to the right by 3 a frame and jumps back to -200 once past 200: the
        // first sweep ends at 201, later ones at 202. The flat layer ignores x.
        x = x > 200 ? -200 : x + 3;
        odd = !odd;
        if (material)
            material->SetVector("_Center", {x, -420, 0, 0});
        else
            image->SetColor({0.02f, 0.03f, 0.04f, odd ? 0.78f : 0.8f});
        s->app->Step(1.0 / 60);
    }
    ViewPools::Clear();
}

void BM_ChatUnderDimmedLayer(benchmark::State& state) {
    OverlayFrames(state, false);
}
BENCHMARK(BM_ChatUnderDimmedLayer)->Unit(benchmark::kMillisecond);

void BM_ChatUnderGuideMask(benchmark::State& state) {
    OverlayFrames(state, true);
}
BENCHMARK(BM_ChatUnderGuideMask)->Unit(benchmark::kMillisecond);

// Relaying out the 6,000-character body with its 40 clue tags, as a refresh forces it.
void BM_ArticleRelayout(benchmark::State& state) {
    auto s = ArticleScreen();
    // The name has to match the child created in ArticleScreen.
    Text* text = s->content->Find("Body")->GetComponent<Text>();
    bool bold = false;
    for (auto _ : state) {
        bold = !bold;
        // The flag only switches the line spacing between 6 and 6.5, not the weight of the type,
        // so successive layouts work with different values. No frame is stepped here, which keeps
        // drawing out of the time.
        text->SetLineSpacing(bold ? 6.0f : 6.5f);
        text->ForceLayout();
    }
}
BENCHMARK(BM_ArticleRelayout)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fog
