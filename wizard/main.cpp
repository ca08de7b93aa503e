// lumivex: the wizard that turns a Delphi form file into a unit that builds the form at run time.

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QIcon>
#include <QLineEdit>

#include "base/version.h"
#include "platform/atomic_file.h"
#include "platform/program_folder.h"
#include "wizard/dialogs.h"
#include "wizard/help.h"
#include "wizard/main_window.h"
#include "wizard/window_style.h"
#include "wizard/wizard_ui.h"

int main(int argc, char** argv) {
  using namespace lumivex::wizard;
  lumivex::RemoveTemporaryFilesOnSignals();
  QApplication app(argc, argv);
  QApplication::setApplicationName("Lumivex");
  QApplication::setApplicationVersion(lumivex::kVersion);
  // The desktop entry's name and icon, so that docks and task bars match the window to it.
  QGuiApplication::setDesktopFileName("lumivex");
  QIcon icon = QIcon::fromTheme("lumivex");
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
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument("FORM", "The form file to start with (optional).", "[FORM]");
  parser.process(app);

  std::string folder = lumivex::AppDir();
  if (folder.empty())
    folder = QFile::encodeName(QApplication::applicationDirPath() + '/').toStdString();

  QtDialogs dialogs;
  TfmMain window(dialogs, folder);
  dialogs.SetParent(&window);
  if (!parser.positionalArguments().isEmpty()) {
    window.Ui().eFilename->setText(parser.positionalArguments().front());
  }
  QObject::connect(&window, &TfmMain::ProgramEnded, &app, &QApplication::quit,
                   Qt::QueuedConnection);
  window.show();
  return app.exec();
}
