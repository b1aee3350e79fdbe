#pragma once
// The game controller: the run's states and modes, start, game over and restart by scene reload
// (game_manager.cpp, which knows no piece of the game), and its play with the pieces: the cube's place
// and death, the wall, the spawning of the course, the sheet waves and the bosses (gameplay/play/).
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "gameplay/flow/game_mode.h"
#include "gameplay/flow/game_state.h"
#include "gameplay/flow/run_state.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/field.h"

namespace Pellmora {

class PlayerController;

class GameManager : public Behaviour {
 public:
  // The game controller of the scene `world` plays, or null.
  static GameManager* In(const Engine& world) { return world.Context().Find<GameManager>(); }
  // The same for the pieces of play: the scene reader refuses a scene without one, so play never runs
  // without it, and asking for it then is a fault that stops the program with a message. Inline: the
  // camera asks every frame.
  static GameManager& InScene(const Engine& world) {
    if (GameManager* gm = In(world)) return *gm;
    NoGameController();
  }
  // What survives a scene reload (the mode, the run count, the course start) and the run's notifications.
  RunState& Run() const { return RunState::Of(World()); }

  // --- per scene
  int PowerCount = 0;
  int quantity = 0;
  int targetFrameRate = 30;
  static constexpr float distanceDrop = 1.2f;
  float coinFrequency = 0.1f;
  float powerUpFrequency = 0.1f;
  float moveSheetFrequency = 0.5f;
  std::array<std::string, 4> NameObjectArray;  // the hazards (kHazardTypes), one per height table
  std::vector<std::string> powerUpTypes;       // the pool's types tagged "PowerUp", in stock order
  std::vector<std::vector<float>> LimitPosyList;
  int SheetCount = 0;
  int BossCount = 0;
  int powerMax = 3;
  int minCoinDrop = 3;
  int maxCoinDrop = 5;
  float maxY = 7.0f;
  float minY = 0;
  PlayerController* playerController = nullptr;
  // The cube, for the game's own rules: the scene reader refuses a game controller without its
  // playerController, so none here is a fault that stops the program with a message.
  PlayerController& Cube() const;

  static constexpr auto Fields() {
    return std::tuple{Field("targetFrameRate", &GameManager::targetFrameRate, Between(1, 240)),
                      Field("coinFrequency", &GameManager::coinFrequency, Between(0, 1)),
                      Field("powerUpFrequency", &GameManager::powerUpFrequency, Between(0, 1)),
                      Field("moveSheetFrequency", &GameManager::moveSheetFrequency, Between(0, 1)),
                      Field("powerMax", &GameManager::powerMax, NotNegative(100)),
                      Field("minCoinDrop", &GameManager::minCoinDrop, NotNegative(100)),
                      Field("maxCoinDrop", &GameManager::maxCoinDrop, NotNegative(100)),
                      Field("playerController", &GameManager::playerController)};
  }

  GameState GetGameState() const { return gameState; }
  void SetGameState(GameState s);

  void PrepareGame();
  void StartGame();
  void GameOver();
  void RestartGame(float delay);
  void HidePlayer();
  void ShowPlayer();
  void PlayerController_PlayerDied();
  void MenuLayer_SetMode();
  Routine InitializeMode1();
  Routine CRRestartGame(float delay);
  [[noreturn]] static void NoGameController();

  // Course generation (mode 0).
  float CreateObstacleObject();
  void CreateDiamondPowerUp(float _mileStone, float _min, float _max);
  // Sheet and boss waves (modes 1 and 2).
  void CreateSheetObject();
  void CreateBossObject();

  // Counters for summaries and traces; they change nothing in play.
  int columnsPlaced = 0;
  int wavesPlaced = 0;
  int bossesPlaced = 0;
  int sheetsBroken = 0, bossesKilled = 0;  // kept by the sheets and bosses themselves

 private:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroyed() override;

  GameState gameState = GameState::Prepare;
  Connection playerDied, modeSet;
};

}  // namespace Pellmora
