#pragma once
// The start screen's character shop, one rule for the desktop and the browser: characters beyond the
// first are bought with coins at their scene-file price, and only an unlocked one can be picked.
#include "app/front/progress/progress.h"

namespace Pellmora {

// Coins that character `index` (from 1) costs; 0 outside the roster.
int CharacterPrice(const CharacterStore& characters, int index);
// Picks character `index` when it is unlocked; otherwise does nothing.
void PickUnlockedCharacter(CharacterStore& characters, int index, const Progress::Extras& extras);
// Buys character `index` if the player's wallet holds its price, marks it unlocked and picks it. Unlocked:
// whether it was bought now; AlreadyOwned: nothing was spent; Refused: out of the roster or too dear.
enum class UnlockResult { Refused, AlreadyOwned, Unlocked };
UnlockResult UnlockCharacter(Services& player, int index, Progress::Extras& extras);

}  // namespace Pellmora
