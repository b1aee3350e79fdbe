#pragma once
// What playing a submitted replay found: taken, with the run as it was played, or refused, with why. The
// worker prints it as one line of JSON and the server reads it back.
#include <cstdint>
#include <optional>
#include <string>

namespace Pellmora {

struct RunVerdict {
  bool accepted = false;
  std::string reason;  // why it was refused, or what was checked
  // The run as played, never as the client says.
  int mode = 0;
  uint64_t seed = 0;
  uint32_t frames = 0;
  int64_t score = 0;

  static RunVerdict Refused(std::string why) { return RunVerdict{.reason = std::move(why)}; }
  std::string ToJsonLine() const;
  // Nothing for text that is not a verdict the worker prints.
  static std::optional<RunVerdict> FromJsonLine(const std::string& text);
};

}  // namespace Pellmora
