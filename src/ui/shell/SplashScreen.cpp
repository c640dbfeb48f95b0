#include "ui/shell/SplashScreen.h"

#include "platform/audio/Audio.h"
#include "platform/base/Logger.h"
#include "platform/motion/NodeTweens.h"
#include "platform/prefab/JsonValues.h"
#include "platform/prefab/TemplateLibrary.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/App.h"
#include "platform/scene/Node.h"
#include "platform/sprites/Sprites.h"
#include "platform/text/FontLibrary.h"
#include "platform/widgets/Text.h"
#include "rules/GameplayManager.h"
#include "services/AudioManager.h"
#include "services/PlayerSettings.h"
#include "ui/shell/FlatBackdrop.h"
#include "ui/shell/TemplatePictures.h"

namespace fog {

namespace {

constexpr double kAdviceTime = 4.0;
constexpr double kBeforeEffect = 0.5;
constexpr double kSplashTime = 5.0;
constexpr float kSplashVolume = 0.6f;

std::string PlayerCoverText() {
    GameplayManager* gm = GameplayManager::Instance();
    return gm ? gm->State().Player.coverText.Text : std::string();
}

}  // namespace

SplashScreen* SplashScreen::Create(Node& parent) {
    Node* node = TemplateLibrary::AddChild(parent, kTemplate);
    if (!node)
        return nullptr;
    auto* splash = node->GetComponent<SplashScreen>();
    if (!splash) {
        Logger::Error("SYSTEM", "template {0} has no SplashScreen on its root", kTemplate);
        return nullptr;
    }
    splash->Begin();
    return splash;
}

SplashScreen::~SplashScreen() {
    for (Timers::TimerId id : m_timers)
        Timers::Cancel(id);
}

void SplashScreen::Begin() {
    if (m_begun)
        return;
    m_begun = true;
    ViewBinder bind(GetNode());
    m_advice = bind.FieldNode("m_advice");
    m_splash = bind.FieldNode("m_splash");
    m_tips = bind.Field<Text>("m_tips");
    if (bind.Bool("HasEcho", true))
        textUGUI = bind.Field<Text>("textUGUI");
    m_VersionText = bind.Field<Text>("m_VersionText");

    if (m_splash)
        m_splash->SetActive(false);
    if (m_advice)
        m_advice->SetActive(true);
    // The fonts are opened, and the advice page (it shows on the first frame) and the splash
    // page (four seconds later) have their texts laid out and composed now, with the screen,
    // not in those frames. The splash page's words are the ones it will show (set again when
    // it shows).
    for (FontFace face : {FontFace::Sans, FontFace::Serif, FontFace::Hand})
        FontLibrary::Open(face);
    FillSplashPage();
    if (App* app = App::Instance(); app && app->Ok()) {
        for (Node* page : {m_advice, m_splash}) {
            std::vector<Text*> texts;
            if (page)
                page->GetComponentsInChildren(texts);
            for (Text* text : texts)
                text->Prepare(app->GetRenderer());
        }
    }
    // While the advice shows, the pictures of the splash page and then those the main screen
    // opens with are made, in that order.
    std::vector<FlatBackdrop*> backdrops;
    GetNode().GetComponentsInChildren(backdrops);
    for (FlatBackdrop* backdrop : backdrops)
        backdrop->Prepare();
    const Vector2 canvas{Renderer::kCanvasWidth, Renderer::kCanvasHeight};
    TemplatePictures::Prepare(kTemplate, canvas, TemplatePictures::Subtrees::All);
    if (const nlohmann::json* ahead = bind.Value("PicturesAhead"); ahead && ahead->is_array()) {
        for (const auto& entry : *ahead) {
            if (!entry.is_object())
                continue;
            const std::string path = JsonValues::Str(entry, "template");
            const auto in = entry.contains("in") ? JsonValues::Vec2(entry["in"]) : std::nullopt;
            if (!path.empty())
                TemplatePictures::Prepare(path, in.value_or(canvas));
            // Pictures screens pick by code, by the start of their names, at a size they show at.
            const auto size =
                entry.contains("size") ? JsonValues::Vec2(entry["size"]) : std::nullopt;
            if (entry.contains("sprites") && size)
                Sprites::PrepareEverySvg(JsonValues::Str(entry, "sprites"), *size);
        }
    }
    // Then every other picture at its own size: the ones the screens pick by code (faces,
    // photos, notebook cards) would otherwise be made in the frame they first show in.
    Sprites::PrepareEverySvg();
    // And every sound's file is read now, not in the frame it first plays in.
    Audio::PrepareEverySound();
    // Timers belong to this view and are cancelled with it; none fires after it is gone.
    m_timers.push_back(Timers::After(kAdviceTime, [this] { ShowSplash(); }));
}

void SplashScreen::Update() {
    // The splash does little: what is made for its page and for the main screen gets the time.
    Sprites::TakePrepared(kWorkSlice);
}

bool SplashScreen::IsSplashShowing() const {
    return m_splash && m_splash->ActiveInHierarchy();
}

void SplashScreen::FillSplashPage() {
    if (m_tips)
        m_tips->SetText(PlayerCoverText());
    if (m_VersionText)
        m_VersionText->SetText("v" + App::Version());
}

void SplashScreen::ShowSplash() {
    if (m_advice)
        m_advice->SetActive(false);
    if (m_splash)
        m_splash->SetActive(true);
    FillSplashPage();
    AudioManager::PlaySound(kSplashSound, kSplashVolume);
    m_timers.push_back(Timers::After(kBeforeEffect, [this] {
        PlayTextEffect();
        m_timers.push_back(Timers::After(kSplashTime, [] {
            if (App* app = App::Instance())
                app->LoadScene(kMainScene);
        }));
    }));
}

void SplashScreen::PlayTextEffect() {
    if (!textUGUI || !m_tips)
        return;
    textUGUI->SetText(m_tips->GetText());
    // Under reduced motion the cover text is simply there, and its echo neither grows nor fades.
    if (PlayerSettings::Instance().Get().reducedMotion) {
        m_tips->SetAlpha(1);
        textUGUI->SetAlpha(0);
        return;
    }
    m_tips->SetAlpha(0);
    NodeTweens::Fade(*m_tips, 1.0f, 1.2f);
    Node& echo = textUGUI->GetNode();
    echo.Rect().SetLocalPosition(m_tips->Rect().LocalPosition());
    echo.Rect().SetLocalScale(1.0f);
    textUGUI->SetAlpha(1);
    NodeTweens::Scale(echo, 1.1f, 0.5f);
    NodeTweens::Fade(*textUGUI, 0.0f, 1.0f);
}

}  // namespace fog
