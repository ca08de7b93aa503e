// lumivex-preview: the picture of each form as a PNG file.

#include <CLI/CLI.hpp>
#include <QGuiApplication>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <thread>

#include "base/version.h"
#include "formfile/form_file.h"
#include "layout/layout.h"
#include "platform/atomic_file.h"
#include "platform/process.h"
#include "preview/draw_form.h"
#include "preview/png_file.h"
#include "preview/qt_text_metrics.h"
#include "shell/default_lists.h"
#include "shell/settings.h"
#include "shell/shipped_lists.h"

namespace lumivex {
namespace {

constexpr const char* kProgram = "lumivex-preview";
constexpr int kExitSuccess = 0, kExitFailure = 1, kExitUsage = 2;

// The class lists answer which classes are controls.
class ListedClasses : public ControlClasses {
 public:
  explicit ListedClasses(ClassLists lists) : lists_(std::move(lists)) {}
  std::optional<ControlKind> KindOf(std::string_view class_name) const override {
    if (lists_.Contains(ClassList::WinControls, class_name)) return ControlKind::Windowed;
    if (lists_.Contains(ClassList::Controls, class_name)) return ControlKind::Graphic;
    if (lists_.Contains(ClassList::Components, class_name)) return ControlKind::Component;
    return std::nullopt;
  }

 private:
  ClassLists lists_;
};

ClassLists LoadLists() {
  ClassLists lists;
  const std::string path = ShippedListsPath("modern");
  if (!path.empty()) {
    try {
      ConversionOptions unused;
      ReadSettings(path, unused, lists);
      return lists;
    } catch (const std::exception&) {
    }
  }
  for (int i = 0; i < ClassLists::kCount; ++i) LoadDefaultList(i, lists);
  return lists;
}

struct Job {
  std::string form, output;
};

struct Flags {
  std::vector<std::string> inputs;
  std::string output;
  int scale = 1;
  bool non_visual = false, recursive = false;
  int jobs = 0;
};

std::mutex print_mutex;
void Print(const std::string& line) {
  const std::lock_guard<std::mutex> lock(print_mutex);
  std::cerr << line << '\n';
}

bool DrawOne(const Job& job, const Flags& flags, const ControlClasses& classes) {
  TextLines text;
  try {
    LoadFormFile(job.form, text);
  } catch (const EFormFileError& e) {
    const std::string detail = e.Detail().empty() ? "" : ": " + e.Detail();
    if (e.Offset()) {
      Print(job.form + ": offset " + std::to_string(*e.Offset()) + ": error: " + e.Message() +
            detail);
    } else if (e.Line() > 0) {
      Print(job.form + ":" + std::to_string(e.Line()) + ": error: " + e.Message() + detail);
    } else {
      // Not a fault of the form's text: the file itself.
      Print(std::string(kProgram) + ": " + e.Message() + detail);
    }
    return false;
  }
  try {
    const FormModel model(text);
    const QtTextMetrics metrics(ClassicDefaultFont());
    const FormLayout layout = LayOut(model, classes, metrics, ClassicDefaultFont());
    std::vector<DrawWarning> warnings;
    const QImage image = DrawForm(model, layout, {flags.scale, flags.non_visual}, warnings);
    for (const DrawWarning& w : warnings) {
      Print(job.form + ":" + std::to_string(w.line) + ": warning: " + w.message);
    }
    const std::string png = PngBytes(image);
    if (png.empty()) {
      Print(job.form + ": error: the picture cannot be made");
      return false;
    }
    WriteFileAtomically(job.output, png);
  } catch (const ELayoutError& e) {
    Print(job.form + ":" + std::to_string(e.Line()) + ": error: " + e.Message());
    return false;
  } catch (const std::exception& e) {
    Print(job.form + ": error: " + e.what());
    return false;
  }
  return true;
}

bool IsFormFile(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return ext == ".dfm" || ext == ".lfm";
}

int Run(const Flags& flags) {
  namespace fs = std::filesystem;
  std::vector<std::string> forms;
  for (const std::string& input : flags.inputs) {
    std::error_code ec;
    if (fs::is_directory(input, ec)) {
      if (!flags.recursive) {
        Print(std::string(kProgram) + ": " + input + " is a folder; -r draws the forms in it");
        return kExitUsage;
      }
      std::vector<std::string> found;
      for (auto it = fs::recursive_directory_iterator(input, ec);
           !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && IsFormFile(it->path())) found.push_back(it->path().string());
      }
      std::sort(found.begin(), found.end());
      forms.insert(forms.end(), found.begin(), found.end());
    } else {
      forms.push_back(input);
    }
  }
  const bool to_folder = forms.size() > 1 || flags.recursive ||
                         (!flags.output.empty() && fs::is_directory(flags.output));
  std::vector<Job> jobs;
  for (const std::string& form : forms) {
    const fs::path path(form);
    std::string output;
    if (!flags.output.empty() && !to_folder) {
      output = flags.output;
    } else {
      const fs::path folder = flags.output.empty() ? path.parent_path() : fs::path(flags.output);
      output = (folder / path.stem()).string() + ".png";
    }
    if (fs::exists(output) && fs::equivalent(output, form)) {
      Print(form + ": error: the picture would replace the form itself");
      return kExitFailure;
    }
    jobs.push_back({form, output});
  }
  if (to_folder && !flags.output.empty()) {
    std::error_code ec;
    fs::create_directories(flags.output, ec);
  }
  const ListedClasses classes(LoadLists());
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  const unsigned workers =
      std::max(1u, std::min<unsigned>(flags.jobs > 0 ? static_cast<unsigned>(flags.jobs)
                                                     : std::thread::hardware_concurrency(),
                                      static_cast<unsigned>(jobs.size())));
  auto work = [&]() {
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      if (!DrawOne(jobs[i], flags, classes)) failed = true;
    }
  };
  std::vector<std::thread> threads;
  for (unsigned i = 1; i < workers; ++i) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  return failed ? kExitFailure : kExitSuccess;
}

}  // namespace
}  // namespace lumivex

int main(int argc, char** argv) {
  lumivex::SetUpCommandLineProcess();
  lumivex::RemoveTemporaryFilesOnSignals();
  lumivex::Flags flags;
  CLI::App app("Draws the picture of each form as a PNG file.", lumivex::kProgram);
  app.add_option("FORM", flags.inputs, "Form files (.dfm, .lfm), or folders with -r")->required();
  app.add_option("-o,--output", flags.output,
                 "The picture (one form), or the folder of the pictures");
  app.add_option("--scale", flags.scale, "Draw N times the size (1 to 8)")->check(CLI::Range(1, 8));
  app.add_flag("--non-visual", flags.non_visual,
               "Draw the non-visual components as tiles at their design places");
  app.add_flag("-r,--recursive", flags.recursive, "Draw every form in the folders given");
  app.add_option("-j,--jobs", flags.jobs, "Draw N forms at once (default: every processor)")
      ->check(CLI::Range(1, 1024));
  app.set_version_flag("--version", std::string(lumivex::kProgram) + " " + lumivex::kVersion +
                                        "\n" + lumivex::kCopyright + "\n" + lumivex::kLicense);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << lumivex::kProgram << ": " << e.what() << '\n'
              << "Run '" << lumivex::kProgram << " --help' for more information.\n";
    return lumivex::kExitUsage;
  }
  // Offscreen: no display is needed, and Qt's own remarks are not ours.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  QGuiApplication qt(qt_argc, argv);
  try {
    return lumivex::Run(flags);
  } catch (const std::exception& e) {
    std::cerr << lumivex::kProgram << ": " << e.what() << '\n';
    return lumivex::kExitFailure;
  }
}
