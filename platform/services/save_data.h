#pragma once
// The player's saved progress: coins, the best score of each mode, chosen character and settings, kept in
// one small text file that survives a crash at any moment (the previous good save is kept as a backup)
// and a second game open on the same folder.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/services/score_keeper.h"

namespace Pellmora {

struct SaveData {
  int64_t coins = 0;       // the coin wallet's total, never negative
  std::array<int64_t, ScoreKeeper::kModes> bestScores{};  // of game modes 0, 1, 2; never negative
  int characterIndex = 1;  // counts from 1
  bool muted = false;
  // Since format 3. Characters unlocked with coins: bit i for character i + 1 (the first is always).
  uint32_t unlocked = 1;
  // Modes the player has scored in once (bit m for mode m): their first hint is no longer shown.
  uint32_t scoredModes = 0;
  int musicVolume = 70;     // percent
  int effectsVolume = 100;  // percent
  // Since format 4. Short vibrations on a death, a broken sheet and a beaten boss, where the device has them.
  bool vibrate = true;
  // Since format 4. Reduced motion: no shake, flash or confetti on screen (the game itself plays the same).
  bool reducedMotion = false;
  // Since format 4. Days are counted from 1970-01-01 (UTC); 0 is none. The day of the daily course whose
  // best scores are kept, one per mode, and the day each extra-coin gift was last given.
  int64_t dailyDay = 0;
  std::array<int64_t, ScoreKeeper::kModes> dailyBest{};
  std::array<int64_t, 2> giftDays{};
  // Since format 5. The board: the player's name (empty until chosen), the install's random key (made
  // at the first start; only the board sees it), the board's address (empty: no board), and the runs
  // waiting to be sent, each its replay file in base64 (empty: none).
  static constexpr std::size_t kPendingRuns = 3;
  static constexpr std::size_t kMaxPendingRunBytes = 48 * 1024;  // a longer run is sent, not kept waiting
  std::string playerName;
  std::string installKey;
  std::string server;
  std::array<std::string, kPendingRuns> pendingRuns;
};

// Where the values of a load came from.
enum class SaveSource { Defaults, Main, Backup };

struct LoadResult {
  SaveData data;
  SaveSource source = SaveSource::Defaults;
  int filesSetAside = 0;  // unreadable files renamed to <name>.bad-<n> during this load
  // Why this game is not saved, when the main file is there but cannot be read (its permissions, a
  // FIFO or a folder in its place): it is left alone and never written over. Empty otherwise.
  std::string notSaving;
};

class SaveStore {
 public:
  explicit SaveStore(std::filesystem::path folder);

  // Main file, else backup, else defaults. Each file whose contents are not a good save is renamed
  // aside with one line on standard error; a missing file is silent; a main file that cannot be read
  // at all is left alone, and this store then saves nothing (see LoadResult::notSaving).
  LoadResult Load();
  // Writes atomically (platform/files/output_file.h) and keeps the previous good save as the backup.
  // After a Load or a Save, `data` is merged into the good save the file holds then (MergeSave in
  // save_merge.h): what another game saved there since is kept. A store that has neither loaded nor
  // saved writes `data` as it is. Loads and saves of all stores on one folder take turns (a lock on
  // the folder). False (with one line on standard error) when the values are out of range, the folder
  // cannot be written, or the main file could not be read.
  bool Save(const SaveData& data);

  const std::filesystem::path& MainPath() const { return mainPath; }
  const std::filesystem::path& BackupPath() const { return backupPath; }

  // 2: one best score per mode. A file of format 1 (one best for all) still loads, its best going to
  // mode 0, the endless course.
  // 3: the unlocked characters, the modes scored in and the music and effects volumes. A file of an
  // earlier format loads with its chosen character unlocked (all were free then), no mode scored in
  // and the default volumes.
  // 4: whether the device vibrates, whether motion is reduced, the daily course's day and its best score
  // in each mode, and the day of each extra-coin gift. A file of an earlier format loads with vibration
  // on, full motion, no daily best and both gifts due.
  // 5: the board's entries: the player's name, the install's key, the board's address and the runs
  // waiting to be sent. A file of an earlier format loads with none of them (a key is made then).
  static constexpr int kFormatVersion = 5;
  static constexpr const char* kFileName = "progress.sav";

 private:
  std::filesystem::path folder;
  std::filesystem::path mainPath;    // progress.sav
  std::filesystem::path backupPath;  // progress.sav.bak
  std::string notSaving;  // set by Load when the main file cannot be read: Save then writes nothing
  // This game's values when it last loaded or saved: what it has changed since is what Save adds to
  // the file's.
  std::optional<SaveData> base;
  bool notSavingSaid = false;
  void RemoveOldTemporaries() const;
};

}  // namespace Pellmora
