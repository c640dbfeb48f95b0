#include "ui/collection/CollectionInterface.h"

namespace fog {

bool CollectionInterface::IsShowThinkWindow() const {
    return false;
}

}  // namespace fog
