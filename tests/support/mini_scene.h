#pragma once
// A small scene built in code for gameplay tests: camera, border, cube, pool, game controller.
// It uses the same creation order as the game's scene file, and the engine's fixed-step frame loop.
#include <functional>
#include <string>
#include <vector>

#include "gameplay/flow/game_manager.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/scenery/boundary_controller.h"
#include "gameplay/scenery/camera_controller.h"
#include "platform/engine/camera.h"
#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/render.h"
#include "platform/services/character_store.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/menu_notifications.h"
#include "platform/services/object_pool.h"
#include "platform/services/score_keeper.h"
#include "platform/services/services.h"
#include "platform/services/sound_player.h"

namespace Pellmora::Testing {

// The main camera's x in the game's scene file: the view of modes 1 and 2.
inline constexpr float kGameViewX = 1.0f;

struct MiniScene {
  Engine engine;  // with a fresh set of services of its own
  float dt = 1.0f / 30.0f;
  // The camera's x, which sets the border. The game's own view has it at kGameViewX (right edge 7.4,
  // where the wall of modes 1 and 2 meets a dash to x = 7); the default 3.4 (edges -3.0 and 9.8) leaves
  // the course of mode 0 room ahead of a cube placed at x = 0.
  float cameraX = 3.4f;
  // Extra pool types: name -> how to dress a fresh object of that type.
  std::vector<ObjectPool::StockEntry> stock{{"StoneColumn", 4}};
  std::function<void(GameObject&)> dress = [](GameObject& o) {
    o.tag = "Obstacle";
    o.AddComponent<BoxCollider>()->size = {1, 4};
  };
  std::function<void(PlayerController&)> tunePlayer = [](PlayerController&) {};
  std::function<void(Engine&)> extra = [](Engine&) {};

  GameObject* cameraObject = nullptr;
  PlayerController* player = nullptr;
  GameManager* gm = nullptr;
  ObjectPool* pool = nullptr;

  explicit MiniScene(uint64_t seed = 7) {
    Services::Of(engine).characters.SetCharacters({{"One", {1, 0.6f, 0, 1}, "cube1"},
                                                   {"Two", {0, 0.45f, 0.7f, 1}, "cube2"},
                                                   {"Three", {0.8f, 0.4f, 0.7f, 1}, "cube3"}});
    engine.random.Seed(seed);
    engine.sceneBuilder = [this](Engine& e) { Build(e); };
  }

  void Start() { engine.BuildScene(); }

  void Build(Engine& e) {
    cameraObject = e.CreateToAwaken("Main Camera", "MainCamera");
    cameraObject->AddComponent<Camera>()->orthographicSize = 3.6f;
    cameraObject->transform.SetPosition({cameraX, 2.6f, -10});
    cameraObject->AddComponent<CameraController>();
    e.Awaken(cameraObject);

    GameObject* boundary = e.CreateToAwaken("Boundary", "Untagged");
    boundary->AddComponent<BoundaryController>();
    e.Awaken(boundary);

    GameObject* cube = e.CreateToAwaken("Player", "Player");
    cube->transform.SetPosition({0, 2, 0});
    cube->AddComponent<BoxCollider>()->size = {0.5f, 0.5f};
    cube->AddComponent<SpriteRenderer>();
    cube->AddComponent<TrailRenderer>();
    cube->AddComponent<Animator>();
    player = cube->AddComponent<PlayerController>();
    player->speedVer = 4;
    player->speedHor = 2.5f;
    player->speedDash = 30;
    tunePlayer(*player);
    e.Awaken(cube);

    GameObject* poolObject = e.CreateToAwaken("ObjectPool", "Untagged");
    poolObject->transform.SetPosition({-100, -100, 0});
    pool = poolObject->AddComponent<ObjectPool>();
    e.Awaken(poolObject);
    pool->Fill(stock, [this, &e](const std::string& type) {
      GameObject* o = e.CreateToAwaken(type, "Untagged");
      dress(*o);
      e.Awaken(o);
      return o;
    });

    GameObject* gmObject = e.CreateToAwaken("GameManager", "Untagged");
    gm = gmObject->AddComponent<GameManager>();
    gm->playerController = player;
    e.Awaken(gmObject);
    extra(e);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(dt);
  }
  void Tap() {
    engine.input.Tap();
    Step();
  }
  // Starts a run the way the menu does: set the mode, announce it, start.
  void Play(int mode) {
    Step();  // every first-frame step has run
    RunState::Of(engine).gameMode = GameMode{mode};
    MenuNotifications::Of(engine).ModeSet.Raise();
    if (gm->GetGameState() == GameState::Prepare) gm->StartGame();
  }
  PlayerController& Cube() const { return *player; }
};

// A box with a tag, placed in the scene: a hazard, a diamond, a target.
inline GameObject* PlaceBox(Engine& e, const std::string& name, const std::string& tag, Vector3 at,
                            Vector2 size = {0.5f, 0.5f}) {
  GameObject* o = e.CreateObject(name, tag);
  o->transform.SetPosition(at);
  o->AddComponent<BoxCollider>()->size = size;
  return o;
}

}  // namespace Pellmora::Testing
