// The dialogs on screen (QtDialogs), each answered from inside its own event loop: what the boxes
// and file dialogs show.

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <functional>

#include "wizard/add_component_dialog.h"
#include "wizard/help.h"
#include "wizard/window_style.h"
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

TEST_F(WizardTest, BoxesAndFileDialogsTakeTheWizardsFont) {
  Start();
  QtDialogs dialogs(&W());
  const QFont font = W().font();
  ASSERT_EQ(font, SansSerifFont());
  auto box_font = [&](QWidget& modal) {
    EXPECT_EQ(modal.font(), font) << modal.metaObject()->className();
    static_cast<QDialog&>(modal).reject();
  };
  WithModal(box_font, [&] { return dialogs.Message(MessageKind::Warning, "x", kOk); });
  QString value = "T";
  EXPECT_FALSE(WithModal(box_font, [&] { return dialogs.InputQuery("Add", "Name", value); }));

  // Open and save: the program's own dialog, in the folder asked for, every column whole, also
  // after a dialog that left its columns narrow.
  {
    QHeaderView narrow(Qt::Horizontal);
    QStandardItemModel columns(0, 4);
    narrow.setModel(&columns);
    for (int column = 0; column < 4; ++column) narrow.resizeSection(column, 12);
    QSettings(QSettings::UserScope, "QtProject")
        .setValue("FileDialog/treeViewHeader", narrow.saveState());
  }
  for (const char* name : {"About.dfm", "a form file of a rather long name in a project.dfm"}) {
    WriteFile(Path(name), kSmallForm);
  }
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save);
    FileRequest request;
    request.title = "Where is it?";
    request.filter = "Delphi Form Files|*.dfm";
    request.folder = dir_.path();
    const std::optional<QString> chosen = WithModal(
        [&](QWidget& modal) {
          auto* dialog = qobject_cast<QFileDialog*>(&modal);
          ASSERT_NE(dialog, nullptr);
          EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
          EXPECT_EQ(dialog->font(), font);
          EXPECT_EQ(dialog->windowTitle(), "Where is it?");
          EXPECT_EQ(dialog->directory().absolutePath(), dir_.path());
          // The columns of the detail view, whichever view the user left the dialog in.
          dialog->setViewMode(QFileDialog::Detail);
          auto* view = dialog->findChild<QTreeView*>();
          ASSERT_NE(view, nullptr);
          ASSERT_TRUE(view->isVisible());
          // The folder's entries come in from a thread, their details after them.
          EXPECT_TRUE(
              QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= 2; }));
          QTest::qWait(200);
          const QHeaderView* header = view->header();
          auto* items = static_cast<QAbstractItemView*>(view);
          for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column)) continue;
            EXPECT_GE(header->sectionSize(column), items->sizeHintForColumn(column)) << column;
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
          }
          dialog->reject();
        },
        [&] { return save ? dialogs.SaveFile(request) : dialogs.OpenFile(request); });
    EXPECT_FALSE(chosen.has_value());
  }
}

TEST_F(WizardTest, WindowsOfFixedSizeHaveNoMaximiseButton) {
  Start();
  TdlAddComp dialog(dialogs_, &W());
  for (QWidget* window : std::initializer_list<QWidget*>{&W(), &dialog}) {
    SCOPED_TRACE(window->objectName().toStdString());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_FALSE(flags & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
    // Named buttons: without any the window manager offers them all.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
  }
}

TEST(BesideGeometryTest, RightElseLeftElseNarrowedElseAsNearAsTheScreenAllows) {
  const QRect screen(0, 0, 1000, 700);
  struct Case {
    const char* what;
    QRect anchor;
    QSize size;
    QRect place;
  };
  for (const Case& c : {
           Case{"right", {10, 20, 400, 300}, {500, 400}, {418, 20, 500, 400}},
           Case{"left", {500, 20, 400, 300}, {300, 400}, {192, 20, 300, 400}},
           Case{"narrowed to the right", {300, 20, 400, 300}, {500, 400}, {708, 20, 292, 400}},
           Case{"narrowed to the left", {520, 20, 400, 300}, {600, 400}, {0, 20, 512, 400}},
           Case{"too narrow beside: at the screen's edge",
                {200, 20, 600, 300},
                {500, 400},
                {500, 20, 500, 400}},
           Case{"lifted to stay on the screen",
                {10, 500, 400, 150},
                {300, 400},
                {418, 300, 300, 400}},
           Case{"larger than the screen", {10, 20, 400, 300}, {1200, 800}, {418, 0, 582, 700}},
           Case{"larger, no room beside", {10, 20, 980, 300}, {1200, 800}, {0, 0, 1000, 700}},
       }) {
    EXPECT_EQ(BesideGeometry(c.anchor, c.size, screen, 250), c.place) << c.what;
  }
  EXPECT_EQ(BesideGeometry({10, 20, 400, 300}, {500, 400}, QRect(), 250), QRect(418, 20, 500, 400));
}

TEST_F(WizardTest, HelpOpensBesideTheWizard) {
  // The offscreen screen has little room beside the wizard for the help: it opens as the rule
  // says (the smoke test sees it beside the wizard on a larger screen).
  Start();
  QtDialogs dialogs(&W());
  dialogs.ShowHelp(HelpTopicUrl(QStringLiteral("Contents")));
  QWidget* help = dialogs.HelpWindowShown();
  ASSERT_NE(help, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
  const QRect screen = W().screen()->availableGeometry();
  const QRect place = BesideGeometry(W().frameGeometry(), QSize(520, 440), screen, 360);
  EXPECT_EQ(help->frameGeometry().topLeft(), place.topLeft());
  EXPECT_EQ(help->size(), place.size());
  EXPECT_NE(help->frameGeometry().topLeft(), screen.topLeft());
  // Asked again, the same window shows the new topic where it is.
  W().move(W().pos() + QPoint(5, 5));
  const QPoint at = help->pos();
  dialogs.ShowHelp(HelpTopicUrl(3));
  EXPECT_EQ(dialogs.HelpWindowShown(), help);
  EXPECT_EQ(help->pos(), at);
  EXPECT_EQ(static_cast<HelpWindow*>(help)->Topic(), "qrc:/help/context_3.html");
}

}  // namespace
}  // namespace lumivex::wizard::test
