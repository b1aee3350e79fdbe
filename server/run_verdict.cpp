#include "server/run_verdict.h"

#include <nlohmann/json.hpp>

namespace Pellmora {

std::string RunVerdict::ToJsonLine() const {
  nlohmann::json j{{"accepted", accepted}, {"reason", reason}, {"mode", mode},
                   {"seed", seed},         {"frames", frames}, {"score", score}};
  return j.dump() + "\n";
}

std::optional<RunVerdict> RunVerdict::FromJsonLine(const std::string& text) {
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  try {
    RunVerdict v;
    v.accepted = j.at("accepted").get<bool>();
    v.reason = j.at("reason").get<std::string>();
    v.mode = j.at("mode").get<int>();
    v.seed = j.at("seed").get<uint64_t>();
    v.frames = j.at("frames").get<uint32_t>();
    v.score = j.at("score").get<int64_t>();
    return v;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

}  // namespace Pellmora
