/*
 * Turns a run into JSON lines by two routes that share one line buffer and one file. Handlers
 * connected in the constructor write announced events, while AfterStep walks the pool and compares
 * each object with its Seen record to find the rest. On both routes Begin starts the line, the
 * field helpers append to it and End writes it out, so one event must be ended before the next
 * begins. BeginFrame has to come before a step and AfterStep after it, since OnPickedUp leaves a
 * mark that the walk reads.
 */
#include "app/tools/trace.h"

#include <cerrno>
#include <cstring>

#include <cmath>

#include "gameplay/flow/game_manager.h"
#include "gameplay/flow/game_tags.h"
#include "gameplay/pickups/power_up_controller.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/targets/boss_controller.h"
#include "gameplay/targets/sheet_controller.h"
#include "platform/engine/engine.h"
#include "platform/services/object_pool.h"
#include "platform/services/services.h"

namespace Pellmora {

namespace {

// Chain is not in this list: WriteColumn reports it as a flag of its own instead of as an
// obstacle.
bool IsObstacleType(const std::string& n) {
  return n == "Stone" || n == "StoneColumn" || n == "BarGroup" || n == "FloatStone";
}
bool IsPickupType(const GameObject& o) { return o.tag == Tags::Diamond || o.tag == Tags::PowerUp; }

std::string Number(double v) {
  // JSON has no form for NaN or infinity, so both become null.
  if (!std::isfinite(v)) return "null";
  char text[32];
  // Seven significant digits: 1234.56789 is written as 1234.568.
  std::snprintf(text, sizeof text, "%.7g", v);
  return text;
}

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      // The cast matters where char is signed: bytes of UTF-8 text from 0x80 up would be negative
      // there and would be taken for control characters. As it is they are copied unchanged, while
      // a newline (10) becomes a backslash and u000a.
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

EventTrace::EventTrace(const std::string& path, Engine& e) : engine(e) {
  // Written in place, not through a temporary: a trace is read while it grows (and after a crash).
  file = std::fopen(path.c_str(), "w");
  if (!file) {
    error = "cannot write the trace file " + path + " (" + std::strerror(errno) + ")";
    return;
  }
  this->path = path;
  // The first line of the file describes the scene already loaded, and storing its load count here
  // keeps the first AfterStep from reporting it again.
  sceneLoads = engine.SceneLoads();
  Begin("scene");
  Int("loads", sceneLoads);
  End();
  RunState& run = RunState::Of(engine);
  stateChanged = run.GameStateChanged.Connect<&EventTrace::OnStateChanged>(this);
  died = run.PlayerDied.Connect<&EventTrace::OnDeath>(this);
  Services::Of(engine).score.PointsAdded.Subscribe<&EventTrace::OnPoints>(this);
  Services::Of(engine).wallet.CoinsAdded.Subscribe<&EventTrace::OnCoins>(this);
  Services::Of(engine).sound.SoundPlayed.Subscribe<&EventTrace::OnSound>(this);
  pickedUp = run.PowerUpPickedUp.Connect<&EventTrace::OnPickedUp>(this);
  powerEnded = run.PowerUpEnded.Connect<&EventTrace::OnPowerEnded>(this);
  subscribed = true;
}

// Uses the engine's services, so the engine must outlive the trace. When the file could not be
// opened nothing was subscribed and there is nothing to undo. The file is still open here only if
// Close was not called.
EventTrace::~EventTrace() {
  if (!subscribed) return;
  Services::Of(engine).score.PointsAdded.Unsubscribe<&EventTrace::OnPoints>(this);
  Services::Of(engine).wallet.CoinsAdded.Unsubscribe<&EventTrace::OnCoins>(this);
  Services::Of(engine).sound.SoundPlayed.Unsubscribe<&EventTrace::OnSound>(this);
  if (file) std::fclose(file);
}

// Reads errno, so it must be called straight after the call that failed.
void EventTrace::WriteFailed() {
  if (error.empty()) error = "cannot write the trace file " + path + " (" + std::strerror(errno) + ")";
}

// A full disk may show only when buffered data is written out, so both the flush and the close are
// tested. The null file afterwards makes End drop later events and keeps the destructor from
// closing twice; a second call returns false.
bool EventTrace::Close() {
  if (!file) return false;
  if (std::fflush(file) != 0) WriteFailed();
  if (std::fclose(file) != 0) WriteFailed();
  file = nullptr;
  return error.empty();
}

// --- one line

void EventTrace::Begin(const char* event) {
  // The event name, like the keys in the helpers below, goes in without escaping, so it must be
  // plain text with no quotes or backslashes. Values that may hold such characters go through Str
  // or Quoted.
  line = "{\"frame\":" + std::to_string(currentFrame) + ",\"event\":\"" + event + "\"";
}
void EventTrace::End() {
  line += "}\n";
  if (!file) return;
  if (std::fwrite(line.data(), 1, line.size(), file) != line.size()) WriteFailed();
  ++lines;
}
void EventTrace::Num(const char* key, double v) { line += std::string(",\"") + key + "\":" + Number(v); }
void EventTrace::Int(const char* key, int64_t v) { line += std::string(",\"") + key + "\":" + std::to_string(v); }
void EventTrace::Str(const char* key, const std::string& v) { line += std::string(",\"") + key + "\":" + Quoted(v); }
void EventTrace::Bool(const char* key, bool v) { line += std::string(",\"") + key + "\":" + (v ? "true" : "false"); }

// --- what the game announces

void EventTrace::OnStateChanged(GameState newState, GameState oldState) {
  Begin("state");
  Str("state", GameStateName(newState));
  Str("from", GameStateName(oldState));
  Int("mode", static_cast<int>(RunState::Of(engine).gameMode));
  End();
}

void EventTrace::OnPoints(int points) {
  Begin("points");
  Int("points", points);
  Int("score", Services::Of(engine).score.Current());
  End();
}

void EventTrace::OnCoins(int coins) {
  Begin("coins");
  Int("coins", coins);
  Int("total", Services::Of(engine).wallet.Total());
  End();
}

void EventTrace::OnSound(SoundId id) {
  Begin("sound");
  Str("sound", SoundName(id));
  End();
}

void EventTrace::OnDeath() {
  Begin("death");
  // Without a game controller or a player the line is still written, only without its position.
  if (const GameManager* gm = GameManager::In(engine); gm && gm->playerController) {
    Vector3 p = gm->playerController->transform().position();
    Num("x", p.x);
    Num("y", p.y);
  }
  Int("score", Services::Of(engine).score.Current());
  End();
}

void EventTrace::OnPickedUp(const PowerUpController& power) {
  // Marks the object so that its return to the pool is not reported as missed when AfterStep sees
  // it.
  for (Seen& s : seen)
    if (s.object == &power.gameObject()) s.pickedUp = true;
  Vector3 p = power.transform().position();
  Begin("powerup");
  Str("kind", power.gameObject().name);
  Num("x", p.x);
  Num("y", p.y);
  End();
}

void EventTrace::OnPowerEnded(const PowerUpController& power) {
  Begin("powerup_end");
  Str("kind", power.gameObject().name);
  End();
}

// --- what the trace sees after a step

void EventTrace::WriteColumn(const std::vector<const GameObject*>& taken) {
  // Used without a null test below: AfterStep calls this only when it has found a game controller.
  const GameManager* gm = GameManager::In(engine);
  Begin("column");
  Num("x", RunState::Of(engine).mileStones);
  Raw(",\"obstacles\":[");
  bool first = true, chain = false;
  const GameObject* pickup = nullptr;
  for (const GameObject* o : taken) {
    if (o->name == "Chain") chain = true;
    // A column has room for one pickup in its line; with several, the last in pool order is
    // written.
    if (IsPickupType(*o)) pickup = o;
    if (!IsObstacleType(o->name)) continue;
    Raw(std::string(first ? "" : ",") + "{\"kind\":" + Quoted(o->name) + ",\"y\":" + Number(o->transform.position().y) +
        "}");
    first = false;
  }
  Raw("]");
  Bool("chain", chain);
  Raw(",\"band\":[" + Number(gm->minY) + "," + Number(gm->maxY) + "]");
  if (pickup)
    Raw(",\"pickup\":{\"kind\":" + Quoted(pickup->name) + ",\"y\":" + Number(pickup->transform.position().y) + "}");
  else
    Raw(",\"pickup\":null");
  End();
}

void EventTrace::WriteWave(const std::vector<const GameObject*>& taken) {
  Begin("wave");
  Raw(",\"sheets\":[");
  bool first = true;
  // Objects taken in the same step that are not sheets are passed over, so the list may be empty.
  for (const GameObject* o : taken) {
    const SheetController* sheet = o->GetComponent<SheetController>();
    if (!sheet) continue;
    Raw(std::string(first ? "" : ",") + "{\"kind\":" + Quoted(o->name) + ",\"slot\":" +
        Number(o->transform.position().x) + ",\"healPoint\":" + std::to_string(sheet->healPoint) +
        ",\"posY\":" + Number(sheet->posY) + ",\"isMove\":" + (sheet->isMove ? "true" : "false") + "}");
    first = false;
  }
  Raw("]");
  End();
}

void EventTrace::WriteBoss(const std::vector<const GameObject*>& taken) {
  // Writes one line for each boss taken, and none if there is none.
  for (const GameObject* o : taken) {
    const BossController* boss = o->GetComponent<BossController>();
    if (!boss) continue;
    Vector3 p = o->transform.position();
    Begin("boss");
    Int("level", boss->point);
    Int("healPoint", boss->healPoint);
    Num("x", p.x);
    Num("y", p.y);
    End();
  }
}

// Compares a target that stayed in play with its record from the step before, writes the
// difference and then updates the record. Objects that are neither sheet nor boss are left alone.
void EventTrace::WriteTargetChanges(Seen& s, const GameObject& o) {
  int heal = s.healPoint;
  bool dead = s.dead;
  if (const SheetController* sheet = o.GetComponent<SheetController>()) {
    heal = sheet->healPoint;
    dead = sheet->IsBroken();
  } else if (const BossController* boss = o.GetComponent<BossController>()) {
    heal = boss->healPoint;
    dead = boss->isDie;
  } else {
    return;
  }
  Vector3 p = o.transform.position();
  // One line for each point lost: a drop from 5 to 3 in one step gives hits with healPoint 4 and
  // then 3. If the value rose, the loop does not run and the new value is simply stored.
  for (int lost = s.healPoint; lost > heal; --lost) {
    Begin("hit");
    Str("target", o.name);
    Int("healPoint", lost - 1);
    Num("x", p.x);
    Num("y", p.y);
    End();
  }
  // Only the change from alive to dead is written, so a target that stays dead for several steps
  // breaks once.
  if (dead && !s.dead) {
    Begin("break");
    Str("target", o.name);
    Num("x", p.x);
    Num("y", p.y);
    End();
  }
  s.healPoint = heal;
  s.dead = dead;
}

void EventTrace::AfterStep() {
  const ObjectPool* pool = ObjectPool::In(engine);
  const GameManager* gm = GameManager::In(engine);
  if (engine.SceneLoads() != sceneLoads) {
    // A new scene: a new pool and a new game controller, whose objects and counts start afresh.
    sceneLoads = engine.SceneLoads();
    // Testing the object pointers would not be enough here: a new object may lie at the address of
    // an old one and inherit its record.
    seen.clear();
    columns = waves = bosses = 0;
    Begin("scene");
    Int("loads", sceneLoads);
    End();
  }
  if (!pool) return;

  std::vector<const GameObject*> taken;
  std::size_t i = 0;
  struct Walk {
    EventTrace* self;
    std::size_t* i;
    std::vector<const GameObject*>* taken;
  } walk{this, &i, &taken};
  pool->ForEachOwned([&walk](const std::string&, GameObject* o) {
    EventTrace& t = *walk.self;
    std::size_t k = (*walk.i)++;
    // Records are matched to objects by their place in the walk, so the list grows as the pool
    // does. If another object now stands at this place, the next line starts its record afresh.
    if (k >= t.seen.size()) t.seen.push_back({.object = o});
    Seen& s = t.seen[k];
    if (s.object != o) s = {.object = o};
    bool inPlay = !o->inPoolStock && o->activeInHierarchy();
    // Newly in play: the object joins this step's list, and its present healPoint becomes the base
    // for later hits, so a target entering with 3 writes no hit for having 3.
    if (inPlay && !s.inPlay) {
      walk.taken->push_back(o);
      s.pickedUp = false;
      s.dead = false;
      s.healPoint = 0;
      if (const SheetController* sheet = o->GetComponent<SheetController>()) s.healPoint = sheet->healPoint;
      if (const BossController* boss = o->GetComponent<BossController>()) s.healPoint = boss->healPoint;
    } else if (inPlay) {
      t.WriteTargetChanges(s, *o);
    } else if (s.inPlay && o->tag == Tags::PowerUp && !s.pickedUp) {
      // Back in the pool without having been picked up: left behind.
      t.Begin("powerup_missed");
      t.Str("kind", o->name);
      t.End();
    }
    // Set last, since the branches above need the value from the step before.
    s.inPlay = inPlay;
  });

  // A changed count tells that something was placed, and the objects taken in this step tell what
  // it consists of.
  if (gm && gm->columnsPlaced != columns) {
    columns = gm->columnsPlaced;
    WriteColumn(taken);
  } else if (gm && gm->wavesPlaced != waves) {
    waves = gm->wavesPlaced;
    WriteWave(taken);
  } else if (gm && gm->bossesPlaced != bosses) {
    bosses = gm->bossesPlaced;
    WriteBoss(taken);
  }
  // Pickups that came out of a target: a break's or a hit's drop, a dead boss's diamonds.
  if (InArena(RunState::Of(engine).gameMode)) {
    for (const GameObject* o : taken) {
      if (!IsPickupType(*o)) continue;
      Vector3 p = o->transform.position();
      Begin("drop");
      Str("kind", o->name);
      Num("x", p.x);
      Num("y", p.y);
      End();
    }
  }
  // Each step's lines reach the file at once: someone may be reading it as the run goes.
  if (file && std::fflush(file) != 0) WriteFailed();
}

}  // namespace Pellmora
