// lumivex-preview: the picture of each form as a PNG file.

#include <CLI/CLI.hpp>
#include <QGuiApplication>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

#include "base/exception.h"
#include "base/version.h"
#include "formfile/form_file.h"
#include "layout/layout.h"
#include "platform/atomic_file.h"
#include "platform/file_identity.h"
#include "platform/process.h"
#include "preview/draw_form.h"
#include "preview/png_file.h"
#include "preview/qt_text_metrics.h"
#include "shell/default_lists.h"
#include "shell/form_files.h"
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
  // The lists are asked from the most specific kind down, so a class that stands in two of them
  // counts as windowed before graphic and graphic before component. Names compare exactly; a class
  // in none of the lists gives nullopt, and the layout decides what that means.
  std::optional<ControlKind> KindOf(std::string_view class_name) const override {
    if (lists_.Contains(ClassList::WinControls, class_name)) return ControlKind::Windowed;
    if (lists_.Contains(ClassList::Controls, class_name)) return ControlKind::Graphic;
    if (lists_.Contains(ClassList::Components, class_name)) return ControlKind::Component;
    return std::nullopt;
  }

 private:
  ClassLists lists_;
};

// Falls back to the built-in lists when there is no shipped file or reading it raises. A read that
// fails half way leaves no rows behind, because LoadDefaultLists replaces each of the three lists
// whole.
ClassLists LoadLists() {
  ClassLists lists;
  const std::string path = ShippedListsPath("modern");
  if (!path.empty()) {
    try {
      // ReadSettings fills options and lists together; drawing needs only the lists.
      ConversionOptions unused;
      ReadSettings(path, unused, lists);
      return lists;
    } catch (const std::exception&) {
    }
  }
  LoadDefaultLists(lists);
  return lists;
}

struct Job {
  std::string form, output;
};

// A `jobs` of 0 means that -j was not given, and Run then asks for the number of usable
// processors.
struct Flags {
  std::vector<std::string> inputs;
  std::string output;
  int scale = 1;
  bool non_visual = false, recursive = false;
  int jobs = 0;
};

// Held for one whole line, so that messages of forms drawn at the same time do not mix.
std::mutex print_mutex;
void Print(const std::string& line) {
  const std::lock_guard<std::mutex> lock(print_mutex);
  std::cerr << line << '\n';
}

// Draws one form from its text to its PNG file, and returns false once the reason is printed.
// Several threads run it at once: the text, model, metrics and layout are local to the call,
// `classes` is only read, and Print takes the lock.
bool DrawOne(const Job& job, const Flags& flags, const ControlClasses& classes) {
  TextLines text;
  try {
    LoadFormFile(job.form, text);
  } catch (const EFormFileError& e) {
    const std::string detail = e.Detail().empty() ? "" : ": " + e.Detail();
    // An error is placed by byte offset if it has one, or else by line, where 0 means that no line
    // is known.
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
    // The metrics' fallback and the layout's default font are the same, so text without a font of
    // its own is measured in the font the layout assumes.
    const QtTextMetrics metrics(ClassicDefaultFont());
    const FormLayout layout = LayOut(model, classes, metrics, ClassicDefaultFont());
    std::vector<DrawWarning> warnings;
    const QImage image = DrawForm(model, layout, {flags.scale, flags.non_visual}, warnings);
    // Warnings do not make the form fail: the picture is still written and the result stays true.
    for (const DrawWarning& w : warnings) {
      Print(job.form + ":" + std::to_string(w.line) + ": warning: " + w.message);
    }
    // The whole file is encoded in memory first, so a picture that cannot be encoded leaves an
    // earlier output file as it was.
    const std::string png = PngBytes(image);
    if (png.empty()) {
      Print(job.form + ": error: the picture cannot be made");
      return false;
    }
    WriteFileAtomically(job.output, png);
  } catch (const ELayoutError& e) {
    // The handlers with a better place to report stand before the one for std::exception, since
    // the first that matches is taken.
    Print(job.form + ":" + std::to_string(e.Line()) + ": error: " + e.Message());
    return false;
  } catch (const EFileError& e) {
    // The picture's file, not the form.
    Print(std::string(kProgram) + ": " + e.what());
    return false;
  } catch (const std::exception& e) {
    Print(job.form + ": error: " + e.what());
    return false;
  }
  return true;
}

std::string LowerCase(std::string text) {
  // std::tolower is undefined for negative values, which a plain char above 127 may have; hence
  // the cast to unsigned char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Finds the forms, plans and checks every output, then draws. A mistake found while planning ends
// the run before any picture is written; a form that fails while drawing only changes the exit
// code.
int Run(const Flags& flags) {
  namespace fs = std::filesystem;
  std::vector<FoundForm> found;
  try {
    for (const std::string& input : flags.inputs) FindForms(input, flags.recursive, found);
  } catch (const Exception& e) {
    Print(std::string(kProgram) + ": " + e.Message());
    return kExitFailure;
  }
  if (found.empty()) {
    // `inputs` has a first element because the FORM argument is required.
    Print(std::string(kProgram) + ": no form files in " + flags.inputs.front());
    return kExitFailure;
  }
  std::error_code error;
  // One form whose path equals the argument was named directly and may go beside itself or to a
  // named file. A folder that holds a single form still counts as a folder, because the path found
  // differs from the argument.
  const bool to_folder = found.size() > 1 || found.front().path != flags.inputs.front() ||
                         (!flags.output.empty() && fs::is_directory(flags.output, error));
  if (to_folder && flags.output.empty()) {
    Print(std::string(kProgram) + ": more than one form needs --output DIR");
    return kExitUsage;
  }
  // Every output planned before anything is drawn: no two forms to one picture, no picture
  // over a form.
  std::vector<Job> jobs;
  std::map<std::string, std::size_t> by_output;  // letter case ignored
  for (const FoundForm& form : found) {
    const fs::path path(form.path);
    // With -o out, forms/Main.dfm becomes out/Main.png. Without it, a single a/Main.dfm becomes
    // a/Main.png, and with -o x.png it becomes x.png. Subfolders are not kept, so Main.dfm and
    // sub/Main.dfm meet in one output.
    const std::string output = to_folder ? (fs::path(flags.output) / path.stem()).string() + ".png"
                               : flags.output.empty()
                                   ? (path.parent_path() / path.stem()).string() + ".png"
                                   : flags.output;
    // The value is the index this job will have after the push_back below, so a clash can name the
    // earlier form. Main.dfm and main.lfm clash too, as both outputs are main.png in lower case.
    const auto inserted = by_output.emplace(LowerCase(output), jobs.size());
    if (!inserted.second) {
      Print(std::string(kProgram) + ": " + jobs[inserted.first->second].form + " and " + form.path +
            " would both be drawn to " + output);
      return kExitFailure;
    }
    jobs.push_back({form.path, output});
  }
  for (const Job& job : jobs) {
    // Files are compared by identity and not by spelling, so another path to the same file is
    // found as well. Each output is held against all the forms, since it could overwrite one other
    // than its own.
    const auto target = IdentityOf(job.output);
    if (!target) continue;
    for (const FoundForm& form : found) {
      if (IdentityOf(form.path) == target) {
        Print(std::string(kProgram) + ": the output " + job.output + " is the form file " +
              form.path);
        return kExitFailure;
      }
    }
  }
  if (to_folder) {
    // The error code is not looked at; what counts is whether the folder exists afterwards.
    fs::create_directories(flags.output, error);
    if (!fs::is_directory(flags.output, error)) {
      Print(std::string(kProgram) + ": Cannot create folder " + flags.output);
      return kExitFailure;
    }
  }
  // Loaded once, before the threads start, and then shared by them without a lock because it does
  // not change.
  const ListedClasses classes(LoadLists());
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  // No more workers than forms, and at least one: 8 processors and 3 forms give 3 workers, and -j
  // 2 gives 2.
  const unsigned workers = std::max(
      1u,
      std::min<unsigned>(static_cast<unsigned>(flags.jobs > 0 ? flags.jobs : UsableProcessors()),
                         static_cast<unsigned>(jobs.size())));
  auto work = [&]() {
    // The atomic increment hands each index to exactly one worker, so a slow form does not hold up
    // the rest.
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      if (!DrawOne(jobs[i], flags, classes)) failed = true;
    }
  };
  std::vector<std::thread> threads;
  // Counting starts at 1 because the calling thread is a worker itself; with one worker no thread
  // is made.
  for (unsigned i = 1; i < workers; ++i) threads.emplace_back(work);
  work();
  // The workers use this function's locals by reference, so all must end before it returns and
  // before `failed` is final.
  for (std::thread& t : threads) t.join();
  return failed ? kExitFailure : kExitSuccess;
}

// The program: its flags parsed, then the forms drawn.
int Preview(int argc, char** argv) {
  lumivex::SetUpCommandLineProcess();
  lumivex::RemoveTemporaryFilesOnSignals();
  lumivex::Flags flags;
  CLI::App app("Draws the picture of each form as a PNG file.", lumivex::kProgram);
  app.add_option("FORM", flags.inputs, "Form files (.dfm, .lfm), or folders of them")
      ->required()
      ->type_name("");
  app.add_option("-o,--output", flags.output,
                 "The picture (one form), or the folder of the pictures")
      ->type_name("FILE|DIR");
  app.add_option("--scale", flags.scale, "Draw N times the size (1 to 8)")
      ->check(CLI::Range(1, 8).description(""))
      ->type_name("N");
  app.add_flag("--non-visual", flags.non_visual,
               "Draw the non-visual components as tiles at their design places");
  app.add_flag("-r,--recursive", flags.recursive, "Also draw the forms in the folders' folders");
  app.add_option("-j,--jobs", flags.jobs, "Draw N forms at once (default: one per processor)")
      ->check(CLI::Range(1, 1024).description(""))
      ->type_name("N");
  app.set_version_flag("--version", std::string(lumivex::kProgram) + " " + lumivex::kVersion +
                                        "\n" + lumivex::kCopyright + "\n" + lumivex::kLicense);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    // Thrown for --help and --version. CLI::Success derives from CLI::ParseError, so it must be
    // caught first or help would end as a usage error.
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << lumivex::kProgram << ": " << e.what() << '\n'
              << "Run '" << lumivex::kProgram << " --help' for more information.\n";
    return lumivex::kExitUsage;
  }
  // Offscreen: no display is needed, and Qt's own remarks are not ours.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  // Must be set before the QGuiApplication is made, which picks its platform plugin then.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt gets only the program's name, not the flags parsed above. It keeps a reference to this
  // count, so the variable must outlive `qt`.
  int qt_argc = 1;
  QGuiApplication qt(qt_argc, argv);
  try {
    return lumivex::Run(flags);
  } catch (const std::exception& e) {
    std::cerr << lumivex::kProgram << ": " << e.what() << '\n';
    return lumivex::kExitFailure;
  }
}

}  // namespace
}  // namespace lumivex

int main(int argc, char** argv) {
  // What fails before the forms are drawn (setting up the flags, Qt) is told too.
  try {
    return lumivex::Preview(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << lumivex::kProgram << ": " << e.what() << '\n';
    return lumivex::kExitFailure;
  }
}
