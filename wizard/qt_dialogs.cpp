#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>

#include "wizard/dialogs.h"
#include "wizard/help.h"

namespace lumivex::wizard {

QStringList QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    filters << parts[i] + " (" + patterns.replace(';', ' ') + ")";
  }
  return filters;
}

MessageButton QtDialogs::Message(MessageKind kind, const QString& text, MessageButtons buttons) {
  return DetailedMessage(kind, text, QString(), buttons);
}

MessageButton QtDialogs::DetailedMessage(MessageKind kind, const QString& text,
                                         const QString& details, MessageButtons buttons) {
  static const struct {
    QMessageBox::Icon icon;
    const char* title;
  } kKinds[] = {{QMessageBox::Warning, "Warning"},
                {QMessageBox::Critical, "Error"},
                {QMessageBox::Information, "Information"},
                {QMessageBox::Question, "Confirm"}};
  const auto& k = kKinds[static_cast<int>(kind)];
  QMessageBox box(k.icon, k.title, text, QMessageBox::NoButton, parent_);
  box.setDetailedText(details);
  static const struct {
    MessageButton button;
    QMessageBox::StandardButton standard;
  } kButtons[] = {{kYes, QMessageBox::Yes},
                  {kNo, QMessageBox::No},
                  {kOk, QMessageBox::Ok},
                  {kCancel, QMessageBox::Cancel}};
  MessageButton last = kOk;
  for (const auto& b : kButtons) {
    if (buttons & b.button) {
      box.addButton(b.standard);
      last = b.button;
    }
  }
  box.exec();
  for (const auto& b : kButtons) {
    if (box.clickedButton() == box.button(b.standard)) return b.button;
  }
  return last;
}

bool QtDialogs::InputQuery(const QString& caption, const QString& prompt, QString& value) {
  QInputDialog dialog(parent_);
  dialog.setWindowTitle(caption);
  dialog.setLabelText(prompt);
  dialog.setTextValue(value);
  if (QLineEdit* edit = dialog.findChild<QLineEdit*>()) edit->setMaxLength(255);
  if (dialog.exec() != QDialog::Accepted) return false;
  value = dialog.textValue();
  return true;
}

namespace {

std::optional<QString> RunFileDialog(QWidget* parent, const FileRequest& request, bool save) {
  QFileDialog dialog(parent);
  if (!request.title.isEmpty()) dialog.setWindowTitle(request.title);
  dialog.setNameFilters(QtNameFilters(request.filter));
  dialog.setDefaultSuffix(request.default_suffix);
  if (!request.folder.isEmpty()) dialog.setDirectory(request.folder);
  if (!request.file_name.isEmpty()) dialog.selectFile(request.file_name);
  if (save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.must_exist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

}  // namespace

std::optional<QString> QtDialogs::OpenFile(const FileRequest& request) {
  return RunFileDialog(parent_, request, false);
}

std::optional<QString> QtDialogs::SaveFile(const FileRequest& request) {
  return RunFileDialog(parent_, request, true);
}

int QtDialogs::Exec(QDialog& dialog) {
  if (parent_) dialog.move(parent_->geometry().center() - dialog.rect().center());
  return dialog.exec();
}

void QtDialogs::ShowHelp(const QString& topic_url) {
  static QPointer<HelpWindow> window;
  if (!window) {
    window = new HelpWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
  }
  window->ShowTopic(topic_url);
}

}  // namespace lumivex::wizard
