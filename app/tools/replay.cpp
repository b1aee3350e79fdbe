/*
 * Turns a run's frames and state hashes into the bytes of a replay file, and such bytes back into
 * frames to step and hashes to compare. When recording, AddFrame folds like frames into an open
 * span, closed spans and hashes collect in two Spills, and Write streams them with a running
 * checksum to a string or a file. When reading, Parser checks the bytes section by section and
 * fills a ReplayReader, whose Next and CheckHash move separate cursors forward. The encoders and
 * the Parser must agree on field order and width, since the file carries no tags.
 */
#include "app/tools/replay.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "app/tools/state_hash.h"
#include "platform/files/output_file.h"

namespace Pellmora {

namespace {

constexpr char kMagic[8] = {'P', 'M', 'R', 'E', 'P', 'L', 'A', 'Y'};
// The size of a record as EncodeSpan writes it, 10 bytes. The recorder's spans{10} and hashes{12}
// repeat these two sizes by hand, so a changed layout must be changed there too.
constexpr std::size_t kSpanBytes = 4 + 4 + 1 + 1;
constexpr std::size_t kHashBytes = 4 + 8;
constexpr std::size_t kHeaderBytes = 8 + 4 + 8 + 4 + 4 + 8 + 4 + 4;
// Records kept in memory before they go to the recorder's temporary file.
constexpr std::size_t kSpillAt = 4096;

void PutU8(std::string& out, uint8_t v) { out.push_back(static_cast<char>(v)); }
// Shifting puts the low byte first whatever the machine's own byte order: 0x01020304 goes out as
// 04 03 02 01.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) PutU8(out, static_cast<uint8_t>(v >> (8 * i)));
}
void PutU64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) PutU8(out, static_cast<uint8_t>(v >> (8 * i)));
}
// Copies the bit pattern, so the delta time read back is the exact float that was stepped; a
// rounded one could send the replay another way.
void PutF32(std::string& out, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  PutU32(out, bits);
}

std::string EncodeHeader(const ReplayHeader& h) {
  std::string out(kMagic, sizeof kMagic);
  PutU32(out, h.version);
  PutU64(out, h.seed);
  PutU32(out, static_cast<uint32_t>(h.mode));
  PutU32(out, static_cast<uint32_t>(h.stockCap));
  PutU64(out, h.sceneChecksum);
  PutU32(out, h.hashInterval);
  PutF32(out, h.buildDt);
  return out;
}

std::string EncodeSpan(uint32_t count, const ReplayFrame& f) {
  std::string out;
  PutU32(out, count);
  PutF32(out, f.dt);
  PutU8(out, f.buttons);
  PutU8(out, static_cast<uint8_t>(f.menu));
  return out;
}

// Where the bytes go: a string, or a file through OutputFile; both keep the running checksum.
struct StringOut {
  std::string bytes;
  // The FNV-1a 64 starting value, which must be the one Fnv1a64 uses when the Parser calls it
  // without a start. Feeding the sum back in makes the result independent of how the bytes are cut
  // into pieces.
  uint64_t sum = 14695981039346656037ull;
  bool operator()(std::string_view b) {
    sum = Fnv1a64(b.data(), b.size(), sum);
    bytes.append(b);
    return true;
  }
};

struct FileOut {
  OutputFile& file;
  uint64_t sum = 14695981039346656037ull;
  bool operator()(std::string_view b) {
    sum = Fnv1a64(b.data(), b.size(), sum);
    return file.Write(b);
  }
};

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

ReplayRecorder::Spill::~Spill() {
  if (file) std::fclose(file);
}

// The file handle is nulled in the source; otherwise both destructors would close it.
ReplayRecorder::Spill::Spill(Spill&& o) noexcept
    : recordBytes(o.recordBytes), memory(std::move(o.memory)), file(o.file), count(o.count), error(std::move(o.error)) {
  o.file = nullptr;
}

// For spans this is 4096 * 10 = 40960 bytes, exactly the size at which Push empties the memory, so
// appends stay within the reservation unless the temporary file fails.
ReplayRecorder::Spill::Spill(std::size_t bytes) : recordBytes(bytes) { memory.reserve(kSpillAt * recordBytes); }

// Takes one record of recordBytes bytes. Once the file has failed, error stays set and later
// records gather in memory without another attempt; the count goes on, but Replay refuses.
void ReplayRecorder::Spill::Push(std::string_view record) {
  memory.append(record);
  ++count;
  if (memory.size() < kSpillAt * recordBytes || !error.empty()) return;
  if (!file) file = std::tmpfile();
  if (!file || std::fwrite(memory.data(), 1, memory.size(), file) != memory.size()) {
    // Kept in memory then; Save reports it, as a full disk would fail the file itself too.
    error = std::string("cannot hold the recording in a temporary file (") + std::strerror(errno) + ")";
    return;
  }
  memory.clear();
}

// Sends the file's records first and the memory's after them, the order in which they were pushed.
// A 64 KiB piece may end inside a record, so out must treat what it gets as a plain stream of
// bytes.
template <class Out>
bool ReplayRecorder::Spill::Replay(Out&& out, ReadError& why) const {
  if (!error.empty()) {
    why = ReadError::Because(error);
    return false;
  }
  if (file) {
    std::fflush(file);
    std::rewind(file);
    char buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
      if (!out(std::string_view(buffer, n))) return false;
    if (std::ferror(file)) {
      why = ReadError::Because("cannot read back the recording's temporary file");
      return false;
    }
    // Back to the end, so that a Push after an Encode or Save appends behind the records already
    // there.
    std::fseek(file, 0, SEEK_END);
  }
  return out(memory);
}

// WantsHash divides by the interval and the reader refuses 0, so 0 is replaced here in the
// recorder's own copy of the header.
ReplayRecorder::ReplayRecorder(const ReplayHeader& h) : header(h) {
  if (header.hashInterval == 0) header.hashInterval = 60;
}

ReplayRecorder::~ReplayRecorder() = default;

ReplayRecorder::ReplayRecorder(ReplayRecorder&& o) noexcept
    : header(o.header),
      spans(std::move(o.spans)),
      hashes(std::move(o.hashes)),
      lastFrame(o.lastFrame),
      lastCount(o.lastCount),
      frames(o.frames) {}

// A lastCount of 0 means that no span is open. Frames A A A B leave the closed record (3, A) in
// spans and (1, B) open. The open span must be pushed before lastFrame is overwritten, or its
// frames would be lost.
void ReplayRecorder::AddFrame(const ReplayFrame& frame) {
  if (Full()) return;
  ++frames;
  if (lastCount > 0 && lastFrame == frame && lastCount < UINT32_MAX) {
    ++lastCount;
    return;
  }
  if (lastCount > 0) spans.Push(EncodeSpan(lastCount, lastFrame));
  lastFrame = frame;
  lastCount = 1;
}

// Asks about a frame already given to AddFrame. A count beyond frames, as happens once the
// recorder is full, gets no hash, because the reader refuses one for a frame the file does not
// hold. With an interval of 60, version 2 stores frames 1, 60, 120 and so on.
bool ReplayRecorder::WantsHash(uint32_t framesStepped) const {
  if (framesStepped == 0 || framesStepped > frames) return false;
  // Version 2 checks the first frame too, so a replay that begins another way fails at once.
  return framesStepped % header.hashInterval == 0 || (header.version >= 2 && framesStepped == 1);
}

void ReplayRecorder::StoreHash(uint32_t framesStepped, uint64_t hash) {
  std::string record;
  PutU32(record, framesStepped);
  PutU64(record, hash);
  hashes.Push(record);
}

// The counts precede their records, so the open span is counted in advance and written right after
// the closed ones. It stays open in the recorder, so recording can go on after a save.
template <class Out>
bool ReplayRecorder::Write(Out&& out, ReadError& error) const {
  std::string counts;
  PutU32(counts, static_cast<uint32_t>(spans.Count() + (lastCount > 0 ? 1 : 0)));
  if (!out(EncodeHeader(header)) || !out(counts) || !spans.Replay(out, error)) return false;
  if (lastCount > 0 && !out(EncodeSpan(lastCount, lastFrame))) return false;
  counts.clear();
  PutU32(counts, static_cast<uint32_t>(hashes.Count()));
  if (!out(counts) || !hashes.Replay(out, error)) return false;
  std::string sum;
  // Encoded before it is handed to out, so it covers the bytes before it and not itself.
  PutU64(sum, out.sum);
  return out(sum);
}

std::string ReplayRecorder::Encode() const {
  StringOut out;
  ReadError error;
  Write(out, error);
  return std::move(out.bytes);
}

ReadError ReplayRecorder::Save(const std::string& path) const {
  OutputFile file(path);
  FileOut out{file};
  ReadError why;
  if (file.Ok() && Write(out, why) && file.Commit()) return {};
  if (!why) why = ReadError::Because(file.Error());
  return why.In("replay file " + path);
}

// --- reader

// Reads a file in the order it is laid out: the header and its version, the checksum (before anything
// else is believed), the header's values, the frame spans, the state hashes, and nothing after them.
struct ReplayReader::Parser {
  std::string_view bytes;
  std::size_t at = 0;
  const char* part = "the header";  // for the message on a file cut short
  ReplayReader r;

  // Relies on at staying within bytes.size(), as the unsigned subtraction would wrap. The reading
  // methods below do not check for themselves, so a size test must come first.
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
  ReadError Cut() const {
    return ReadError::Because(std::string("the file is cut short (") + part + ", at byte " + std::to_string(at) +
                              " of " + std::to_string(bytes.size()) + ")");
  }
  static ReadError Bad(std::string what) { return ReadError::Because(std::move(what)); }
  static bool GoodDt(float dt) { return std::isfinite(dt) && dt > 0 && dt <= kMaxReplayDt; }

  // The version is read ahead of the checksum, so a file of another format version is reported as
  // that rather than as damaged.
  ReadError MagicAndVersion() {
    if (!Has(sizeof kMagic)) return Cut();
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
      return Bad("not a replay file (it does not begin with PMREPLAY)");
    at = sizeof kMagic;
    if (!Has(4)) return Cut();
    r.header.version = U32();
    if (r.header.version < 1 || r.header.version > kReplayVersion)
      return Bad("replay format version " + std::to_string(r.header.version) + ", this build reads versions 1 to " +
                 std::to_string(kReplayVersion));
    return {};
  }

  // Tested before the contents, so that a damaged file is called damaged, not odd.
  ReadError Checksum() {
    if (bytes.size() < at + 8) return Cut();
    const std::size_t body = bytes.size() - 8;
    // Reads the last 8 bytes by moving at to them and back. A recording of no frames has 60 bytes:
    // 44 of header, two counts of 4, and the checksum from byte 52.
    std::size_t keep = at;
    at = body;
    uint64_t stored = U64();
    at = keep;
    uint64_t actual = Fnv1a64(bytes.data(), body);
    if (stored != actual)
      return Bad("bad checksum (stored " + HashText(stored) + ", the contents give " + HashText(actual) +
                 "): the file is damaged or cut short");
    // Drops the checksum from the view, so that Left counts content alone and Nothing can ask for
    // exactly 0 bytes.
    bytes = bytes.substr(0, body);
    return {};
  }

  ReadError HeaderValues() {
    if (!Has(kHeaderBytes - sizeof kMagic - 4)) return Cut();
    ReplayHeader& h = r.header;
    h.seed = U64();
    h.mode = static_cast<int32_t>(U32());
    h.stockCap = static_cast<int32_t>(U32());
    h.sceneChecksum = U64();
    h.hashInterval = U32();
    h.buildDt = F32();
    if (h.mode < 0 || h.mode > 2) return Bad("game mode " + std::to_string(h.mode) + " is not 0, 1 or 2");
    if (h.stockCap < -1) return Bad("stock cap " + std::to_string(h.stockCap) + " is below -1");
    if (h.hashInterval == 0) return Bad("the hash interval is 0");
    if (!GoodDt(h.buildDt))
      return Bad("the build step's delta time " + std::to_string(h.buildDt) + " is outside (0, 1] s");
    return {};
  }

  ReadError Spans() {
    part = "the frames";
    if (!Has(4)) return Cut();
    uint32_t count = U32();
    // Tested before reserve, so a false count cannot take memory out of proportion to the file.
    // With 25 bytes left, two records fit and a count of 3 is refused.
    if (Left() / kSpanBytes < count) return Cut();
    r.spans.reserve(count);
    // 64 bits wide, so adding a 32-bit count cannot wrap before the limit is tested.
    uint64_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
      ReplaySpan s;
      s.count = U32();
      s.frame.dt = F32();
      s.frame.buttons = U8();
      uint8_t menu = U8();
      auto where = [&] {
        return "frame span " + std::to_string(i) + " (from frame " + std::to_string(total + 1) + ")";
      };
      if (s.count == 0) return Bad(where() + " holds no frames");
      if (!GoodDt(s.frame.dt))
        return Bad(where() + " has the delta time " + std::to_string(s.frame.dt) + ", outside (0, 1] s");
      if (s.frame.buttons & ~(ReplayFrame::kMouse | ReplayFrame::kSpace))
        return Bad(where() + " has unknown input bits " + std::to_string(s.frame.buttons));
      if (menu >= static_cast<uint8_t>(MenuAction::Count))
        return Bad(where() + " has the unknown menu action " + std::to_string(menu));
      s.frame.menu = static_cast<MenuAction>(menu);
      total += s.count;
      if (total > kMaxRecordFrames)
        return Bad("more than " + std::to_string(kMaxRecordFrames) + " frames, the most a recording holds");
      r.spans.push_back(s);
    }
    r.totalFrames = static_cast<uint32_t>(total);
    return {};
  }

  ReadError Hashes() {
    part = "the state hashes";
    if (!Has(4)) return Cut();
    uint32_t count = U32();
    if (Left() / kHashBytes < count) return Cut();
    r.hashes.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      ReplayHash h;
      h.frame = U32();
      h.hash = U64();
      // Frames must rise strictly, because CheckHash moves its cursor forward and does not look
      // back.
      if (h.frame == 0 || h.frame > r.totalFrames || (!r.hashes.empty() && h.frame <= r.hashes.back().frame))
        return Bad("state hash " + std::to_string(i) + " is for frame " + std::to_string(h.frame) +
                   ", not after the previous one and within the " + std::to_string(r.totalFrames) + " frames");
      r.hashes.push_back(h);
    }
    return FirstHash();
  }

  // Where the recorder stores its first hash (ReplayRecorder::WantsHash): a file without it was not
  // written as recorded, and would play through unchecked.
  ReadError FirstHash() const {
    const uint32_t first = r.header.version >= 2 ? 1 : r.header.hashInterval;
    // A run that ends before its first hash is due passes without one: 59 frames of version 1 at
    // an interval of 60 hold none, while in version 2 a single frame already needs its hash.
    if (r.totalFrames < first || (!r.hashes.empty() && r.hashes.front().frame == first)) return {};
    const std::string holds = "; a recording of " + std::to_string(r.totalFrames) + " frames holds one for frame " +
                              std::to_string(first);
    if (r.hashes.empty()) return Bad("no state hash at all" + holds);
    return Bad("the first state hash is for frame " + std::to_string(r.hashes.front().frame) + holds);
  }

  ReadError Nothing() const {
    if (Left() != 0) return Bad(std::to_string(Left()) + " bytes follow the state hashes");
    return {};
  }
};

// The steps share one read position, so each must start where the one before ended; the first
// error stops the chain.
std::optional<ReplayReader> ReplayReader::Parse(std::string_view bytes, ReadError& error) {
  Parser p{bytes};
  error = p.MagicAndVersion();
  if (!error) error = p.Checksum();
  if (!error) error = p.HeaderValues();
  if (!error) error = p.Spans();
  if (!error) error = p.Hashes();
  if (!error) error = p.Nothing();
  if (error) return std::nullopt;
  return std::move(p.r);
}

std::optional<ReplayReader> ReplayReader::Load(const std::string& path, ReadError& error) {
  const std::string source = "replay file " + path;
  InputFile file = ReadInputFile(path, kReplayInput);
  if (!file.Ok()) {
    error = ReadError::Because(file.error).In(source);
    return std::nullopt;
  }
  std::optional<ReplayReader> r = Parse(file.bytes, error);
  error.In(source);
  return r;
}

// Spans (3, A) and (1, B) give A, A, A, B and then false. Afterwards framesRead is the 1-based
// number of the frame just handed out, which is the count CheckHash expects.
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

// Expects rising frame counts. With hashes for frames 1 and 60, calls for 2 to 59 return true
// without comparing. After a mismatch the answer stays false until Rewind, so the first one
// remains on record.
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

std::optional<uint64_t> FileChecksum(const std::string& path, ReadError& error) {
  InputFile file = ReadInputFile(path, kSceneInput);
  if (!file.Ok()) {
    error = ReadError::Because(file.error).In(path);
    return std::nullopt;
  }
  return Fnv1a64(file.bytes.data(), file.bytes.size());
}

std::string HashText(uint64_t v) {
  char text[19];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
  return text;
}

}  // namespace Pellmora
