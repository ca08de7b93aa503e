// lumivex: the wizard that turns a Delphi form file into a unit that builds the form at run time.

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "base/version.h"
#include "platform/atomic_file.h"
#include "platform/program_folder.h"
#include "platform/terminal.h"
#include "wizard/dialogs.h"
#include "wizard/help.h"
#include "wizard/main_window.h"
#include "wizard/window_style.h"
#include "wizard/wizard_ui.h"

namespace {

// Statuses 1 and 2 are returned by HandleBeforeWindow and PrintAndStop, so this text has to change
// with them.
constexpr const char* kHelp =
    "Usage: lumivex [OPTION]... [FORM]\n"
    "\n"
    "Lumivex Wizard: turns a Delphi form file into a unit that builds the same form at\n"
    "run time. FORM is the form file to start with; the wizard asks for one when it is\n"
    "not given.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this help and stop\n"
    "  -v, --version  print the program's name, version and licence and stop\n"
    "\n"
    "The wizard needs a display. lumivex-convert converts forms without one.\n"
    "\n"
    "Exit status:\n"
    "  0  the wizard ended\n"
    "  1  no display, or the window could not be shown\n"
    "  2  the help or the version could not be written\n";

// Prints `text` on standard output: 0, or 2 when it cannot be written.
int PrintAndStop(const std::string& text) {
  // fwrite may only fill the buffer; the flush brings out a write error, such as a full disk,
  // while it can still be reported.
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) {
    return 0;
  }
  std::fprintf(stderr, "lumivex: cannot write to standard output: %s\n", std::strerror(errno));
  return 2;
}

// --help and --version before the toolkit starts, which needs a display.
std::optional<int> HandleBeforeWindow(int argc, char** argv) {
  // The first help or version option wins. After "--" the rest are names, so "lumivex -- -h" takes
  // -h as the form.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg == "-h" || arg == "--help" || arg == "--help-all") return PrintAndStop(kHelp);
    if (arg == "-v" || arg == "--version") {
      return PrintAndStop(std::string("lumivex ") + lumivex::kVersion + "\n" + lumivex::kCopyright +
                          "\n" + lumivex::kLicense + "\n");
    }
  }
  // Tested before QApplication is built, because that ends the process itself when it cannot reach
  // a display.
  if (!lumivex::HasDisplay()) {
    std::fprintf(stderr,
                 "lumivex: no display to show the wizard on (DISPLAY and WAYLAND_DISPLAY are "
                 "unset); lumivex-convert converts forms without one\n");
    return 1;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lumivex::wizard;
  // The test is for a value being present, not for its being nonzero: --help gives 0 and still
  // ends the program here.
  if (const auto status = HandleBeforeWindow(argc, argv)) return *status;
  lumivex::RemoveTemporaryFilesOnSignals();
  QApplication app(argc, argv);
  QApplication::setApplicationName("Lumivex");
  QApplication::setApplicationVersion(lumivex::kVersion);
  // The desktop entry's name and icon, so that docks and task bars match the window to it.
  QGuiApplication::setDesktopFileName("lumivex");
  QIcon icon = QIcon::fromTheme("lumivex");
  // The theme's icon goes first. Otherwise one file is named for each size, 48 giving
  // :/icons/lumivex-48.png.
  if (icon.isNull()) {
    for (int size : {16, 32, 48, 64, 128, 256}) {
      icon.addFile(QString(":/icons/lumivex-%1.png").arg(size), QSize(size, size));
    }
  }
  QApplication::setWindowIcon(icon);
  app.setProperty("helpFile", QString(kHelpFile));
  InstallFontSubstitutes();

  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Lumivex Wizard: turns a Delphi form file into a unit that builds the same form at run "
      "time.");
  parser.addPositionalArgument("FORM", "The form file to start with (optional).", "[FORM]");
  // An option the parser does not know ends the program here with a message. Help and version are
  // not declared to it, since HandleBeforeWindow has answered them by now.
  parser.process(app);

  // When AppDir gives nothing, the executable's own folder is used, with the slash that
  // applicationDirPath leaves off.
  std::string folder = lumivex::AppDir();
  if (folder.empty())
    folder = QFile::encodeName(QApplication::applicationDirPath() + '/').toStdString();

  // The window's constructor needs the dialogs and the dialogs need the window as parent, so the
  // parent is set afterwards. Declared first, the dialogs are destroyed after the window.
  QtDialogs dialogs;
  TfmMain window(dialogs, folder);
  dialogs.SetParent(&window);
  if (!parser.positionalArguments().isEmpty()) {
    // Only the first name is used; further ones are ignored.
    window.Ui().eFilename->setText(parser.positionalArguments().front());
  }
  // Queued, quit runs from the event loop once the emitting code has returned. Called directly
  // before exec, it would have no effect.
  QObject::connect(&window, &TfmMain::ProgramEnded, &app, &QApplication::quit,
                   Qt::QueuedConnection);
  window.show();
  return app.exec();
}
