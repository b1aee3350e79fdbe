#pragma once
// The event trace: one JSON object per line for every game event, written to a file as the run goes
// (see the README, "Event trace", for the fields). What the game announces (state changes, points,
// coins, sounds, the death, power-up pickups and ends) is written as it happens; what it does not
// (columns, waves, bosses, hits, breaks, drops) the trace sees after each step, by comparing the pool's
// objects with the step before. It allocates as it likes: it is a diagnostic, and a run without it
// has no trace object at all.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "gameplay/flow/game_state.h"
#include "platform/services/sound_player.h"

namespace Pellmora {

class Engine;
class GameObject;
class PowerUpController;

class EventTrace {
 public:
  // Opens the file; Ok() is false (with Error()) when it cannot be written.
  EventTrace(const std::string& path, Engine& engine);
  ~EventTrace();
  EventTrace(const EventTrace&) = delete;
  EventTrace& operator=(const EventTrace&) = delete;

  bool Ok() const { return file != nullptr && error.empty(); }
  // What went wrong: the file could not be opened, or a write failed (a full disk); the system's reason.
  const std::string& Error() const { return error; }
  // Flushes and closes the file; false (with Error()) when anything written was lost.
  bool Close();
  // Before each frame (before its menu action): the events from here on carry this frame's number.
  void BeginFrame(int64_t frame) { currentFrame = frame; }
  // After every step: the events seen by comparing with the step before.
  void AfterStep();
  int64_t Lines() const { return lines; }

 private:
  struct Seen {
    const GameObject* object = nullptr;
    bool inPlay = false;
    bool pickedUp = false;  // a power-up that was picked up, so its return is an end, not a miss
    int healPoint = 0;      // sheets and bosses
    bool dead = false;      // bosses
  };

  void OnStateChanged(GameState newState, GameState oldState);
  void OnPoints(int points);
  void OnCoins(int coins);
  void OnSound(SoundId id);
  void OnDeath();
  void OnPickedUp(const PowerUpController& power);
  void OnPowerEnded(const PowerUpController& power);

  void Begin(const char* event);  // {"frame":N,"event":"..."
  void End();                     // } and a new line
  void Num(const char* key, double v);
  void Int(const char* key, int64_t v);
  void Str(const char* key, const std::string& v);
  void Bool(const char* key, bool v);
  void Raw(const std::string& text) { line += text; }

  void WriteColumn(const std::vector<const GameObject*>& taken);
  void WriteWave(const std::vector<const GameObject*>& taken);
  void WriteBoss(const std::vector<const GameObject*>& taken);
  void WriteTargetChanges(Seen& seen, const GameObject& o);

  void WriteFailed();  // keeps the first failure, with errno's reason

  Engine& engine;
  std::string path;
  std::FILE* file = nullptr;
  bool subscribed = false;
  Connection stateChanged, died, pickedUp, powerEnded;  // the run's, which end with the trace
  std::string error;
  std::string line;
  int64_t lines = 0;
  int64_t currentFrame = 0;  // 0 until the first frame: the scene as it was built
  int sceneLoads = -1;
  int columns = 0, waves = 0, bosses = 0;  // the game controller's counts at the last look
  std::vector<Seen> seen;                  // the pool's objects, in its own order
};

}  // namespace Pellmora
