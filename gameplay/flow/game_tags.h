#pragma once
// The tags the game's rules tell objects apart by, resolved once when the program starts.
#include "platform/engine/tag.h"

namespace Pellmora::Tags {

inline const Tag Player{"Player"};
inline const Tag Obstacle{"Obstacle"};  // kills the cube
inline const Tag Diamond{"Diamond"};
inline const Tag PowerUp{"PowerUp"};
inline const Tag Target{"Target"};  // a sheet or a boss, broken or hit by a dash

}  // namespace Pellmora::Tags
