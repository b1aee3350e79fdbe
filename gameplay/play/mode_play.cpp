// The game controller's play with the pieces: it listens to the cube's death and the menu's mode, places
// the cube and the wall of modes 1 and 2 when a mode is set, spawns the course, the sheet waves and the
// bosses frame by frame (course_generation.cpp, waves.cpp), and hides and shows the cube. Its states,
// start, game over and restart are in gameplay/flow, which knows no piece.
#include "gameplay/flow/game_manager.h"
#include "gameplay/flow/pool_types.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/scenery/boundary_controller.h"
#include "platform/engine/engine.h"
#include "platform/services/menu_notifications.h"
#include "platform/services/object_pool.h"

namespace Pellmora {

namespace {
// The wall's foot stands a column's reach under the ground, so it meets the column on the ground.
constexpr float kWallFootDepth = 4.0f;
}  // namespace

void GameManager::OnActivate() {
  playerDied = Run().PlayerDied.Connect<&GameManager::PlayerController_PlayerDied>(this);
  modeSet = MenuNotifications::Of(World()).ModeSet.Connect<&GameManager::MenuLayer_SetMode>(this);
}

void GameManager::OnDeactivate() {
  playerDied.Disconnect();
  modeSet.Disconnect();
}

void GameManager::PlayerController_PlayerDied() { GameOver(); }

void GameManager::HidePlayer() {
  Cube().gameObject().SetActive(false);
}

void GameManager::ShowPlayer() {
  Cube().gameObject().SetActive(true);
}

void GameManager::MenuLayer_SetMode() {
  PlayerController& cube = Cube();
  float left = LeftEdge(World());
  if (Run().gameMode == GameMode::Course) {
    Run().mileStones = left + 0.5f;
    cube.LimitLeft = left + 0.65f;
  } else if (InArena(Run().gameMode)) {
    cube.MileStoneList.push_back(7.0f);
    Transform& t = cube.transform();
    t.SetPosition({left + 0.65f, t.position().y, 0});
    cube.LimitLeft = left + 0.65f;
    StartRoutine(InitializeMode1());
  }
}

Routine GameManager::InitializeMode1() {
  co_await Seconds{0.05f};
  float x = RightEdge(World()) + 0.2f;
  ObjectPool& pool = ObjectPool::InScene(World());
  if (GameObject* low = pool.Take(kColumnType)) low->transform.SetPosition({x, 0, 0});
  if (GameObject* high = pool.Take(kColumnType)) high->transform.SetPosition({x, 4, 0});
  // The wall's foot, under the ground: the bounce's lowest frame can take the cube below y = 0, and a
  // dash flattens it, so a dash from there would pass under the column that stands on the ground.
  if (GameObject* foot = pool.Take(kColumnType)) foot->transform.SetPosition({x, -kWallFootDepth, 0});
}

void GameManager::OnUpdate() {
  if (gameState != GameState::Playing) return;
  switch (Run().gameMode) {
    case GameMode::Boss:
      if (BossCount <= 0) CreateBossObject();
      break;
    case GameMode::Sheets:
      if (SheetCount <= 0) CreateSheetObject();
      break;
    case GameMode::Course:
      if (Cube().transform().position().x > Run().mileStones - 1) {
        Run().mileStones = CreateObstacleObject();
        Cube().MileStoneList.push_back(Run().mileStones + distanceDrop);
        CreateDiamondPowerUp(Run().mileStones, minY, maxY);
      }
      break;
    default:
      break;
  }
}

}  // namespace Pellmora
