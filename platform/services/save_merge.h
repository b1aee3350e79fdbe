#pragma once
// Two games open on one data folder each keep their own view of the progress: what one saves must not
// undo what the other saved since this one read the file.
#include "platform/services/save_data.h"

namespace Pellmora {

// What to write over `disk`, the save found in the file now, when this game's values are `ours` and
// were `base` when it last read or wrote the file: the coins it earned or spent since are added to the
// file's (never below 0, never past the top); each mode's best is the higher one; the characters
// unlocked and the modes scored in are those of either; the daily bests are the later day's, each mode's
// higher one on the same day; a gift's day is the later one; the player's choices (character, mute, the
// volumes, vibration, reduced motion) are ours; the board's name and address are the one set last, the
// install's key the first kept, and the runs waiting to be sent those of either that neither has sent.
SaveData MergeSave(const SaveData& disk, const SaveData& base, const SaveData& ours);

}  // namespace Pellmora
