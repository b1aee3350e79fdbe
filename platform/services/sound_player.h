#pragma once
// The sound player. The gameplay names a sound and three flags; a backend makes it heard (the window's
// synthesiser) or not (headless). The player counts every play, so a run can be checked and traced.
#include <array>

#include "platform/engine/event.h"

namespace Pellmora {

enum class SoundId { Dash, Coin, Collide, Hit, PowerUp, GameOver, Count };
const char* SoundName(SoundId id);

class SoundBackend {
 public:
  virtual ~SoundBackend() = default;
  virtual void PlaySound(SoundId id, bool special, bool autoScaleVolume, float maxVolumeScale) = 0;
  virtual void PlayMusic(bool loop) = 0;
  virtual void StopMusic() = 0;
};

class SoundPlayer {
 public:
  static SoundPlayer& Instance();

  void PlaySound(SoundId id, bool special, bool autoScaleVolume, float maxVolumeScale);
  bool HasBackgroundMusic() const { return backgroundMusicSet; }
  void PlayMusic(bool loop);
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
