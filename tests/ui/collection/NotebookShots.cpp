// Takes the notebook's and the settings page's pictures for docs/screens:
//     notebook_shots OUT_FOLDER
#include <iostream>
#include <string>

#include "platform/runtime/App.h"
#include "rules/GameplayManager.h"
#include "ui/collection/CollectionCatalog.h"
#include "ui/collection/CollectionCatalogOption.h"
#include "ui/collection/CollectionFileView.h"
#include "ui/collection/CollectionItemCardView.h"
#include "ui/collection/ThinkBubbleView.h"
#include "ui/collection/NotebookGame.h"
#include "ui/collection/ThinkTableView.h"

// Plays one scripted session in a temporary game and saves a picture at each stop. The steps
// depend on order: items are collected before the notebook opens, and a folder is opened before
// its cards are tapped. Exits with 2 on a wrong argument count and 1 if the game fails to start.
int main(int argc, char** argv) {
    using namespace fog;
    if (argc != 2) {
        std::cerr << "usage: notebook_shots OUT_FOLDER\n";
        return 2;
    }
    const std::string out = argv[1];
    test::NotebookGame game;
    if (!game.Game().Ok()) {
        std::cerr << game.Game().Error() << "\n";
        return 1;
    }
    game.GuidesDoneExcept({});
    // N writes three seconds in; the wait lets her first conversation finish.
    game.Wait(12);
    for (int id : {10001, 20001, 20005, 10002, 20002, 20003})
        game.CollectRead(id);
    // Collected but not read, so its card still counts as new in the first picture; the tap before
    // the second reads it.
    game.Collect(20010);
    auto shot = [&](const char* name) {
        game.Wait(2.5);
        const std::string path = out + "/" + name;
        if (!game.Game().GetApp().SaveScreenshot(path))
            std::cerr << "cannot write " << path << "\n";
    };
    game.ShowTab(MainInterfaceType::Collection);
    game.Tap(game.Window().Option(ItemType::ITEM_CHARACTER)->GetNode());
    game.Wait(0.5);
    CollectionCatalog* people = game.Window().Catalog(ItemType::ITEM_CHARACTER);
    game.Tap(people->File(10002)->GetNode());
    shot("notebook_book.png");
    game.Tap(game.Window().Card(20010)->GetNode());
    shot("notebook_card.png");
    // The card of 20005 lies in this folder, not in 10002's.
    game.Tap(people->File(10001)->GetNode());
    game.Wait(0.5);
    game.Tap(*game.Window().Card(20005)->GetNode().Find("ThinkBtn"));
    // Heads start fading in after 0.8 s and take 1 s, so they are fully shown by 1.8 s.
    game.Wait(2);
    game.Tap(game.Window().ThinkTable()->Bubble(2)->GetNode());
    shot("notebook_think_table.png");
    game.Tap("*/ThinkTable/CloseBtn");
    game.ShowTab(MainInterfaceType::Setting);
    shot("settings.png");
    return 0;
}
