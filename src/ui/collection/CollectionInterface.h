#pragma once

#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "ui/shell/BaseMainInterface.h"

namespace fog {

class CollectionWidowView;

// The evidence notebook tab: its window of book tabs, catalogues and item cards, with the
// think table over it.
class CollectionInterface : public BaseMainInterface {
public:
    static constexpr const char* kWindowTemplate = "Prefabs/UI/Collection/CollectionWindow";

    MainInterfaceType GetInterfaceType() const override { return MainInterfaceType::Collection; }

    // The first call builds the window; later calls do nothing.
    void Init() override;
    void Show() override;
    void Hide() override;

    void ShowCollectionCatalog(ItemType type);
    // Shows the cards of one file (folder item); 0 shows none.
    void ShowItemsByFileItemId(int itemId);
    // Opens the think table for an item's forward sheets.
    void ShowThinkView(const std::vector<int>& forwardDsid, const std::string& subject = {});
    // Whether the think table is open.
    bool IsShowThinkWindow() const;
    // Closes the think table (the device back key while it is open).
    void HideThinkWindow();

    CollectionWidowView* Window() const { return m_collectionWin; }

    // The tab is shown; cards and the window ask before requesting guide steps.
    bool m_bShow = false;

private:
    CollectionWidowView* m_collectionWin = nullptr;
    bool m_bInit = false;
};

}  // namespace fog
