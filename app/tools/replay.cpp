#include "app/tools/replay.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "app/tools/state_hash.h"

namespace Pellmora {

namespace {

constexpr char kMagic[8] = {'P', 'M', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr std::size_t kSpanBytes = 4 + 4 + 1 + 1;
constexpr std::size_t kHashBytes = 4 + 8;
// One frame longer than a second of real time is not a frame the game makes.
constexpr float kMaxDt = 1.0f;
constexpr uint64_t kMaxFrames = 1u << 30;

class Writer {
 public:
  std::string out;
  void Raw(const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); }
  void U8(uint8_t v) { out.push_back(static_cast<char>(v)); }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
  }
};

class Cursor {
 public:
  explicit Cursor(std::string_view b) : bytes(b) {}
  std::string_view bytes;
  std::size_t at = 0;
  const char* what = "";  // the part being read, for the message on a cut file

  bool Has(std::size_t n) const { return bytes.size() - at >= n; }
  std::size_t Left() const { return bytes.size() - at; }
  uint8_t U8() { return static_cast<uint8_t>(bytes[at++]); }
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(U8()) << (8 * i);
    return v;
  }
  uint64_t U64() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(U8()) << (8 * i);
    return v;
  }
  float F32() {
    uint32_t bits = U32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
};

void EncodeFrame(Writer& w, uint32_t count, const ReplayFrame& f) {
  w.U32(count);
  w.F32(f.dt);
  w.U8(f.buttons);
  w.U8(static_cast<uint8_t>(f.menu));
}

}  // namespace

const char* MenuActionName(MenuAction a) {
  switch (a) {
    case MenuAction::None: return "none";
    case MenuAction::StartMode0: return "start mode 0";
    case MenuAction::StartMode1: return "start mode 1";
    case MenuAction::StartMode2: return "start mode 2";
    case MenuAction::Restart: return "restart";
    case MenuAction::End: return "end";
    case MenuAction::Count: break;
  }
  return "?";
}

// --- recorder

ReplayRecorder::ReplayRecorder(const ReplayHeader& h) : header(h) {
  if (header.hashInterval == 0) header.hashInterval = 60;
}

void ReplayRecorder::AddFrame(const ReplayFrame& frame) {
  ++frames;
  if (!spans.empty() && spans.back().frame == frame && spans.back().count < UINT32_MAX) {
    ++spans.back().count;
    return;
  }
  spans.push_back({1, frame});
}

bool ReplayRecorder::WantsHash(uint32_t framesStepped) const {
  return framesStepped > 0 && framesStepped % header.hashInterval == 0;
}

void ReplayRecorder::StoreHash(uint32_t framesStepped, uint64_t hash) { hashes.push_back({framesStepped, hash}); }

std::string ReplayRecorder::Encode() const {
  Writer w;
  w.Raw(kMagic, sizeof kMagic);
  w.U32(kVersion);
  w.U64(header.seed);
  w.U32(static_cast<uint32_t>(header.mode));
  w.U32(static_cast<uint32_t>(header.stockCap));
  w.U64(header.sceneChecksum);
  w.U32(header.hashInterval);
  w.F32(header.buildDt);
  w.U32(static_cast<uint32_t>(spans.size()));
  for (const ReplaySpan& s : spans) EncodeFrame(w, s.count, s.frame);
  w.U32(static_cast<uint32_t>(hashes.size()));
  for (const ReplayHash& h : hashes) {
    w.U32(h.frame);
    w.U64(h.hash);
  }
  w.U64(Fnv1a64(w.out.data(), w.out.size()));
  return w.out;
}

bool ReplayRecorder::Save(const std::string& path, std::string& error) const {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  std::string bytes = Encode();
  if (file) file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (file) file.close();
  if (!file) {
    error = "cannot write replay file " + path;
    return false;
  }
  return true;
}

// --- reader

std::optional<ReplayReader> ReplayReader::Parse(std::string_view bytes, std::string& error) {
  Cursor in(bytes);
  auto cut = [&]() {
    error = std::string("the file is cut short (") + in.what + ", at byte " + std::to_string(in.at) + " of " +
            std::to_string(bytes.size()) + ")";
    return std::nullopt;
  };
  ReplayReader r;

  in.what = "the header";
  if (!in.Has(sizeof kMagic)) return cut();
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    error = "not a replay file (it does not begin with PMREPLAY)";
    return std::nullopt;
  }
  in.at = sizeof kMagic;
  if (!in.Has(4)) return cut();
  uint32_t version = in.U32();
  if (version != ReplayRecorder::kVersion) {
    error = "replay format version " + std::to_string(version) + ", this build reads version " +
            std::to_string(ReplayRecorder::kVersion);
    return std::nullopt;
  }
  // The checksum is tested before the contents, so a damaged file is called damaged, not odd.
  if (bytes.size() < in.at + 8) return cut();
  {
    std::size_t body = bytes.size() - 8;
    Cursor tail(bytes);
    tail.at = body;
    uint64_t stored = tail.U64();
    uint64_t actual = Fnv1a64(bytes.data(), body);
    if (stored != actual) {
      error = "bad checksum (stored " + HashText(stored) + ", the contents give " + HashText(actual) +
              "): the file is damaged or cut short";
      return std::nullopt;
    }
    in.bytes = bytes.substr(0, body);
  }

  if (!in.Has(8 + 4 + 4 + 8 + 4 + 4)) return cut();
  r.header.seed = in.U64();
  r.header.mode = static_cast<int32_t>(in.U32());
  r.header.stockCap = static_cast<int32_t>(in.U32());
  r.header.sceneChecksum = in.U64();
  r.header.hashInterval = in.U32();
  r.header.buildDt = in.F32();
  if (r.header.mode < 0 || r.header.mode > 2) {
    error = "game mode " + std::to_string(r.header.mode) + " is not 0, 1 or 2";
    return std::nullopt;
  }
  if (r.header.stockCap < -1) {
    error = "stock cap " + std::to_string(r.header.stockCap) + " is below -1";
    return std::nullopt;
  }
  if (r.header.hashInterval == 0) {
    error = "the hash interval is 0";
    return std::nullopt;
  }
  if (!std::isfinite(r.header.buildDt) || r.header.buildDt <= 0 || r.header.buildDt > kMaxDt) {
    error = "the build step's delta time " + std::to_string(r.header.buildDt) + " is outside (0, 1] s";
    return std::nullopt;
  }

  in.what = "the frames";
  if (!in.Has(4)) return cut();
  uint32_t spanCount = in.U32();
  if (in.Left() / kSpanBytes < spanCount) return cut();
  r.spans.reserve(spanCount);
  uint64_t total = 0;
  for (uint32_t i = 0; i < spanCount; ++i) {
    ReplaySpan s;
    s.count = in.U32();
    s.frame.dt = in.F32();
    s.frame.buttons = in.U8();
    uint8_t menu = in.U8();
    std::string where = "frame span " + std::to_string(i) + " (from frame " + std::to_string(total + 1) + ")";
    if (s.count == 0) {
      error = where + " holds no frames";
      return std::nullopt;
    }
    if (!std::isfinite(s.frame.dt) || s.frame.dt <= 0 || s.frame.dt > kMaxDt) {
      error = where + " has the delta time " + std::to_string(s.frame.dt) + ", outside (0, 1] s";
      return std::nullopt;
    }
    if (s.frame.buttons & ~(ReplayFrame::kMouse | ReplayFrame::kSpace)) {
      error = where + " has unknown input bits " + std::to_string(s.frame.buttons);
      return std::nullopt;
    }
    if (menu >= static_cast<uint8_t>(MenuAction::Count)) {
      error = where + " has the unknown menu action " + std::to_string(menu);
      return std::nullopt;
    }
    s.frame.menu = static_cast<MenuAction>(menu);
    total += s.count;
    if (total > kMaxFrames) {
      error = "more than " + std::to_string(kMaxFrames) + " frames";
      return std::nullopt;
    }
    r.spans.push_back(s);
  }
  r.totalFrames = static_cast<uint32_t>(total);

  in.what = "the state hashes";
  if (!in.Has(4)) return cut();
  uint32_t hashCount = in.U32();
  if (in.Left() / kHashBytes < hashCount) return cut();
  r.hashes.reserve(hashCount);
  for (uint32_t i = 0; i < hashCount; ++i) {
    ReplayHash h;
    h.frame = in.U32();
    h.hash = in.U64();
    if (h.frame == 0 || h.frame > r.totalFrames || (!r.hashes.empty() && h.frame <= r.hashes.back().frame)) {
      error = "state hash " + std::to_string(i) + " is for frame " + std::to_string(h.frame) +
              ", not after the previous one and within the " + std::to_string(r.totalFrames) + " frames";
      return std::nullopt;
    }
    r.hashes.push_back(h);
  }
  if (in.Left() != 0) {
    error = std::to_string(in.Left()) + " bytes follow the state hashes";
    return std::nullopt;
  }
  return r;
}

std::optional<ReplayReader> ReplayReader::Load(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open replay file " + path;
    return std::nullopt;
  }
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) {
    error = "cannot read replay file " + path;
    return std::nullopt;
  }
  auto r = Parse(bytes, error);
  if (!r) error = "replay file " + path + ": " + error;
  return r;
}

bool ReplayReader::Next(ReplayFrame& frame) {
  while (spanIndex < spans.size() && usedInSpan >= spans[spanIndex].count) {
    ++spanIndex;
    usedInSpan = 0;
  }
  if (spanIndex >= spans.size()) return false;
  frame = spans[spanIndex].frame;
  ++usedInSpan;
  ++framesRead;
  return true;
}

void ReplayReader::Rewind() {
  spanIndex = 0;
  usedInSpan = 0;
  framesRead = 0;
  hashIndex = 0;
  hashesChecked = 0;
  mismatch.reset();
}

bool ReplayReader::CheckHash(uint32_t framesStepped, uint64_t hash) {
  if (mismatch) return false;
  while (hashIndex < hashes.size() && hashes[hashIndex].frame < framesStepped) ++hashIndex;
  if (hashIndex >= hashes.size() || hashes[hashIndex].frame != framesStepped) return true;
  ++hashesChecked;
  if (hashes[hashIndex].hash == hash) return true;
  mismatch = hashes[hashIndex];
  mismatchActual = hash;
  return false;
}

std::optional<uint64_t> FileChecksum(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return std::nullopt;
  return Fnv1a64(bytes.data(), bytes.size());
}

std::string HashText(uint64_t v) {
  char text[19];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
  return text;
}

}  // namespace Pellmora
