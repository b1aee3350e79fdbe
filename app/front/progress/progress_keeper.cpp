/*
 * Holds the front end's copy of the saved progress and decides when it is written. Open loads it,
 * the setters, purchases, gifts and run endings change it, and they all write through Save, which
 * does nothing without a folder or when keeping is off. The changes still take effect in memory
 * then, so the game plays the same either way.
 */
#include "app/front/progress/progress_keeper.h"

#include <algorithm>
#include <utility>

#include "app/front/progress/character_shop.h"
#include "app/run/calendar.h"
#include "platform/services/services.h"

namespace Pellmora {

void ProgressKeeper::Open(Keeping k) {
  keeping = std::move(k);
  if (!keeping.folder) return;
  progress.emplace(*keeping.folder, player);
  extras = progress->Load();
}

void ProgressKeeper::ApplyCharacter() const {
  if (progress) progress->ApplyCharacter();
}

void ProgressKeeper::SoundAsAsked(bool mute, int musicVolume, int effectsVolume) {
  // A false `mute` leaves the saved setting alone, so this can silence the game but not unmute it.
  if (mute) extras.muted = true;
  if (musicVolume >= 0) extras.musicVolume = musicVolume;
  if (effectsVolume >= 0) extras.effectsVolume = effectsVolume;
}

void ProgressKeeper::Save() {
  if (!progress || !keeping.keeps) return;
  // Runs before the write so that whatever it brings in is there for the store; `saved` follows
  // only a write that succeeded.
  if (keeping.toSave) keeping.toSave();
  if (progress->Save(extras) && keeping.saved) keeping.saved();
}

int ProgressKeeper::Volume(AudioChannel channel) const {
  return channel == AudioChannel::Music ? extras.musicVolume : extras.effectsVolume;
}

void ProgressKeeper::SetMuted(bool on) {
  extras.muted = on;
  Save();
}

void ProgressKeeper::SetVolume(AudioChannel channel, int percent) {
  (channel == AudioChannel::Music ? extras.musicVolume : extras.effectsVolume) = std::clamp(percent, 0, 100);
  Save();
}

void ProgressKeeper::SetVibrates(bool on) {
  extras.vibrate = on;
  Save();
}

void ProgressKeeper::SetReducedMotion(bool on) {
  extras.reducedMotion = on;
  Save();
}

int ProgressKeeper::Price(int character) const { return CharacterPrice(player.characters, character); }

void ProgressKeeper::Pick(int character) const { PickUnlockedCharacter(player.characters, character, extras); }

bool ProgressKeeper::Buy(int character) {
  if (UnlockCharacter(player, character, extras) != UnlockResult::Unlocked) return false;
  Save();  // once more for the picks that change nothing
  return true;
}

int64_t ProgressKeeper::GiftWait(int gift) const {
  if (gift < 0 || gift > 1) return 0;
  const int64_t now = WallClock::Now();
  // Days are compared for equality, so a gift taken late in the evening is ready again as soon as
  // the day number changes, not 24 hours later.
  return extras.giftDays[static_cast<std::size_t>(gift)] == DayOf(now) ? SecondsToNextDay(now) : 0;
}

void ProgressKeeper::TakeGift(int gift) {
  // GiftWait also answers 0 for an index out of range, so the range has to be checked here before
  // the arrays are used.
  if (gift < 0 || gift > 1 || GiftWait(gift) > 0) return;
  extras.giftDays[static_cast<std::size_t>(gift)] = WallClock::Today();
  player.wallet.AddCoins(kGiftCoins[gift]);
  Save();
}

void ProgressKeeper::RunBegan() { coinsAtRunStart = player.wallet.Total(); }

void ProgressKeeper::Scored(int mode) {
  if (mode >= 0 && mode < 32) extras.scoredModes |= 1u << mode;
}

// Only today's course counts toward the daily best: a run of another date's (--daily DATE) is practice.
void ProgressKeeper::RunEnded(std::optional<int64_t> day, int mode, int64_t score) {
  if (day && *day == WallClock::Today() && mode >= 0 && mode < ScoreKeeper::kModes) {
    // The first run of a new day clears the bests of every mode, since one day number covers them
    // all.
    if (extras.dailyDay != *day) {
      extras.dailyDay = *day;
      extras.dailyBest = {};
    }
    int64_t& best = extras.dailyBest[static_cast<std::size_t>(mode)];
    best = std::max(best, score);
  }
  Save();  // a run ended: its coins and best score are kept
}

int64_t ProgressKeeper::RunCoins() const {
  // From 100 coins at the start, a wallet of 130 gives 30; one of 80 gives 0, not -20.
  return coinsAtRunStart < 0 ? 0 : std::max<int64_t>(player.wallet.Total() - coinsAtRunStart, 0);
}

int64_t ProgressKeeper::DailyBest(std::optional<int64_t> day, int mode) const {
  if (!day || extras.dailyDay != *day || mode < 0 || mode >= ScoreKeeper::kModes) return 0;
  return extras.dailyBest[static_cast<std::size_t>(mode)];
}

}  // namespace Pellmora
