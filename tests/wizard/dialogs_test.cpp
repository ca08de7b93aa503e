// The dialogs on screen (QtDialogs), each answered from inside its own event loop: what the boxes
// and file dialogs show.

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <functional>

#include "wizard_fixture.h"

namespace lumivex::wizard::test {
namespace {

// Calls `answer` with the first modal window that `open` brings up, from inside its event loop;
// `answer` must close it. Returns what `open` returns.
template <typename Open>
auto WithModal(const std::function<void(QWidget&)>& answer, Open open) {
  QTimer timer;
  bool answered = false;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || answered || !modal->isVisible()) return;
    answered = true;
    answer(*modal);
  });
  timer.start(10);
  auto result = open();
  EXPECT_TRUE(answered);
  return result;
}

TEST_F(WizardTest, DetailsOfAMessageScrollAndCopy) {
  Start();
  QtDialogs dialogs(&W());
  QStringList lines;
  for (int i = 1; i <= 60; ++i) lines << QString("Line %1: remark %1").arg(i);
  const QString details = lines.join('\n');
  const MessageButton pressed = WithModal(
      [&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "The first ones");
        EXPECT_EQ(box->detailedText(), details);
        // The Details button opens the part below the text.
        QAbstractButton* more = nullptr;
        for (QAbstractButton* b : box->buttons()) {
          if (box->buttonRole(b) == QMessageBox::ActionRole) more = b;
        }
        ASSERT_NE(more, nullptr);
        more->click();
        QApplication::processEvents();
        auto* part = box->findChild<QTextEdit*>();
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(part->isVisible());
        EXPECT_TRUE(part->isReadOnly());
        EXPECT_TRUE(part->verticalScrollBar()->isVisible());
        QTest::keyClick(part, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(part, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), details);
        box->button(QMessageBox::Ok)->click();
      },
      [&] {
        return dialogs.DetailedMessage(MessageKind::Information, "The first ones", details, kOk);
      });
  EXPECT_EQ(pressed, kOk);
}

}  // namespace
}  // namespace lumivex::wizard::test
