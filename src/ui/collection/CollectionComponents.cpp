/*
 * Pairs each view class of the notebook screens with the string key it is registered under, one
 * call per type. The key is separate text, so renaming a class leaves it unchanged, and a view
 * type added to these screens needs its own line here.
 */
#include "ui/collection/CollectionComponents.h"

#include "ui/collection/CollectionCatalog.h"
#include "ui/collection/CollectionCatalogOption.h"
#include "ui/collection/CollectionFileView.h"
#include "ui/collection/CollectionInterface.h"
#include "ui/collection/CollectionItemCardView.h"
#include "ui/collection/CollectionWidowView.h"
#include "ui/collection/ThinkBubbleView.h"
#include "ui/collection/ThinkTableView.h"
#include "ui/shell/RegisterView.h"

namespace fog {

void RegisterCollectionComponents() {
    RegisterView<CollectionInterface>("CollectionInterface");
    RegisterView<CollectionWidowView>("CollectionWidowView");
    RegisterView<CollectionCatalogOption>("CollectionCatalogOption");
    RegisterView<CollectionCatalog>("CollectionCatalog");
    RegisterView<CollectionFileView>("CollectionFileView");
    RegisterView<CollectionItemCardView>("CollectionItemCardView");
    RegisterView<ThinkTableView>("ThinkTableView");
    RegisterView<ThinkBubbleView>("ThinkBubbleView");
}

}  // namespace fog
