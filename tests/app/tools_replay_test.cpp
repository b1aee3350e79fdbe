// The replay file: what is written reads back the same, and every kind of bad file is refused with a
// message that names the fault.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/tools/replay.h"
#include "app/tools/state_hash.h"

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
  std::string error;
  auto reader = ReplayReader::Parse(rec.Encode(), error);
  ASSERT_TRUE(reader) << error;
  EXPECT_EQ(reader->Header(), (ReplayHeader{42, 1, 1, 0xabcdef, 60, 0.02f}));
  EXPECT_EQ(reader->TotalFrames(), 150u);
  ASSERT_EQ(reader->Hashes().size(), 2u);
  EXPECT_EQ(reader->Hashes()[1], (ReplayHash{120, 1120}));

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
  // 150 / 17 is 8 in whole numbers, and frame 100, no multiple of 17, makes it 9. Frame 1 has a
  // menu action but no buttons, so it is not counted.
  EXPECT_EQ(taps, 150u / 17 + 1);
  // The loop has read to the end, so Next gives a frame again only because of the rewind.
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
  std::string error;
  auto reader = ReplayReader::Parse(SampleRecording().Encode(), error);
  ASSERT_TRUE(reader);
  // A frame without a stored hash passes whatever value is given, and it is not counted:
  // HashesChecked ends at 2, for frames 60 and 120, the failed check included.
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
    std::string error;
    // Only the refusal and some message are asked for, as the fault named may depend on where the
    // cut falls. The error string is new for each cut, so no earlier message can stand in for a
    // missing one.
    EXPECT_FALSE(ReplayReader::Parse(std::string_view(bytes).substr(0, n), error)) << "cut at " << n;
    EXPECT_FALSE(error.empty());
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
  // Left unsealed on purpose: the bit is in the first span's delta time, but the checksum has to
  // catch it first.
  flipped[kFirstSpanAt + 5] ^= 0x10;
  std::string version = good;
  // Not resealed either, yet "version 7" is expected: the version is judged before the checksum,
  // so a file of another version is not reported as damaged.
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
  // The old checksum goes back on the end because Resealed cuts off the last 8 bytes; without it
  // the cut would take the extra byte and part of the real contents.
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
    std::string error;
    EXPECT_FALSE(ReplayReader::Parse(c.bytes, error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

TEST(ReplayFile, HashesOutOfOrderAreRefused) {
  ReplayRecorder rec({});
  for (int i = 0; i < 120; ++i) rec.AddFrame({1.0f / 30.0f, 0, MenuAction::None});
  rec.StoreHash(120, 1);
  // The recorder keeps hashes in the order they are given, and the reader refuses them. Both
  // frames lie within the 120 recorded, so the order is the only fault. The message counts from 0:
  // "state hash 1" is the second one.
  rec.StoreHash(60, 2);
  std::string error;
  EXPECT_FALSE(ReplayReader::Parse(rec.Encode(), error));
  EXPECT_NE(error.find("state hash 1 is for frame 60"), std::string::npos) << error;
}

TEST(ReplayFile, MissingFileIsNamed) {
  std::string error;
  EXPECT_FALSE(ReplayReader::Load("/nonexistent/run.replay", error));
  EXPECT_NE(error.find("/nonexistent/run.replay"), std::string::npos);
}

}  // namespace
}  // namespace Pellmora
