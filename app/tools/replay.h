#pragma once
// Replays: a run saved as its seed, the scene file's checksum and, per frame, the delta time and the
// inputs, with state hashes along the way, so that playing it again can prove it went the same way.
//
// The file (little-endian):
//   "PMREPLAY" u32 version  u64 seed  i32 mode  i32 stockCap  u64 sceneChecksum  u32 hashInterval
//   f32 buildDt
//   u32 spanCount, then per span: u32 frames  f32 dt  u8 buttons  u8 menu   (frames alike in a row)
//   u32 hashCount, then per hash: u32 frame  u64 hash                    (frame = frames stepped so far)
//   u64 checksum: FNV-1a 64 of every byte before it
// Version 1 stores the state hash (app/tools/state_hash.h) every hashInterval frames. Version 2, written
// now, stores it after frame 1 as well, with the header's mode folded in: the mode is part of what makes
// a run, so a file whose mode is changed fails at its first frame. Both versions are read, each checked
// with its own hash.
// A file that is cut short, has another version, a bad checksum or values out of range is refused with
// a message that names what is wrong; so is one with more than kMaxRecordFrames frames, or one whose
// first state hash is missing (every recording of a frame or more holds it), as it would prove nothing.
//
// A recording starts from a new runner: Build(seed) with the frame time buildDt on an engine whose game
// clock starts at 0, then frame 1. Each frame's menu action is applied before that frame's step, then its
// buttons are pressed, then the engine steps by its dt.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/input_file.h"
#include "platform/files/read_error.h"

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

inline constexpr uint32_t kReplayVersion = 2;  // the version written
inline constexpr float kMaxReplayDt = 1.0f;      // a frame longer than a second of real time is none the game makes
inline constexpr std::size_t kMaxReplayBytes = kReplayInput.maxBytes;
// The most frames a recording may hold: even with every frame unlike the one before, its file stays
// within kMaxReplayBytes, so whatever is recorded can be played. The reader takes no more: a few bytes
// of quiet frames cannot make a replay that plays for minutes.
inline constexpr uint32_t kMaxRecordFrames = 25'000'000;
static_assert(uint64_t{kMaxRecordFrames} * 10 + (kMaxRecordFrames / 60 + 2) * 12 + 64 < kMaxReplayBytes);

struct ReplayHeader {
  uint64_t seed = 1;
  int32_t mode = 0;
  int32_t stockCap = -1;  // every pool stock cut to this many, or -1 for the scene's own
  uint64_t sceneChecksum = 0;
  uint32_t hashInterval = 60;
  float buildDt = 1.0f / 30.0f;  // the frame time of the step that builds the scene
  uint32_t version = kReplayVersion;  // which state hash the file holds (see above)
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

// Records as the run goes, in bounded memory: beyond a few thousand spans and hashes, the earlier ones
// wait in an unnamed temporary file until Save writes the replay file.
class ReplayRecorder {
 public:
  static constexpr uint32_t kVersion = kReplayVersion;

  explicit ReplayRecorder(const ReplayHeader& header);
  ~ReplayRecorder();
  ReplayRecorder(ReplayRecorder&& other) noexcept;
  ReplayRecorder& operator=(ReplayRecorder&&) = delete;
  ReplayRecorder(const ReplayRecorder&) = delete;

  // Called once per stepped frame, in order; StoreHash after the step when WantsHash says so.
  void AddFrame(const ReplayFrame& frame);
  bool WantsHash(uint32_t framesStepped) const;
  void StoreHash(uint32_t framesStepped, uint64_t hash);
  // Full once kMaxRecordFrames are held: later frames are not recorded.
  bool Full() const { return frames >= kMaxRecordFrames; }

  std::string Encode() const;  // the whole file in memory, for small recordings and tests
  // Writes the file (platform/files/output_file.h); the error, if any, names the file and says why.
  ReadError Save(const std::string& path) const;
  uint32_t Frames() const { return frames; }

 private:
  // Records of fixed size, the latest in memory and the rest in a temporary file.
  class Spill {
   public:
    explicit Spill(std::size_t recordBytes);  // its memory taken at once: a frame recorded allocates nothing
    ~Spill();
    Spill(Spill&& other) noexcept;
    void Push(std::string_view record);
    uint64_t Count() const { return count; }
    // Hands every record's bytes to `out`, oldest first; false, with `error` set when the temporary
    // failed, when the records could not all be handed out.
    template <class Out>
    bool Replay(Out&& out, ReadError& error) const;

   private:
    std::size_t recordBytes;
    std::string memory;  // whole records, after those in the file
    std::FILE* file = nullptr;
    uint64_t count = 0;
    std::string error;
  };
  template <class Out>
  bool Write(Out&& out, ReadError& error) const;

  ReplayHeader header;
  Spill spans{10};
  Spill hashes{12};
  ReplayFrame lastFrame;   // the open span: frames alike in a row, written once the next differs
  uint32_t lastCount = 0;
  uint32_t frames = 0;
};

class ReplayReader {
  struct Parser;

 public:
  // Parses a whole file's bytes; nullopt with `error` naming the fault and where it is.
  static std::optional<ReplayReader> Parse(std::string_view bytes, ReadError& error);
  // Reads the file through platform/files/input_file.h; the error names the file.
  static std::optional<ReplayReader> Load(const std::string& path, ReadError& error);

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

// FNV-1a 64 of a scene file's bytes (the scene checksum); nullopt, with `error`, when it cannot be read.
std::optional<uint64_t> FileChecksum(const std::string& path, ReadError& error);

// A checksum or hash as the replay messages print it: 0x and 16 hex digits.
std::string HashText(uint64_t v);

}  // namespace Pellmora
