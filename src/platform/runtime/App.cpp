/*
 * Sets up SDL, the renderer and the canvas root, and drives them frame by frame. The constructor
 * tries a window first and falls back to a software surface; Run measures the time and passes it
 * to Step, which does the work of one frame. Scene changes asked for through LoadScene wait for
 * the next Step, while LoadSceneNow builds at once. Without a renderer there is no root either,
 * and Step, LoadSceneNow and SaveScreenshot return early.
 */
#include "platform/runtime/App.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/audio/Audio.h"
#include "platform/base/FrameTime.h"
#include "platform/base/Logger.h"
#include "platform/base/Resources.h"
#include "platform/base/Timers.h"
#include "platform/input/Input.h"
#include "platform/render/GreyTextures.h"
#include "platform/render/SceneRenderer.h"
#include "platform/runtime/SceneRegistry.h"
#include "platform/runtime/SpriteBridge.h"
#include "platform/scene/Invalidation.h"
#include "platform/scene/Node.h"
#include "platform/text/TextDrawer.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/LayoutSystem.h"
#include "platform/widgets/NoiseOverlay.h"

namespace fog {

namespace {

// A null driver name means that video never started, which counts as having no display.
bool DummyVideo() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

}  // namespace

std::string App::Version() {
    return FOGTALK_VERSION;
}

std::string App::Platform() {
    return SDL_GetPlatform();
}

bool App::IsDesktop() {
    const std::string platform = Platform();
    return platform != "Android" && platform != "iOS";
}

std::string App::Announcement() {
    return {};
}

App::App(AppOptions options) : m_options(std::move(options)) {
    s_instance = this;
    m_targetFrameRate = m_options.targetFrameRate;
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Logger::Warning("SYSTEM", "No video: {0}; drawing headless", SDL_GetError());
        // Events and the timer are started without video, since the loop polls events in headless
        // mode too.
        SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
        m_headless = true;
    }
    SDL_InitSubSystem(SDL_INIT_SENSOR);
    Input::OpenSensor();
    IMG_Init(IMG_INIT_PNG);
    if (!m_options.resDir.empty())
        Resources::Mount(m_options.resDir);
    // Without a sound device the same calls run silently.
    Audio::Init();

    m_headless = m_headless || m_options.headless || DummyVideo();
    if (!m_headless) {
        m_window = SDL_CreateWindow(m_options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, m_options.width, m_options.height,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        SDL_Renderer* sdl = nullptr;
        if (m_window) {
            sdl = SDL_CreateRenderer(m_window, -1,
                                     SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
            // The first attempt asks for target textures, which the post effect's frame needs; the
            // software renderer is the second choice.
            if (!sdl)
                sdl = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (sdl) {
            m_renderer = Renderer::CreateForWindow(sdl);
        } else {
            Logger::Warning("SYSTEM", "No window: {0}; drawing headless", SDL_GetError());
            if (m_window)
                SDL_DestroyWindow(m_window);
            // With no window, UpdatePixelMaps keeps the pointer scale at 1 and the destructor has
            // no window to destroy.
            m_window = nullptr;
            m_headless = true;
        }
    }
    if (m_headless)
        m_renderer = Renderer::CreateHeadless(m_options.width, m_options.height);
    if (!m_renderer)
        return;
    SpriteBridge::Attach(m_renderer->Sdl(), m_renderer->PixelsPerUnit());

    m_root = std::make_unique<Node>("Canvas");
    RectTransform& r = m_root->Rect();
    r.SetSizeDelta({Renderer::kCanvasWidth, Renderer::kCanvasHeight});
    // The root's 720×1280 canvas units become 7.2×12.8 in world units.
    r.SetLocalScale(0.01f);
    m_events.SetRoot(m_root.get());
    EventSystem::SetCurrent(&m_events);
    UpdatePixelMaps();
}

App::~App() {
    if (m_root) {
        Node::Destroy(m_root.get());
        Node::FlushDestroyed();
        m_root.reset();
    }
    Node::FlushDestroyed();
    m_endOfFrame.clear();
    // SDL frees a renderer's textures along with it, so whatever is kept for this renderer is
    // released before m_renderer goes. Destroying such a texture afterwards would use a dangling
    // pointer.
    if (m_renderer) {
        TextDrawer::ReleaseRenderer(m_renderer->Sdl());
        GreyTextures::Clear();
        SceneRenderer::Release(m_renderer->Sdl());
        NoiseOverlay::ReleaseRenderer(m_renderer->Sdl());
        SpriteBridge::Detach();
    }
    m_renderer.reset();
    if (m_window)
        SDL_DestroyWindow(m_window);
    Input::CloseSensor();
    Audio::Shutdown();
    // A newer App may have taken the place of this one; its pointer is left alone.
    if (s_instance == this)
        s_instance = nullptr;
}

void App::UpdatePixelMaps() {
    m_renderer->UpdateOutputSize();
    // Window events come in window coordinates; the renderer draws in output pixels.
    float sx = 1.0f, sy = 1.0f;
    if (m_window) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(m_window, &ww, &wh);
        // A window that reports a zero size keeps the scale at 1 instead of dividing by zero.
        if (ww > 0 && wh > 0) {
            sx = static_cast<float>(m_renderer->PixelWidth()) / ww;
            sy = static_cast<float>(m_renderer->PixelHeight()) / wh;
        }
    }
    const Affine2 windowToOutput = Affine2::Scale(sx, sy);
    // A 450×800 window with a 900×1600 output has sx = sy = 2, so a pointer at (100, 50) is output
    // pixel (200, 100). The output has 900 / 720 = 1.25 pixels per unit, which makes 0.625 window
    // coordinates per unit.
    m_events.SetPixelToWorld(m_renderer->PixelToWorld() * windowToOutput,
                             m_renderer->PixelsPerUnit() / sx);
    SpriteBridge::SetPixelsPerUnit(m_renderer->PixelsPerUnit());
    Invalidation::RedrawNeeded();
}

bool App::LoadScene(const std::string& name) {
    // The name is checked here because BuildScene uses the result of Find without a test. A second
    // call before the next Step replaces the waiting name.
    if (!SceneRegistry::Has(name)) {
        Logger::Error("SYSTEM", "No scene named {0}", name);
        return false;
    }
    m_pendingScene = name;
    return true;
}

bool App::LoadSceneNow(const std::string& name) {
    if (!m_root)
        return false;
    if (!SceneRegistry::Has(name)) {
        Logger::Error("SYSTEM", "No scene named {0}", name);
        return false;
    }
    BuildScene(name);
    return true;
}

// The name must be registered. Nodes of the old scene are freed during the call, so it must not
// run while one of them is still in use; LoadScene puts it at the start of a Step, before any
// updates.
void App::BuildScene(const std::string& name) {
    // Pointer handling is cancelled while the nodes it may refer to still exist.
    m_events.Cancel();
    for (Node* child : m_root->Children())
        Node::Destroy(child);
    Node::FlushDestroyed();
    m_sceneName = name;
    (*SceneRegistry::Find(name))(*m_root);
    Invalidation::LayoutChanged();
}

void App::WaitForEndOfFrame(std::function<void()> callback) {
    m_endOfFrame.push_back(std::move(callback));
}

void App::AtEndOfFrame(std::function<void()> callback) {
    if (s_instance)
        s_instance->WaitForEndOfFrame(std::move(callback));
}

void App::HandleEvent(const SDL_Event& e) {
    Input::HandleEvent(e);
    switch (e.type) {
        case SDL_QUIT:
            m_quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESIZED) {
                UpdatePixelMaps();
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                Invalidation::RedrawNeeded();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Once focus is gone the button's release may never arrive, so a press in progress
                // is cancelled.
                m_events.Cancel();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                m_events.PointerDown(
                    {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            }
            break;
        case SDL_MOUSEMOTION:
            m_events.PointerMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                m_events.PointerUp(
                    {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            }
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            // The event's x and y are scroll amounts, so the pointer's position is asked for
            // separately, in window coordinates like the other events.
            SDL_GetMouseState(&x, &y);
            m_events.Wheel({static_cast<float>(x), static_cast<float>(y)},
                           {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
            break;
        }
        default:
            break;
    }
}

void App::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e);
}

void App::Step(double seconds) {
    if (!m_renderer)
        return;
    if (!m_pendingScene.empty()) {
        // The name is taken out and cleared before building, so a builder that calls LoadScene
        // itself queues a scene for the next frame and does not have its request wiped.
        const std::string name = std::move(m_pendingScene);
        m_pendingScene.clear();
        BuildScene(name);
    }
    Input::BeginFrame();
    PollEvents();
    Input::EndEvents();
    // The clock moves before the ticks below, which are passed no time of their own.
    FrameTime::Advance(seconds);
    Timers::Tick();
    Tweens::Tick();
    Audio::Tick();
    m_root->UpdateTree();
    // Layout follows the updates, so what they changed is placed before this frame is drawn.
    LayoutSystem::Run(*m_root);
    m_lastDrew = false;
    if (Invalidation::RedrawPending()) {
        SceneRenderer::Draw(*m_renderer, *m_root, m_options.clearColor);
        // What the drawing itself marked (texts laid out on first draw) is on screen already.
        Invalidation::ClearRedraw();
        m_renderer->EndFrame();
        ++m_framesDrawn;
        m_lastDrew = true;
    }
    // The list is moved out first: a callback that queues another adds it to the next frame's
    // list, not to the vector being walked. Callbacks run even when nothing was drawn.
    auto callbacks = std::move(m_endOfFrame);
    m_endOfFrame.clear();
    for (auto& cb : callbacks)
        cb();
    // This comes after the callbacks, so nodes they destroy are freed in the same frame.
    Node::FlushDestroyed();
}

void App::Run() {
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!m_quit) {
        const Uint64 now = SDL_GetPerformanceCounter();
        double dt = (now - last) / frequency;
        last = now;
        if (dt > 0.25)
            dt = 0.25;  // a stall (a dragged window) does not jump the game ahead
        Step(dt);
        // At 60 frames a second a frame has 16.67 ms; a step that took 5 ms leaves 11.67, and the
        // cast makes that a delay of 11. A rate of 0 or less runs without waiting.
        if (m_targetFrameRate > 0) {
            const double frame = 1.0 / m_targetFrameRate;
            const double spent = (SDL_GetPerformanceCounter() - now) / frequency;
            if (spent < frame)
                SDL_Delay(static_cast<Uint32>((frame - spent) * 1000.0));
        }
    }
}

bool App::SaveScreenshot(const std::string& path) {
    if (!m_renderer)
        return false;
    // The window renderer may have been presented; draw again so the capture is current.
    SceneRenderer::Draw(*m_renderer, *m_root, m_options.clearColor);
    // The pixels are read before EndFrame, since a window's back buffer is not dependable once
    // presented. This extra drawing does not count in FramesDrawn.
    const bool ok = m_renderer->SavePng(path);
    m_renderer->EndFrame();
    return ok;
}

}  // namespace fog
