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

// A boss level, {"sprite": look, "healPoint": n}; the loader finds this through argument-dependent lookup
// when it reads BossController's bossLevel list.
ReadError FromJson(const Json& j, BossLevel& out) {
  // A boss of no heal points would die at its first touch with nothing to show for its level.
  static constexpr auto fields =
      std::tuple{Field("sprite", &BossLevel::sprite), Field("healPoint", &BossLevel::healPoint, AtLeast(1, 10000, "must be at least 1"))};
  BossLevel level;
  if (ReadError e = ReadFields(j, level, fields)) return e;
  if (!j.contains("sprite") || level.sprite.empty()) return ReadError::Because("a level needs a look").At("sprite");
  if (!j.contains("healPoint")) return ReadError::Because("must be set: a level has no default").At("healPoint");
  out = std::move(level);
  return {};
}

namespace {

ReadError LooksNamed(const std::vector<std::string>& looks, const char* field) {
  if (looks.empty()) return ReadError::Because("must not be empty: a sheet shows one look per heal point").At(field);
  for (std::size_t i = 0; i < looks.size(); ++i)
    if (looks[i].empty()) return ReadError::Because("a look must be named").AtIndex(i).At(field);
  return {};
}

}  // namespace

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
