/*
 * Shows one desktop notification per character and reports which one was clicked. The notification
 * library is opened at run time on the first Notify, so the program also runs without it, and
 * Notify then returns false. Clicks arrive through the library's event loop, which Poll turns, so
 * Poll must be called regularly; it hands over a clicked character once. FirstWords cuts rich text
 * down to a short plain excerpt.
 */
#include "services/DesktopNotifier.h"

#include <dlfcn.h>

#include <array>
#include <map>
#include <memory>

#include "core/DebugLogDefine.h"
#include "platform/base/Logger.h"
#include "platform/base/Utf8.h"

namespace fog {

// The few calls of the notification library and of GLib that are needed, looked up by name.
struct DesktopNotifier::Library {
    using Callback = void (*)(void* notification, char* action, void* userData);
    int (*notifyInit)(const char*) = nullptr;
    void* (*notificationNew)(const char*, const char*, const char*) = nullptr;
    int (*notificationUpdate)(void*, const char*, const char*, const char*) = nullptr;
    void (*addAction)(void*, const char*, const char*, Callback, void*, void (*)(void*)) = nullptr;
    int (*show)(void*, void**) = nullptr;
    void (*unref)(void*) = nullptr;
    int (*iterate)(void*, int) = nullptr;
    void (*errorFree)(void*) = nullptr;
    std::array<void*, 3> handles{};
    // What a click tells: the notifier and the character.
    struct Click {
        DesktopNotifier* notifier;
        int characterId;
    };
    // One notification per character, kept so that the next one replaces it on the desktop.
    std::map<int, void*> shown;
    // Held by pointer because the library is given the raw address as user data, which must stay
    // the same while the notification exists.
    std::map<int, std::unique_ptr<Click>> clicks;
};

namespace {

// dlsym gives an untyped address, so the signature declared in Library must match the real
// function; nothing checks it.
template <typename F>
bool Look(void* handle, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    return out != nullptr;
}

bool IsBreak(char32_t c) {
    return c == U' ' || c == U'，' || c == U'。' || c == U'！' || c == U'？' || c == U'、' ||
           c == U'；' || c == U'：' || c == U'…' || c == U',' || c == U'.';
}

}  // namespace

DesktopNotifier& DesktopNotifier::Instance() {
    static DesktopNotifier notifier;
    return notifier;
}

DesktopNotifier::~DesktopNotifier() {
    // The library's objects die with the process; closing handles at exit only risks order.
    delete m_lib;
}

bool DesktopNotifier::Open() {
    if (m_tried)
        return m_lib != nullptr;
    // Set before the attempt, so a failure is final for this object: no further loading and no
    // second warning.
    m_tried = true;
    auto* lib = new Library;
    lib->handles[0] = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
    lib->handles[1] = dlopen("libgobject-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    lib->handles[2] = dlopen("libglib-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    bool ok = lib->handles[0] && lib->handles[1] && lib->handles[2];
    ok = ok && Look(lib->handles[0], "notify_init", lib->notifyInit) &&
         Look(lib->handles[0], "notify_notification_new", lib->notificationNew) &&
         Look(lib->handles[0], "notify_notification_update", lib->notificationUpdate) &&
         Look(lib->handles[0], "notify_notification_add_action", lib->addAction) &&
         Look(lib->handles[0], "notify_notification_show", lib->show) &&
         Look(lib->handles[1], "g_object_unref", lib->unref) &&
         Look(lib->handles[2], "g_main_context_iteration", lib->iterate) &&
         Look(lib->handles[2], "g_error_free", lib->errorFree);
    // notify_init returns 0 for failure. ok is tested first, since the pointer is null when a
    // library or name was not found.
    if (ok && lib->notifyInit("雾语") == 0)
        ok = false;
    if (!ok) {
        Logger::Warning(DebugLogDefine::SYSTEM, "Desktop notifications are not available: {0}",
                        "no notification library or service");
        delete lib;
        return false;
    }
    m_lib = lib;
    return true;
}

bool DesktopNotifier::Notify(int characterId, const std::string& title, const std::string& body) {
    if (!Open())
        return false;
    // A reference into the map: if creation fails, the entry stays null and the next call for this
    // character tries again.
    void*& n = m_lib->shown[characterId];
    if (n == nullptr) {
        n = m_lib->notificationNew(title.c_str(), body.c_str(), nullptr);
        if (n == nullptr)
            return false;
        auto& click = m_lib->clicks[characterId];
        click = std::make_unique<Library::Click>(Library::Click{this, characterId});
        // The "default" action is the one a desktop runs for a click on the notification itself.
        // The null free function leaves the Click owned by the map.
        m_lib->addAction(n, "default", "打开", &DesktopNotifier::OnClick, click.get(), nullptr);
    } else {
        m_lib->notificationUpdate(n, title.c_str(), body.c_str(), nullptr);
    }
    void* error = nullptr;
    if (m_lib->show(n, &error) == 0) {
        if (error != nullptr)
            m_lib->errorFree(error);
        // Without a notification service every show fails: say so once.
        if (!m_refusedLogged)
            Logger::Warning(DebugLogDefine::SYSTEM, "Desktop notifications are refused: {0}",
                            "no notification service answers");
        m_refusedLogged = true;
        return false;
    }
    return true;
}

int DesktopNotifier::Poll() {
    if (m_lib == nullptr)
        return 0;
    // Each call handles what is ready without waiting (second argument 0) and returns 0 once
    // nothing was dispatched, so the loop drains the queue; OnClick runs within it.
    while (m_lib->iterate(nullptr, 0) != 0) {
    }
    // Read and then reset, so a click is reported once. 0 means no click, and of several clicks
    // since the last Poll the latest counts.
    const int clicked = m_clicked;
    m_clicked = 0;
    return clicked;
}

void DesktopNotifier::OnClick(void*, char*, void* userData) {
    const auto* click = static_cast<const Library::Click*>(userData);
    click->notifier->m_clicked = click->characterId;
}

std::string DesktopNotifier::FirstWords(std::string_view text, int maxChars) {
    // Tags of the rich text say nothing on the desktop.
    std::u32string chars;
    bool inTag = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = utf8::Next(text, pos);
        // An unclosed < drops everything after it, while a > outside a tag is kept. Newlines
        // vanish without leaving a space.
        if (c == U'<')
            inTag = true;
        else if (c == U'>' && inTag)
            inTag = false;
        else if (!inTag && c != U'\n')
            chars += c;
    }
    std::size_t keep = chars.size();
    // The length counts code points, not bytes, so a Chinese character counts as one. A text of
    // exactly maxChars is not cut.
    const bool cut = static_cast<int>(chars.size()) > maxChars;
    if (cut) {
        keep = static_cast<std::size_t>(maxChars);
        // A break close to the end reads better than a word cut in two.
        for (std::size_t i = keep; i > 0 && i + 8 > keep; --i) {
            // Looks back over at most the last eight kept characters. With maxChars 20 and a comma
            // at index 15, i is 16 and keep becomes 15, so the comma goes and 15 characters stay
            // before the ellipsis. With no break in reach the cut stays at 20.
            if (IsBreak(chars[i - 1])) {
                keep = i - 1;
                break;
            }
        }
    }
    std::string out;
    for (std::size_t i = 0; i < keep; ++i)
        utf8::Append(out, chars[i]);
    if (cut)
        out += "…";
    return out;
}

}  // namespace fog
