// Every shipped view template builds without errors and binds every field, with the screens'
// and services' component types registered as the game registers them.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/Resources.h"
#include "platform/prefab/TemplateBuilder.h"
#include "platform/prefab/TemplateLibrary.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/widgets/AppFixture.h"
#include "platform/widgets/ToggleGroup.h"
#include "ui/UiComponents.h"

namespace fog {
namespace {

class ShippedTemplatesTest : public AppFixture {};

TEST_F(ShippedTemplatesTest, EveryShippedTemplateBuildsAndBinds) {
    RegisterUiComponents();
    const std::filesystem::path root = std::filesystem::path(FOGTALK_SOURCE_DIR) / "assets";
    ASSERT_TRUE(Resources::Mount(root.string()));
    // Rows of a list (a tab, a choice) join the toggle group of the list they are made in.
    Node* list = Root().CreateChild("List");
    list->AddComponent<ToggleGroup>();
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "prefabs")) {
        if (entry.path().extension() != ".json")
            continue;
        const std::string path =
            "Prefabs/" +
            std::filesystem::relative(entry.path(), root / "prefabs").replace_extension().string();
        TemplateLibrary::ClearCache();
        TemplateRef tpl = TemplateLibrary::Load(path);
        ASSERT_TRUE(tpl) << path;
        std::vector<std::string> errors;
        Node* instance = TemplateBuilder::Build(*list, *tpl, &errors);
        EXPECT_TRUE(errors.empty()) << path << ": " << (errors.empty() ? "" : errors[0]);
        const auto bindErrors = ViewBinder::CheckAll(*instance);
        EXPECT_TRUE(bindErrors.empty())
            << path << ": " << (bindErrors.empty() ? "" : bindErrors[0]);
        Node::Destroy(instance);
        ++checked;
    }
    EXPECT_GT(checked, 10);
    Resources::Unmount();
}

}  // namespace
}  // namespace fog
