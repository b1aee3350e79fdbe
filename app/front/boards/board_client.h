#pragma once
// The board's interface as the game asks it (docs/server.md): sending a run, a board's best 20 and a
// run's replay, each a request on a link whose answer comes later, and the answers read. The ghosts and
// WATCH fetch a board's best run through AskBoard and AskReplay.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/front/boards/http_link.h"

namespace Pellmora {

struct BoardRow {
  int rank = 0;
  std::string name;
  int64_t score = 0;
  int64_t id = 0;  // the run's: AskReplay(id) fetches its replay
};

struct BoardTable {
  int mode = 0;
  std::optional<int64_t> day;  // a daily course's board
  std::vector<BoardRow> rows;  // best first
};

// What the board said to a run sent.
struct RunAnswer {
  enum class Kind {
    Ranked,     // accepted and on the board
    Refused,    // refused for good (the reason says why): sending it again changes nothing
    NoNetwork,  // no answer came
    Later,      // the board is busy or asks to wait (429, 503, 5xx): sent again later
  };
  Kind kind = Kind::NoNetwork;
  std::string reason;
  int64_t score = 0;
  int rank = 0;
  int dailyRank = 0;  // 0: not a daily run
  bool nameTaken = false;  // refused because another install has the name: another must be chosen
};

// The targets of the board's requests.
std::string RunTarget(std::string_view name, std::string_view key);
std::string BoardTarget(int mode, std::optional<int64_t> day);
std::string ReplayTarget(int64_t id);

RunAnswer ReadRunAnswer(const HttpReply& reply);
// A board's JSON, or nothing when it is not one.
std::optional<BoardTable> ReadBoard(std::string_view body);

class BoardClient {
 public:
  explicit BoardClient(std::unique_ptr<HttpLink> link) : link(std::move(link)) {}
  // Each returns the request's id, which its answer carries.
  uint64_t SendRun(std::string replay, std::string_view name, std::string_view key);
  uint64_t AskBoard(int mode, std::optional<int64_t> day);
  uint64_t AskReplay(int64_t id);
  bool Take(HttpReply& reply) { return link->Take(reply); }

 private:
  uint64_t Send(bool post, std::string target, std::string body);
  std::unique_ptr<HttpLink> link;
  uint64_t lastId = 0;
};

}  // namespace Pellmora
