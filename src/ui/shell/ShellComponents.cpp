#include "ui/shell/ShellComponents.h"

#include "ui/shell/CommonWindow.h"
#include "ui/shell/CommonWindowMgr.h"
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
}

}  // namespace fog
