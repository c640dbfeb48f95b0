/*
 * Ties the type names that templates use to the shell's component classes, so that a node naming
 * one of them can get that component when it is built. Most classes go through RegisterView, which
 * adds the component with its defaults and ignores the node's description. FlatBackdrop registers
 * a builder of its own, because its constructor takes a colour that has to be read from that
 * description.
 */
#include "ui/shell/ShellComponents.h"

#include "platform/prefab/JsonValues.h"
#include "ui/shell/CommonWindow.h"
#include "ui/shell/CommonWindowMgr.h"
#include "ui/shell/FlatBackdrop.h"
#include "ui/shell/GuideWindow.h"
#include "ui/shell/NavButtonView.h"
#include "ui/shell/NavWinView.h"
#include "ui/shell/PlayTipsWindow.h"
#include "ui/shell/ProducerListWindow.h"
#include "ui/shell/QuitWindow.h"
#include "ui/shell/RegisterView.h"
#include "ui/shell/SplashScreen.h"
#include "ui/shell/SpriteIndexHelper.h"
#include "ui/shell/UIRoot.h"

namespace fog {

void RegisterShellComponents() {
    RegisterView<UIRoot>("UIRoot");
    RegisterView<SpriteIndexHelper>("SpriteIndexHelper");
    RegisterView<NavWinView>("NavWinView");
    RegisterView<NavButtonView>("NavButtonView");
    RegisterView<CommonWindowMgr>("CommonWindowMgr");
    RegisterView<CommonWindow>("CommonWindow");
    RegisterView<GuideWindow>("GuideWindow");
    RegisterView<ProducerListWindow>("ProducerListWindow");
    RegisterView<PlayTipsWindow>("PlayTipsWindow");
    RegisterView<QuitWindow>("QuitWindow");
    RegisterView<SplashScreen>("SplashScreen");
    // {"type": "FlatBackdrop", "liesOn": "#0E1218"} beside the backdrop's Image.
    ComponentRegistry::Register<FlatBackdrop>(
        "FlatBackdrop", [](Node& node, const nlohmann::json& desc, TemplateBuildContext& ctx) {
            // A missing key and a value that gives no colour both end as nullopt, so one error
            // covers both cases. The component is added all the same, on black.
            const auto it = desc.find("liesOn");
            const auto colour = it != desc.end() ? JsonValues::ColorOf(*it) : std::nullopt;
            if (!colour)
                ctx.Error("FlatBackdrop needs \"liesOn\", the colour it lies on");
            node.AddComponent<FlatBackdrop>(colour.value_or(Color::Black()));
        });
}

}  // namespace fog
