// Soak: 2,000 conversions of varied forms, with varied options, in one
// process through the converter's own entry point and host. Each output (and
// exit code) equals a fresh run's, and after the warm-up the resident memory
// grows by at most a few megabytes.
//
// To soak another host, add a row to kHosts: a function that converts one
// case in this process and writes the unit to the given path.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

// cli/main.cpp's main, compiled into this test under this name.
int lumivex_convert_main(int argc, char** argv);

namespace lumivex::testing {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Case {
  fs::path form;
  std::vector<std::string> flags;
  std::string name;  // of its output file
};

std::vector<Case> Cases() {
  const std::vector<std::vector<std::string>> option_sets = {
      {},
      {"--field-prefix"},
      {"--events", "code", "--text-height", "drop"},
      {"--strings", "never", "--binary", "never"},
      {"--unlisted", "none", "--add-unlisted", "wincontrol"},
  };
  std::vector<fs::path> forms;
  for (const auto& entry : fs::directory_iterator(LUMIVEX_FORM_SEEDS))
    forms.push_back(entry.path());
  std::sort(forms.begin(), forms.end());
  std::vector<Case> cases;
  for (const fs::path& form : forms) {
    for (std::size_t i = 0; i < option_sets.size(); ++i) {
      cases.push_back(
          {form, option_sets[i], form.stem().string() + "_" + std::to_string(i) + ".pas"});
    }
  }
  return cases;
}

std::vector<std::string> Arguments(const Case& c, const fs::path& out) {
  std::vector<std::string> args{"lumivex-convert", c.form.string(), "-o", out.string(),
                                "--no-companion"};
  args.insert(args.end(), c.flags.begin(), c.flags.end());
  return args;
}

struct Result {
  int status;
  std::string unit;
};

// A fresh process of the built converter.
Result FreshRun(const Case& c, const fs::path& out) {
  std::string command;
  for (const std::string& arg : Arguments(c, out)) command += "'" + arg + "' ";
  command.replace(0, std::string("'lumivex-convert'").size(),
                  "'" + std::string(LUMIVEX_BIN_DIR) + "/lumivex-convert'");
  const int status = std::system((command + "2>/dev/null").c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(out)};
}

struct SoakHost {
  const char* name;
  std::function<int(const Case&, const fs::path& out)> convert;
};

const SoakHost kHosts[] = {
    {"Converter",
     [](const Case& c, const fs::path& out) {
       std::vector<std::string> args = Arguments(c, out);
       std::vector<char*> argv;
       for (std::string& arg : args) argv.push_back(arg.data());
       argv.push_back(nullptr);
       return lumivex_convert_main(static_cast<int>(args.size()), argv.data());
     }},
    // To come: the wizard's host. Its row needs the QApplication of
    // tests/wizard (offscreen) and one TfmMain for all runs: load the case's
    // form, RunConversion, WriteUnitFile to `out`, and return 0 or 1.
};

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

class Soak : public ::testing::TestWithParam<SoakHost> {};

TEST_P(Soak, TwoThousandConversionsEqualFreshRunsInSteadyMemory) {
  const fs::path dir = fs::temp_directory_path() /
                       ("lumivex-soak-" + std::to_string(getpid()) + "-" + GetParam().name);
  fs::remove_all(dir);
  fs::create_directories(dir / "fresh");
  fs::create_directories(dir / "soak");
  const std::vector<Case> cases = Cases();
  ASSERT_GE(cases.size(), 100u);
  std::vector<Result> fresh;
  int converted = 0;
  for (const Case& c : cases) {
    fresh.push_back(FreshRun(c, dir / "fresh" / c.name));
    converted += fresh.back().status == 0;
  }
  EXPECT_GE(converted, static_cast<int>(cases.size()) * 3 / 4);  // most forms convert

  // The runs' warnings go nowhere.
  std::fflush(stderr);
  const int saved_stderr = dup(2);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 2);
  constexpr int kRuns = 2000, kWarmUp = 200;
  long warm = 0;
  int mismatches = 0;
  std::string first_mismatch;
  for (int run = 0; run < kRuns; ++run) {
    const std::size_t i = static_cast<std::size_t>(run) % cases.size();
    const fs::path out = dir / "soak" / cases[i].name;
    fs::remove(out);
    const int status = GetParam().convert(cases[i], out);
    const std::string unit = fs::exists(out) ? Read(out) : std::string();
    if (status != fresh[i].status || unit != fresh[i].unit) {
      if (mismatches++ == 0) first_mismatch = cases[i].name + " in run " + std::to_string(run);
    }
    if (run == kWarmUp - 1) warm = ResidentKilobytes();
  }
  const long end = ResidentKilobytes();
  dup2(saved_stderr, 2);
  close(saved_stderr);
  close(null);
  fs::remove_all(dir);

  EXPECT_EQ(mismatches, 0) << "first: " << first_mismatch;
  std::printf("%s: %d runs, resident %ld kB after %d, %ld kB at the end\n", GetParam().name, kRuns,
              warm, kWarmUp, end);
  // The address sanitizer keeps freed memory in quarantine; its builds check
  // leaks instead.
  if (!kSanitized) {
    EXPECT_LE(end - warm, 4 * 1024) << "resident memory grew";
  }
}

// Names the row in test output.
void PrintTo(const SoakHost& row, std::ostream* os) {
  *os << row.name;
}

INSTANTIATE_TEST_SUITE_P(Hosts, Soak, ::testing::ValuesIn(kHosts),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace lumivex::testing
