#pragma once
// The game's icon: the first character's cube, drawn by the same code that draws it in play, written as
// a square PNG with a clear background. The build makes the installed icons with it (--icon).
#include <string>

namespace Pellmora {

struct Options;

// Writes the icon at options.window.iconPath, options.window.iconSize pixels square. 0 on success; 2 for a
// bad scene file; 1 when the picture cannot be drawn or written (each with one line on standard error).
int WriteIcon(const Options& options);

}  // namespace Pellmora
