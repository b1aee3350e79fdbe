/*
 * Turns HTTP requests into calls on the run store, the replay workers and the page folder, and
 * their results into answers. AddTo puts a request limit ahead of the routes; each handler checks
 * its input and leaves at the first fault. A submission passes its own limit, the checks, the
 * digest lookup and the name claim before a worker plays it, so the cheap refusals come ahead of
 * the costly replay, and the store gets the run last. Handlers that touch the store catch
 * StoreError, log its text to stderr and answer a plain 500.
 */
#include "server/board_api.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/run/calendar.h"
#include "server/daily_run.h"
#include "server/page_files.h"
#include "platform/services/player_identity.h"
#include "server/rate_limit.h"
#include "server/replay_digest.h"
#include "server/replay_worker.h"
#include "server/run_store.h"
#include "server/server_options.h"

namespace Pellmora {

namespace {

using nlohmann::json;

constexpr int kBusyRetrySeconds = 5;

void Answer(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

// Gives a refusal the same accepted and reason fields as a kept run's answer, so a client reads
// both alike.
void Refuse(httplib::Response& res, int status, const std::string& reason) {
  Answer(res, status, json{{"accepted", false}, {"reason", reason}});
}

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "20x" leaves `at` short of `end` and gives nothing. Nor does an empty text, a number too large
// for int64_t or one outside low to high; the bounds themselves are allowed.
std::optional<int64_t> WholeNumber(const std::string& text, int64_t low, int64_t high) {
  int64_t n = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, n);
  if (text.empty() || error != std::errc() || at != end || n < low || n > high) return std::nullopt;
  return n;
}

std::string ReasonFor(int status) {
  switch (status) {
    case 400: return "bad request";
    case 404: return "nothing here";
    case 405: return "not a method this path takes";
    case 413: return "the body is larger than the server takes";
    case 414: return "the address is too long";
    case 429: return "too many requests";
    default: return "refused";
  }
}

// Answers 429 with Retry-After.
void TooMany(httplib::Response& res, int wait, const std::string& why) {
  res.set_header("Retry-After", std::to_string(wait));
  Refuse(res, 429, why + ": try again in " + std::to_string(wait) + " s");
}

// Answers 409: the replay's bytes are a kept run's already.
void Duplicate(httplib::Response& res, int64_t first) {
  Answer(res, 409,
         json{{"accepted", false},
              {"reason", "this replay was sent before: it is run " + std::to_string(first) + " on the board"},
              {"id", first}});
}

}  // namespace

BoardApi::BoardApi(RunStore& store, ReplayWorkers& workers, const ServerOptions& options)
    : store(store), workers(workers), options(options), runs(options.runsPerMinute), requests(options.requestsPerMinute) {}

void BoardApi::AddTo(httplib::Server& server) {
  // Runs before any route is matched, so page files and unknown paths count too. Take gives 0 when
  // the request may go on, otherwise the seconds to wait; Handled keeps httplib from routing it
  // further.
  server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    const int wait = requests.Take(ClientOf(req));
    if (wait == 0) return httplib::Server::HandlerResponse::Unhandled;
    TooMany(res, wait, "too many requests from this address");
    return httplib::Server::HandlerResponse::Handled;
  });
  server.Post("/api/runs", [this](const httplib::Request& req, httplib::Response& res) { Submit(req, res); });
  server.Get("/api/boards", [this](const httplib::Request& req, httplib::Response& res) { Board(req, res); });
  // The captured part is any text without a slash; GetReplay checks that it is a number, so
  // /api/runs/abc/replay gets a 400 with its own reason.
  server.Get(R"(/api/runs/([^/]+)/replay)",
             [this](const httplib::Request& req, httplib::Response& res) { GetReplay(req, res); });
  // The lookahead keeps /api/ paths away from the page folder, so an unknown one falls through to
  // the error handler below.
  if (!options.pageDir.empty())
    server.Get(R"(/(?!api/).*)", [this](const httplib::Request& req, httplib::Response& res) { Page(req, res); });
  // A 4xx that httplib answers itself (an unknown path, a body too large) says why in JSON too.
  server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
    // httplib calls this for the handlers' own refusals as well; those have a body already and
    // must keep their reason.
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    Refuse(res, res.status, ReasonFor(res.status));
    return httplib::Server::HandlerResponse::Handled;
  }));
}

// The key both limits count by. X-Real-IP is read only when the options put a proxy in front: a
// direct client could write any address there, while behind a proxy remote_addr is the proxy's and
// would put all clients under one count.
std::string BoardApi::ClientOf(const httplib::Request& req) const {
  if (options.behindProxy && req.has_header("X-Real-IP")) return req.get_header_value("X-Real-IP");
  return req.remote_addr;
}

void BoardApi::Submit(const httplib::Request& req, httplib::Response& res) {
  const std::string client = ClientOf(req);
  if (int wait = runs.Take(client)) return TooMany(res, wait, "too many runs sent from this address");
  if (!req.has_param("name")) return Refuse(res, 400, "no name: send the run to /api/runs?name=NAME");
  const std::string name = req.get_param_value("name");
  if (std::string fault = PlayerNameFault(name); !fault.empty()) return Refuse(res, 400, fault);
  // Stays empty when no key is sent; ClaimName then has nothing to prove the player's hold on a
  // name with.
  std::optional<std::string> keyDigest;
  if (req.has_param("key")) {
    const std::string key = req.get_param_value("key");
    if (std::string fault = InstallKeyFault(key); !fault.empty()) return Refuse(res, 400, fault);
    keyDigest = ReplayDigest(key);  // only its digest is kept: the file of names gives no key away
  }
  const std::string type = req.get_header_value("Content-Type");
  if (type != "application/octet-stream")
    return Refuse(res, 415, "the body must be a replay file sent as application/octet-stream, not \"" + type + "\"");
  if (req.body.empty()) return Refuse(res, 400, "no replay in the body");
  if (req.body.size() > options.maxBody)
    return Refuse(res, 413, "the replay is larger than the " + std::to_string(options.maxBody) + " bytes taken");

  // The same bytes twice, under any name: refused before a worker plays them again.
  const std::string digest = ReplayDigest(req.body);
  // Only a shortcut: the same bytes can still be stored by another request while this one plays,
  // and Add settles that case.
  try {
    if (const std::optional<int64_t> first = store.FindDigest(digest)) return Duplicate(res, *first);
  } catch (const StoreError& e) {
    std::fprintf(stderr, "pellmora-server: %s\n", e.what());
    return Refuse(res, 500, "the board cannot be read just now; send the run again later");
  }

  try {
    if (!store.ClaimName(name, keyDigest))
      return Refuse(res, 403, "the name " + name + " is another player's: choose another");
  } catch (const StoreError& e) {
    std::fprintf(stderr, "pellmora-server: %s\n", e.what());
    return Refuse(res, 500, "the board cannot be read just now; send the run again later");
  }

  const ReplayWorkers::Result played = workers.Play(req.body);
  if (played.outcome == ReplayWorkers::Outcome::Busy) {
    res.set_header("Retry-After", std::to_string(kBusyRetrySeconds));
    return Refuse(res, 503, "every replay worker is busy: try again in " + std::to_string(kBusyRetrySeconds) + " s");
  }
  // From here on mode, score, seed and frames are those of the replay as played; the request adds
  // only the name and the bytes.
  const RunVerdict& v = played.verdict;
  if (!v.accepted) {
    std::fprintf(stderr, "pellmora-server: refused a run from %s: %s\n", client.c_str(), v.reason.c_str());
    return Refuse(res, 422, v.reason);
  }
  // Read once, so the stored date and the day judged from the seed rest on the same moment, even
  // around midnight.
  const int64_t now = WallClock::Now();
  // The day from the seed the run was played with: nothing the client says picks the daily board.
  const NewRun run{name, v.mode, v.score, v.seed, v.frames, now, DailyDayOf(v.seed, now), digest, req.body};
  AddedRun added;
  int rank = 0, dailyRank = 0;
  try {
    added = store.Add(run);  // committed before the answer says so
    if (added.duplicate) return Duplicate(res, added.id);  // the same bytes came in while this one played
    // Ranks are read after Add, since RankOf compares the stored row with the others. For a run
    // with no day dailyRank stays 0 and is not sent.
    rank = store.RankOf(added.id, false);
    if (run.day) dailyRank = store.RankOf(added.id, true);
  } catch (const StoreError& e) {
    std::fprintf(stderr, "pellmora-server: %s\n", e.what());
    return Refuse(res, 500, "the run was played but could not be kept; send it again later");
  }
  std::fprintf(stderr, "pellmora-server: run %lld by %s: mode %d, score %lld, rank %d%s\n",
               static_cast<long long>(added.id), name.c_str(), v.mode, static_cast<long long>(v.score), rank,
               run.day ? (", daily " + DateText(*run.day)).c_str() : "");
  json answer{{"accepted", true}, {"reason", v.reason}, {"id", added.id},   {"name", name},
              {"mode", v.mode},   {"score", v.score},   {"seed", v.seed},   {"frames", v.frames},
              {"rank", rank},     {"date", MomentText(run.date)},           {"daily", nullptr}};
  if (run.day) {
    answer["daily"] = DateText(*run.day);
    answer["dailyRank"] = dailyRank;
  }
  Answer(res, 201, answer);
}

void BoardApi::Board(const httplib::Request& req, httplib::Response& res) {
  // A missing mode reads as an empty text, which WholeNumber turns down, so it gets the same 400
  // as mode=3.
  const std::optional<int64_t> mode = WholeNumber(req.get_param_value("mode"), 0, 2);
  if (!mode) return Refuse(res, 400, "the board needs ?mode=0, 1 or 2");
  // With no day the key means the mode's whole board. A daily parameter that cannot be read is
  // refused rather than answered with that board.
  BoardKey key{static_cast<int>(*mode), std::nullopt};
  if (req.has_param("daily")) {
    key.day = ParseDate(req.get_param_value("daily"));
    if (!key.day)
      return Refuse(res, 400, "a daily board needs a date on the calendar, ?daily=YYYY-MM-DD, not \"" +
                                  req.get_param_value("daily").substr(0, 40) + "\"");
  }
  std::vector<BoardRun> top;
  try {
    top = store.Top(key, kBoardSize);
  } catch (const StoreError& e) {
    std::fprintf(stderr, "pellmora-server: %s\n", e.what());
    return Refuse(res, 500, "the board cannot be read just now");
  }
  // Made an array at once, as a json value left unset would be sent as null for an empty board.
  json list = json::array();
  for (const BoardRun& r : top)
    list.push_back({{"rank", r.rank}, {"name", r.name}, {"score", r.score}, {"date", MomentText(r.date)}, {"id", r.id}});
  json board{{"mode", *mode}, {"runs", list}};
  if (key.day) board["daily"] = DateText(*key.day);
  Answer(res, 200, board);
}

void BoardApi::GetReplay(const httplib::Request& req, httplib::Response& res) {
  const std::optional<int64_t> id = WholeNumber(req.matches[1], 1, INT64_MAX);
  if (!id) return Refuse(res, 400, "a run id is a whole number from 1");
  std::optional<std::string> bytes;
  try {
    bytes = store.Replay(*id);
  } catch (const StoreError& e) {
    std::fprintf(stderr, "pellmora-server: %s\n", e.what());
    return Refuse(res, 500, "the replay cannot be read just now");
  }
  if (!bytes) return Refuse(res, 404, "no run " + std::to_string(*id) + " on the board");
  res.set_header("Content-Disposition", "attachment; filename=\"pellmora-run-" + std::to_string(*id) + ".replay\"");
  res.set_content(*bytes, "application/octet-stream");
}

void BoardApi::Page(const httplib::Request& req, httplib::Response& res) {
  const std::optional<PageFile> file =
      FindPageFile(options.pageDir, req.path, AcceptsGzip(req.get_header_value("Accept-Encoding")));
  if (!file) return Refuse(res, 404, "no such file");
  // Shared by the 304 and the full answer. Vary is needed because one address is answered with
  // plain or gzip bytes according to Accept-Encoding, and a cache must not hand one kind to a
  // client that asked for the other.
  auto cacheHeaders = [&] {
    res.set_header("Vary", "Accept-Encoding");
    res.set_header("Cache-Control", file->cacheControl);
    res.set_header("ETag", file->etag);
  };
  if (MatchesTag(req.get_header_value("If-None-Match"), file->etag)) {
    cacheHeaders();
    res.status = 304;  // the browser's copy is the file: no body
    return;
  }
  std::ifstream in(file->path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // Tests `in`, not `bytes`: copying an empty file sets the failbit of `bytes`, yet its empty body
  // is a good answer. A file gone since FindPageFile fails here, before any cache header is set.
  if (!in) return Refuse(res, 404, "no such file");
  cacheHeaders();
  if (!file->gzip) return res.set_content(bytes.str(), file->contentType);  // httplib may compress it itself
  // The build's twin, sent as it is: httplib compresses a body, but not a provider's bytes of known length.
  res.set_header("Content-Encoding", "gzip");
  // Shared with the provider, which httplib calls after Page has returned and its locals are gone.
  auto twin = std::make_shared<std::string>(bytes.str());
  res.set_content_provider(twin->size(), file->contentType,
                           [twin](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             // Stops at the twin's end: of 1000 bytes, offset 900 with length 400
                             // sends 100.
                             sink.write(twin->data() + offset, std::min(length, twin->size() - offset));
                             return true;
                           });
}

// gmtime_r fills a local, as handlers run on several threads and gmtime would share one buffer.
// For 0 the text is 1970-01-01T00:00:00Z: 20 characters and a NUL, within the 32.
std::string MomentText(int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace Pellmora
