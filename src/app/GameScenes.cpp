#include "GameScenes.h"

namespace fog {

// The screens register "Start" and "Main" here once they exist.
void GameScenes::Register() {}

}  // namespace fog
