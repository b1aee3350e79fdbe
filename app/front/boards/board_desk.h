#pragma once
// The game's side of the board: the runs sent and what became of them, the runs waiting to be sent
// (kept with the progress, a few at most, sent again until the board answers), and the boards the
// BOARDS screen shows. Nothing here waits on the network: each tick takes the answers that came.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/front/boards/board_client.h"
#include "app/front/progress/progress.h"

namespace Pellmora {

class BoardDesk {
 public:
  static constexpr double kRetrySeconds = 15;  // a run waiting is sent again this long after no answer
  static constexpr int kTables = 6;            // each mode's board of all time, then each of today's

  // `where` names the board for the screens ("127.0.0.1:8080", or the page's own origin).
  BoardDesk(std::unique_ptr<HttpLink> link, std::string where);

  // Takes the answers that came and sends the waiting runs when they are due. True when the runs
  // waiting in `extras` changed, so that the progress is saved. Allocates nothing when nothing came.
  bool Tick(Progress::BoardPart& extras, double now);

  // SUBMIT: the run's replay file goes to the board under the player's name, kept waiting in `extras`
  // first when it fits, so that no network only delays it.
  void Submit(std::string replay, Progress::BoardPart& extras);

  enum class Sent { None, Sending, Ranked, Refused, NoNetwork, Later };
  struct Submission {
    Sent state = Sent::None;
    RunAnswer answer;
    bool kept = false;  // waiting in the progress to be sent again
  };
  const Submission& LastSubmission() const { return submission; }
  void ForgetSubmission() { submission = {}; }
  // The runs waiting to be sent.
  int Waiting(const Progress::BoardPart& extras) const;

  // BOARDS: asks every mode's best, of all time and of `today`'s daily course.
  void AskBoards(int64_t today);
  enum class Asked { None, Asking, Shown, NoNetwork, Refused };
  struct Table {
    Asked state = Asked::None;
    BoardTable board;
    std::string reason;
  };
  // Table `mode` of all time, or of today's daily course.
  const Table& GetTable(int mode, bool daily) const { return tables[static_cast<std::size_t>(mode + (daily ? 3 : 0))]; }
  const std::string& Where() const { return where; }
  bool AnswerSeen() const { return answered; }  // the board has answered once: the network is there

  BoardClient& Client() { return client; }

 private:
  struct RunOut {
    uint64_t id = 0;
    std::string waiting;  // the run's entry among the waiting ones (base64), empty if not kept
    bool shown = false;   // the submission the game-over screen shows
  };
  void SendWaiting(Progress::BoardPart& extras);
  bool OnRunAnswer(const RunOut& out, const HttpReply& reply, Progress::BoardPart& extras, double now);
  bool InFlight(const std::string& waiting) const;

  BoardClient client;
  std::string where;
  Submission submission;
  std::vector<RunOut> runsOut;
  std::array<uint64_t, kTables> tableIds{};
  std::array<Table, kTables> tables;
  double retryAt = 0;  // when the waiting runs go again
  bool answered = false;
  HttpReply reply;  // the answer being read, kept to reuse its memory
};

}  // namespace Pellmora
