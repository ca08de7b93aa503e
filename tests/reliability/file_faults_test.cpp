// Fault injection for every file the programs write: the folder read-only,
// the disk full (RLIMIT_FSIZE), the rename failing, the writer ended by a
// signal while it writes, and killed at random moments. Each writer runs as a child process; after
// every fault the earlier file is whole, the message is "Cannot create file " + path, and no stray
// file is left (after a kill: none but the one being written then).
//
// To cover another writer, add a row to kWriters: the command that writes
// version 0 or 1 of its file to a path.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/files.h"

namespace lumivex::testing {
namespace {

namespace fs = std::filesystem;
using Command = std::vector<std::string>;

const std::string kBin = LUMIVEX_BIN_DIR;

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Two text forms whose units are about a megabyte, made once per test program,
// also as unit1.dfm in the folders batch0 and batch1, and a form to draw.
const fs::path& Forms() {
  static const fs::path dir = [] {
    const fs::path d =
        fs::temp_directory_path() / ("lumivex-fault-forms-" + std::to_string(getpid()));
    fs::create_directories(d);
    for (int variant = 0; variant < 2; ++variant) {
      std::string text = "object Form" + std::to_string(variant) + ": TForm\r\n";
      text += "  object Memo1: TMemo\r\n    Lines.Strings = (\r\n";
      for (int i = 0; i < 20000 + variant; ++i)
        text += "      'line " + std::to_string(i) + "'\r\n";
      text += "      'last')\r\n  end\r\nend\r\n";
      Write(d / ("form" + std::to_string(variant) + ".dfm"), text);
      fs::create_directories(d / ("batch" + std::to_string(variant)));
      Write(d / ("batch" + std::to_string(variant)) / "unit1.dfm", text);
    }
    // A form whose picture is some tens of kilobytes whatever the fonts: an image of
    // 128 by 128 pixels of noise, a bitmap after its class name and size.
    constexpr int kSide = 128;
    std::string bitmap = "BM" + std::string(52, '\0');
    const auto put32 = [&bitmap](std::size_t at, std::uint32_t v) {
      for (std::size_t i = 0; i < 4; ++i) bitmap[at + i] = static_cast<char>(v >> (8 * i));
    };
    put32(2, 54 + kSide * kSide * 3);
    put32(10, 54);
    put32(14, 40);
    put32(18, kSide);
    put32(22, kSide);
    bitmap[26] = 1;
    bitmap[28] = 24;
    std::mt19937 noise(7);
    for (int i = 0; i < kSide * kSide * 3; ++i) bitmap += static_cast<char>(noise() & 0xFF);
    std::string data = "\x07TBitmap";
    data += std::string(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) data[8 + i] = static_cast<char>(bitmap.size() >> (8 * i));
    data += bitmap;
    std::string picture =
        "object Form2: TForm\r\n  Width = 200\r\n  Height = 200\r\n"
        "  object Image1: TImage\r\n    Width = 128\r\n    Height = 128\r\n"
        "    Picture.Data = {\r\n";
    static const char* const kDigits = "0123456789ABCDEF";
    for (std::size_t at = 0; at < data.size(); at += 32) {
      picture += "      ";
      for (std::size_t i = at; i < std::min(data.size(), at + 32); ++i) {
        picture += kDigits[static_cast<unsigned char>(data[i]) >> 4];
        picture += kDigits[static_cast<unsigned char>(data[i]) & 15];
      }
      picture += at + 32 >= data.size() ? "}\r\n" : "\r\n";
    }
    picture += "  end\r\nend\r\n";
    Write(d / "picture.dfm", picture);
    std::atexit([] {
      fs::remove_all(fs::temp_directory_path() /
                     ("lumivex-fault-forms-" + std::to_string(getpid())));
    });
    return d;
  }();
  return dir;
}

struct Writer {
  const char* name;
  std::function<Command(const std::string& path, int variant)> command;
  int kills;  // random kills in the kill test
};

const Writer kWriters[] = {
    // The one writer under all the others (platform/), with a 256 KB file.
    {"AtomicFile",
     [](const std::string& path, int variant) {
       return Command{kBin + "/fault_writer", "atomic", path, std::to_string(variant)};
     },
     500},
    // The settings file, as the shell writes it.
    {"SettingsFile",
     [](const std::string& path, int variant) {
       return Command{kBin + "/fault_writer", "settings", path, std::to_string(variant)};
     },
     150},
    // lumivex-convert -o.
    {"ConvertedUnit",
     [](const std::string& path, int variant) {
       return Command{kBin + "/lumivex-convert",
                      (Forms() / ("form" + std::to_string(variant) + ".dfm")).string(), "-o", path,
                      "--no-companion"};
     },
     150},
    // lumivex-convert --save-settings.
    {"ConverterSettings",
     [](const std::string& path, int variant) {
       Command c{kBin + "/lumivex-convert", "--save-settings", path};
       if (variant != 0) c.push_back("--field-prefix");
       return c;
     },
     150},
    // lumivex-convert's batch: FORM... -o DIR, the unit named after its form.
    {"ConverterBatch",
     [](const std::string& path, int variant) {
       const fs::path form = Forms() / ("batch" + std::to_string(variant)) /
                             fs::path(path).filename().replace_extension(".dfm");
       return Command{kBin + "/lumivex-convert", form.string(), "-o",
                      fs::path(path).parent_path().string() + "/", "--no-companion"};
     },
     150},
#ifdef LUMIVEX_WITH_WIZARD
    // lumivex-preview -o: the picture, twice as large in the second version.
    {"PreviewPicture",
     [](const std::string& path, int variant) {
       return Command{
           kBin + "/lumivex-preview",  (Forms() / "picture.dfm").string(), "-o", path, "--scale",
           std::to_string(variant + 1)};
     },
     150},
    // The wizard's Save.
    {"WizardSave",
     [](const std::string& path, int variant) {
       return Command{kBin + "/fault_writer", "wizard-unit", path, std::to_string(variant)};
     },
     150},
    // The wizard's recent forms.
    {"WizardRecentForms",
     [](const std::string& path, int variant) {
       return Command{kBin + "/fault_writer", "recent-forms", path, std::to_string(variant)};
     },
     150},
#endif
};

struct Fault {
  bool read_only = false;  // the folder; as root, the writer also runs unprivileged
  rlim_t file_size_limit = 0;
  bool fail_rename = false;
  std::string hold_fsync;  // every fsync waits, marked in this file (the shim)
};

struct Outcome {
  bool exited = false;
  int status = -1;
  int signal = 0;  // the signal that ended it
  std::string error_output;
};

// The signals a writer may have been started with ignored (by a shell's
// background job, say), as the programs see them when started by hand.
constexpr int kTestedSignals[] = {SIGHUP, SIGINT, SIGPIPE, SIGTERM, SIGXFSZ};

// Starts `command` under `fault`. Without a fault the child is spawned (no
// copy of this process's mappings, which are large under the address
// sanitizer); a fault is set up between fork and exec.
pid_t StartWriter(const Command& command, const Fault& fault, const fs::path& error_file) {
  std::vector<char*> argv;
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (!fault.read_only && fault.file_size_limit == 0 && !fault.fail_rename &&
      fault.hold_fsync.empty()) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
  }
  pid = fork();
  if (pid == 0) {
    const int err = open(error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(err, 2);
    for (const int number : kTestedSignals) signal(number, SIG_DFL);
    if (fault.read_only && geteuid() == 0) {
      if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
    }
    if (fault.file_size_limit != 0) {
      // SIGXFSZ keeps its default action: the writer itself must not die of it.
      const rlimit limit{fault.file_size_limit, fault.file_size_limit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    if (fault.fail_rename || !fault.hold_fsync.empty()) {
      setenv("LD_PRELOAD", LUMIVEX_FAULT_SHIM, 1);
      if (fault.fail_rename) setenv("LUMIVEX_FAIL_RENAME", "1", 1);
      if (!fault.hold_fsync.empty()) setenv("LUMIVEX_HOLD_FSYNC", fault.hold_fsync.c_str(), 1);
      const char* asan = getenv("ASAN_OPTIONS");
      setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":verify_asan_link_order=0").c_str(),
             1);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// Waits for the writer to end, at most a minute (then it is killed).
Outcome WaitWriter(pid_t pid, const fs::path& error_file) {
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the writer did not end";
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  Outcome outcome;
  outcome.exited = WIFEXITED(status);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  outcome.error_output = ReadFile(error_file);
  return outcome;
}

// Runs `command` under `fault`; with `kill_after`, kills it with SIGKILL then.
Outcome RunWriter(const Command& command, const Fault& fault, const fs::path& error_file,
                  std::optional<std::chrono::microseconds> kill_after = std::nullopt) {
  const pid_t pid = StartWriter(command, fault, error_file);
  if (pid < 0) return {};
  if (kill_after) {
    std::this_thread::sleep_for(*kill_after);
    kill(pid, SIGKILL);
  }
  return WaitWriter(pid, error_file);
}

// Whether `file` holds `count` bytes within a minute: the shim's mark of
// that many writers held at their fsync.
bool WaitForHeld(const fs::path& file, std::size_t count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (ReadFile(file).size() < count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class FileFaults : public ::testing::TestWithParam<Writer> {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("lumivex-faults-" + std::to_string(getpid()) + "-" + GetParam().name);
    fs::remove_all(root_);
    folder_ = root_ / "folder";
    fs::create_directories(folder_);
    fs::create_directories(root_ / "scratch");
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    target_ = folder_ / "unit1.pas";
    // Both versions as the writer makes them, under the target's own name.
    for (int variant = 0; variant < 2; ++variant) {
      const fs::path made = root_ / "scratch" / target_.filename();
      const Outcome o = RunWriter(GetParam().command(made.string(), variant), {}, root_ / "err");
      ASSERT_TRUE(o.exited && o.status == 0) << o.error_output;
      versions_[variant] = ReadFile(made);
      fs::remove(made);
    }
    ASSERT_NE(versions_[0], versions_[1]);
    ASSERT_FALSE(versions_[0].empty());
    Write(target_, versions_[0]);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(folder_, fs::perms::owner_all, ec);
    fs::remove_all(root_, ec);
  }

  Command WriteNew() const { return GetParam().command(target_.string(), 1); }

  // Every entry of the folder but the target.
  std::vector<fs::path> Strays() const {
    std::vector<fs::path> strays;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      if (entry.path() != target_) strays.push_back(entry.path());
    }
    return strays;
  }

  void ExpectRefused(const Outcome& o, const std::string& why = "") const {
    EXPECT_TRUE(o.exited);
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.error_output.find("Cannot create file " + target_.string() + why),
              std::string::npos)
        << o.error_output;
    EXPECT_TRUE(ReadFile(target_) == versions_[0]) << "the earlier file was changed";
    EXPECT_TRUE(Strays().empty()) << Strays().front();
  }

  fs::path root_, folder_, target_;
  std::string versions_[2];
};

TEST_P(FileFaults, AReadOnlyFolderKeepsTheEarlierFile) {
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec);
  Fault fault;
  fault.read_only = true;
  ExpectRefused(RunWriter(WriteNew(), fault, root_ / "err"));
}

TEST_P(FileFaults, AFullDiskKeepsTheEarlierFile) {
  Fault fault;
  fault.file_size_limit = versions_[1].size() / 2;
  ExpectRefused(RunWriter(WriteNew(), fault, root_ / "err"), ": the file size limit was reached");
}

TEST_P(FileFaults, AFailingRenameKeepsTheEarlierFile) {
  Fault fault;
  fault.fail_rename = true;
  ExpectRefused(RunWriter(WriteNew(), fault, root_ / "err"));
}

// A signal that ends the writer while the new file is written (held at its
// fsync, the temporary file whole and not yet renamed) ends it as the signal
// does, removes the temporary file and leaves the earlier file whole; SIGXFSZ
// is ignored, and the write goes on once let go.
TEST_P(FileFaults, EndingSignalsRemoveTheTemporaryFile) {
  const struct {
    const char* name;
    int number;
  } signals[] = {{"SIGHUP", SIGHUP},
                 {"SIGINT", SIGINT},
                 {"SIGPIPE", SIGPIPE},
                 {"SIGTERM", SIGTERM},
                 {"SIGXFSZ", SIGXFSZ}};
  const fs::path held = root_ / "held", release = root_ / "held.release";
  for (const auto& sent : signals) {
    SCOPED_TRACE(sent.name);
    Write(target_, versions_[0]);
    fs::remove(held);
    fs::remove(release);
    Fault fault;
    fault.hold_fsync = held.string();
    const pid_t pid = StartWriter(WriteNew(), fault, root_ / "err");
    ASSERT_GT(pid, 0);
    const bool was_held = WaitForHeld(held, 1);
    if (was_held) {
      EXPECT_EQ(Strays().size(), 1u) << "the temporary file while it is written";
    }
    kill(pid, sent.number);
    if (sent.number == SIGXFSZ) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      Write(release, "");
    }
    const Outcome o = WaitWriter(pid, root_ / "err");
    ASSERT_TRUE(was_held) << "the writer never reached its fsync: " << o.error_output;
    if (sent.number == SIGXFSZ) {
      EXPECT_TRUE(o.exited && o.status == 0) << o.error_output;
      EXPECT_TRUE(ReadFile(target_) == versions_[1]) << "the new file is not whole";
    } else {
      EXPECT_EQ(o.signal, sent.number) << o.error_output;
      EXPECT_TRUE(ReadFile(target_) == versions_[0]) << "the earlier file was changed";
    }
    EXPECT_TRUE(Strays().empty()) << Strays().front();
  }
}

TEST_P(FileFaults, KilledAtRandomMomentsLeavesTheOldFileOrTheNewOneWhole) {
  // How long a write takes, to spread the kills over it.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(RunWriter(WriteNew(), {}, root_ / "err").status, 0);
    ASSERT_TRUE(ReadFile(target_) == versions_[1]);
    ASSERT_TRUE(Strays().empty());
  }
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - start) /
                    3;
  std::mt19937 random(20261222);
  std::uniform_int_distribution<std::int64_t> moment(0, took.count() * 11 / 10);
  int old_seen = 0, new_seen = 0, killed_while_writing = 0;
  for (int kill = 0; kill < GetParam().kills; ++kill) {
    Write(target_, versions_[0]);
    RunWriter(WriteNew(), {}, root_ / "err", std::chrono::microseconds(moment(random)));
    const std::string now = ReadFile(target_);
    const bool is_old = now == versions_[0], is_new = now == versions_[1];
    ASSERT_TRUE(is_old || is_new) << "kill " << kill << ": the target is neither file whole ("
                                  << now.size() << " bytes)";
    (is_old ? old_seen : new_seen)++;
    const std::vector<fs::path> strays = Strays();
    ASSERT_LE(strays.size(), 1u) << "kill " << kill << ": more than one temporary file";
    if (!strays.empty()) {
      ++killed_while_writing;
      fs::remove(strays.front());
    }
  }
  std::printf("%s: %d kills, %d left the old file, %d the new one, %d during the write\n",
              GetParam().name, GetParam().kills, old_seen, new_seen, killed_while_writing);
  EXPECT_GT(old_seen, 0);
  EXPECT_GT(new_seen, 0);
}

// A batch ended by SIGTERM while both its workers write: neither temporary
// file stays, and both earlier units are whole.
TEST(BatchFaults, ASignalRemovesTheTemporaryFileOfEveryWorker) {
  const fs::path root =
      fs::temp_directory_path() / ("lumivex-batch-signal-" + std::to_string(getpid()));
  fs::remove_all(root);
  const fs::path out = root / "out";
  fs::create_directories(out);
  Write(out / "form0.pas", "old 0");
  Write(out / "form1.pas", "old 1");
  Fault fault;
  fault.hold_fsync = (root / "held").string();
  const Command command{
      kBin + "/lumivex-convert",        "-j", "2",          (Forms() / "form0.dfm").string(),
      (Forms() / "form1.dfm").string(), "-o", out.string(), "--no-companion"};
  const pid_t pid = StartWriter(command, fault, root / "err");
  ASSERT_GT(pid, 0);
  const bool both_held = WaitForHeld(root / "held", 2);
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(out)) ++entries;
  kill(pid, SIGTERM);
  const Outcome o = WaitWriter(pid, root / "err");
  ASSERT_TRUE(both_held) << o.error_output;
  EXPECT_EQ(entries, 4u) << "two units and the two temporary files being written";
  EXPECT_EQ(o.signal, SIGTERM) << o.error_output;
  EXPECT_EQ(ReadFile(out / "form0.pas"), "old 0");
  EXPECT_EQ(ReadFile(out / "form1.pas"), "old 1");
  std::vector<fs::path> strays;
  for (const auto& entry : fs::directory_iterator(out)) {
    if (entry.path().filename().string().find(".tmp") != std::string::npos) {
      strays.push_back(entry.path());
    }
  }
  EXPECT_TRUE(strays.empty()) << strays.front();
  fs::remove_all(root);
}

// Names the row in test output.
void PrintTo(const Writer& row, std::ostream* os) {
  *os << row.name;
}

INSTANTIATE_TEST_SUITE_P(Writers, FileFaults, ::testing::ValuesIn(kWriters),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace lumivex::testing
