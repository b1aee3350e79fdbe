#include "app/tools/fuzz_inputs.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/run/game_scene.h"
#include "app/run/menu_layer.h"
#include "app/tools/replay.h"
#include "app/tools/state_hash.h"
#include "gameplay/flow/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/services/save_text.h"
#include "platform/services/services.h"
#include "scene/scene_builder.h"

namespace Pellmora::FuzzInputs {

namespace {

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

std::string_view Text(const uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace

void SceneText(const uint8_t* data, std::size_t size) {
  static const BehaviourRegistry registry = GameRegistry();
  SceneLoad load = ParseSceneText(Text(data, size), "fuzz.scene.json", registry);
  if (!load.scene) {
    if (load.error.empty()) Broken("a refused scene file came without a message");
    return;
  }
  // An accepted file must build and play: nothing half-loaded runs, and what runs does not crash.
  Engine engine;  // with fresh services and a fresh run state of its own
  engine.random.Seed(1);
  LoadScene(engine, *load.scene);
  const float dt = 1.0f / 30.0f;
  for (int i = 0; i < 3; ++i) engine.Step(dt);
  for (const auto& o : engine.Objects()) {
    if (auto* menu = o->GetComponent<MenuLayer>()) {
      menu->PressButton("Mode1Btn");
      break;
    }
  }
  for (int i = 0; i < 60; ++i) {
    if (i % 7 == 0) engine.input.Tap();
    engine.Step(dt);
  }
}

void SaveFile(const uint8_t* data, std::size_t size) {
  SaveData decoded;
  ReadError error = DecodeSave(Text(data, size), decoded);
  if (error) {
    if (error.what.empty()) Broken("a refused save came without a message");
    return;
  }
  if (decoded.coins < 0) Broken("a save was loaded with negative coins");
  for (int64_t best : decoded.bestScores)
    if (best < 0) Broken("a save was loaded with a negative best score");
  if (decoded.characterIndex < 1) Broken("a save was loaded with a character index below 1");
  SaveData again;
  if (DecodeSave(EncodeSave(decoded), again) || again.coins != decoded.coins || again.bestScores != decoded.bestScores ||
      again.characterIndex != decoded.characterIndex || again.muted != decoded.muted)
    Broken("an accepted save does not read back the same once written");
}

namespace {

void PutU64(uint8_t* at, uint64_t v) {
  for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

void MutateReplayField(uint8_t* data, std::size_t size, unsigned seed) {
  // The layout (app/tools/replay.h): a 44-byte header, the span count, 10-byte spans, the hash count,
  // 12-byte hashes, the checksum.
  constexpr std::size_t kSpansAt = 48;
  if (size < kSpansAt + 8) return;
  auto u32 = [&](std::size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data[at + i]) << (8 * i);
    return v;
  };
  auto put32 = [&](std::size_t at, uint32_t v) {
    if (at + 4 <= size - 8)
      for (int i = 0; i < 4; ++i) data[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  static constexpr uint32_t kEdges[] = {0, 1, 2, 3, 59, 60, 61, 0xffffffffu, 0x80000000u, 0x7fffffffu,
                                        0x3f800000u /* 1.0f */, 0x3f800001u /* just above 1 */,
                                        0x7fc00000u /* NaN */, 0x7f800000u /* inf */, 0xbf800000u /* -1.0f */,
                                        1u << 30, (1u << 30) + 1};
  const uint32_t edge = kEdges[(seed / 16) % std::size(kEdges)];
  const std::size_t spans = std::min<std::size_t>(u32(44), (size - kSpansAt - 8) / 10);
  const std::size_t hashesAt = kSpansAt + spans * 10;
  const std::size_t hashes = hashesAt + 4 <= size - 8 ? std::min<std::size_t>(u32(hashesAt), (size - hashesAt - 12) / 12) : 0;
  switch (seed % 7) {
    case 0: put32(20 + 4 * ((seed / 7) % 2), edge); break;  // the mode or the stock cap
    case 1: put32(36 + 4 * ((seed / 7) % 2), edge); break;  // the hash interval or the build step
    case 2: put32(44, edge); break;                         // the span count
    case 3:  // a span's count or delta time
      if (spans > 0) put32(kSpansAt + 10 * ((seed / 7) % spans) + 4 * ((seed / 3) % 2), edge);
      break;
    case 4:  // a span's buttons or menu action
      if (spans > 0) data[kSpansAt + 10 * ((seed / 7) % spans) + 8 + (seed / 3) % 2] = static_cast<uint8_t>(edge);
      break;
    case 5: put32(hashesAt, edge); break;  // the hash count
    case 6:  // a hash's frame
      if (hashes > 0) put32(hashesAt + 4 + 12 * ((seed / 7) % hashes), edge);
      break;
  }
}

std::size_t ResealSave(uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed) {
  if (seed % 8 == 0) return size;
  std::string text(reinterpret_cast<const char*>(data), size);
  // The body ends where the last line that begins "checksum=" begins (or at the end, when none does).
  std::size_t last = text.rfind("\nchecksum=");
  std::size_t body = last == std::string::npos ? (text.rfind("checksum=", 0) == 0 ? 0 : text.size()) : last + 1;
  std::string sealed = text.substr(0, body);
  if (!sealed.empty() && sealed.back() != '\n') sealed += '\n';
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv1a64(sealed.data(), sealed.size())));
  sealed += std::string("checksum=") + hex + "\n";
  if (sealed.size() > maxSize) return size;
  std::memcpy(data, sealed.data(), sealed.size());
  return sealed.size();
}

std::size_t ResealReplay(uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed) {
  static constexpr char kMagic[8] = {'P', 'M', 'R', 'E', 'P', 'L', 'A', 'Y'};
  if (seed % 8 == 0 || size < 12 + 8 || maxSize < size) return size;
  std::memcpy(data, kMagic, sizeof kMagic);
  if (seed % 8 != 1) {
    data[8] = static_cast<uint8_t>(1 + (seed / 8) % kReplayVersion);  // a version this build reads
    data[9] = data[10] = data[11] = 0;
  }
  PutU64(data + size - 8, Fnv1a64(data, size - 8));
  return size;
}

void ReplayFile(const uint8_t* data, std::size_t size) {
  ReadError error;
  auto reader = ReplayReader::Parse(Text(data, size), error);
  if (!reader) {
    if (error.what.empty()) Broken("a refused replay file came without a message");
    return;
  }
  ReplayFrame frame;
  uint32_t n = 0;
  // A long replay is valid; reading the first stretch of it is enough to walk every span kind.
  while (n < 100000 && reader->Next(frame)) {
    ++n;
    if (!(frame.dt > 0 && frame.dt <= 1)) Broken("a replay frame was handed out with a delta time out of range");
    reader->CheckHash(n, 0);
  }
  if (n < 100000 && n != reader->TotalFrames()) Broken("a replay handed out another number of frames than it holds");
}

}  // namespace Pellmora::FuzzInputs
