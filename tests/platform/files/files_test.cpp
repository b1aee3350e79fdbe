// Reading an input and writing an output: every kind of file a reader may be handed is read or refused
// at once with the reason, and a write leaves the old file or the new one, never a temporary.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/files/input_file.h"
#include "platform/files/output_file.h"
#include "platform/files/read_error.h"

namespace Pellmora {
namespace {

namespace fs = std::filesystem;

// Each test works in a folder of its own, made before it and removed with all it holds afterwards,
// so fixed names such as "f" or "save" never meet those of another test.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the trailing X's in place, so the pattern has to be a writable string.
    // The path is kept only once the folder exists; a failed assert here also stops the test body
    // from running.
    std::string pattern = (fs::temp_directory_path() / "pellmora-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    // The error_code form reports a failed removal through ec, where the other form would throw
    // out of the teardown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // The unnamed stream is closed at the end of the statement, so the bytes are in the file when
  // Put returns. An existing file is cut to nothing first.
  static void Put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
  static std::string Get(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A file that cannot be opened reads as an empty string, just as an empty file does.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // A directory is listed in no promised order; sorting lets a test compare the whole listing
    // with one expected vector.
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir;
};

// The name is worded into the refusals ("not a test file") and 16 is the most bytes allowed: 16
// are read, 17 are refused.
constexpr InputKind kSmall{"test file", 16};

TEST_F(FilesTest, EachKindOfInputIsReadOrRefusedAtOnce) {
  using S = InputFile::Status;
  struct Case {
    const char* kind;
    std::function<std::string(const fs::path&)> make;  // makes the file, returns its path
    S status;
    // A part of the expected error. The empty string is found in any text, so the Ok rows check
    // the status alone.
    const char* says;
  } cases[] = {
      {"regular", [](const fs::path& d) { Put(d / "f", "hello"); return (d / "f").string(); }, S::Ok, ""},
      {"empty", [](const fs::path& d) { Put(d / "f", ""); return (d / "f").string(); }, S::Ok, ""},
      {"exactly the limit", [](const fs::path& d) { Put(d / "f", std::string(16, 'x')); return (d / "f").string(); },
       S::Ok, ""},
      {"one byte over", [](const fs::path& d) { Put(d / "f", std::string(17, 'x')); return (d / "f").string(); },
       S::TooLarge, "is 17 bytes, larger than 16 bytes, the most a test file may hold"},
      {"2 GB, sparse", [](const fs::path& d) {
         // resize_file needs a file that exists. Growing an empty one leaves a hole, so on a file
         // system with sparse files the 2,000,000,000 bytes take almost no disk.
         Put(d / "f", "");
         fs::resize_file(d / "f", 2'000'000'000);
         return (d / "f").string();
       }, S::TooLarge, "is 2000000000 bytes"},
      {"missing", [](const fs::path& d) { return (d / "nothing").string(); }, S::Missing,
       "cannot open the test file (No such file or directory)"},
      {"in a missing folder", [](const fs::path& d) { return (d / "no" / "f").string(); }, S::Missing, "No such file"},
      {"directory", [](const fs::path& d) { return d.string(); }, S::NotReadable, "is a directory, not a test file"},
      {"FIFO without a writer", [](const fs::path& d) {
         ::mkfifo((d / "fifo").c_str(), 0644);
         // A plain blocking open of a FIFO for reading waits until a writer comes. None ever does
         // here, so a reader that opened it that way would hang the test.
         return (d / "fifo").string();
       }, S::NotReadable, "is a FIFO, not a test file"},
      {"endless device", [](const fs::path&) { return std::string("/dev/zero"); }, S::NotReadable, "is a device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    InputFile file = ReadInputFile(c.make(dir), kSmall);
    EXPECT_EQ(file.status, c.status) << file.error;
    EXPECT_NE(file.error.find(c.says), std::string::npos) << file.error;
    if (c.status != S::Ok) {
      EXPECT_TRUE(file.bytes.empty());
    }
  }
}

TEST_F(FilesTest, AnUnreadableFileGivesTheSystemsReason) {
  Put(dir / "secret", "x");
  ::chmod((dir / "secret").c_str(), 0);
  ::chmod(dir.c_str(), 0777);
  // Root reads anything: the check runs as a player would.
  pid_t pid = ::fork();
  // The child gives up its rights for good, which must not happen to the process running the other
  // tests. An EXPECT failing in the child would be lost to the parent, so the result travels in
  // the exit code.
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The group goes first: once the user id is no longer root's, the process may not change its
    // group. Exit code 100 tells a failed switch from 1, a wrong answer of the reader.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    InputFile f = ReadInputFile((dir / "secret").string(), kSmall);
    ::_exit(f.status == InputFile::Status::NotReadable && f.error == "cannot open the test file (Permission denied)" ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The printed status is the raw wait value, with the exit code in the higher byte: a child
  // leaving with 1 shows as 256.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(FilesTest, AWriteReplacesTheFileWholeAndLeavesNothingElse) {
  const std::string target = (dir / "out.bin").string();
  Put(target, "old");
  {
    OutputFile out(target);
    ASSERT_TRUE(out.Ok()) << out.Error();
    // The name carries the target's name and the writer's process id; the id is how a later write
    // can tell a leftover from a file still in use.
    EXPECT_NE(out.TemporaryPath().find("out.bin.tmp-" + std::to_string(::getpid()) + "-"), std::string::npos);
    out.Write("new ");
    out.Write("bytes");
    EXPECT_EQ(Get(target), "old") << "nothing shows before the commit";
    ASSERT_TRUE(out.Commit()) << out.Error();
  }
  EXPECT_EQ(Get(target), "new bytes");
  {
    // The block ends the object's life without a Commit, so its destructor has to remove the
    // temporary.
    OutputFile abandoned(target);
    abandoned.Write("half");
  }  // never committed: the old file stays and the temporary goes
  EXPECT_EQ(Get(target), "new bytes");
  EXPECT_EQ(Names(), (std::vector<std::string>{"out.bin"}));
}

TEST_F(FilesTest, AWriteThatCannotBeMadeSaysWhy) {
  struct Case {
    const char* what;
    std::string target;
    const char* says;
  } cases[] = {
      {"a missing folder", (dir / "no" / "out").string(), "No such file or directory"},
      {"a directory in the way", (dir / "sub").string(), "Is a directory"},
      {"a full device, written in place", "/dev/full", "cannot write /dev/full (No space left on device)"},
  };
  // The rows hold only paths, so the folder may be made after them, but it must be there before
  // the loop writes.
  fs::create_directories(dir / "sub");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error = OutputFile::WriteWhole(c.target, "x");
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"sub"})) << "no temporary is left";
}

// A link is followed: the file it leads to is replaced in its own folder and the link stays a link.
// A link that cannot be followed is refused, and stays as it was.
TEST_F(FilesTest, AWriteThroughALinkReplacesTheFileItLeadsTo) {
  struct Case {
    const char* what;
    // A relative link is resolved from the folder holding it: "../real/save" inside "links" leads
    // to "real/save" in the test's folder.
    const char* leadsTo;  // the link's text, from the folder "links"
    const char* written;  // the file that gets the bytes, from the test's folder; null: refused
    const char* says;     // words the refusal holds
  } cases[] = {
      {"a file in another folder", "../real/save", "real/save", ""},
      {"a missing file in another folder", "../real/new", "real/new", ""},
      {"a link to a link", "hop", "real/save", ""},
      {"the absolute path of a file", "@/real/save", "real/save", ""},
      {"a missing folder", "../nowhere/save", nullptr, "cannot create a file beside"},
      {"itself", "out", nullptr, "a link that cannot be followed (Too many levels of symbolic links)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both folders are made afresh for each row, since the row before may have turned "save" into
    // "new" or made another file.
    fs::remove_all(dir / "links");
    fs::remove_all(dir / "real");
    fs::create_directories(dir / "links");
    fs::create_directories(dir / "real");
    Put(dir / "real" / "save", "old");
    fs::create_symlink("../real/save", dir / "links" / "hop");
    const fs::path link = dir / "links" / "out";
    std::string text = c.leadsTo;
    // The test's folder is known only at run time, so '@' stands for it: "@/real/save" becomes the
    // folder's path followed by "/real/save".
    if (text[0] == '@') text = dir.string() + text.substr(1);
    // Making a link does not check where it leads, so the rows with a missing target or a link to
    // itself can be set up too.
    fs::create_symlink(text, link);

    std::string error = OutputFile::WriteWhole(link.string(), "new");
    EXPECT_TRUE(fs::is_symlink(link)) << "the link is not replaced";
    EXPECT_EQ(fs::read_symlink(link), text);
    if (c.written) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(Get(dir / c.written), "new");
    } else {
      EXPECT_NE(error.find(c.says), std::string::npos) << error;
      EXPECT_NE(error.find(link.string()), std::string::npos) << error;
    }
    // Unless "save" is the file the link leads to, it must keep its old bytes, whether the write
    // was refused or went to "new".
    if (!c.written || std::string(c.written) != "real/save") {
      EXPECT_EQ(Get(dir / "real" / "save"), "old");
    }
    for (const fs::path& folder : {dir / "links", dir / "real"})
      for (const auto& e : fs::directory_iterator(folder))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
  }
  // A recording's folder is checked where its link leads.
  EXPECT_NE(CheckWritableFolder((dir / "links" / "out").string()).find("cannot be followed"), std::string::npos);
  // The loop's last row left "out" leading to itself, which the check above relies on, so that row
  // must stay last. The link is removed because create_symlink fails on a name already taken.
  fs::remove(dir / "links" / "out");
  fs::create_symlink("../nowhere/x", dir / "links" / "out");
  EXPECT_NE(CheckWritableFolder((dir / "links" / "out").string()).find("nowhere"), std::string::npos);
}

TEST_F(FilesTest, OnlyTheTemporariesOfWritersThatAreGoneAreRemoved) {
  // The child exits at once and is waited for, which frees its process id: until then it would
  // still count as an existing process.
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string target = (dir / "save").string();
  Put(target + ".tmp-" + std::to_string(gone) + "-aaaaaa", "a crash's leftover");
  Put(target + ".tmp-" + std::to_string(::getppid()) + "-bbbbbb", "a live writer's");
  Put(target + ".tmp-notapid", "not one of ours");
  // Writing the target is what clears its leftovers, so all three files are planted before this
  // call.
  ASSERT_EQ(OutputFile::WriteWhole(target, "x"), "");
  EXPECT_EQ(Names(), (std::vector<std::string>{"save", "save.tmp-" + std::to_string(::getppid()) + "-bbbbbb",
                                               "save.tmp-notapid"}));
}

TEST(ReadErrorText, AStringTooLongToShowIsCutWithItsLength) {
  EXPECT_EQ(Quoted("Stone"), "\"Stone\"");
  // Exactly kQuotedBytes bytes are shown whole; one more brings the ellipsis and the full length,
  // counted in bytes.
  EXPECT_EQ(Quoted(std::string(kQuotedBytes, 'a')), "\"" + std::string(kQuotedBytes, 'a') + "\"");
  EXPECT_EQ(Quoted(std::string(kQuotedBytes + 1, 'a'), '\''),
            "'" + std::string(kQuotedBytes, 'a') + "\u2026' (" + std::to_string(kQuotedBytes + 1) + " bytes)");
  // A two-byte letter across the cut is left out whole, not halved into a byte that is not text.
  std::string letters = "x";
  while (letters.size() < 1000) letters += "\xc3\xa9";
  // One 'x' and 500 two-byte letters make 1001 bytes. Each letter starts at an odd offset, so a
  // cut at kQuotedBytes would split one, and the text ends a byte earlier.
  EXPECT_EQ(Quoted(letters), "\"" + letters.substr(0, kQuotedBytes - 1) + "\u2026\" (1001 bytes)");
  // A key of the path is cut alike; a short one stays bare.
  ReadError e = ReadError::Because("unknown behaviour");
  // Each At puts its key in front of the path so far, so the innermost key is given first and
  // "behaviours" ends up leading.
  e.At(std::string(1 << 20, 'b')).At("behaviours");
  EXPECT_EQ(e.Path(), "behaviours.\"" + std::string(kQuotedBytes, 'b') + "\u2026\" (1048576 bytes)");
}

TEST(ReadErrorText, MessagesShowBinaryBytesEscapedAndKeepUtf8) {
  // 0x8d alone is not valid UTF-8 and 0x01 is a control character, so both are escaped, while 0xc3
  // 0xa9 forms one valid letter and stays.
  ReadError e = ReadError::Because("unexpected '\x8d\x01' after \"caf\xc3\xa9\"");
  e.At("objects").In("scene.json");
  EXPECT_EQ(e.Message(), "scene.json: objects: unexpected '\\x8d\\x01' after \"caf\xc3\xa9\"");
}

}  // namespace
}  // namespace Pellmora
