#include "platform/services/save_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/engine/fnv1a.h"

// The file, one entry a line, the last line a checksum of every byte before it:
//   pellmora-save 2
//   coins=40
//   best0=7        the best score of mode 0 (the endless course), best1 of mode 1, best2 of mode 2
//   best1=12
//   best2=55
//   character=2
//   muted=1
//   checksum=<FNV-1a 64 of the lines above, 16 lowercase hex digits>
// Format 1 had one line "best=7" in place of the three; it loads as mode 0's best.

namespace Pellmora {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagic = "pellmora-save ";
constexpr std::string_view kChecksumKey = "checksum=";
// A real save is about a hundred bytes; anything much larger is not one, and is not read whole.
constexpr size_t kMaxFileBytes = 4096;

std::string Hex16(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

std::string ErrnoText(int error) { return std::strerror(error); }

std::string Encode(const SaveData& data) {
  std::string text;
  text += kMagic;
  text += std::to_string(SaveStore::kFormatVersion) + "\n";
  text += "coins=" + std::to_string(data.coins) + "\n";
  for (std::size_t m = 0; m < data.bestScores.size(); ++m)
    text += "best" + std::to_string(m) + "=" + std::to_string(data.bestScores[m]) + "\n";
  text += "character=" + std::to_string(data.characterIndex) + "\n";
  text += std::string("muted=") + (data.muted ? "1" : "0") + "\n";
  text += "unlocked=" + std::to_string(data.unlocked) + "\n";
  text += "scored=" + std::to_string(data.scoredModes) + "\n";
  text += "music=" + std::to_string(data.musicVolume) + "\n";
  text += "effects=" + std::to_string(data.effectsVolume) + "\n";
  text += std::string(kChecksumKey) + Hex16(Fnv1a64(text)) + "\n";
  return text;
}

// A whole decimal number and nothing else (no sign other than '-', no spaces).
template <typename T>
bool ParseWhole(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// A name from the file goes into a message only when it is short and plain.
std::string Quoted(std::string_view name) {
  if (name.size() > 32) return "(a long name)";
  for (char c : name) {
    if (c < 0x21 || c > 0x7e) return "(an unprintable name)";
  }
  // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on a literal + std::string chain here.
  std::string quoted;
  quoted.reserve(name.size() + 2);
  quoted += '"';
  quoted += name;
  quoted += '"';
  return quoted;
}

std::string RangeError(const SaveData& data) {
  if (data.coins < 0) return "coins are negative (" + std::to_string(data.coins) + ")";
  for (std::size_t m = 0; m < data.bestScores.size(); ++m) {
    if (data.bestScores[m] < 0) {
      return "best score of mode " + std::to_string(m) + " is negative (" + std::to_string(data.bestScores[m]) + ")";
    }
  }
  if (data.characterIndex < 1) {
    return "character index is below 1 (" + std::to_string(data.characterIndex) + ")";
  }
  if (data.musicVolume < 0 || data.musicVolume > 100)
    return "music volume is not 0 to 100 (" + std::to_string(data.musicVolume) + ")";
  if (data.effectsVolume < 0 || data.effectsVolume > 100)
    return "effects volume is not 0 to 100 (" + std::to_string(data.effectsVolume) + ")";
  return {};
}

struct Decoded {
  SaveData data;
  std::string error;  // empty when the text is a good save
};

Decoded Decode(std::string_view text) {
  Decoded out;
  if (text.empty()) return {{}, "empty file"};

  size_t headerEnd = text.find('\n');
  std::string_view header = text.substr(0, headerEnd);
  bool cutInMagic = headerEnd == std::string_view::npos && kMagic.substr(0, text.size()) == text;
  if (header.substr(0, kMagic.size()) != kMagic && !cutInMagic) {
    return {{}, "not a save file (the first line is not \"pellmora-save <version>\")"};
  }
  if (headerEnd == std::string_view::npos) return {{}, "truncated (no complete first line)"};
  int version = 0;
  if (!ParseWhole(header.substr(kMagic.size()), version)) return {{}, "unreadable format version"};
  // Checked before the checksum: a newer build may sign its files differently.
  if (version > SaveStore::kFormatVersion) {
    return {{},
            "written by a newer version of the game (format " + std::to_string(version) +
                ", this build reads up to " + std::to_string(SaveStore::kFormatVersion) + ")"};
  }
  if (version < 1) return {{}, "unknown format version " + std::to_string(version)};

  if (text.back() != '\n') return {{}, "truncated (the last line is incomplete)"};
  size_t lastLine = text.rfind('\n', text.size() - 2) + 1;
  std::string_view checksumLine = text.substr(lastLine, text.size() - 1 - lastLine);
  if (lastLine <= headerEnd || checksumLine.substr(0, kChecksumKey.size()) != kChecksumKey) {
    return {{}, "truncated (no checksum line at the end)"};
  }
  std::string_view stored = checksumLine.substr(kChecksumKey.size());
  bool plainHex = stored.size() == 16;
  for (char c : stored) plainHex = plainHex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
  if (!plainHex) return {{}, "malformed checksum (want 16 lowercase hex digits)"};
  std::string computed = Hex16(Fnv1a64(text.substr(0, lastLine)));
  if (stored != computed) {
    return {{}, "bad checksum (stored " + std::string(stored) + ", computed " + computed + ")"};
  }

  // The entries of this file's format, each to be there exactly once.
  struct Entry {
    std::string_view key;
    int64_t* whole = nullptr;  // a whole number >= any int64
    int* index = nullptr;      // the character
    bool* flag = nullptr;      // 0 or 1
    uint32_t* bits = nullptr;  // a set of small numbers, one bit each
    bool seen = false;
  };
  SaveData& d = out.data;
  std::array<Entry, 10> table{};
  std::size_t count = 0;
  table[count++] = {"coins", &d.coins};
  if (version == 1) {
    table[count++] = {"best", &d.bestScores[0]};  // one best for all modes: the endless course's
  } else {
    table[count++] = {"best0", &d.bestScores[0]};
    table[count++] = {"best1", &d.bestScores[1]};
    table[count++] = {"best2", &d.bestScores[2]};
  }
  table[count++] = {"character", nullptr, &d.characterIndex};
  table[count++] = {"muted", nullptr, nullptr, &d.muted};
  if (version >= 3) {
    table[count++] = {"unlocked", nullptr, nullptr, nullptr, &d.unlocked};
    table[count++] = {"scored", nullptr, nullptr, nullptr, &d.scoredModes};
    table[count++] = {"music", nullptr, &d.musicVolume};
    table[count++] = {"effects", nullptr, &d.effectsVolume};
  }

  std::string_view entries = text.substr(headerEnd + 1, lastLine - headerEnd - 1);
  int lineNumber = 1;
  while (!entries.empty()) {
    ++lineNumber;
    size_t end = entries.find('\n');  // every entry line ends in '\n': the body ends with one
    std::string_view line = entries.substr(0, end);
    entries.remove_prefix(end + 1);
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      return {{}, "line " + std::to_string(lineNumber) + " is not key=value"};
    }
    std::string_view key = line.substr(0, equals);
    std::string_view value = line.substr(equals + 1);
    Entry* entry = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
      if (table[i].key == key) entry = &table[i];
    }
    if (entry == nullptr) return {{}, "unknown entry " + Quoted(key)};
    if (entry->seen) return {{}, "entry " + Quoted(key) + " appears twice"};
    entry->seen = true;
    bool parsed = entry->whole ? ParseWhole(value, *entry->whole)
                  : entry->index ? ParseWhole(value, *entry->index)
                  : entry->bits  ? ParseWhole(value, *entry->bits)
                                 : (value == "0" || value == "1");
    if (!parsed) {
      return {{}, "entry " + Quoted(key) + " has a value that is not " +
                      (entry->flag ? "0 or 1" : "a whole number in range")};
    }
    if (entry->flag) *entry->flag = value == "1";
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!table[i].seen) return {{}, "missing entry \"" + std::string(table[i].key) + "\""};
  }
  if (version < 3 && d.characterIndex >= 1 && d.characterIndex <= 32) {
    // Every character was free before format 3: the one the player had chosen stays theirs.
    d.unlocked |= 1u << (d.characterIndex - 1);
  }
  d.unlocked |= 1u;  // the first character is always there
  out.error = RangeError(out.data);
  return out;
}

struct FileRead {
  enum Status { Ok, Missing, Failed } status = Missing;
  std::string bytes;
  std::string error;
};

FileRead ReadSmallFile(const fs::path& path) {
  FileRead out;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A folder that is not there (or is a file) holds no save either.
    if (errno == ENOENT || errno == ENOTDIR) return out;
    out.status = FileRead::Failed;
    out.error = "cannot open (" + ErrnoText(errno) + ")";
    return out;
  }
  char buffer[1024];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.status = FileRead::Failed;
      out.error = "cannot read (" + ErrnoText(errno) + ")";
      break;
    }
    if (n == 0) {
      out.status = FileRead::Ok;
      break;
    }
    out.bytes.append(buffer, static_cast<size_t>(n));
    if (out.bytes.size() > kMaxFileBytes) {
      out.status = FileRead::Failed;
      out.error = "larger than " + std::to_string(kMaxFileBytes) + " bytes, not a save file";
      break;
    }
  }
  ::close(fd);
  return out;
}

// Writes a new file whole and flushes it to the disk; the error text, or empty. A leftover of
// that name is removed first, so the write never goes through a link into another save.
std::string WriteFileSynced(const fs::path& path, std::string_view bytes) {
  ::unlink(path.c_str());
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot create " + path.string() + " (" + ErrnoText(errno) + ")";
  std::string error;
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot write " + path.string() + " (" + ErrnoText(errno) + ")";
      break;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  if (error.empty() && ::fsync(fd) != 0) {
    error = "cannot flush " + path.string() + " (" + ErrnoText(errno) + ")";
  }
  if (::close(fd) != 0 && error.empty()) {
    error = "cannot close " + path.string() + " (" + ErrnoText(errno) + ")";
  }
  if (!error.empty()) ::unlink(path.c_str());
  return error;
}

// Makes the renames in a folder durable; the error text, or empty.
std::string SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return "cannot open folder " + folder.string() + " (" + ErrnoText(errno) + ")";
  std::string error;
  // EINVAL: this file system has nothing to flush for a folder.
  if (::fsync(fd) != 0 && errno != EINVAL) {
    error = "cannot flush folder " + folder.string() + " (" + ErrnoText(errno) + ")";
  }
  ::close(fd);
  return error;
}

struct SetAsideResult {
  fs::path path;  // empty on failure
  std::string error;
};

// Renames a file to <name>.bad-<n> with the first free n, never replacing an earlier one.
SetAsideResult SetAside(const fs::path& file) {
  for (int n = 1; n <= 100000; ++n) {
    fs::path target = file;
    target += ".bad-" + std::to_string(n);
    // A hard link fails when the name is taken, so nothing can be replaced even by a race.
    if (::link(file.c_str(), target.c_str()) == 0) {
      ::unlink(file.c_str());
      return {target, {}};
    }
    if (errno == EEXIST) continue;
    // No hard links here (some file systems, or a folder in the file's place): look, then rename.
    struct stat info;
    if (::lstat(target.c_str(), &info) == 0) continue;
    if (errno != ENOENT) return {{}, ErrnoText(errno)};
    if (::rename(file.c_str(), target.c_str()) == 0) return {target, {}};
    return {{}, ErrnoText(errno)};
  }
  return {{}, "every .bad-<n> name up to 100000 is taken"};
}

void Complain(std::string line) {
  line += '\n';
  std::cerr << line << std::flush;
}

// "<path>: <what is wrong>; set aside as <name>" or the reason it could not be.
std::string SetAsideWithMessage(const fs::path& file, const std::string& problem, bool& moved) {
  std::string line = "save file " + file.string() + ": " + problem;
  SetAsideResult aside = SetAside(file);
  moved = !aside.path.empty();
  if (moved) return line + "; set aside as " + aside.path.filename().string();
  return line + "; could not set it aside (" + aside.error + ")";
}

}  // namespace

SaveStore::SaveStore(fs::path folderPath) : folder(folderPath.empty() ? fs::path(".") : std::move(folderPath)) {
  mainPath = folder / kFileName;
  backupPath = mainPath;
  backupPath += ".bak";
  tempPath = mainPath;
  tempPath += ".tmp";
  backupTempPath = backupPath;
  backupTempPath += ".tmp";
}

LoadResult SaveStore::Load() {
  LoadResult result;
  const std::pair<const fs::path*, SaveSource> candidates[] = {{&mainPath, SaveSource::Main},
                                                               {&backupPath, SaveSource::Backup}};
  for (const auto& [path, source] : candidates) {
    FileRead file = ReadSmallFile(*path);
    if (file.status == FileRead::Missing) continue;
    std::string problem = file.error;
    if (file.status == FileRead::Ok) {
      Decoded decoded = Decode(file.bytes);
      if (decoded.error.empty()) {
        result.data = decoded.data;
        result.source = source;
        break;
      }
      problem = decoded.error;
    }
    bool moved = false;
    Complain(SetAsideWithMessage(*path, problem, moved));
    if (moved) ++result.filesSetAside;
  }
  if (result.filesSetAside > 0) SyncFolder(folder);  // best effort: the load itself succeeded
  return result;
}

bool SaveStore::Save(const SaveData& data) {
  if (std::string error = RangeError(data); !error.empty()) {
    Complain("save file " + mainPath.string() + ": not saved, " + error);
    return false;
  }
  std::error_code ec;
  bool created = fs::create_directories(folder, ec);
  if (ec) {
    Complain("save file " + mainPath.string() + ": not saved, cannot create folder " + folder.string() +
             " (" + ec.message() + ")");
    return false;
  }
  if (created) {
    fs::path parent = folder.parent_path();
    SyncFolder(parent.empty() ? fs::path(".") : parent);  // best effort
  }

  // Only a good save becomes the backup; anything else in the main file's place (a newer
  // version's file, say) is set aside, never overwritten.
  FileRead current = ReadSmallFile(mainPath);
  if (current.status != FileRead::Missing) {
    std::string problem = current.error;
    if (current.status == FileRead::Ok) problem = Decode(current.bytes).error;
    if (problem.empty()) {
      ::unlink(backupTempPath.c_str());  // a leftover of an earlier interrupted save
      std::string error;
      if (::link(mainPath.c_str(), backupTempPath.c_str()) != 0) {
        error = WriteFileSynced(backupTempPath, current.bytes);  // no hard links here: copy
      }
      if (error.empty() && ::rename(backupTempPath.c_str(), backupPath.c_str()) != 0) {
        error = "cannot rename to " + backupPath.string() + " (" + ErrnoText(errno) + ")";
      }
      // The new coins matter more than an older backup: say so and save anyway.
      if (!error.empty()) Complain("save file " + mainPath.string() + ": backup not updated, " + error);
    } else {
      bool moved = false;
      std::string line = SetAsideWithMessage(mainPath, problem, moved);
      if (!moved) {
        Complain(line + ", so not saved");
        return false;
      }
      Complain(line);
    }
  }

  if (std::string error = WriteFileSynced(tempPath, Encode(data)); !error.empty()) {
    Complain("save file " + mainPath.string() + ": not saved, " + error);
    return false;
  }
  if (::rename(tempPath.c_str(), mainPath.c_str()) != 0) {
    Complain("save file " + mainPath.string() + ": not saved, cannot rename " + tempPath.string() + " (" +
             ErrnoText(errno) + ")");
    ::unlink(tempPath.c_str());
    return false;
  }
  if (std::string error = SyncFolder(folder); !error.empty()) {
    Complain("save file " + mainPath.string() + ": written but maybe not durable, " + error);
    return false;
  }
  return true;
}

}  // namespace Pellmora
