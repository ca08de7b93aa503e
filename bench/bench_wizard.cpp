// The wizard on one large form, on the offscreen platform: the form loaded
// (Next on the file page fills listDFM), then converted and listOut filled
// (Next on the text page), each timed over several runs in fresh windows. The
// form is copied into a temporary folder beside a small companion unit.
//
//   bench_wizard FORM [RUNS]      prints each run and the medians

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "controls/vx_list_box.h"
#include "wizard/dialogs.h"
#include "wizard/main_window.h"
#include "wizard/wizard_ui.h"

namespace {

using namespace lumivex::wizard;

// Every question answered as a user in a hurry would: the proposed class name,
// OK, no component added; questions are counted, and a run that keeps asking
// ends the benchmark.
class HurriedDialogs : public Dialogs {
 public:
  int questions = 0;
  MessageButton Message(MessageKind, const QString& text, MessageButtons buttons) override {
    Asked(text);
    for (const MessageButton b : {kOk, kYes, kNo, kCancel}) {
      if (buttons & b) return b;
    }
    return kOk;
  }
  MessageButton DetailedMessage(MessageKind kind, const QString& text, const QString&,
                                MessageButtons buttons) override {
    return Message(kind, text, buttons);
  }
  bool InputQuery(const QString& caption, const QString&, QString&) override {
    Asked(caption);
    return false;
  }
  std::optional<QString> OpenFile(const FileRequest&) override { return std::nullopt; }
  std::optional<QString> SaveFile(const FileRequest&) override { return std::nullopt; }
  int Exec(QDialog& dialog) override {
    Asked(dialog.objectName());
    return QDialog::Rejected;
  }
  void ShowHelp(const QString&) override {}

 private:
  void Asked(const QString& what) {
    if (++questions <= 10000) return;
    std::cerr << "bench_wizard: the run keeps asking: " << what.toStdString() << "\n";
    std::exit(1);
  }
};

constexpr const char* kCompanion =
    "unit Form;\r\n\r\ninterface\r\n\r\nuses\r\n  Forms, StdCtrls;\r\n\r\nimplementation\r\n"
    "\r\nend.\r\n";

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: bench_wizard FORM [RUNS]\n";
    return 2;
  }
  const int runs = argc == 3 ? std::max(1, std::atoi(argv[2])) : 3;
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;  // the program's folder: settings of its own
  if (!dir.isValid()) {
    std::cerr << "bench_wizard: cannot create a temporary folder\n";
    return 1;
  }
  const QString form = dir.filePath("form.dfm");
  QFile companion(dir.filePath("form.pas"));
  if (!QFile::copy(QString::fromLocal8Bit(argv[1]), form) ||
      !companion.open(QIODevice::WriteOnly) || companion.write(kCompanion) < 0) {
    std::cerr << "bench_wizard: cannot copy " << argv[1] << " into " << dir.path().toStdString()
              << "\n";
    return 1;
  }
  companion.close();
  std::vector<double> loads, converts;
  for (int run = 0; run < runs; ++run) {
    HurriedDialogs dialogs;
    auto window = std::make_unique<TfmMain>(dialogs, dir.path().toStdString() + "/");
    window->show();
    QApplication::processEvents();
    const WizardUi& ui = window->Ui();
    ui.btnNext->click();
    ui.eFilename->setText(form);
    QElapsedTimer clock;
    clock.start();
    ui.btnNext->click();
    QApplication::processEvents();
    const double load_ms = static_cast<double>(clock.restart());
    if (window->PageIndex() != TfmMain::kTextPage) {
      std::cerr << "bench_wizard: the form did not load\n";
      return 1;
    }
    ui.btnNext->click();
    QApplication::processEvents();
    const double convert_ms = static_cast<double>(clock.elapsed());
    if (window->PageIndex() != TfmMain::kOutputPage) {
      std::cerr << "bench_wizard: the form did not convert\n";
      return 1;
    }
    std::cout << std::flush << "run " << run + 1 << ": load " << load_ms << " ms ("
              << ui.listDFM->Count() << " lines), convert and fill listOut " << convert_ms
              << " ms (" << ui.listOut->Count() << " lines), " << dialogs.questions << " questions"
              << std::endl;
    loads.push_back(load_ms);
    converts.push_back(convert_ms);
    window->close();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::cout << "median: load " << Median(loads) << " ms, convert and fill listOut "
            << Median(converts) << " ms; peak " << usage.ru_maxrss / 1024 << " MB\n";
  return 0;
}
