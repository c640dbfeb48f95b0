// Every story template builds, and every field it names binds, with the screens' types known.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Resources.h"
#include "platform/prefab/TemplateBuilder.h"
#include "platform/prefab/TemplateLibrary.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "ui/UiComponents.h"

namespace fog::test {
namespace {

TEST(StoryTemplateTest, EveryStoryTemplateBuildsAndBinds) {
    // The component types must be known before the first build, since the templates refer to them.
    RegisterUiComponents();
    const std::filesystem::path root = std::filesystem::path(FOGTALK_SOURCE_DIR) / "assets";
    ASSERT_TRUE(Resources::Mount(root.string()));
    Node canvas("Canvas");
    int checked = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(root / "prefabs" / "UI" / "Story")) {
        // The resource path carries no file extension: a file X.json is loaded as
        // Prefabs/UI/Story/X.
        const std::string path = "Prefabs/UI/Story/" + entry.path().stem().string();
        TemplateLibrary::ClearCache();
        TemplateRef tpl = TemplateLibrary::Load(path);
        ASSERT_TRUE(tpl) << path;
        std::vector<std::string> errors;
        Node* instance = TemplateBuilder::Build(canvas, *tpl, &errors);
        // Expectations rather than assertions, so one broken template does not hide errors in the
        // next.
        EXPECT_TRUE(errors.empty()) << path << ": " << (errors.empty() ? "" : errors[0]);
        const auto bindErrors = ViewBinder::CheckAll(*instance);
        EXPECT_TRUE(bindErrors.empty())
            << path << ": " << (bindErrors.empty() ? "" : bindErrors[0]);
        Node::Destroy(instance);
        ++checked;
    }
    // Adding or removing a story template means changing this number; it also keeps an empty
    // folder from passing.
    EXPECT_EQ(checked, 11);
    // Finishes the pending destruction while the resources are still mounted.
    Node::FlushDestroyed();
    Resources::Unmount();
}

}  // namespace
}  // namespace fog::test
