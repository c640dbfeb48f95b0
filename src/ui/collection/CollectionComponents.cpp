#include "ui/collection/CollectionComponents.h"

#include "ui/collection/CollectionInterface.h"
#include "ui/shell/RegisterView.h"

namespace fog {

void RegisterCollectionComponents() {
    RegisterView<CollectionInterface>("CollectionInterface");
}

}  // namespace fog
