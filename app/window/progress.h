#pragma once
// The player's saved progress in the window: loaded into the services at start (coins, best score,
// character, mute) and written when a run ends, when the character changes, on quit and when the app
// goes to the background. The folder is --data-dir or the user's data folder for "Pellmora".
#include <filesystem>
#include <optional>

#include "platform/services/save_data.h"

namespace Pellmora {

class Progress {
 public:
  explicit Progress(std::filesystem::path folder) : store(std::move(folder)) {}

  // The user's data folder from SDL (~/.local/share/Pellmora/ on Linux), or `dataDir` when given.
  // Empty when SDL cannot name one: progress is then not kept, and one line says so.
  static std::optional<std::filesystem::path> Folder(const std::string& dataDir);

  // Sets the coin wallet's total and the best score now; the character is picked by ApplyCharacter once
  // the scene has declared its characters. Returns whether sound was muted.
  bool Load();
  void ApplyCharacter() const;
  // Writes the services' values as they stand now.
  bool Save(bool muted);
  int Saves() const { return saves; }
  const SaveStore& Store() const { return store; }

 private:
  SaveStore store;
  SaveData loaded;
  int saves = 0;
};

}  // namespace Pellmora
