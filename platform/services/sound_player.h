#pragma once
// The sound player. The gameplay names a sound and how to play it; a backend makes it heard (the window's
// synthesiser) or not (headless). The player counts every play, so a run can be checked and traced.
#include <array>

#include "platform/engine/event.h"

namespace Pellmora {

// Unlock is the shop's, never the game's: a character bought.
enum class SoundId { Dash, Coin, Collide, Hit, PowerUp, GameOver, Unlock, Count };
const char* SoundName(SoundId id);

// How a sound is played. The game plays every sound auto-scaled at full volume; a special play is the
// sound's stronger variant (the killing hit on a boss).
struct SoundOptions {
  bool special = false;
  bool autoScaleVolume = true;  // quieter when many play at once
  float maxVolumeScale = 1.0f;
  friend bool operator==(const SoundOptions&, const SoundOptions&) = default;
};

// The game's music plays on in a loop; once is for a backend's own checks.
enum class MusicRepeat { Once, Loop };

class SoundBackend {
 public:
  virtual ~SoundBackend() = default;
  virtual void PlaySound(SoundId id, const SoundOptions& options) = 0;
  virtual void PlayMusic(MusicRepeat repeat) = 0;
  virtual void StopMusic() = 0;
};

class SoundPlayer {
 public:

  void PlaySound(SoundId id, const SoundOptions& options = {});
  bool HasBackgroundMusic() const { return backgroundMusicSet; }
  void PlayMusic(MusicRepeat repeat);
  void StopMusic();
  bool IsMusicPlaying() const { return musicPlaying; }

  void SetBackend(SoundBackend* b) { backend = b; }
  bool backgroundMusicSet = true;

  int Plays(SoundId id) const {
    auto i = static_cast<std::size_t>(id);
    return i < plays.size() ? plays[i] : 0;
  }
  int TotalPlays() const;
  void ResetCounts();
  Event<SoundId> SoundPlayed;

 private:
  SoundBackend* backend = nullptr;
  bool musicPlaying = false;
  std::array<int, static_cast<std::size_t>(SoundId::Count)> plays{};
};

}  // namespace Pellmora
