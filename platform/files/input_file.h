#pragma once
// The one way every reader (the scene file, the save, a replay) opens its input: a regular file only,
// no larger than the limit for its kind, read whole. It never waits on a FIFO or a device, and a failure
// carries the system's reason ("Permission denied", "is a directory").
#include <cstddef>
#include <string>

namespace Pellmora {

// What a file of one kind may be: its name in messages and the most bytes a real one holds.
struct InputKind {
  const char* name;  // "scene file"
  std::size_t maxBytes;
};

inline constexpr InputKind kSceneInput{"scene file", 4u << 20};      // the game's own is about 20 kB
inline constexpr InputKind kSaveInput{"save file", 256u << 10};      // about 400 bytes; runs waiting to be sent, some kB each
inline constexpr InputKind kReplayInput{"replay file", 256u << 20};  // see kMaxReplayBytes

struct InputFile {
  enum class Status { Ok, Missing, NotReadable, TooLarge };
  Status status = Status::Missing;
  std::string bytes;  // the whole file when Ok
  // What is wrong, without the path: "is a directory, not a scene file", "cannot open the save file
  // (Permission denied)", "is 46000000 bytes, larger than 4194304 bytes, the most a scene file may hold".
  std::string error;
  bool Ok() const { return status == Status::Ok; }
};

InputFile ReadInputFile(const std::string& path, const InputKind& kind);

}  // namespace Pellmora
