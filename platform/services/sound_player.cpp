/*
 * Keeps the play counts and the music flag itself and passes requests on to a backend when one is
 * set, so both can be read even in a run without sound.
 */
#include "platform/services/sound_player.h"

namespace Pellmora {

const char* SoundName(SoundId id) {
  switch (id) {
    case SoundId::Dash: return "dash";
    case SoundId::Coin: return "coin";
    case SoundId::Collide: return "collide";
    case SoundId::Hit: return "hit";
    case SoundId::PowerUp: return "powerup";
    case SoundId::GameOver: return "gameover";
    case SoundId::Unlock: return "unlock";
    case SoundId::Count: break;
  }
  return "?";
}

void SoundPlayer::PlaySound(SoundId id, const SoundOptions& options) {
  // The cast turns a negative id into a huge index, so one test covers both ends; Count equals the
  // array's size and is refused too.
  if (static_cast<std::size_t>(id) >= plays.size()) return;  // not a sound: nothing to play or count
  ++plays[static_cast<std::size_t>(id)];
  if (backend) backend->PlaySound(id, options);
  // Raised last, so a listener that reads Plays(id) finds this play already counted.
  SoundPlayed.Raise(id);
}

void SoundPlayer::PlayMusic(MusicRepeat repeat) {
  musicPlaying = true;
  if (backend) backend->PlayMusic(repeat);
}

void SoundPlayer::StopMusic() {
  musicPlaying = false;
  if (backend) backend->StopMusic();
}

int SoundPlayer::TotalPlays() const {
  int n = 0;
  for (int p : plays) n += p;
  return n;
}

void SoundPlayer::ResetCounts() {
  plays = {};
  musicPlaying = false;
}

}  // namespace Pellmora
