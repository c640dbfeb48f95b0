#pragma once

#include "ui/shell/BaseMainInterface.h"

namespace fog {

// The evidence notebook tab and its think table.
class CollectionInterface : public BaseMainInterface {
public:
    MainInterfaceType GetInterfaceType() const override { return MainInterfaceType::Collection; }

    // Whether the think table is open.
    bool IsShowThinkWindow() const;
};

}  // namespace fog
