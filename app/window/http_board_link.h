#pragma once
// The desktop's link to the board: one worker thread with an HTTP client (cpp-httplib) takes the
// requests in turn, so the window's frames never wait on the network. And, for a caller that may wait
// (a tool, a test, the ghosts worked out before a run), the same requests answered at once.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/front/boards/board_client.h"
#include "app/front/boards/http_link.h"
#include "platform/services/player_identity.h"

namespace httplib {
class Client;
}

namespace Pellmora {

class HttpBoardLink : public HttpLink {
 public:
  explicit HttpBoardLink(const ServerAddress& address);
  ~HttpBoardLink() override;  // a request still out is cut off
  HttpBoardLink(const HttpBoardLink&) = delete;
  HttpBoardLink& operator=(const HttpBoardLink&) = delete;

  void Send(HttpRequest request) override;
  bool Take(HttpReply& reply) override;

 private:
  void Work();

  std::unique_ptr<httplib::Client> client;
  std::mutex lock;
  std::condition_variable wake;
  std::deque<HttpRequest> requests;
  std::deque<HttpReply> replies;
  bool stopping = false;
  std::thread worker;
};

// One request answered before it returns (status 0: no answer), for callers that may wait.
HttpReply FetchFromBoard(const ServerAddress& address, const HttpRequest& request);
// A run's replay file from the board (GET /api/runs/ID/replay), or nothing with `error` saying why.
std::optional<std::string> FetchReplay(const ServerAddress& address, int64_t runId, std::string& error);
// A board's best 20 (GET /api/boards?mode=M[&daily=DATE]), or nothing with `error` saying why.
std::optional<BoardTable> FetchBoard(const ServerAddress& address, int mode, std::optional<int64_t> day,
                                     std::string& error);

}  // namespace Pellmora
