/*
 * Turns the board's questions into request targets and its replies into plain values. A request
 * goes through BoardClient::Send, which numbers it and hands it to the link; the reply comes back
 * from Take under the same number, and the caller picks ReadRunAnswer or ReadBoard by what was
 * asked. Both readers turn a body of the wrong shape into an ordinary result, so no json exception
 * leaves them.
 */
#include "app/front/boards/board_client.h"

#include <nlohmann/json.hpp>

#include "app/run/calendar.h"

namespace Pellmora {

namespace {

using nlohmann::json;

// A query value: the name's space as %20; a name or a key holds nothing else that needs escaping.
std::string QueryValue(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == ' ')
      out += "%20";
    else
      out += c;
  }
  return out;
}

// The fields of an answer to a run; json's exceptions for a field of another type.
RunAnswer RunFields(int status, const json& body) {
  RunAnswer a;
  if (body.is_object() && body.contains("reason") && body["reason"].is_string()) a.reason = body["reason"];
  // Tested before the body's fields, so a busy board stays Later whatever its body says, and the
  // run is kept for another try.
  if (status == 429 || status >= 500) {
    a.kind = RunAnswer::Kind::Later;
    if (a.reason.empty()) a.reason = "the board is busy";
    return a;
  }
  // Only a 201 with "accepted" true is ranked; a 200, or a 201 without that field, falls through
  // to Refused.
  if (status == 201 && body.is_object() && body.value("accepted", false)) {
    a.kind = RunAnswer::Kind::Ranked;
    a.score = body.value("score", int64_t{0});
    a.rank = body.value("rank", 0);
    a.dailyRank = body.value("dailyRank", 0);
    return a;
  }
  a.kind = RunAnswer::Kind::Refused;
  a.nameTaken = status == 403;
  if (a.reason.empty()) a.reason = status == 404 ? "no board at this address" : "refused";
  return a;
}

std::optional<BoardTable> BoardFields(const json& body) {
  if (!body.is_object() || !body.contains("runs") || !body["runs"].is_array()) return std::nullopt;
  BoardTable table;
  table.mode = body.value("mode", 0);
  if (body.contains("daily") && body["daily"].is_string()) table.day = ParseDate(body["daily"].get<std::string>());
  for (const json& r : body["runs"]) {
    // One row that is not an object drops the whole table rather than showing ranks with a gap.
    if (!r.is_object()) return std::nullopt;
    table.rows.push_back(
        {r.value("rank", 0), r.value("name", std::string()), r.value("score", int64_t{0}), r.value("id", int64_t{0})});
  }
  return table;
}

}  // namespace

std::string RunTarget(std::string_view name, std::string_view key) {
  std::string target = "/api/runs?name=" + QueryValue(name);
  if (!key.empty()) target += "&key=" + QueryValue(key);
  return target;
}

std::string BoardTarget(int mode, std::optional<int64_t> day) {
  std::string target = "/api/boards?mode=" + std::to_string(mode);
  if (day) target += "&daily=" + DateText(*day);
  return target;
}

std::string ReplayTarget(int64_t id) { return "/api/runs/" + std::to_string(id) + "/replay"; }

RunAnswer ReadRunAnswer(const HttpReply& reply) {
  if (reply.status == 0) return RunAnswer{};  // no answer: no network
  // An answer of another shape (a proxy's page, a server of another game) is read as far as it goes.
  try {
    // Parsing with exceptions off gives a discarded value for a broken body, which is no object,
    // so the status alone decides: a 502 with an HTML page is still Later.
    return RunFields(reply.status, json::parse(reply.body, nullptr, false));
  } catch (const json::exception&) {
    // Reached by a 201 whose field has another type, such as a score sent as text.
    RunAnswer a;
    a.kind = RunAnswer::Kind::Refused;
    a.reason = "the board's answer is not one the game reads";
    return a;
  }
}

std::optional<BoardTable> ReadBoard(std::string_view text) {
  try {
    return BoardFields(json::parse(text, nullptr, false));
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

uint64_t BoardClient::Send(bool post, std::string target, std::string body) {
  // Counting up before use makes the first id 1, so 0 can stand for no request.
  link->Send(HttpRequest{++lastId, post, std::move(target), std::move(body)});
  return lastId;
}

uint64_t BoardClient::SendRun(std::string replay, std::string_view name, std::string_view key) {
  return Send(true, RunTarget(name, key), std::move(replay));
}

uint64_t BoardClient::AskBoard(int mode, std::optional<int64_t> day) { return Send(false, BoardTarget(mode, day), {}); }

uint64_t BoardClient::AskReplay(int64_t id) { return Send(false, ReplayTarget(id), {}); }

}  // namespace Pellmora
