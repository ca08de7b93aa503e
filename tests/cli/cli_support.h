#pragma once
// Running the built lumivex-convert on real files in a folder of its own.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/files.h"

namespace lumivex::testing {

namespace fs = std::filesystem;

inline std::string Fixture(const std::string& name) {
  return ReadFile(fs::path(LUMIVEX_FIXTURES_DIR) / name);
}

inline std::string Converter() {
  return std::string(LUMIVEX_BIN_DIR) + "/lumivex-convert";
}

struct Result {
  int code;
  std::string out, err;
};

// A fresh folder per test, removed afterwards.
class CliFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("lumivex-cli-" + std::string(info->test_suite_name()) +
                                        "-" + info->name() + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code error;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(dir_, error);
  }

  // Runs the converter in the folder (work_dir_ when set) with `args` (shell words) and no
  // terminal on standard input; `before` is shell text put before the
  // converter's name ("ulimit -f 4; ", "timeout 60 ").
  Result Run(const std::string& args, const std::string& before = "") const {
    return RunProgram(Converter(), args, before);
  }
  // As Run, for any program, with standard input from `input` and standard
  // output to `output` (a file name; empty: kept for the result).
  Result RunProgram(const std::string& program, const std::string& args,
                    const std::string& before = "", const std::string& input = "</dev/null",
                    const std::string& output = "") const {
    const fs::path out = dir_ / ".stdout", err = dir_ / ".stderr";
    const fs::path& folder = work_dir_.empty() ? dir_ : work_dir_;
    const std::string command =
        "cd '" + folder.string() + "' && " + before + "'" + program + "' " + args + " " + input +
        " >'" + (output.empty() ? out.string() : output) + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    Result result{WEXITSTATUS(status), ReadFile(out), ReadFile(err)};
    fs::remove(out);
    fs::remove(err);
    return result;
  }

  fs::path dir_;
  fs::path work_dir_;  // where the programs run; empty: dir_
};

}  // namespace lumivex::testing
