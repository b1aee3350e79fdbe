// Loads the saved progress, adds one coin and saves, over and over, until it is killed.
// The save kill test kills it at random moments and checks that no coin is ever lost. After its first
// save it writes the coins it saved to standard output, one line, and closes it: the test starts the
// clock for its kill from that line, so a writer slow to start on a busy machine is still killed among
// its saves, and that save must never be lost.
// With SAVES and MODE it is one of two games open on one folder: it loads once, then SAVES times earns
// a coin, sets mode MODE's best to the number of saves so far and saves, and ends.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "platform/services/save_data.h"

namespace {

int SaveInTurns(Pellmora::SaveStore& store, int saves, int mode) {
  Pellmora::SaveData data = store.Load().data;
  for (int i = 1; i <= saves; ++i) {
    ++data.coins;
    data.bestScores[static_cast<std::size_t>(mode)] = i;
    if (!store.Save(data)) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::cerr << "usage: save_kill_writer FOLDER [SAVES MODE]\n";
    return 2;
  }
  Pellmora::SaveStore store(argv[1]);
  if (argc == 4) {
    const int mode = std::stoi(argv[3]);
    if (mode < 0 || mode >= Pellmora::ScoreKeeper::kModes) return 2;
    return SaveInTurns(store, std::stoi(argv[2]), mode);
  }
  bool reported = false;
  for (;;) {
    Pellmora::SaveData data = store.Load().data;
    ++data.coins;
    if (!store.Save(data)) return 1;
    if (!reported) {
      const std::string line = std::to_string(data.coins) + "\n";
      if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
      ::close(STDOUT_FILENO);
      reported = true;
    }
  }
}
