#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fog {

class HeadlessGame;

// The headless driver's script language (commands in HeadlessGame.h). The whole script is
// read before anything runs, so a wrong line costs no playing time.
class UiScript {
public:
    // 0 when every expectation held, 1 when one failed, 2 when the script is wrong.
    static int Run(HeadlessGame& game, std::string_view script);
    // Each wrong line as "script error at LINE: why"; empty when the script is good.
    static std::vector<std::string> Check(std::string_view script);
};

}  // namespace fog
