// Loads the saved progress, adds one coin and saves, over and over, until it is killed.
// The save kill test kills it at random moments and checks that no coin is ever lost.
#include <iostream>

#include "platform/services/save_data.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: save_kill_writer FOLDER\n";
    return 2;
  }
  Pellmora::SaveStore store(argv[1]);
  for (;;) {
    Pellmora::SaveData data = store.Load().data;
    ++data.coins;
    if (!store.Save(data)) return 1;
  }
}
