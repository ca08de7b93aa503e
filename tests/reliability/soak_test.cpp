// Soak: 2,000 conversions of varied forms, with varied options, in one
// process through the converter's own entry point and host. Each output (and
// exit code) equals a fresh run's, and after the warm-up the resident memory
// grows by at most a few megabytes.
//
// To soak another host, add a row to kHosts: a function that converts one
// case in this process and writes the unit to the given path. Built with the
// wizard, its window is soaked too.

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
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#ifdef LUMIVEX_WITH_WIZARD
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "shell/default_lists.h"
#include "support/files.h"
#include "wizard/add_component_dialog.h"
#include "wizard/dialogs.h"
#include "wizard/main_window.h"
#include "wizard/page_views.h"
#include "wizard/radio_group.h"
#include "wizard/wizard_ui.h"
#endif

// cli/main.cpp's main, compiled into this test under this name.
int lumivex_convert_main(int argc, char** argv);

namespace lumivex::testing {
namespace {

namespace fs = std::filesystem;

struct Case {
  fs::path form;
  std::vector<std::string> flags;
  std::string name;  // of its output file
};

// The forms of one option set, then those of the next: consecutive cases
// differ in their form.
std::vector<Case> Cases() {
  const std::vector<std::vector<std::string>> option_sets = {
      {},
      {"--field-prefix"},
      {"--events", "code", "--text-height", "drop"},
      {"--strings", "never", "--binary", "never"},
      // The wizard's lists, the built-in ones.
      {"--lists", "builtin", "--unlisted", "none", "--add-unlisted", "wincontrol"},
      {"--lists", "builtin", "--unlisted", "parent", "--field-prefix", "--events", "code"},
      {"--lists", "builtin", "--unlisted", "none", "--add-unlisted", "component", "--text-height",
       "drop", "--strings", "never"},
      {"--lists", "builtin", "--unlisted", "parent", "--add-unlisted", "control", "--binary",
       "never"},
  };
  std::vector<fs::path> forms;
  for (const auto& entry : fs::directory_iterator(LUMIVEX_FORM_SEEDS))
    forms.push_back(entry.path());
  std::sort(forms.begin(), forms.end());
  std::vector<Case> cases;
  for (std::size_t i = 0; i < option_sets.size(); ++i) {
    for (const fs::path& form : forms) {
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
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out)};
}

struct SoakHost {
  const char* name;
  std::function<int(const Case&, const fs::path& out)> convert;
  bool (*takes)(const Case&) = nullptr;  // the cases it can express; null: all
};

bool Has(const Case& c, const std::string& flag) {
  return std::find(c.flags.begin(), c.flags.end(), flag) != c.flags.end();
}
// The value of `flag` in the case's flags, or `absent`.
std::string Flag(const Case& c, const std::string& flag, const std::string& absent = "") {
  const auto it = std::find(c.flags.begin(), c.flags.end(), flag);
  if (it == c.flags.end()) return absent;
  return std::next(it) == c.flags.end() ? std::string() : *std::next(it);
}

#ifdef LUMIVEX_WITH_WIZARD
// Answers the wizard as the converter's flags do: the proposed class name, no
// companion unit (Cancel when it is missing), and the Add Component dialog
// as --add-unlisted says.
class SoakDialogs : public wizard::Dialogs {
 public:
  int add_item = -1;  // -1: Skip
  QString save_path;

  wizard::MessageButton Message(wizard::MessageKind, const QString&,
                                wizard::MessageButtons buttons) override {
    if (buttons & wizard::kCancel) return wizard::kCancel;
    return buttons & wizard::kNo ? wizard::kNo : wizard::kOk;
  }
  wizard::MessageButton DetailedMessage(wizard::MessageKind kind, const QString& text,
                                        const QString&, wizard::MessageButtons buttons) override {
    return Message(kind, text, buttons);
  }
  bool InputQuery(const QString&, const QString&, QString&) override { return false; }
  std::optional<QString> OpenFile(const wizard::FileRequest&) override { return std::nullopt; }
  std::optional<QString> SaveFile(const wizard::FileRequest&) override { return save_path; }
  int Exec(QDialog& dialog) override {
    auto* add = qobject_cast<wizard::TdlAddComp*>(&dialog);
    if (add == nullptr) return QDialog::Rejected;
    dialog.show();
    if (add_item < 0) {
      add->btnSkip->click();
    } else {
      add->RadioGroup1->SetItemIndex(add_item);
      add->btnAdd->click();
    }
    dialog.hide();
    return dialog.result();
  }
  void ShowHelp(const QString&) override {}
};

// The offscreen application and the one window of all the wizard's runs, in
// a program folder of its own.
struct WizardProgram {
  static bool Offscreen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
  }
  bool offscreen = Offscreen();
  int argc = 1;
  char arg0[12] = "soak_test";
  char* argv[2] = {arg0, nullptr};
  QApplication app{argc, argv};
  QTemporaryDir folder;
  SoakDialogs dialogs;
  wizard::TfmMain window{dialogs, folder.path().toStdString() + "/"};
};

// Made by the first run; gone before main returns, while Qt is still whole.
std::unique_ptr<WizardProgram> wizard_program;
struct WizardProgramEnd : ::testing::Environment {
  void TearDown() override { wizard_program.reset(); }
};
::testing::Environment* const kWizardProgramEnd =
    ::testing::AddGlobalTestEnvironment(new WizardProgramEnd);

// The wizard has no counterpart of --unlisted auto, the converter's default.
bool WizardTakes(const Case& c) {
  return !Flag(c, "--unlisted").empty() && Flag(c, "--unlisted") != "auto";
}

// One case through the window: the options set, the form loaded and
// converted, the unit saved as `out`.
int WizardConvert(const Case& c, const fs::path& out) {
  // Not shown: painting would triple the time of the soak.
  if (!wizard_program) wizard_program = std::make_unique<WizardProgram>();
  WizardProgram& program = *wizard_program;
  wizard::TfmMain& w = program.window;
  const wizard::WizardUi& ui = w.Ui();
  ui.ckParentLeftTop->setChecked(Flag(c, "--unlisted") == "parent");
  ui.stringGroup->SetItemIndex(Flag(c, "--strings") == "never" ? 1 : 0);
  ui.binaryGroup->SetItemIndex(Flag(c, "--binary") == "never" ? 1 : 0);
  ui.ckField->setChecked(Has(c, "--field-prefix"));
  ui.ckEvents->setChecked(Flag(c, "--events") != "code");
  ui.ckTextHeight->setChecked(Flag(c, "--text-height") != "drop");
  const std::string add = Flag(c, "--add-unlisted", "skip");
  program.dialogs.add_item = add == "component"    ? 0
                             : add == "control"    ? 1
                             : add == "wincontrol" ? 2
                                                   : -1;
  // The classes a run adds to the lists stay out of the next, as in a fresh
  // converter.
  ClassLists defaults;
  LoadDefaultLists(defaults);
  wizard::ClassListsView(ui).Show(defaults);
  program.dialogs.save_path = QString::fromStdString(out.string());

  while (w.PageIndex() > wizard::TfmMain::kFilePage) ui.btnBack->click();
  if (w.PageIndex() == wizard::TfmMain::kWelcome) ui.btnNext->click();
  ui.eFilename->setText(QString::fromStdString(c.form.string()));
  ui.btnNext->click();                                                   // loads the form
  if (w.PageIndex() == wizard::TfmMain::kTextPage) ui.btnNext->click();  // converts
  int status = 1;
  if (w.PageIndex() == wizard::TfmMain::kOutputPage) {
    ui.btnSave->click();
    status = w.OutputSaved() ? 0 : 1;
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  return status;
}
#endif

const SoakHost kHosts[] = {
    {"Converter",
     [](const Case& c, const fs::path& out) {
       std::vector<std::string> args = Arguments(c, out);
       std::vector<char*> argv;
       for (std::string& arg : args) argv.push_back(arg.data());
       argv.push_back(nullptr);
       return lumivex_convert_main(static_cast<int>(args.size()), argv.data());
     }},
#ifdef LUMIVEX_WITH_WIZARD
    {"Wizard", WizardConvert, WizardTakes},
#endif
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
  std::vector<Case> cases = Cases();
  if (GetParam().takes) std::erase_if(cases, [](const Case& c) { return !GetParam().takes(c); });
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
    const std::string unit = fs::exists(out) ? ReadFile(out) : std::string();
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
