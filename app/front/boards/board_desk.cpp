/*
 * Follows runs and board tables from request to reply, none of it blocking. Submit and SendWaiting
 * send runs and note each in runsOut; AskBoards notes its requests in tableIds. Tick then drains
 * the link, matches each reply by id against those two, and lets OnRunAnswer settle a run. The
 * waiting runs live in the caller's `extras`, so the caller must save them when Tick returns true,
 * and after Submit, which returns nothing.
 */
#include "app/front/boards/board_desk.h"

#include <algorithm>

#include "platform/services/base64.h"

namespace Pellmora {

BoardDesk::BoardDesk(std::unique_ptr<HttpLink> link, std::string where) : client(std::move(link)), where(std::move(where)) {
  runsOut.reserve(SaveData::kPendingRuns + 4);
}

int BoardDesk::Waiting(const Progress::BoardPart& extras) const {
  return static_cast<int>(std::count_if(extras.pendingRuns.begin(), extras.pendingRuns.end(),
                                        [](const std::string& r) { return !r.empty(); }));
}

// A run is known by its base64 text and not by its place, since Submit may shift the places while
// a request is out.
bool BoardDesk::InFlight(const std::string& waiting) const {
  return std::any_of(runsOut.begin(), runsOut.end(), [&](const RunOut& o) { return o.waiting == waiting; });
}

void BoardDesk::Submit(std::string replay, Progress::BoardPart& extras) {
  if (extras.playerName.empty()) return;  // the name entry comes first
  submission = {};
  submission.state = Sent::Sending;
  RunOut out;
  out.shown = true;
  // A longer replay is still sent, but once only: `waiting` stays empty, so no retry finds it.
  if (replay.size() <= SaveData::kMaxPendingRunBytes) {
    out.waiting = Base64Encode(replay);
    auto& runs = extras.pendingRuns;
    // The same run submitted twice takes one place.
    if (std::find(runs.begin(), runs.end(), out.waiting) == runs.end()) {
      // The oldest waiting run gives way when every place is taken.
      auto freePlace = std::find(runs.begin(), runs.end(), std::string());
      if (freePlace == runs.end()) {
        // With places a, b, c full, rotating gives b, c, a, and the new run then overwrites a.
        std::rotate(runs.begin(), runs.begin() + 1, runs.end());
        freePlace = runs.end() - 1;
      }
      *freePlace = out.waiting;
    }
    submission.kept = true;
  }
  // The replay is moved away here, so its base64 copy has to be made before this.
  out.id = client.SendRun(std::move(replay), extras.playerName, extras.installKey);
  runsOut.push_back(std::move(out));
}

void BoardDesk::SendWaiting(Progress::BoardPart& extras) {
  if (extras.playerName.empty()) return;
  for (const std::string& run : extras.pendingRuns) {
    if (run.empty() || InFlight(run)) continue;
    std::optional<std::string> replay = Base64Decode(run);
    if (!replay) continue;  // the save's check refuses such a file: none comes here
    RunOut out;
    out.waiting = run;
    out.id = client.SendRun(std::move(*replay), extras.playerName, extras.installKey);
    runsOut.push_back(std::move(out));
  }
}

bool BoardDesk::OnRunAnswer(const RunOut& out, const HttpReply& answerReply, Progress::BoardPart& extras, double now) {
  const RunAnswer answer = ReadRunAnswer(answerReply);
  bool changed = false;
  const bool done = answer.kind == RunAnswer::Kind::Ranked || answer.kind == RunAnswer::Kind::Refused;
  if (done && !out.waiting.empty()) {
    // Sent for good, or refused for good: it waits no more.
    for (std::string& run : extras.pendingRuns)
      if (run == out.waiting) {
        run.clear();
        changed = true;
      }
  }
  // No answer or a busy board leaves the run in its place and puts the next try 15 seconds off.
  if (!done) retryAt = now + kRetrySeconds;
  if (out.shown) {
    submission.answer = answer;
    switch (answer.kind) {
      case RunAnswer::Kind::Ranked: submission.state = Sent::Ranked; break;
      case RunAnswer::Kind::Refused: submission.state = Sent::Refused; break;
      case RunAnswer::Kind::NoNetwork: submission.state = Sent::NoNetwork; break;
      case RunAnswer::Kind::Later: submission.state = Sent::Later; break;
    }
    if (done) submission.kept = false;
  }
  return changed;
}

bool BoardDesk::Tick(Progress::BoardPart& extras, double now) {
  bool changed = false;
  while (client.Take(reply)) {
    if (reply.status != 0) {
      // The board is there: what waits goes now rather than at the next retry.
      if (!answered || retryAt > now) retryAt = now;
      answered = true;
    }
    const auto run = std::find_if(runsOut.begin(), runsOut.end(), [&](const RunOut& o) { return o.id == reply.id; });
    if (run != runsOut.end()) {
      // Moved out first, because erasing invalidates the iterator.
      const RunOut out = std::move(*run);
      runsOut.erase(run);
      changed |= OnRunAnswer(out, reply, extras, now);
      continue;
    }
    for (int t = 0; t < kTables; ++t) {
      // Asking again replaces the ids, so a late reply to an earlier asking matches no table and
      // is dropped.
      if (tableIds[static_cast<std::size_t>(t)] != reply.id) continue;
      Table& table = tables[static_cast<std::size_t>(t)];
      // A 200 whose body is no board ends as Refused too.
      std::optional<BoardTable> board = reply.status == 200 ? ReadBoard(reply.body) : std::nullopt;
      if (board) {
        table.state = Asked::Shown;
        table.board = std::move(*board);
      } else {
        table.state = reply.status == 0 ? Asked::NoNetwork : Asked::Refused;
        table.reason = reply.status == 0 ? "no network" : ReadRunAnswer(reply).reason;
      }
    }
  }
  if (now >= retryAt && Waiting(extras) > 0) {
    // Set before sending, so the following ticks hold off: sent at 100, the next try is at 115.
    retryAt = now + kRetrySeconds;
    SendWaiting(extras);
  }
  return changed;
}

void BoardDesk::AskBoards(int64_t today) {
  for (int t = 0; t < kTables; ++t) {
    Table& table = tables[static_cast<std::size_t>(t)];
    if (table.state != Asked::Shown) table.state = Asked::Asking;  // a board shown stays until the new one comes
    // Tables 0 to 2 are all-time and 3 to 5 daily, as GetTable expects: t = 4 asks mode 1 for
    // today.
    tableIds[static_cast<std::size_t>(t)] =
        client.AskBoard(t % 3, t >= 3 ? std::optional<int64_t>(today) : std::nullopt);
  }
}

}  // namespace Pellmora
