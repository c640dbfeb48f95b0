#pragma once

#include <string>

namespace fog {

// The persistent data folder: --data-dir (Set), else $FOGTALK_DATA_DIR, else
// $XDG_DATA_HOME/fogtalk (when absolute), else ~/.local/share/fogtalk. Created on first use.
class DataFolder {
public:
    static void Set(const std::string& path);
    static const std::string& Path();
    // Forget the resolved folder (tests that switch folders).
    static void Reset();
};

}  // namespace fog
