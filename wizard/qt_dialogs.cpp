/*
 * Asks the user through Qt's message, input and file dialogs, each built for one question and run
 * modally, and turns the outcome into plain values. Adopt gives these dialogs the parent's font
 * before they run, and both file requests share RunFileDialog. The help window differs: it is not
 * modal, outlives the call that opens it and is used again until the user closes it.
 */
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTreeView>

#include "wizard/dialogs.h"
#include "wizard/help.h"
#include "wizard/window_style.h"

namespace lumivex::wizard {

// Turns pairs of name and patterns split by bars into Qt's form: "Units|*.pas;*.inc" gives "Units
// (*.pas *.inc)". A last part without a partner is dropped.
QStringList QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    filters << parts[i] + " (" + patterns.replace(';', ' ') + ")";
  }
  return filters;
}

QtDialogs::~QtDialogs() {
  // The help window is created without a parent, so no other widget deletes it. One already closed
  // has deleted itself, and help_ must be null by then.
  delete help_;
}

void QtDialogs::Adopt(QWidget& dialog) const {
  // A window does not take its parent's font.
  dialog.setFont(parent_ ? parent_->font() : SansSerifFont());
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
  // The kind's number is the index, so the rows above must stay in the order of MessageKind's
  // values, one row for each.
  const auto& k = kKinds[static_cast<int>(kind)];
  QMessageBox box(k.icon, k.title, text, QMessageBox::NoButton, parent_);
  Adopt(box);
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
    // The buttons value is a set of bits: kOk | kCancel passes this test for two rows and adds two
    // buttons.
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
  Adopt(dialog);
  dialog.setWindowTitle(caption);
  dialog.setLabelText(prompt);
  dialog.setTextValue(value);
  // QInputDialog has no length limit of its own, so it is set on the line edit inside, which
  // exists once the text value is set. A longer proposed text is cut to 255 characters.
  if (QLineEdit* edit = dialog.findChild<QLineEdit*>()) edit->setMaxLength(255);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Written only after acceptance: on Cancel the caller's text stays as it was.
  value = dialog.textValue();
  return true;
}

namespace {

std::optional<QString> RunFileDialog(QFileDialog& dialog, const FileRequest& request, bool save) {
  // The program's own dialog: the desktop's would bring its own font and look.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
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
    // must_exist counts only when opening; a save may always name a new file.
    dialog.setFileMode(request.must_exist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  }
  // Every column as wide as its widest entry, while the folder's entries come in.
  QHeaderView* header = nullptr;
  // The tree view is a child only of Qt's own dialog, so this relies on the option set at the top;
  // without one the columns are left alone.
  if (auto* details = dialog.findChild<QTreeView*>()) header = details->header();
  if (header) header->setSectionResizeMode(QHeaderView::ResizeToContents);
  const int result = dialog.exec();
  // The dialog keeps its columns for the next one, of this program or another: movable by hand.
  if (header) header->setSectionResizeMode(QHeaderView::Interactive);
  if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

}  // namespace

std::optional<QString> QtDialogs::OpenFile(const FileRequest& request) {
  QFileDialog dialog(parent_);
  Adopt(dialog);
  return RunFileDialog(dialog, request, false);
}

std::optional<QString> QtDialogs::SaveFile(const FileRequest& request) {
  QFileDialog dialog(parent_);
  Adopt(dialog);
  return RunFileDialog(dialog, request, true);
}

int QtDialogs::Exec(QDialog& dialog) {
  // Centres the dialog by the size it has before it is shown: a parent whose centre is (499, 399)
  // and a 400 by 300 dialog, centre (199, 149), give the position (300, 250).
  if (parent_) dialog.move(parent_->geometry().center() - dialog.rect().center());
  return dialog.exec();
}

void QtDialogs::ShowHelp(const QString& topic_url) {
  // Placed only when created: a window still open keeps the position and size the user gave it,
  // and just its topic changes.
  if (!help_) {
    auto* window = new HelpWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (parent_ && parent_->isVisible()) {
      constexpr int kNarrowest = 360;
      const QScreen* screen = parent_->screen();
      const QRect place =
          BesideGeometry(parent_->frameGeometry(), window->size(),
                         screen ? screen->availableGeometry() : QRect(), kNarrowest);
      window->resize(place.size());
      window->move(place.topLeft());
    }
    help_ = window;
  }
  static_cast<HelpWindow*>(help_.data())->ShowTopic(topic_url);
}

}  // namespace lumivex::wizard
