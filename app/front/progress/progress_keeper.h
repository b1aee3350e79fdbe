#pragma once
// The player's progress as the front end keeps it: the save's front-end part (the volumes, mute, the
// shop's unlocks, the gifts, the daily bests, the modes scored in, vibration, reduced motion), what a
// run adds to it, and when it is written. Each change the player makes is written at once; a scripted
// run, a replay or the bot's play shows the saved progress and never writes it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/front/progress/progress.h"
#include "app/front/sound/audio_channel.h"

namespace Pellmora {

// The start screen's extra-coin gifts, each given once a day.
inline constexpr int kGiftCoins[2] = {10, 25};

class ProgressKeeper {
 public:
  // The player's services: their coins, bests and character are the saved progress's.
  explicit ProgressKeeper(Services& player) : player(player) {}

  // Where and whether it is kept. `folder` none: nothing is loaded nor written; `keeps` false: loaded,
  // never written. `toSave` runs before each write (the page brings in another tab's), `saved` after
  // each one written (the page copies it out).
  struct Keeping {
    std::optional<std::filesystem::path> folder;
    bool keeps = true;
    std::function<void()> toSave, saved;
  };
  // Loads the services' part (coins, bests) and the front end's. The character is picked by
  // ApplyCharacter once the scene has declared its characters.
  void Open(Keeping keeping);
  void ApplyCharacter() const;
  // The sound as the command line (or the page's address) sets it, over the saved: not written.
  // `musicVolume` and `effectsVolume` -1: as saved.
  void SoundAsAsked(bool mute, int musicVolume, int effectsVolume);
  void Save();

  const Progress::Extras& Extras() const { return extras; }
  // The board's part, which the board's desk changes; written with Save.
  Progress::BoardPart& Board() { return extras.board; }
  const Progress::BoardPart& Board() const { return extras.board; }
  const Progress* Store() const { return progress ? &*progress : nullptr; }
  bool Muted() const { return extras.muted; }
  int Volume(AudioChannel channel) const;
  bool Vibrates() const { return extras.vibrate; }
  bool ReducedMotion() const { return extras.reducedMotion; }
  bool ScoredIn(int mode) const { return extras.ScoredIn(mode); }

  void SetMuted(bool on);
  void SetVolume(AudioChannel channel, int percent);  // clamped to 0..100
  void SetVibrates(bool on);
  void SetReducedMotion(bool on);

  // The shop: characters beyond the first are bought with coins at their price; only an unlocked one
  // is picked. Buy spends the price and picks it: whether it was bought now.
  bool Unlocked(int character) const { return extras.Unlocked(character); }
  int Price(int character) const;
  void Pick(int character) const;
  bool Buy(int character);

  // Seconds until gift `gift` (an index into kGiftCoins) can be taken again, 0 when it can be now; and
  // taking it, which does nothing while it waits.
  int64_t GiftWait(int gift) const;
  void TakeGift(int gift);

  // A run: it began (its coins count from here), it scored in `mode`, it ended on the daily course of
  // `day` (none: a run of its own seed) in `mode` with `score`, and is written.
  void RunBegan();
  void Scored(int mode);
  void RunEnded(std::optional<int64_t> day, int mode, int64_t score);
  // The coins the last run (or the one in play) put in the wallet.
  int64_t RunCoins() const;
  // The best of the daily course of `day` in `mode`.
  int64_t DailyBest(std::optional<int64_t> day, int mode) const;

 private:
  Services& player;
  std::optional<Progress> progress;
  Keeping keeping;
  Progress::Extras extras;      // kept here even when no folder is
  int64_t coinsAtRunStart = -1;  // the wallet when the last run began; -1: no run yet
};

}  // namespace Pellmora
