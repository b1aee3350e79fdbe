/*
 * Carries HTTP requests to the board, either through a queue served by one worker thread or in a
 * call that blocks until the exchange ends. Send adds to one queue; Work takes from it, runs
 * Exchange and puts the reply on the other, where Take finds it without waiting for the network.
 * One mutex guards both queues and the stopping flag. The blocking fetches go through the same
 * Exchange with a client of their own, so they share no state with a link.
 */
#include "app/window/http_board_link.h"

#include <httplib.h>

#include "app/front/boards/board_client.h"

namespace Pellmora {

namespace {

// A run is played again before the board answers (docs/server.md: up to its workers' wall time).
constexpr int kConnectSeconds = 3;
constexpr int kAnswerSeconds = 150;

std::unique_ptr<httplib::Client> ClientFor(const ServerAddress& address) {
  auto client = std::make_unique<httplib::Client>(address.host, address.port);
  client->set_connection_timeout(kConnectSeconds, 0);
  client->set_read_timeout(kAnswerSeconds, 0);
  client->set_write_timeout(kAnswerSeconds, 0);
  client->set_keep_alive(true);
  return client;
}

HttpReply Exchange(httplib::Client& client, const HttpRequest& request) {
  httplib::Result result = request.post
                               ? client.Post(request.target.c_str(), request.body, "application/octet-stream")
                               : client.Get(request.target.c_str());
  // Status 0 stays when no HTTP response came, such as on a refused connection or a timeout; the
  // fetches below test for it. A 404 is still a result and keeps its status and body.
  HttpReply reply{request.id, 0, {}};
  if (result) {
    reply.status = result->status;
    reply.body = std::move(result->body);
  }
  return reply;
}

}  // namespace

HttpBoardLink::HttpBoardLink(const ServerAddress& address) : client(ClientFor(address)) {
  worker = std::thread([this] { Work(); });
}

HttpBoardLink::~HttpBoardLink() {
  {
    // Set under the lock, so the worker cannot test the flag, miss the change and then sleep
    // through the notify.
    std::lock_guard hold(lock);
    stopping = true;
  }
  wake.notify_all();
  client->stop();  // a request still out ends now rather than when the board answers
  worker.join();
}

void HttpBoardLink::Send(HttpRequest request) {
  {
    std::lock_guard hold(lock);
    requests.push_back(std::move(request));
  }
  wake.notify_one();
}

bool HttpBoardLink::Take(HttpReply& reply) {
  std::lock_guard hold(lock);
  if (replies.empty()) return false;
  reply = std::move(replies.front());
  replies.pop_front();
  return true;
}

void HttpBoardLink::Work() {
  std::unique_lock hold(lock);
  for (;;) {
    wake.wait(hold, [this] { return stopping || !requests.empty(); });
    if (stopping) return;
    HttpRequest request = std::move(requests.front());
    requests.pop_front();
    // Unlocked for the exchange, which may take minutes, so Send and Take need not wait for it.
    // Requests run one at a time, so replies queue in the order sent.
    hold.unlock();
    HttpReply reply = Exchange(*client, request);
    hold.lock();
    // The destructor may have begun during the exchange; the reply is then dropped.
    if (stopping) return;
    replies.push_back(std::move(reply));
  }
}

HttpReply FetchFromBoard(const ServerAddress& address, const HttpRequest& request) {
  return Exchange(*ClientFor(address), request);
}

std::optional<std::string> FetchReplay(const ServerAddress& address, int64_t runId, std::string& error) {
  HttpReply reply = FetchFromBoard(address, HttpRequest{0, false, ReplayTarget(runId), {}});
  if (reply.status == 200) return std::move(reply.body);
  error = reply.status == 0 ? "no answer from the board at " + address.Text()
                            : "the board answered " + std::to_string(reply.status) + ": " + ReadRunAnswer(reply).reason;
  return std::nullopt;
}

std::optional<BoardTable> FetchBoard(const ServerAddress& address, int mode, std::optional<int64_t> day,
                                     std::string& error) {
  const HttpReply reply = FetchFromBoard(address, HttpRequest{0, false, BoardTarget(mode, day), {}});
  if (reply.status == 200) {
    if (std::optional<BoardTable> board = ReadBoard(reply.body)) return board;
    error = "the board's answer is not a board";
    return std::nullopt;
  }
  error = reply.status == 0 ? "no answer from the board at " + address.Text()
                            : "the board answered " + std::to_string(reply.status) + ": " + ReadRunAnswer(reply).reason;
  return std::nullopt;
}

}  // namespace Pellmora
