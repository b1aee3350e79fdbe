#pragma once
// The player's progress in the browser: the desktop's save files (same format, checksum, backup and
// recovery, written by the same code) in a folder of emscripten's in-memory file system, which is
// copied from the page's localStorage before the first load and before every save (another tab of the
// page may have saved since), and back to it after every save. What goes wrong with the storage is
// said in one line on the page: a stored save that was damaged, storage that is full or turned off.
#include <string>

namespace Pellmora {

inline constexpr const char* kWebSaveFolder = "/pellmora-save";

// Fills the folder with the files kept in localStorage (none on a first visit). An entry that is not
// base64 is set aside as <name>.bad-<n>, as the save code sets aside a damaged file.
void RestoreSaveFolder();
// After the first load: copies out what it set aside, and tells the player when their save was damaged
// (and whether the game goes on from the save before it or starts afresh).
void SettleSaveFolder();
// Before a save: the folder as the storage has it now, unless this tab's last copy to it failed.
void RefreshSaveFolder();
// Copies every file of the folder to localStorage, each under its own key.
void KeepSaveFolder();

}  // namespace Pellmora
