#pragma once

#include <map>
#include <string>

#include "platform/prefab/ComponentRegistry.h"

namespace fog {

// The readers of the platform's own widget types ("Image", "Text", "Button", ...).
class WidgetReaders {
public:
    static void AddTo(std::map<std::string, ComponentRegistry::Entry>& readers);
};

}  // namespace fog
