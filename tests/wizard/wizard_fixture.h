#pragma once
// The wizard under test: a real window on the offscreen platform whose dialogs are answered by a
// script, in a temporary program folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/vx_list_box.h"
#include "support/files.h"
#include "wizard/dialogs.h"
#include "wizard/main_window.h"
#include "wizard/radio_group.h"
#include "wizard/wizard_ui.h"

namespace lumivex::wizard::test {

namespace fs = std::filesystem;

using lumivex::testing::ReadFile;
using lumivex::testing::WriteFile;

// Answers the wizard's questions from queues and logs every one, in order. A question without a
// queued answer fails the test and is answered with its last button or Cancel.
class ScriptedDialogs : public Dialogs {
 public:
  std::vector<std::string> log;
  std::deque<MessageButton> answers;
  std::deque<std::optional<QString>> inputs;  // nullopt: Cancel
  std::deque<std::optional<QString>> files;   // nullopt: Cancel
  std::deque<std::function<int(QDialog&)>> modal;

  // The log so far, emptied.
  std::vector<std::string> Take() { return std::exchange(log, {}); }

  // The details of each detailed message, in order; its message is logged as any other.
  std::vector<std::string> details;

  MessageButton DetailedMessage(MessageKind kind, const QString& text, const QString& more,
                                MessageButtons buttons) override {
    details.push_back(more.toStdString());
    return Message(kind, text, buttons);
  }

  MessageButton Message(MessageKind kind, const QString& text, MessageButtons buttons) override {
    static const char* kKinds[] = {"warning", "error", "information", "confirm"};
    std::string entry = std::string(kKinds[static_cast<int>(kind)]) + " [";
    MessageButton last = kOk;
    for (const auto& [b, name] : {std::pair{kYes, "Yes"}, std::pair{kNo, "No"},
                                  std::pair{kOk, "OK"}, std::pair{kCancel, "Cancel"}}) {
      if (buttons & b) {
        entry += std::string(entry.back() == '[' ? "" : " ") + name;
        last = b;
      }
    }
    log.push_back(entry + "] " + text.toStdString());
    if (answers.empty()) {
      if (buttons != kOk) ADD_FAILURE() << "unanswered: " << log.back();
      return last;
    }
    const MessageButton answer = answers.front();
    answers.pop_front();
    return answer;
  }

  bool InputQuery(const QString& caption, const QString& prompt, QString& value) override {
    log.push_back("input " + caption.toStdString() + " / " + prompt.toStdString() + " / " +
                  value.toStdString());
    if (inputs.empty()) {
      ADD_FAILURE() << "unanswered: " << log.back();
      return false;
    }
    std::optional<QString> answer = inputs.front();
    inputs.pop_front();
    if (!answer) return false;
    value = *answer;
    return true;
  }

  std::optional<QString> OpenFile(const FileRequest& request) override {
    return File("open", request);
  }
  std::optional<QString> SaveFile(const FileRequest& request) override {
    return File("save", request);
  }

  int Exec(QDialog& dialog) override {
    dialog.show();  // runs its show handler
    log.push_back("dialog " + dialog.objectName().toStdString());
    int result = QDialog::Rejected;
    if (modal.empty()) {
      ADD_FAILURE() << "unanswered: " << log.back();
    } else {
      auto answer = modal.front();
      modal.pop_front();
      result = answer(dialog);
    }
    dialog.hide();
    return result;
  }

  void ShowHelp(const QString& topic_url) override {
    log.push_back("help " + topic_url.toStdString());
  }

  // The request of the last file dialog.
  FileRequest last_request;

 private:
  std::optional<QString> File(const char* kind, const FileRequest& request) {
    last_request = request;
    log.push_back(std::string(kind) + " " + request.filter.toStdString());
    if (files.empty()) {
      ADD_FAILURE() << "unanswered: " << log.back();
      return std::nullopt;
    }
    // Taken apart rather than copied whole: GCC warns of the copy of an engaged optional here.
    const bool chosen = files.front().has_value();
    const QString path = chosen ? *files.front() : QString();
    files.pop_front();
    if (!chosen) return std::nullopt;
    return path;
  }
};

// Calls `on_paint` at each paint of a widget.
class PaintWatch : public QObject {
 public:
  PaintWatch(QWidget* widget, std::function<void()> on_paint) : on_paint_(std::move(on_paint)) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) on_paint_();
    return false;
  }

 private:
  std::function<void()> on_paint_;
};

// A small form whose classes are all in the built-in lists, and its companion unit.
inline const char* kSmallForm =
    "object Form1: TForm1\r\n"
    "  Left = 10\r\n"
    "  Caption = 'Small'\r\n"
    "  TextHeight = 13\r\n"
    "  object Button1: TButton\r\n"
    "    Left = 8\r\n"
    "    Top = 8\r\n"
    "    Caption = 'OK'\r\n"
    "    TabOrder = 0\r\n"
    "    OnClick = Button1Click\r\n"
    "  end\r\n"
    "end\r\n";
inline const char* kSmallUnit =
    "unit Small;\r\n\r\ninterface\r\n\r\nuses\r\n  Forms, StdCtrls;\r\n\r\nimplementation\r\n"
    "\r\nend.\r\n";

class WizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    app_dir_ = dir_.path().toStdString() + "/";
    form_ = Path("small.dfm");
    WriteFile(form_, kSmallForm);
    WriteFile(Path("small.pas"), kSmallUnit);
  }

  // A new window (the program's start) in the temporary program folder.
  TfmMain& Start() {
    window_ = std::make_unique<TfmMain>(dialogs_, app_dir_);
    window_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    return *window_;
  }
  TfmMain& W() { return *window_; }
  const WizardUi& U() const { return window_->Ui(); }

  fs::path Path(const std::string& name) const { return fs::path(app_dir_) / name; }
  static QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

  // From the welcome page to the text page with `form` loaded.
  void LoadOnTextPage(const fs::path& form) {
    U().btnNext->click();
    U().eFilename->setText(Q(form));
    U().btnNext->click();
    ASSERT_EQ(W().PageIndex(), TfmMain::kTextPage);
  }
  // Next on the text page, taking the proposed class name.
  void ConvertTakingDefaults() {
    dialogs_.inputs.push_back(std::nullopt);
    U().btnNext->click();
  }
  // Save through the dialog as `path`.
  void SaveAs(const fs::path& path) {
    dialogs_.files.push_back(Q(path));
    U().btnSave->click();
  }

  std::vector<std::string> Items(const TvxListBox& list) const {
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list.Item(i));
    return items;
  }

  QTemporaryDir dir_;
  std::string app_dir_;
  fs::path form_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<TfmMain> window_;
};

}  // namespace lumivex::wizard::test
