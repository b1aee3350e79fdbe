#pragma once
// The player's saved progress in the window: loaded into the services at start (coins, best score,
// character) and written when a run ends, when the character changes, on quit and when the app goes to
// the background. What only the window uses (mute, unlocked characters, the modes scored in, the
// volumes, vibration, reduced motion) it keeps in Extras. The folder is --data-dir or the user's data folder for "Pellmora".
#include <array>
#include <filesystem>
#include <optional>

#include "platform/services/save_data.h"
#include "platform/services/services.h"

namespace Pellmora {

class Progress {
 public:
  // The board's part of the save (app/front/boards/board_desk.h): the player's name (empty until
  // chosen), the install's random key (made at the first start), the board's address (empty: none) and
  // the runs waiting to be sent, each its replay file in base64 (empty: none).
  struct BoardPart {
    std::string playerName, installKey, server;
    std::array<std::string, SaveData::kPendingRuns> pendingRuns;
  };
  // The window's own part of the save.
  struct Extras {
    bool muted = false;
    uint32_t unlocked = 1;     // bit i: character i + 1 is unlocked
    uint32_t scoredModes = 0;  // bit m: the player has scored in mode m, so its first hint is done
    int musicVolume = 70;      // percent
    int effectsVolume = 100;   // percent
    bool vibrate = true;       // a death or a break vibrates, where the platform can
    bool reducedMotion = false;  // no shake, flash or confetti drawn
    int64_t dailyDay = 0;      // the daily course's day whose bests these are (0: none yet)
    std::array<int64_t, ScoreKeeper::kModes> dailyBest{};
    std::array<int64_t, 2> giftDays{};  // the day each extra-coin gift was last given (0: never)
    BoardPart board;
    bool Unlocked(int character) const {
      return character == 1 || (character >= 1 && character <= 32 && (unlocked >> (character - 1)) & 1u);
    }
    bool ScoredIn(int mode) const { return mode >= 0 && mode < 32 && (scoredModes >> mode) & 1u; }
  };

  // Keeps the player's services (`player` must outlive it) in the folder.
  Progress(std::filesystem::path folder, Services& player) : store(std::move(folder)), player(player) {}

  // The user's data folder from SDL (~/.local/share/Pellmora/ on Linux), or `dataDir` when given.
  // Empty when SDL cannot name one: progress is then not kept, and one line says so.
  static std::optional<std::filesystem::path> Folder(const std::string& dataDir);

  // Sets the coin wallet's total and the best score now; the character is picked by ApplyCharacter once
  // the scene has declared its characters. Returns the window's part; the chosen character is in it as
  // unlocked, whatever the file says.
  Extras Load();
  void ApplyCharacter() const;
  // Writes the services' values as they stand now, with the window's part, merged into what another
  // game on the same folder saved since (SaveStore::Save); the values here stay this game's own.
  bool Save(const Extras& extras);
  int Saves() const { return saves; }
  const SaveStore& Store() const { return store; }

 private:
  SaveStore store;
  Services& player;
  SaveData loaded;
  int saves = 0;
};

}  // namespace Pellmora
