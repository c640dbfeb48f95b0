#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/EventSystem.h"
#include "platform/math/Geometry.h"
#include "platform/render/Renderer.h"

struct SDL_Window;

namespace fog {

class Node;

struct AppOptions {
    std::string title = "Fogtalk";
    // The resource root to mount; empty mounts nothing.
    std::string resDir;
    // Draw with the software renderer onto a surface, without a window. Also chosen when the
    // video driver is "dummy" or "offscreen", or when no window can be opened.
    bool headless = false;
    // Size of the window (or of the headless surface) in pixels.
    int width = 450;
    int height = 800;
    int targetFrameRate = 60;
    Color clearColor{0.08f, 0.08f, 0.1f, 1.0f};
};

// The program's frame loop over one canvas: 720×1280 canvas units scaled to fit the window,
// the canvas root at world (0, 0) with world = canvas units ÷ 100. Each frame: input events,
// the clocks, delayed calls, tweens, component updates, the layout pass, drawing (only when
// something changed), then the end-of-frame callbacks and the freeing of destroyed nodes.
class App {
public:
    static App* Instance() { return s_instance; }
    // The application's version ("0.1.0").
    static std::string Version();
    // The platform the build runs on, as SDL names it ("Linux", "Android", "iOS"…), and whether
    // it is a desktop one.
    static std::string Platform();
    static bool IsDesktop();
    // The store's announcement for this build; empty where there is no such service (the
    // desktop builds).
    static std::string Announcement();

    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // False (and logged) when neither a window nor a headless surface could be made.
    bool Ok() const { return m_renderer != nullptr; }
    bool IsHeadless() const { return m_headless; }

    Node& Root() { return *m_root; }
    Renderer& GetRenderer() { return *m_renderer; }
    EventSystem& Events() { return m_events; }

    // Builds the registered scene at the start of the next frame (false when unknown).
    bool LoadScene(const std::string& name);
    // Builds it now (the first scene, tests).
    bool LoadSceneNow(const std::string& name);
    const std::string& CurrentScene() const { return m_sceneName; }

    // Runs `callback` after the current frame has been drawn.
    void WaitForEndOfFrame(std::function<void()> callback);
    // Like WaitForEndOfFrame from anywhere (nothing when no app runs).
    static void AtEndOfFrame(std::function<void()> callback);

    void SetTargetFrameRate(int fps) { m_targetFrameRate = fps; }
    int TargetFrameRate() const { return m_targetFrameRate; }

    // One frame that took `seconds` of real time (the loop measures it; tests choose it).
    void Step(double seconds);
    // Frames until Quit (or the window closes), timing them on the real clock.
    void Run();
    // Ends Run after the current frame.
    void Quit() { m_quit = true; }
    bool QuitRequested() const { return m_quit; }
    int FramesDrawn() const { return m_framesDrawn; }
    // Whether the last Step drew (a frame in which nothing changed draws nothing).
    bool LastFrameDrew() const { return m_lastDrew; }
    bool SaveScreenshot(const std::string& path);

private:
    void PollEvents();
    void HandleEvent(const union SDL_Event& e);
    void UpdatePixelMaps();
    void BuildScene(const std::string& name);

    static inline App* s_instance = nullptr;
    AppOptions m_options;
    bool m_headless = false;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<Node> m_root;
    EventSystem m_events;
    std::string m_sceneName;
    std::string m_pendingScene;
    std::vector<std::function<void()>> m_endOfFrame;
    int m_targetFrameRate = 60;
    bool m_quit = false;
    int m_framesDrawn = 0;
    bool m_lastDrew = false;
};

}  // namespace fog
