/*
 * Follows a JSON template from text to a live node tree and then to the widgets that a view looks
 * up by field name. TemplateLibrary parses or loads the text, AddChild or TemplateBuilder::Build
 * creates the nodes under Root(), and a ViewBinder on the new root resolves the template's
 * "fields" and "values". Problems are gathered rather than thrown: Build fills the caller's
 * vector, while a binder keeps its own list. Tests that compare those messages call Build directly
 * or read the binder's Errors().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AppFixture.h"
#include "platform/base/LogCapture.h"
#include "platform/base/Resources.h"
#include "platform/prefab/ComponentRegistry.h"
#include "platform/prefab/TemplateBuilder.h"
#include "platform/prefab/TemplateLibrary.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"

namespace fog {
namespace {

class TemplateTest : public AppFixture {};

// A field entry reads "path:Component", with the path relative to the template's root; an entry in
// a list may leave the component out, as "Header/Title" does. Two tests share this text and one
// compares whole error messages, so renaming a node or field here changes what they must expect.
constexpr const char* kWindow = R"({
    // comments are allowed
    "name": "Window",
    "rect": { "anchor": "stretch", "size": [0, 0] },
    "fields": { "m_title": "Header/Title:Text", "m_ok": "Ok:Button", "m_scroll": "List:ScrollRect",
                "m_buttons": ["Ok:Button", "Header/Title"] },
    "values": { "ContentSpace": 12.5, "TablePopoutTime": 0.2 },
    "children": [
        { "name": "Header", "children": [ { "name": "Title", "components": [ { "type": "Text", "text": "雾语" } ] } ] },
        { "name": "Ok", "rect": { "pos": [0, -300], "size": [200, 80] },
          "components": [ { "type": "Image", "color": "#336699" }, { "type": "Button" } ] },
        { "name": "List", "components": [ { "type": "ScrollRect", "content": "Content" } ],
          "children": [ { "name": "Content", "rect": { "anchor": "top-stretch", "pivot": [0.5, 1] } } ] }
    ]
})";

TEST_F(TemplateTest, ViewsBindWidgetsAndValuesByFieldName) {
    auto tpl = TemplateLibrary::Parse("Prefabs/UI/Test/Window", kWindow);
    ASSERT_TRUE(tpl);
    Node* w = TemplateLibrary::AddChild(Root(), tpl);
    ViewBinder bind(*w);
    ASSERT_NE(bind.Field<Text>("m_title"), nullptr);
    EXPECT_EQ(bind.Field<Text>("m_title")->GetText(), "雾语");
    ASSERT_NE(bind.Field<ScrollRect>("m_scroll"), nullptr);
    EXPECT_EQ(bind.Field<ScrollRect>("m_scroll")->Content(), w->Find("List/Content"));
    EXPECT_FLOAT_EQ(bind.Float("ContentSpace"), 12.5f);
    // The list keeps the template's order, and its second entry resolves to a node although it
    // names no component.
    const auto list = bind.FieldNodes("m_buttons");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1], w->Find("Header/Title"));
    // A value the template lacks yields the caller's fallback and does not count as an error,
    // which is why Ok() still holds on the next line.
    EXPECT_FLOAT_EQ(bind.Float("Missing", 3.0f), 3.0f);
    EXPECT_TRUE(bind.Ok());
    // With stretch anchors the size is added to the parent's, so a size of 0 gives the full width
    // of the root, 720.
    EXPECT_FLOAT_EQ(w->Rect().Width(), 720);

    int clicks = 0;
    bind.Field<Button>("m_ok")->OnClick().Add([&] { ++clicks; });
    app->Step(1.0 / 60);
    EXPECT_TRUE(driver->Tap("Window/Ok"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(TemplateTest, ATextPicksItsFontFaceByName) {
    auto tpl = TemplateLibrary::Parse("Prefabs/UI/Test/Fonts", R"({ "children": [
        { "name": "Plain", "components": [ { "type": "Text" } ] },
        { "name": "Serif", "components": [ { "type": "Text", "font": "serif" } ] },
        { "name": "Hand", "components": [ { "type": "Text", "font": "hand" } ] },
        { "name": "Odd", "components": [ { "type": "Text", "font": "cursive" } ] } ] })");
    ASSERT_TRUE(tpl);
    std::vector<std::string> errors;
    // Build is used here instead of AddChild because it hands the error list to the caller. A bad
    // font does not stop it: the tree still comes back complete.
    Node* w = TemplateBuilder::Build(Root(), *tpl, &errors);
    EXPECT_EQ(w->Find("Plain")->GetComponent<Text>()->Face(), FontFace::Sans);
    EXPECT_EQ(w->Find("Serif")->GetComponent<Text>()->Face(), FontFace::Serif);
    EXPECT_EQ(w->Find("Hand")->GetComponent<Text>()->Face(), FontFace::Hand);
    // An unknown font falls back to the same face as a text that names none; the single error
    // below tells the two apart.
    EXPECT_EQ(w->Find("Odd")->GetComponent<Text>()->Face(), FontFace::Sans);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("unknown font cursive"), std::string::npos);
}

TEST_F(TemplateTest, AMissingChildIsAnErrorNamingTheTemplateAndTheChild) {
    auto tpl = TemplateLibrary::Parse("Prefabs/UI/Test/Window", kWindow);
    Node* w = TemplateLibrary::AddChild(Root(), tpl);
    // The node goes after the build and before the binding, so the field is still declared but its
    // path leads nowhere.
    Node::Destroy(w->Find("Header/Title"));
    // The capture has to exist before the lookups, since the first error is also looked for in the
    // log.
    LogCapture log;
    ViewBinder bind(*w);
    EXPECT_EQ(bind.Field<Text>("m_title"), nullptr);
    // Node Ok exists but carries an Image and a Button, so asking for a Toggle fails on the
    // component and not on the path. Each failed lookup returns null and adds one error, in the
    // order of the calls.
    EXPECT_EQ(bind.Field<Toggle>("m_ok"), nullptr);
    EXPECT_EQ(bind.Field<Text>("m_nothing"), nullptr);
    ASSERT_EQ(bind.Errors().size(), 3u);
    EXPECT_EQ(bind.Errors()[0],
              "Template Prefabs/UI/Test/Window (Window): m_title: no child 'Header/Title'");
    EXPECT_EQ(bind.Errors()[1],
              "Template Prefabs/UI/Test/Window (Window): m_ok: child 'Ok' has no such component");
    EXPECT_EQ(bind.Errors()[2],
              "Template Prefabs/UI/Test/Window (Window): m_nothing: no such field");
    EXPECT_TRUE(log.Contains("SYSTEM: " + bind.Errors()[0]));
}

TEST_F(TemplateTest, BadTemplatesAreReportedAndMissingOnesCreateNothing) {
    LogCapture log;
    EXPECT_EQ(TemplateLibrary::Parse("Prefabs/Bad", "{ not json"), nullptr);
    EXPECT_EQ(TemplateLibrary::AddChild(Root(), "Prefabs/UI/NoSuchView"), nullptr);
    EXPECT_EQ(Root().ChildCount(), 0u);
    // The template has no name of its own, so the messages below call its root "Odd", the last
    // part of its path.
    auto tpl = TemplateLibrary::Parse("Prefabs/Odd", R"({ "components": [ { "type": "Wobble" } ],
        "children": [ { "name": "S", "components": [ { "type": "ScrollRect", "content": "Nope" } ] } ] })");
    std::vector<std::string> errors;
    // Building goes on past the first problem: the unknown component on the root and the
    // unresolved reference in child S are both reported.
    TemplateBuilder::Build(Root(), *tpl, &errors);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Template Prefabs/Odd at Odd: unknown component type 'Wobble'");
    EXPECT_EQ(errors[1], "Template Prefabs/Odd at Odd/S: no node 'Nope'");
}

// A screen's own view type, named in a template: it binds its widgets when it wakes, which is
// after the whole instance (children and references included) exists.
struct ProbeView : Component {
    Text* title = nullptr;
    // Starts as true so that the test's check for false also proves that Awake ran and stored its
    // reading.
    bool wasActive = true;
    void Awake() override {
        ViewBinder bind(GetNode());
        title = bind.Field<Text>("m_title");
        wasActive = GetNode().ActiveInHierarchy();
    }
};

TEST_F(TemplateTest, RegisteredViewTypesWakeWithTheWholeInstanceBuilt) {
    // The type name must be registered before the instance is built, because the "components"
    // entry is turned into a ProbeView through this factory. The factory needs neither the JSON
    // nor the build context.
    ComponentRegistry::Register<ProbeView>(
        "ProbeView",
        [](Node& n, const nlohmann::json&, TemplateBuildContext&) { n.AddComponent<ProbeView>(); });
    auto tpl = TemplateLibrary::Parse("Prefabs/UI/Test/Probe", R"({
        "components": [ { "type": "ProbeView" } ],
        "fields": { "m_title": "Title:Text" },
        "children": [ { "name": "Title", "components": [ { "type": "Text", "text": "标题" } ] } ] })");
    Node* n = TemplateLibrary::AddChild(Root(), tpl);
    auto* view = n->GetComponent<ProbeView>();
    // Title is a child of the node that holds the view, so this pointer is set only if the child
    // existed by the time Awake ran.
    ASSERT_NE(view->title, nullptr);
    EXPECT_EQ(view->title->GetText(), "标题");
    EXPECT_FALSE(view->wasActive);  // woken before the instance is switched on
    EXPECT_TRUE(ViewBinder::CheckAll(*n).empty());
}

TEST_F(TemplateTest, TemplatePathsMapToJsonResources) {
    // Just the leading folder changes to lower case; the rest of the path keeps its case and gains
    // the extension.
    EXPECT_EQ(TemplateLibrary::ResourcePath("Prefabs/UI/Chat/ChatWindow"),
              "prefabs/UI/Chat/ChatWindow.json");
}

// The platform's own templates (the widget gallery) build without errors and all their fields
// bind; the screens' templates are checked where their component types are registered
// (tests/ui/templates).
TEST_F(TemplateTest, EveryGalleryTemplateBinds) {
    // The assets folder is mounted first because Load looks templates up as resources.
    const std::filesystem::path root = std::filesystem::path(FOGTALK_SOURCE_DIR) / "assets";
    ASSERT_TRUE(Resources::Mount(root.string()));
    int checked = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(root / "prefabs" / "UI" / "Gallery")) {
        if (entry.path().extension() != ".json")
            continue;
        // Turns a file back into a template path: prefabs/UI/Gallery/A.json gives "UI/Gallery/A",
        // and the prefix makes it "Prefabs/UI/Gallery/A".
        std::string rel =
            std::filesystem::relative(entry.path(), root / "prefabs").replace_extension().string();
        const std::string path = "Prefabs/" + rel;
        TemplateLibrary::ClearCache();
        TemplateRef tpl = TemplateLibrary::Load(path);
        ASSERT_TRUE(tpl) << path;
        std::vector<std::string> errors;
        Node* instance = TemplateBuilder::Build(Root(), *tpl, &errors);
        EXPECT_TRUE(errors.empty()) << path << ": " << (errors.empty() ? "" : errors[0]);
        const auto bindErrors = ViewBinder::CheckAll(*instance);
        EXPECT_TRUE(bindErrors.empty())
            << path << ": " << (bindErrors.empty() ? "" : bindErrors[0]);
        // Removed at once so that instances do not pile up under the root from file to file.
        Node::Destroy(instance);
        ++checked;
    }
    // Without this check a folder holding no templates would pass with nothing tested.
    EXPECT_GT(checked, 0);
    Resources::Unmount();
}

}  // namespace
}  // namespace fog
