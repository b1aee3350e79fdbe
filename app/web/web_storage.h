#pragma once
// The player's progress in the browser: the desktop's save files (same format, checksum, backup and
// recovery, written by the same code) in a folder of emscripten's in-memory file system, which is
// copied from the page's localStorage before the first load and back to it after every save.
#include <string>

namespace Pellmora {

inline constexpr const char* kWebSaveFolder = "/pellmora-save";

// Fills the folder with the files kept in localStorage (none on a first visit).
void RestoreSaveFolder();
// Copies every file of the folder to localStorage, each under its own key.
void KeepSaveFolder();

}  // namespace Pellmora
