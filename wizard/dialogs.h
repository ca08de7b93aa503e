#pragma once
// Every modal question of the wizard goes through Dialogs, so that tests can answer them: message
// boxes, the input box, the file dialogs, the Add Component dialog, and the help window.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QDialog;

namespace lumivex::wizard {

enum class MessageKind { Warning, Error, Information, Confirmation };

enum MessageButton : int { kYes = 1, kNo = 2, kOk = 4, kCancel = 8 };
using MessageButtons = int;  // MessageButton flags

// A file dialog. The filter reads "Description|*.ext|Description|*.ext".
struct FileRequest {
  QString title;  // the dialog's caption; empty: its own
  QString filter;
  QString default_suffix;
  QString folder;     // initial folder; empty: the dialog's own choice
  QString file_name;  // initial file name
  bool must_exist = false;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // A message box; returns the button pressed (closing the box counts as its last button).
  virtual MessageButton Message(MessageKind kind, const QString& text, MessageButtons buttons) = 0;
  // A message box with a Details part below it that shows `details` scrollable and copyable.
  virtual MessageButton DetailedMessage(MessageKind kind, const QString& text,
                                        const QString& details, MessageButtons buttons) = 0;
  // The input box: true on OK with `value` as edited; on Cancel `value` stays as it was.
  virtual bool InputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
  // The open dialog: the chosen path, or nullopt when cancelled.
  virtual std::optional<QString> OpenFile(const FileRequest& request) = 0;
  // The save dialog, which asks before an existing file is replaced.
  virtual std::optional<QString> SaveFile(const FileRequest& request) = 0;
  // Shows a dialog modally; returns its result (QDialog::Accepted or Rejected).
  virtual int Exec(QDialog& dialog) = 0;
  // Opens the help window at a topic ("qrc:/help/contents.html").
  virtual void ShowHelp(const QString& topic_url) = 0;
};

// The dialogs on screen, in the wizard's font and the program's own widgets (no dialogs of the
// desktop's). `parent` is the window the boxes are centred on and the help window opens beside.
class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  ~QtDialogs() override;
  QtDialogs(const QtDialogs&) = delete;
  QtDialogs& operator=(const QtDialogs&) = delete;
  void SetParent(QWidget* parent) { parent_ = parent; }

  MessageButton Message(MessageKind kind, const QString& text, MessageButtons buttons) override;
  MessageButton DetailedMessage(MessageKind kind, const QString& text, const QString& details,
                                MessageButtons buttons) override;
  bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;
  std::optional<QString> OpenFile(const FileRequest& request) override;
  std::optional<QString> SaveFile(const FileRequest& request) override;
  int Exec(QDialog& dialog) override;
  void ShowHelp(const QString& topic_url) override;

  // The help window while it is open, else nullptr.
  QWidget* HelpWindowShown() const { return help_; }

 private:
  // The wizard's font on a dialog of its own.
  void Adopt(QWidget& dialog) const;

  QWidget* parent_;
  QPointer<QWidget> help_;
};

// "Delphi Form Files|*.dfm" as a Qt name filter list: "Delphi Form Files (*.dfm)".
QStringList QtNameFilters(const QString& filter);

}  // namespace lumivex::wizard
