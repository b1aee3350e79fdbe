// Loads the saved progress, adds one coin and saves, over and over, until it is killed.
// The save kill test kills it at random moments and checks that no coin is ever lost. After its first
// save it writes the coins it saved to standard output, one line, and closes it: the test starts the
// clock for its kill from that line, so a writer slow to start on a busy machine is still killed among
// its saves, and that save must never be lost.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "platform/services/save_data.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: save_kill_writer FOLDER\n";
    return 2;
  }
  Pellmora::SaveStore store(argv[1]);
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
