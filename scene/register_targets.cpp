#include <string>
#include <tuple>
#include <utility>

#include "gameplay/targets/boss_controller.h"
#include "gameplay/targets/boss_level.h"
#include "gameplay/targets/gear_controller.h"
#include "gameplay/targets/sheet_controller.h"
#include "scene/field_checks.h"
#include "scene/registration.h"

namespace Pellmora {

namespace {

// A boss level as the file writes it: the look by its name.
struct BossLevelText {
  std::string sprite;
  int healPoint = 1;
};

ReadError LooksNamed(const std::vector<LookId>& looks, const char* field) {
  if (looks.empty()) return ReadError::Because("must not be empty: a sheet shows one look per heal point").At(field);
  return {};
}

}  // namespace

// The boss's levels, [{"sprite": look, "healPoint": n}, ...]; the loader finds this through argument-
// dependent lookup when it reads BossController's bossLevel list, and the look's name is kept as its place
// among the scene's looks.
ReadError ReadSceneName(const Json& j, std::vector<BossLevel>& out, const ObjectLookup& scene) {
  // A boss of no heal points would die at its first touch with nothing to show for its level.
  static constexpr auto fields = std::tuple{Field("sprite", &BossLevelText::sprite),
                                            Field("healPoint", &BossLevelText::healPoint, AtLeast(1, 10000, "must be at least 1"))};
  if (!j.is_array()) return ReadError::Because("expected an array of levels, found " + KindOf(j));
  std::vector<BossLevel> levels(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    BossLevelText level;
    if (ReadError e = ReadFields(j[i], level, fields)) return e.AtIndex(i);
    if (!j[i].contains("sprite") || level.sprite.empty())
      return ReadError::Because("a level needs a look").At("sprite").AtIndex(i);
    if (!j[i].contains("healPoint"))
      return ReadError::Because("must be set: a level has no default").At("healPoint").AtIndex(i);
    if (ReadError e = ReadSceneName(j[i]["sprite"], levels[i].sprite, scene)) return e.At("sprite").AtIndex(i);
    levels[i].healPoint = level.healPoint;
  }
  out = std::move(levels);
  return {};
}

void RegisterTargets(BehaviourRegistry& registry) {
  registry.Add<SheetController>("SheetController").Require("sheetState").Check([](const SheetController& s) {
    return First(LooksNamed(s.sheetState, "sheetState"),
                 s.minY < s.maxY ? ReadError{}
                                 : ReadError::Because("must lie below maxY (" + ShortNumber(s.maxY) + "), is " +
                                                      ShortNumber(s.minY))
                                       .At("minY"));
  });
  registry.Add<GearController>("GearController");
  registry.Add<BossController>("BossController").Require("bossLevel").Check([](const BossController& b) {
    return b.bossLevel.empty() ? ReadError::Because("must hold at least one level").At("bossLevel") : ReadError{};
  });

  // A wave of three of one kind comes while the last broken sheet (of either kind) still waits to leave;
  // every moving sheet carries two gears, every still one a chain.
  const char* wave = "a full wave comes while the last broken sheet is still leaving";
  registry.RequireStock("ShortSheet", 4, wave);
  registry.RequireStock("LongSheet", 4, wave);
  registry.RequireStock("Gear", 8, wave);
  registry.RequireStock("Chain", 4, wave);
  registry.RequireStock("Boss", 2, "the next boss is taken while the dying one still waits to leave");
}

}  // namespace Pellmora
