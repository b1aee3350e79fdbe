// The replay file: what is written reads back the same, and every kind of bad file is refused with a
// message that names the fault.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "app/tools/replay.h"
#include "app/tools/state_hash.h"
#include "tests/support/temp_folder.h"

namespace Pellmora {
namespace {

// Builds the run that most tests below share: 150 frames, a menu action on frame 1, the mouse on
// the 8 multiples of 17 up to 136, mouse and space together on frame 100, and a shorter delta time
// from frame 121 on. The tests repeat these numbers, so a change here must be carried through to
// them.
ReplayRecorder SampleRecording() {
  ReplayRecorder r({.seed = 42, .mode = 1, .stockCap = 1, .sceneChecksum = 0xabcdef, .hashInterval = 60, .buildDt = 0.02f});
  for (uint32_t f = 1; f <= 150; ++f) {
    ReplayFrame frame{1.0f / 30.0f, 0, MenuAction::None};
    if (f == 1) frame.menu = MenuAction::StartMode1;
    if (f % 17 == 0) frame.buttons = ReplayFrame::kMouse;
    if (f == 100) frame.buttons = ReplayFrame::kMouse | ReplayFrame::kSpace;
    if (f > 120) frame.dt = 1.0f / 60.0f;
    r.AddFrame(frame);
    // With an interval of 60 this stores two hashes in 150 frames: 1060 for frame 60 and 1120 for
    // frame 120.
    if (r.WantsHash(f)) r.StoreHash(f, 1000 + f);
  }
  return r;
}

// Rewrites the trailing checksum, so that a fault inside the contents reaches the content checks.
std::string Resealed(std::string bytes) {
  // Needs at least 8 bytes: on a shorter string the unsigned subtraction would wrap to a huge
  // size.
  bytes.resize(bytes.size() - 8);
  uint64_t sum = Fnv1a64(bytes.data(), bytes.size());
  // The sum is stored lowest byte first, whatever the byte order of the machine.
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(sum >> (8 * i)));
  return bytes;
}

// Overwrites four bytes in place, lowest first, so the size and the offsets of all later fields
// stay as they were.
void PutU32(std::string& bytes, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

// Offsets in the sample file.
constexpr std::size_t kVersionAt = 8;
// These follow the layout that Encode writes and must move with it.
constexpr std::size_t kModeAt = 20;
constexpr std::size_t kIntervalAt = 36;
constexpr std::size_t kBuildDtAt = 40;
// The count takes bytes 44 to 47. Within a span the frame count is at +0, the delta time at +4,
// the buttons at +8 and the menu action at +9, which is where the bad files below are altered.
constexpr std::size_t kFirstSpanAt = 48;  // after the span count

TEST(ReplayFile, ReadsBackEveryFrameAndHash) {
  ReplayRecorder rec = SampleRecording();
  ReadError error;
  auto reader = ReplayReader::Parse(rec.Encode(), error);
  ASSERT_TRUE(reader) << error.Message();
  EXPECT_EQ(reader->Header(), (ReplayHeader{42, 1, 1, 0xabcdef, 60, 0.02f}));
  EXPECT_EQ(reader->TotalFrames(), 150u);
  ASSERT_EQ(reader->Hashes().size(), 3u) << "after frame 1, then every 60";
  EXPECT_EQ(reader->Hashes()[0], (ReplayHash{1, 1001}));
  EXPECT_EQ(reader->Hashes()[2], (ReplayHash{120, 1120}));

  ReplayFrame frame;
  uint32_t n = 0, taps = 0;
  while (reader->Next(frame)) {
    ++n;
    if (n == 1) {
      EXPECT_EQ(frame.menu, MenuAction::StartMode1);
    }
    if (n == 100) {
      EXPECT_EQ(frame.buttons, ReplayFrame::kMouse | ReplayFrame::kSpace);
    }
    if (frame.buttons) ++taps;
    EXPECT_FLOAT_EQ(frame.dt, n > 120 ? 1.0f / 60.0f : 1.0f / 30.0f) << "frame " << n;
  }
  EXPECT_EQ(n, 150u);
  EXPECT_EQ(taps, 150u / 17 + 1);
  reader->Rewind();
  EXPECT_TRUE(reader->Next(frame));
  EXPECT_EQ(frame.menu, MenuAction::StartMode1);
}

TEST(ReplayFile, QuietFramesShareOneSpan) {
  ReplayRecorder rec({});
  for (int i = 0; i < 10000; ++i) rec.AddFrame({1.0f / 30.0f, 0, MenuAction::None});
  // The 48 bytes before the first span and the 8 of the checksum leave at most 43 for the rest,
  // while even one byte per frame would take 10,000.
  EXPECT_LT(rec.Encode().size(), 100u);
}

TEST(ReplayFile, HashCheckNamesTheFirstFrameThatDiffers) {
  ReadError error;
  auto reader = ReplayReader::Parse(SampleRecording().Encode(), error);
  ASSERT_TRUE(reader);
  EXPECT_TRUE(reader->CheckHash(59, 7));  // no hash stored for frame 59
  EXPECT_TRUE(reader->CheckHash(60, 1060));
  EXPECT_FALSE(reader->CheckHash(120, 5));
  ASSERT_TRUE(reader->FirstMismatch());
  EXPECT_EQ(reader->FirstMismatch()->frame, 120u);
  EXPECT_EQ(reader->ActualAtMismatch(), 5u);
  EXPECT_EQ(reader->HashesChecked(), 2u);
}

TEST(ReplayFile, EveryCutIsRefused) {
  std::string bytes = SampleRecording().Encode();
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    ReadError error;
    EXPECT_FALSE(ReplayReader::Parse(std::string_view(bytes).substr(0, n), error)) << "cut at " << n;
    EXPECT_TRUE(error);
  }
}

TEST(ReplayFile, BadFilesNameTheirFault) {
  const std::string good = SampleRecording().Encode();
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  std::string flipped = good;
  flipped[kFirstSpanAt + 5] ^= 0x10;
  std::string version = good;
  PutU32(version, kVersionAt, 7);
  std::string mode = good;
  PutU32(mode, kModeAt, 9);
  std::string interval = good;
  PutU32(interval, kIntervalAt, 0);
  std::string buildDt = good;
  PutU32(buildDt, kBuildDtAt, 0xbf800000u);  // -1
  std::string emptySpan = good;
  PutU32(emptySpan, kFirstSpanAt, 0);
  std::string badDt = good;
  PutU32(badDt, kFirstSpanAt + 4, 0x7fc00000u);  // NaN
  std::string badMenu = good;
  badMenu[kFirstSpanAt + 9] = 17;
  std::string badButtons = good;
  badButtons[kFirstSpanAt + 8] = 8;
  // One byte more just before the checksum.
  std::string trailing = good.substr(0, good.size() - 8);
  trailing += 'x';
  trailing += good.substr(good.size() - 8);
  const Case cases[] = {
      {"empty", "", "cut short"},
      {"another file", "PNG\x89 not a replay at all", "not a replay file"},
      {"other version", version, "version 7"},
      {"damaged byte", flipped, "bad checksum"},
      {"mode", Resealed(mode), "game mode 9"},
      {"interval", Resealed(interval), "hash interval is 0"},
      {"build step", Resealed(buildDt), "build step's delta time"},
      {"empty span", Resealed(emptySpan), "holds no frames"},
      {"delta time", Resealed(badDt), "delta time"},
      {"menu action", Resealed(badMenu), "unknown menu action 17"},
      {"buttons", Resealed(badButtons), "unknown input bits 8"},
      {"trailing bytes", Resealed(trailing), "bytes follow"},
  };
  for (const Case& c : cases) {
    ReadError error;
    EXPECT_FALSE(ReplayReader::Parse(c.bytes, error)) << c.what;
    EXPECT_NE(error.Message().find(c.message), std::string::npos) << c.what << ": " << error.Message();
  }
}

// A run of quiet frames as a file: one span of `frames` and the given hashes, in the format of `version`.
std::string QuietRun(uint32_t version, uint32_t frames, std::initializer_list<uint32_t> hashAt) {
  ReplayRecorder rec({.version = version});
  if (frames > 0) rec.AddFrame({1.0f / 30.0f, 0, MenuAction::None});
  for (uint32_t f : hashAt) rec.StoreHash(f, f);
  std::string bytes = rec.Encode();
  if (frames > 0) PutU32(bytes, kFirstSpanAt, frames);
  return Resealed(bytes);
}

// The reader takes what the recorder can write and no more: at most kMaxRecordFrames frames (a few bytes
// of quiet frames would otherwise play for hours), and the state hash a recording stores first (frame 1,
// or in version 1 the first interval's end), without which nothing of the run is checked.
TEST(ReplayFile, TakesNoMoreFramesThanARecordingHoldsAndNeedsItsFirstHash) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;  // null: read
  } cases[] = {
      {"2^30 quiet frames in 70 bytes", QuietRun(2, 1u << 30, {}), "more than 25000000 frames, the most a recording holds"},
      {"one frame too many", QuietRun(2, kMaxRecordFrames + 1, {1}), "more than 25000000 frames"},
      {"the longest recording", QuietRun(2, kMaxRecordFrames, {1, 60}), nullptr},
      {"no hash", QuietRun(2, 150, {}), "no state hash at all; a recording of 150 frames holds one for frame 1"},
      {"frame 1's hash taken out", QuietRun(2, 150, {60, 120}),
       "the first state hash is for frame 60; a recording of 150 frames holds one for frame 1"},
      {"version 1, hashed from frame 60", QuietRun(1, 150, {60, 120}), nullptr},
      {"version 1, no hash", QuietRun(1, 150, {}), "no state hash at all; a recording of 150 frames holds one for frame 60"},
      {"version 1, shorter than its interval", QuietRun(1, 59, {}), nullptr},
      {"no frames", QuietRun(2, 0, {}), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadError error;
    auto reader = ReplayReader::Parse(c.bytes, error);
    if (!c.message) {
      EXPECT_TRUE(reader) << error.Message();
      continue;
    }
    EXPECT_FALSE(reader);
    EXPECT_NE(error.Message().find(c.message), std::string::npos) << error.Message();
  }
  EXPECT_EQ(QuietRun(2, 1u << 30, {}).size(), 70u);
}

TEST(ReplayFile, HashesOutOfOrderAreRefused) {
  ReplayRecorder rec({});
  for (int i = 0; i < 120; ++i) rec.AddFrame({1.0f / 30.0f, 0, MenuAction::None});
  rec.StoreHash(120, 1);
  rec.StoreHash(60, 2);
  ReadError error;
  EXPECT_FALSE(ReplayReader::Parse(rec.Encode(), error));
  EXPECT_NE(error.Message().find("state hash 1 is for frame 60"), std::string::npos) << error.Message();
}

// Reading and writing report alike: the file as the error's source, what is wrong after it.
TEST(ReplayFile, AFileThatCannotBeReadOrWrittenIsNamed) {
  ReadError error;
  EXPECT_FALSE(ReplayReader::Load("/nonexistent/run.replay", error));
  EXPECT_EQ(error.source, "replay file /nonexistent/run.replay");
  EXPECT_EQ(error.Message().rfind("replay file /nonexistent/run.replay: ", 0), 0u) << error.Message();
  const ReadError written = SampleRecording().Save("/nonexistent/run.replay");
  ASSERT_TRUE(written);
  EXPECT_EQ(written.source, "replay file /nonexistent/run.replay");
  EXPECT_FALSE(written.what.empty());
  EXPECT_FALSE(FileChecksum("/nonexistent/x.scene.json", error));
  EXPECT_EQ(error.source, "/nonexistent/x.scene.json");
}

// A long recording keeps only its latest spans and hashes in memory, the rest in a temporary file; what
// it writes is the same file, span for span, whether it went through the temporary or not.
TEST(ReplayFile, ALongRecordingWritesEveryFrameThroughItsTemporary) {
  ReplayRecorder rec({.seed = 9, .mode = 2});
  const uint32_t frames = 30000;  // every other frame taps: one span per frame, far past what stays in memory
  for (uint32_t f = 1; f <= frames; ++f) {
    rec.AddFrame({1.0f / 30.0f, static_cast<uint8_t>(f % 2 ? ReplayFrame::kMouse : 0), MenuAction::None});
    if (rec.WantsHash(f)) rec.StoreHash(f, f * 7u);
  }
  const Testing::TempFolder folder("long-replay");
  const std::string path = (folder / "long.replay").string();
  ReadError error = rec.Save(path);
  ASSERT_FALSE(error) << error.Message();
  auto reader = ReplayReader::Load(path, error);
  ASSERT_TRUE(reader) << error.Message();
  EXPECT_EQ(reader->TotalFrames(), frames);
  ASSERT_EQ(reader->Hashes().size(), frames / 60 + 1);
  EXPECT_EQ(reader->Hashes().back(), (ReplayHash{frames, frames * 7u}));
  ReplayFrame frame;
  for (uint32_t f = 1; f <= frames; ++f) {
    ASSERT_TRUE(reader->Next(frame));
    ASSERT_EQ(frame.buttons, f % 2 ? ReplayFrame::kMouse : 0) << "frame " << f;
  }
  std::ifstream file(path, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(file)), {});
  EXPECT_EQ(rec.Encode(), written) << "the file and the bytes in memory are one";
}

}  // namespace
}  // namespace Pellmora
