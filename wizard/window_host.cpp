#include "wizard/window_host.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <exception>
#include <filesystem>
#include <optional>

#include "controls/qt_windows1252.h"
#include "engine/conversion_host.h"
#include "engine/unit_name.h"
#include "platform/paths.h"
#include "shell/companion_unit.h"
#include "shell/settings.h"
#include "wizard/add_component_dialog.h"
#include "wizard/dialogs.h"
#include "wizard/page_views.h"
#include "wizard/repainter.h"
#include "wizard/window_style.h"

namespace lumivex::wizard {

namespace {

// Answers the engine from the window's views at the moment it asks.
class WindowHost : public ConversionHost {
 public:
  WindowHost(RunWindow& window, const ConversionInput& input)
      : w_(window),
        dialogs_(window.dialogs),
        form_folder_(QFileInfo(QFile::decodeName(QByteArray::fromStdString(input.source_file_name)))
                         .absolutePath()),
        looked_for_(input.companion_file.value_or(std::string())) {}

  ConversionOptions Options() const override { return w_.options.Read(); }

  bool ClassListContains(ClassList list, std::string_view class_name) const override {
    return w_.lists.Contains(list, class_name);
  }
  void AppendToClassList(ClassList list, const std::string& class_name) override {
    w_.lists.Append(list, class_name);
  }

  std::optional<std::string> AskClassName(const std::string& proposed) override {
    QString value = FromWindows1252(proposed);
    for (;;) {
      if (!dialogs_.InputQuery("Class Name", "Please Enter the Class name for Parsed Class",
                               value)) {
        return std::nullopt;
      }
      const std::string name = ToWindows1252(value);
      if (name.empty() || IsPascalIdentifier(name)) return name;
      dialogs_.Message(MessageKind::Error, "\"" + value + "\" is not a valid class name.", kOk);
    }
  }

  std::optional<ClassList> AskAddComponent(const std::string& class_name) override {
    TdlAddComp dialog(dialogs_, &w_.dialog_parent);
    dialog.NewClassName = class_name;
    const int result = dialogs_.Exec(dialog);
    w_.repainter.Now();
    if (result != QDialog::Accepted) return std::nullopt;
    return dialog.ChosenList();
  }

  bool AskIncludeValue(const std::string& question) override {
    const bool ok =
        dialogs_.Message(MessageKind::Confirmation, MessageText(question), kOk | kCancel) == kOk;
    w_.repainter.Now();
    return ok;
  }

  bool AskCompanionMissing(const std::string& message) override {
    const bool ok =
        dialogs_.Message(MessageKind::Error, MessageText(message), kOk | kCancel) == kOk;
    w_.repainter.Now();
    return ok;
  }

  // The dialog starts in the form's folder with the name looked for; Cancel gives that name
  // back, so that the next question names it again.
  std::string ChooseCompanionFile() override {
    const QString name =
        QFileInfo(QFile::decodeName(QByteArray::fromStdString(looked_for_))).fileName();
    FileRequest request;
    request.title = "Where is " + name + "?";
    request.filter = "Pascal Files|*.pas";
    request.default_suffix = "pas";
    request.folder = form_folder_;
    request.file_name = name;
    request.must_exist = true;
    if (std::optional<QString> chosen = dialogs_.OpenFile(request)) {
      looked_for_ = QFile::encodeName(*chosen).toStdString();
    }
    w_.repainter.Now();
    return looked_for_;
  }
  bool ReadCompanion(const std::string& name,
                     const std::function<bool(std::string_view)>& piece) override {
    return ReadCompanionUnit(name, piece);
  }

  void Report(const Diagnostic& diagnostic) override {
    const QString place =
        diagnostic.line >= 0 ? QString("Line %1: ").arg(diagnostic.line + 1) : QString();
    if (diagnostic.severity == Severity::Error) {
      // The message, then which value of the form it is about.
      QString text = MessageText(diagnostic.message);
      if (!diagnostic.detail.empty()) text += "\n\n" + place + MessageText(diagnostic.detail);
      dialogs_.Message(MessageKind::Error, text, kOk);
      w_.repainter.Now();
      return;
    }
    warnings_.push_back(place + MessageText(diagnostic.message));
  }

  void ClassChosen(const std::string& class_name) override {
    w_.status.ShowClass(class_name);
    w_.repainter.Now();
  }
  void LineReached(int index) override {
    w_.status.ShowLine(index);
    w_.repainter.Throttled();
  }
  void StageChanged(Stage stage) override {
    w_.status.ShowStage(stage);
    w_.repainter.Now();
  }
  void Percent(int percent) override {
    w_.status.ShowPercent(percent);
    // The whole window now and then: a question closed during a long value leaves its picture
    // on the screen until the window below paints again.
    w_.repainter.Throttled();
  }

  // The companion unit the engine read: the last one it looked for, when it is there.
  std::string CompanionRead() const {
    std::error_code ec;
    return !looked_for_.empty() && std::filesystem::is_regular_file(PathOf(looked_for_), ec)
               ? looked_for_
               : std::string();
  }

  // The warnings of the run in one information message: the first ones, and all of them in its
  // details.
  void ShowWarnings() {
    if (warnings_.isEmpty()) return;
    constexpr qsizetype kShown = 10;
    QString text = "The unit was made, with these remarks:\n\n" +
                   QStringList(warnings_.mid(0, kShown)).join("\n");
    if (warnings_.size() > kShown) {
      text += QString("\n... and %1 more.").arg(warnings_.size() - kShown);
    }
    dialogs_.DetailedMessage(MessageKind::Information, text, warnings_.join("\n"), kOk);
  }

 private:
  RunWindow& w_;
  Dialogs& dialogs_;
  QString form_folder_;
  std::string looked_for_;  // the companion unit the engine looks for
  QStringList warnings_;
};

}  // namespace

std::vector<std::string> RunConversion(const ConversionInput& input, RunWindow& window) {
  WindowHost host(window, input);
  window.companion_read.clear();
  std::vector<std::string> unit = ConvertForm(input, host);
  window.companion_read = host.CompanionRead();
  host.ShowWarnings();
  return unit;
}

void ReadSettingsInto(OptionsView& options, ClassListsView& lists, Dialogs& dialogs,
                      const std::string& path) {
  ConversionOptions read_options;
  ClassLists read_lists;
  std::vector<SettingsRemark> remarks;
  // Each remark a warning, after the settings are shown and before an error.
  const auto show = [&] {
    options.Show(read_options);
    lists.Show(read_lists);
    for (const SettingsRemark& remark : remarks) {
      dialogs.Message(
          MessageKind::Warning,
          MessageText(path + ", line " + std::to_string(remark.line) + ": " + remark.message), kOk);
    }
  };
  try {
    ReadSettings(path, read_options, read_lists,
                 [&remarks](const SettingsRemark& remark) { remarks.push_back(remark); });
  } catch (const std::exception&) {
    show();
    throw;
  }
  show();
}

void WriteSettingsFrom(const OptionsView& options, const ClassListsView& lists,
                       const std::string& path) {
  WriteSettings(path, options.Read(), lists.Read());
}

}  // namespace lumivex::wizard
