#pragma once
// The desktop's events as the game's intents.
#include <SDL.h>

#include "app/front/input/frame_input.h"

namespace Pellmora {

// Adds one SDL event to `in`. Gamepad buttons come from SDL's game controller events. A touch and the
// mouse click SDL makes of it are one tap: the copies SDL synthesises (mouse events from touches,
// touches from the mouse) are ignored. While `typingName`, a key that types into a name does only that.
void GatherInput(const SDL_Event& event, float logicalWidth, float logicalHeight, FrameInput& in,
                 bool typingName = false);

}  // namespace Pellmora
