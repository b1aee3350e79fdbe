#pragma once
// Replays: a run saved as its seed, the scene file's checksum and, per frame, the delta time and the
// inputs, with a state hash every 60 frames, so that playing it again can prove it went the same way.
//
// The file (little-endian):
//   "PMREPLAY" u32 version  u64 seed  i32 mode  i32 stockCap  u64 sceneChecksum  u32 hashInterval
//   f32 buildDt
//   u32 spanCount, then per span: u32 frames  f32 dt  u8 buttons  u8 menu   (frames alike in a row)
//   u32 hashCount, then per hash: u32 frame  u64 hash                    (frame = frames stepped so far)
//   u64 checksum: FNV-1a 64 of every byte before it
// A file that is cut short, has another version, a bad checksum or values out of range is refused with
// a message that names what is wrong.
//
// A recording starts from a new runner: Build(seed) with the frame time buildDt on an engine whose game
// clock starts at 0, then frame 1. Each frame's menu action is applied before that frame's step, then its
// buttons are pressed, then the engine steps by its dt.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Pellmora {

// What the menu did before a frame's step. The driver (the headless runner or the window) applies it
// through the menu layer's logic, exactly as it did while recording.
enum class MenuAction : uint8_t { None = 0, StartMode0, StartMode1, StartMode2, Restart, End, Count };
const char* MenuActionName(MenuAction a);

struct ReplayFrame {
  static constexpr uint8_t kMouse = 1;  // mouse button 0 pressed down
  static constexpr uint8_t kSpace = 2;  // space key pressed down
  float dt = 0;
  uint8_t buttons = 0;
  MenuAction menu = MenuAction::None;
  friend bool operator==(const ReplayFrame&, const ReplayFrame&) = default;
};

struct ReplayHeader {
  uint64_t seed = 1;
  int32_t mode = 0;
  int32_t stockCap = -1;  // every pool stock cut to this many, or -1 for the scene's own
  uint64_t sceneChecksum = 0;
  uint32_t hashInterval = 60;
  float buildDt = 1.0f / 30.0f;  // the frame time of the step that builds the scene
  friend bool operator==(const ReplayHeader&, const ReplayHeader&) = default;
};

struct ReplayHash {
  uint32_t frame = 0;
  uint64_t hash = 0;
  friend bool operator==(const ReplayHash&, const ReplayHash&) = default;
};

// Frames in a row that are alike (quiet play) are stored once, with their count.
struct ReplaySpan {
  uint32_t count;
  ReplayFrame frame;
};

class ReplayRecorder {
 public:
  static constexpr uint32_t kVersion = 1;

  explicit ReplayRecorder(const ReplayHeader& header);
  // Called once per stepped frame, in order; StoreHash after the step when the frame count is a
  // multiple of the header's interval (WantsHash tells).
  void AddFrame(const ReplayFrame& frame);
  bool WantsHash(uint32_t framesStepped) const;
  void StoreHash(uint32_t framesStepped, uint64_t hash);

  std::string Encode() const;
  // False with `error` set when the file cannot be written.
  bool Save(const std::string& path, std::string& error) const;
  uint32_t Frames() const { return frames; }

 private:
  ReplayHeader header;
  std::vector<ReplaySpan> spans;
  std::vector<ReplayHash> hashes;
  uint32_t frames = 0;
};

class ReplayReader {
 public:
  // Parses a whole file's bytes; nullopt with `error` naming the fault.
  static std::optional<ReplayReader> Parse(std::string_view bytes, std::string& error);
  static std::optional<ReplayReader> Load(const std::string& path, std::string& error);

  const ReplayHeader& Header() const { return header; }
  uint32_t TotalFrames() const { return totalFrames; }
  const std::vector<ReplayHash>& Hashes() const { return hashes; }

  // The frames in order; false once all have been handed out. Rewind starts over.
  bool Next(ReplayFrame& frame);
  void Rewind();
  uint32_t FramesRead() const { return framesRead; }

  // After each step: compares the stored hash for this frame count, if there is one. False on the
  // first mismatch; FirstMismatch then tells where. Frames without a stored hash always pass.
  bool CheckHash(uint32_t framesStepped, uint64_t hash);
  const std::optional<ReplayHash>& FirstMismatch() const { return mismatch; }
  uint64_t ActualAtMismatch() const { return mismatchActual; }
  uint32_t HashesChecked() const { return hashesChecked; }

 private:
  ReplayHeader header;
  std::vector<ReplaySpan> spans;
  std::vector<ReplayHash> hashes;
  uint32_t totalFrames = 0;
  std::size_t spanIndex = 0;
  uint32_t usedInSpan = 0;
  uint32_t framesRead = 0;
  std::size_t hashIndex = 0;
  uint32_t hashesChecked = 0;
  std::optional<ReplayHash> mismatch;
  uint64_t mismatchActual = 0;
};

// FNV-1a 64 of a file's bytes (the scene checksum); nullopt when it cannot be read.
std::optional<uint64_t> FileChecksum(const std::string& path);

// A checksum or hash as the replay messages print it: 0x and 16 hex digits.
std::string HashText(uint64_t v);

}  // namespace Pellmora
