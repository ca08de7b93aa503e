#include "wizard/window_host.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <exception>
#include <optional>

#include "controls/qt_windows1252.h"
#include "controls/vex_meter.h"
#include "controls/vx_list_box.h"
#include "engine/companion_file.h"
#include "engine/conversion_options.h"
#include "engine/convert.h"
#include "engine/unit_name.h"
#include "shell/default_lists.h"
#include "shell/settings.h"
#include "wizard/add_component_dialog.h"
#include "wizard/dialogs.h"
#include "wizard/main_window.h"
#include "wizard/radio_group.h"
#include "wizard/window_style.h"

namespace lumivex::wizard {

namespace {

// Radio group items 0, 1, 2 and none.
ValueChoice Choice(int item) {
  if (item == 0) return ValueChoice::AlwaysAdd;
  if (item == 1) return ValueChoice::NeverAdd;
  if (item == 2) return ValueChoice::PromptMe;
  return ValueChoice::None;
}

int ItemOf(ValueChoice choice) {
  return choice == ValueChoice::None ? -1 : static_cast<int>(choice);
}

bool ListContains(const TvxListBox& list, std::string_view item) {
  for (int i = 0; i < list.Count(); ++i) {
    if (list.Item(i) == item) return true;
  }
  return false;
}

// The options as the controls show them now.
ConversionOptions OptionsOf(const TfmMain& w) {
  ConversionOptions options;
  options.parent_left_top = w.ckParentLeftTop->isChecked();
  options.strings = Choice(w.stringGroup->ItemIndex());
  options.binaries = Choice(w.binaryGroup->ItemIndex());
  options.field_prefix = w.ckField->isChecked();
  options.events_commented = w.ckEvents->isChecked();
  options.text_height_commented = w.ckTextHeight->isChecked();
  return options;
}

}  // namespace

// Answers the engine from the window's controls at the moment it asks.
class WindowHost : public ConversionHost {
 public:
  explicit WindowHost(TfmMain& window) : w_(window), dialogs_(window.dialogs_) {}

  ConversionOptions Options() const override { return OptionsOf(w_); }

  bool ClassListContains(ClassList list, std::string_view class_name) const override {
    return ListContains(*w_.ClassListBox(static_cast<int>(list)), class_name);
  }
  void AppendToClassList(ClassList list, const std::string& class_name) override {
    w_.ClassListBox(static_cast<int>(list))->AddItem(class_name);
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

  std::optional<int> AskAddComponent(const std::string& class_name) override {
    TdlAddComp dialog(dialogs_, &w_);
    dialog.NewClassName = class_name;
    const int result = dialogs_.Exec(dialog);
    w_.RepaintNow();
    if (result != QDialog::Accepted) return std::nullopt;
    return dialog.ChosenItem();
  }

  bool AskIncludeValue(const std::string& question) override {
    const bool ok =
        dialogs_.Message(MessageKind::Confirmation, MessageText(question), kOk | kCancel) == kOk;
    w_.RepaintNow();
    return ok;
  }

  bool AskCompanionMissing(const std::string& message) override {
    const bool ok =
        dialogs_.Message(MessageKind::Error, MessageText(message), kOk | kCancel) == kOk;
    w_.RepaintNow();
    return ok;
  }

  std::string ChooseCompanionFile() override {
    QString& file = w_.companion_dialog_file_;
    const qsizetype slash = file.lastIndexOf('/');
    FileRequest request;
    request.filter = "Pascal Files|*.pas";
    request.default_suffix = "pas";
    request.folder = file.left(slash + 1);
    request.file_name = file.mid(slash + 1);
    request.must_exist = true;
    if (std::optional<QString> chosen = dialogs_.OpenFile(request)) file = *chosen;
    w_.RepaintNow();
    return QFile::encodeName(file).toStdString();
  }

  void Report(const Diagnostic& diagnostic) override {
    const QString place =
        diagnostic.line >= 0 ? QString("Line %1: ").arg(diagnostic.line + 1) : QString();
    if (diagnostic.severity == Severity::Error) {
      // The message, then which value of the form it is about.
      QString text = MessageText(diagnostic.message);
      if (!diagnostic.detail.empty()) text += "\n\n" + place + MessageText(diagnostic.detail);
      dialogs_.Message(MessageKind::Error, text, kOk);
      w_.RepaintNow();
      return;
    }
    warnings_.push_back(place + MessageText(diagnostic.message));
  }

  void ClassChosen(const std::string& class_name) override {
    w_.labParsedClass->setText(FromWindows1252("&Parsed Class : " + class_name));
    w_.labParsedClass->adjustSize();
    w_.labStatReading->show();
    w_.RepaintNow();
  }
  void LineReached(int index) override {
    w_.listDFM->SetItemIndex(index);
    w_.RepaintThrottled();
  }
  void StageChanged(Stage stage) override {
    const bool binary = stage == Stage::CollectingBinary;
    w_.labStatReading->setText(binary ? "Status: ...Processing (Please wait)"
                                      : "Status: ...Reading");
    w_.labStatReading->adjustSize();
    w_.labStatReading->move(w_.labStatReading->x(), binary ? 233 : 218);
    w_.VexMeter1->setVisible(binary);
    w_.RepaintNow();
  }
  void Percent(int percent) override {
    w_.VexMeter1->SetPercent(static_cast<std::uint8_t>(std::clamp(percent, 0, 255)));
    // The whole window now and then: a question closed during a long value leaves its picture
    // on the screen until the window below paints again.
    w_.RepaintThrottled();
  }

  // The warnings of the run, in one information message (the first ones, when there are many).
  void ShowWarnings() {
    if (warnings_.isEmpty()) return;
    constexpr qsizetype kShown = 20;
    QString text = "The unit was made, with these remarks:\n\n" +
                   QStringList(warnings_.mid(0, kShown)).join("\n");
    if (warnings_.size() > kShown) {
      text += QString("\n... and %1 more.").arg(warnings_.size() - kShown);
    }
    dialogs_.Message(MessageKind::Information, text, kOk);
  }

 private:
  TfmMain& w_;
  Dialogs& dialogs_;
  QStringList warnings_;
};

std::vector<std::string> RunConversion(TfmMain& window) {
  ConversionInput input;
  input.form_text.reserve(0, static_cast<std::size_t>(window.listDFM->Count()));
  for (int i = 0; i < window.listDFM->Count(); ++i)
    input.form_text.push_back(window.listDFM->Item(i));
  input.source_file_name = QFile::encodeName(window.SourceFileName()).toStdString();
  input.companion_file =
      CompanionFileName(QFile::encodeName(window.eFilename->text()).toStdString());
  WindowHost host(window);
  std::vector<std::string> unit = ConvertForm(input, host);
  host.ShowWarnings();
  return unit;
}

namespace {

void ApplyOptions(TfmMain& w, const ConversionOptions& options) {
  w.ckParentLeftTop->setChecked(options.parent_left_top);
  w.stringGroup->SetItemIndex(ItemOf(options.strings));
  w.binaryGroup->SetItemIndex(ItemOf(options.binaries));
  w.ckField->setChecked(options.field_prefix);
  w.ckEvents->setChecked(options.events_commented);
  w.ckTextHeight->setChecked(options.text_height_commented);
}

void ApplyLists(TfmMain& w, const ClassLists& lists) {
  for (int i = 0; i < ClassLists::kCount; ++i) {
    TvxListBox& list = *w.ClassListBox(i);
    list.ClearItems();
    for (const std::string& item : lists[i]) list.AddItem(item);
  }
}

}  // namespace

void ReadSettingsInto(TfmMain& window, const std::string& path) {
  ConversionOptions options;
  ClassLists lists;
  std::vector<SettingsRemark> remarks;
  // Each remark a warning, after the settings are shown and before an error.
  const auto warn = [&] {
    for (const SettingsRemark& remark : remarks) {
      window.dialogs_.Message(
          MessageKind::Warning,
          MessageText(path + ", line " + std::to_string(remark.line) + ": " + remark.message), kOk);
    }
  };
  try {
    ReadSettings(path, options, lists,
                 [&remarks](const SettingsRemark& remark) { remarks.push_back(remark); });
  } catch (const std::exception&) {
    ApplyOptions(window, options);
    ApplyLists(window, lists);
    warn();
    throw;
  }
  ApplyOptions(window, options);
  ApplyLists(window, lists);
  warn();
}

void WriteSettingsFrom(const TfmMain& window, const std::string& path) {
  ClassLists lists;
  for (int i = 0; i < ClassLists::kCount; ++i) {
    const TvxListBox& list = *window.ClassListBox(i);
    for (int k = 0; k < list.Count(); ++k) lists[i].push_back(list.Item(k));
  }
  WriteSettings(path, OptionsOf(window), lists);
}

void LoadDefaultListInto(TvxListBox& list, int index) {
  if (index < 0 || index >= ClassLists::kCount) return;
  list.ClearItems();
  for (const std::string& item : DefaultClassList(index)) list.AddItem(item);
}

}  // namespace lumivex::wizard
