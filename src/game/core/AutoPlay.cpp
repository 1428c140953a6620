/*
 * Holds one process-wide flag, off until set, reached only through two functions.
 */
#include "game/core/AutoPlay.h"

namespace Korvan {
namespace {

bool autoPlay = false;

} // namespace

void SetAutoPlay(bool enabled) { autoPlay = enabled; }
bool AutoPlayEnabled() { return autoPlay; }

} // namespace Korvan
