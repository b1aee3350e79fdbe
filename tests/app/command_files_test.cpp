// The headless command handed files it cannot use, asked to write where it cannot, or stopped by a
// signal: each is refused or reported at once with the reason, and a stopped run still finishes what it
// was writing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/tools/replay.h"
#include "app/tools/state_hash.h"

namespace Pellmora {
namespace {

namespace fs = std::filesystem;

struct Exit {
  int status = -1;
  std::string out, err;
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class CommandFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "pellmora-command-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string File(const char* name) const { return (dir / name).string(); }

  // The headless binary; `timeout` turns a hang into a failure instead of a stuck suite.
  Exit Run(const std::string& args) const {
    const fs::path out = dir / "stdout", err = dir / "stderr";
    std::string cmd = "timeout 120 " + std::string(PELLMORA_BINARY) + " --headless " + args + " >" + out.string() +
                      " 2>" + err.string() + " </dev/null";
    int raw = std::system(cmd.c_str());
    Exit e;
    e.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    e.out = ReadAll(out);
    e.err = ReadAll(err);
    return e;
  }
  fs::path dir;
};

// Every reader that is given something other than a file of its kind refuses it at once, exit 2, with
// what it is; none hangs on a FIFO or reads a device without end.
TEST_F(CommandFiles, EachKindOfBadInputIsRefusedAtOnce) {
  const std::string scene = ReadAll(PELLMORA_SOURCE_DIR "/scene/pellmora.scene.json");
  std::ofstream(File("binary.json"), std::ios::binary) << std::string("{\"looks\": \x8d\x01\x02 }");
  std::string selfParent = scene;
  const std::string camera = "\"name\": \"Main Camera\",";
  ASSERT_NE(selfParent.find(camera), std::string::npos);
  selfParent.replace(selfParent.find(camera), camera.size(), camera + " \"parent\": \"Main Camera\",");
  std::ofstream(File("self.json"), std::ios::binary) << selfParent;
  ASSERT_EQ(::mkfifo(File("fifo").c_str(), 0644), 0);
  std::ofstream(File("big"), std::ios::binary) << "";
  fs::resize_file(File("big"), 2'000'000'000);  // sparse: nothing is written, but its size says 2 GB
  fs::create_directories(File("folder"));
  // Replays the recorder never writes, for the game's own scene: 2^30 quiet frames in 70 bytes (they
  // would play for minutes), and 150 frames without a state hash (they would play unchecked).
  ReadError error;
  const std::optional<uint64_t> gameScene = FileChecksum(PELLMORA_SOURCE_DIR "/scene/pellmora.scene.json", error);
  ASSERT_TRUE(gameScene) << error.Message();
  ReplayRecorder hashless({.sceneChecksum = *gameScene});
  for (int f = 0; f < 150; ++f) hashless.AddFrame({1.0f / 30.0f, 0, MenuAction::None});
  error = hashless.Save(File("hashless.replay"));
  ASSERT_FALSE(error) << error.Message();
  std::string quiet = hashless.Encode();
  constexpr std::size_t kFirstSpanFrames = 48;
  for (int i = 0; i < 4; ++i) quiet[kFirstSpanFrames + i] = static_cast<char>((1u << 30) >> (8 * i));
  quiet.resize(quiet.size() - 8);
  const uint64_t sum = Fnv1a64(quiet.data(), quiet.size());
  for (int i = 0; i < 8; ++i) quiet.push_back(static_cast<char>(sum >> (8 * i)));
  ASSERT_EQ(quiet.size(), 70u);
  std::ofstream(File("quiet.replay"), std::ios::binary) << quiet;

  struct Case {
    std::string args;
    const char* says;
  } cases[] = {
      {"--scene " + File("folder"), "is a directory, not a scene file"},
      {"--scene " + File("fifo"), "is a FIFO, not a scene file"},
      {"--scene /dev/zero", "/dev/zero: is a device, not a scene file"},
      {"--scene " + File("big"), "is 2000000000 bytes, larger than 4194304 bytes, the most a scene file may hold"},
      {"--scene " + File("binary.json"), "\\x8d"},
      {"--scene " + File("self.json"), "parent: an object cannot be its own parent"},
      {"--replay " + File("folder"), "is a directory, not a replay file"},
      {"--replay " + File("fifo"), "is a FIFO, not a replay file"},
      {"--replay /dev/zero", "is a device, not a replay file"},
      {"--replay " + File("big"), "the most a replay file may hold"},
      {"--replay " + File("quiet.replay"), "more than 25000000 frames, the most a recording holds"},
      {"--replay " + File("hashless.replay"), "no state hash at all"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Exit e = Run(c.args + " --frames 5");
    if (c.args.rfind("--replay", 0) == 0) e = Run(c.args);
    EXPECT_EQ(e.status, 2) << e.err;
    EXPECT_NE(e.err.find(c.says), std::string::npos) << e.err;
    for (char ch : e.err) EXPECT_FALSE(static_cast<unsigned char>(ch) >= 0x80) << "raw bytes in " << e.err;
    EXPECT_EQ(e.out, "") << "refused before the run";
  }
}

// An output that cannot be written is named with the system's reason: a recording before the run
// starts, a trace as soon as a write fails (exit 1, not a good run with an empty trace).
TEST_F(CommandFiles, OutputsThatCannotBeWrittenAreReported) {
  Exit record = Run("--bot --frames 3000 --record " + File("missing/run.replay"));
  EXPECT_EQ(record.status, 2);
  EXPECT_NE(record.err.find("cannot write the replay file " + File("missing/run.replay") +
                            ": the folder " + File("missing") + " cannot be used (No such file or directory)"),
            std::string::npos)
      << record.err;
  EXPECT_EQ(record.out, "") << "refused before the first frame";

  Exit full = Run("--bot --frames 300 --trace /dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("cannot write the trace file /dev/full (No space left on device)"), std::string::npos)
      << full.err;
  EXPECT_NE(full.out.find("frames=300"), std::string::npos) << "the run itself went on: " << full.out;

  Exit intoFolder = Run("--bot --frames 30 --record " + dir.string());
  EXPECT_EQ(intoFolder.status, 2);
  EXPECT_NE(intoFolder.err.find("is a directory"), std::string::npos) << intoFolder.err;
}

// A replay whose header says another mode than the one it was recorded in, with its checksum made good
// again: the mode is part of the state hash, so it goes another way at its first frame.
TEST_F(CommandFiles, AReplayPlayedInAnotherModeFailsAtItsFirstFrame) {
  const std::string rec = File("mode1.replay");
  ASSERT_EQ(Run("--bot --mode 1 --seed 2 --frames 200 --record " + rec).status, 0);
  std::string bytes = ReadAll(rec);
  constexpr std::size_t kModeAt = 20;
  ASSERT_EQ(bytes[kModeAt], 1);
  bytes[kModeAt] = 2;
  bytes.resize(bytes.size() - 8);
  uint64_t sum = Fnv1a64(bytes.data(), bytes.size());
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(sum >> (8 * i)));
  std::ofstream(File("mode2.replay"), std::ios::binary) << bytes;
  Exit e = Run("--replay " + File("mode2.replay"));
  EXPECT_EQ(e.status, 1) << e.out << e.err;
  EXPECT_NE(e.err.find("first differs at frame 1 "), std::string::npos) << e.err;
}

// SIGTERM, SIGINT or SIGHUP during a run: it stops at the end of a frame, the summary is printed, the
// recording and the trace are whole (the recording plays back), and the status is 128 + the signal.
TEST_F(CommandFiles, ASignalStopsTheRunAtAFrameEndWithEverythingWritten) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    const std::string trace = File("trace.jsonl"), rec = File("run.replay"), out = File("stdout");
    fs::remove(trace);
    fs::remove(rec);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fd, STDOUT_FILENO);
      ::execl(PELLMORA_BINARY, PELLMORA_BINARY, "--headless", "--bot", "--restart", "--mode", "2", "--frames",
              "20000000", "--trace", trace.c_str(), "--record", rec.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // The event: play is under way once the trace holds six lines (the boss's first hit, about).
    auto underWay = [&] {
      const std::string t = ReadAll(trace);
      return std::count(t.begin(), t.end(), '\n') >= 6;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!underWay() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool started = underWay();
    ::kill(pid, signal);
    ASSERT_TRUE(started) << "the trace did not reach the first hit within two minutes";
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);

    const std::string summary = ReadAll(out);
    ASSERT_EQ(summary.rfind("frames=", 0), 0u) << summary;
    const long frames = std::stol(summary.substr(7));
    const std::string lines = ReadAll(trace);
    const std::size_t lastLine = lines.rfind("{\"frame\":");
    ASSERT_NE(lastLine, std::string::npos);
    EXPECT_LE(std::stol(lines.substr(lastLine + 9)), frames) << "the trace holds no frame beyond the summary's";
    EXPECT_GE(frames, 1);
    ReadError error;
    auto replay = ReplayReader::Load(rec, error);
    ASSERT_TRUE(replay) << error.Message();
    EXPECT_EQ(replay->TotalFrames(), static_cast<uint32_t>(frames)) << "every frame played is recorded";
    EXPECT_EQ(lines.back(), '\n') << "the trace ends with a whole line";
    Exit played = Run("--replay " + rec);
    EXPECT_EQ(played.status, 0) << played.err;
  }
}

// Standard output that cannot take the summary line: a pipe whose reader is gone (`pellmora ... | true`),
// a full disk, a descriptor closed before the start. The run still writes its recording and its trace,
// then says why the summary is lost, exit 1; a closed descriptor's number goes to no file of the run.
TEST_F(CommandFiles, ASummaryThatCannotBeWrittenIsReportedAndTheFilesAreStillWritten) {
  enum class Out { PipeWithoutReader, DevFull, Closed };
  const std::string rec = File("run.replay"), trace = File("trace.jsonl");
  struct Case {
    Out out;
    std::string args;
    const char* says;
  } cases[] = {
      {Out::PipeWithoutReader, "--headless --bot --frames 3000 --record " + rec,
       "pellmora: cannot write the summary line to standard output (Broken pipe)\n"},
      {Out::PipeWithoutReader, "--headless --frames 30",
       "pellmora: cannot write the summary line to standard output (Broken pipe)\n"},
      {Out::DevFull, "--headless --bot --mode 1 --frames 300 --record " + rec + " --trace " + trace,
       "pellmora: cannot write the summary line to standard output (No space left on device)\n"},
      {Out::Closed, "--headless --bot --mode 2 --frames 300 --record " + rec + " --trace " + trace,
       "pellmora: cannot write the summary line to standard output (Bad file descriptor)\n"},
      {Out::DevFull, "--help", "pellmora: cannot write the help to standard output (No space left on device)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    fs::remove(rec);
    fs::remove(trace);
    std::vector<std::string> words{PELLMORA_BINARY};
    std::istringstream split(c.args);
    for (std::string w; split >> w;) words.push_back(w);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    int pipeEnds[2] = {-1, -1};
    if (c.out == Out::PipeWithoutReader) {
      ASSERT_EQ(::pipe(pipeEnds), 0);
      ::close(pipeEnds[0]);  // the reader is gone before the run begins, as `| true` soon is
    }
    const std::string err = File("stderr");
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::signal(SIGPIPE, SIG_DFL);  // as a shell starts it, whatever the test runner set
      int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(errFd, STDERR_FILENO);
      if (c.out == Out::PipeWithoutReader) ::dup2(pipeEnds[1], STDOUT_FILENO);
      if (c.out == Out::DevFull) ::dup2(::open("/dev/full", O_WRONLY), STDOUT_FILENO);
      if (c.out == Out::Closed) ::close(STDOUT_FILENO);
      ::execv(PELLMORA_BINARY, argv.data());
      ::_exit(127);
    }
    if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (!WIFEXITED(status)) {
      ADD_FAILURE() << "ended by signal " << WTERMSIG(status);
      continue;
    }
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadAll(err), c.says);
    if (c.args.find("--record") != std::string::npos) {
      ReadError error;
      auto replay = ReplayReader::Load(rec, error);
      EXPECT_TRUE(replay) << "no recording: " << error.Message();
      const uint32_t frames = c.args.find("3000") != std::string::npos ? 3000u : 300u;
      EXPECT_EQ(replay ? replay->TotalFrames() : 0u, frames);
      Exit played = Run("--replay " + rec);
      EXPECT_EQ(played.status, 0) << played.err;
    }
    if (c.args.find("--trace") != std::string::npos) {
      const std::string lines = ReadAll(trace);
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.back(), '\n') << "the trace ends with a whole line";
      EXPECT_EQ(lines.find("frames="), std::string::npos) << "the summary line went into the trace";
    }
  }
}

}  // namespace
}  // namespace Pellmora
