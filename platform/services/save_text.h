#pragma once
// The save file's text for the player's progress, and back, without touching a file (the store writes and
// reads it; the fuzzer reads it in memory).
#include <string>
#include <string_view>

#include "platform/files/read_error.h"
#include "platform/services/save_data.h"

namespace Pellmora {

std::string EncodeSave(const SaveData& data);

// What is wrong with `text` and on which line (ReadError::Path, "line 4"), or no error; `out` is set only
// on success. A file of an earlier format reads as SaveStore::kFormatVersion describes.
ReadError DecodeSave(std::string_view text, SaveData& out);

// The first value of `data` that no save may hold (negative coins, a volume above 100), or no error.
ReadError SaveRangeError(const SaveData& data);

}  // namespace Pellmora
