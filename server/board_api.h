#pragma once
// The board's HTTP interface (docs/server.md):
//   POST /api/runs?name=NAME     a replay file as the body: played again, then ranked and kept, or refused
//   GET  /api/boards?mode=M      the mode's best 20: rank, name, score, date, run id
//   GET  /api/boards?mode=M&daily=DATE   the best 20 of that day's daily course (server/daily_run.h)
//   GET  /api/runs/ID/replay     the replay a run on the board was played from
// and, with a page folder, the browser page's files at every other path. Every bad request is answered
// 4xx with the reason in JSON and changes nothing; a replay whose bytes are a kept run's is answered 409
// with that run's id.
#include <cstdint>
#include <string>

#include "server/rate_limit.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace Pellmora {

class RunStore;
class ReplayWorkers;
struct ServerOptions;

inline constexpr int kBoardSize = 20;

class BoardApi {
 public:
  // The store, the workers and the options must outlive the api, and the api the server it is added to.
  BoardApi(RunStore& store, ReplayWorkers& workers, const ServerOptions& options);
  void AddTo(httplib::Server& server);

 private:
  std::string ClientOf(const httplib::Request& req) const;
  void Submit(const httplib::Request& req, httplib::Response& res);
  void Board(const httplib::Request& req, httplib::Response& res);
  void GetReplay(const httplib::Request& req, httplib::Response& res);
  void Page(const httplib::Request& req, httplib::Response& res);

  RunStore& store;
  ReplayWorkers& workers;
  const ServerOptions& options;
  RateLimit runs;      // submissions per address
  RateLimit requests;  // every request per address
};

// A moment as the board shows it: "2025-03-01T12:00:00Z".
std::string MomentText(int64_t secondsSince1970);

}  // namespace Pellmora
