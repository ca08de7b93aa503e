// The recent forms: the file of their own, and eFilename's completer that offers them.

#include "wizard/recent_forms.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>

#include "shell/settings.h"
#include "wizard_fixture.h"

namespace lumivex::wizard::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string> Names(int from, int to) {
  std::vector<std::string> names;
  for (int i = from; i >= to; --i) names.push_back("/f/" + std::to_string(i) + ".dfm");
  return names;
}

TEST(RecentFormsTest, TheLastTenNewestFirstEachOnce) {
  std::vector<std::string> forms;
  for (int i = 1; i <= 12; ++i) forms = WithRecentForm(forms, "/f/" + std::to_string(i) + ".dfm");
  EXPECT_EQ(forms, Names(12, 3));
  // Loaded again: first, not twice.
  forms = WithRecentForm(forms, "/f/5.dfm");
  EXPECT_EQ(forms.front(), "/f/5.dfm");
  EXPECT_EQ(std::count(forms.begin(), forms.end(), "/f/5.dfm"), 1);
  EXPECT_EQ(forms.size(), kRecentFormsKept);
  // A name with a line end cannot be kept.
  EXPECT_EQ(WithRecentForm(forms, "/f/two\nlines.dfm"), forms);
  EXPECT_EQ(WithRecentForm(forms, ""), forms);
}

TEST(RecentFormsTest, FileReadAsWrittenAndAsEditedByHand) {
  QTemporaryDir dir;
  const std::string path = (fs::path(dir.path().toStdString()) / "recent-forms.dat").string();
  EXPECT_THAT(ReadRecentForms(path), IsEmpty());  // no file yet
  const std::vector<std::string> forms = {"/f/b\xE9.dfm", "/f/a b.dfm"};
  WriteRecentForms(path, forms);
  EXPECT_EQ(ReadFile(path), "/f/b\xE9.dfm\n/f/a b.dfm\n");
  EXPECT_EQ(ReadRecentForms(path), forms);
  std::string edited = "/f/1.dfm\r\n\r\n/f/1.dfm\n/f/2.dfm";
  for (int i = 3; i <= 14; ++i) edited += "\n/f/" + std::to_string(i) + ".dfm";
  WriteFile(path, edited);
  std::vector<std::string> expected;
  for (int i = 1; i <= 10; ++i) expected.push_back("/f/" + std::to_string(i) + ".dfm");
  EXPECT_EQ(ReadRecentForms(path), expected);
  EXPECT_EQ(RecentFormsFilePath("/home/u/.config/lumivex/formswap.dat"),
            "/home/u/.config/lumivex/recent-forms.dat");
  EXPECT_EQ(RecentFormsFilePath("formswap.dat"), "recent-forms.dat");
}

TEST_F(WizardTest, RecentFormsOfferedByTheFileEditAcrossStarts) {
  WriteFile(Path("other.dfm"), kSmallForm);
  Start();
  EXPECT_EQ(W().RecentFormsCompleter()->model()->rowCount(), 0);
  LoadOnTextPage(form_);
  U().btnBack->click();
  // A relative name is kept by its whole path.
  const QString working_folder = QDir::currentPath();
  QDir::setCurrent(dir_.path());
  U().eFilename->setText("other.dfm");
  U().btnNext->click();
  QDir::setCurrent(working_folder);
  ASSERT_EQ(W().PageIndex(), TfmMain::kTextPage);
  EXPECT_EQ(ReadFile(Path("recent-forms.dat")),
            Path("other.dfm").string() + "\n" + form_.string() + "\n");
  U().btnCancel->click();
  // The settings file names no form: its lines are those of the options and lists alone.
  const std::vector<std::string> lines = ReadSettingsLines(Path("formswap.dat").string());
  for (const std::string& line : lines) EXPECT_EQ(line.find(".dfm"), std::string::npos) << line;
  EXPECT_EQ(lines.size(), 9 + Items(*U().listComp).size() + Items(*U().listControls).size() +
                              Items(*U().listWinControls).size());

  // The next start offers them, newest first; Down in the file edit shows them all.
  Start();
  W().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&W()));
  U().btnNext->click();
  QCompleter& completer = *W().RecentFormsCompleter();
  ASSERT_EQ(completer.model()->rowCount(), 2);
  EXPECT_EQ(completer.model()->index(0, 0).data().toString(), Q(Path("other.dfm")));
  U().eFilename->setText("x");
  QTest::keyClick(U().eFilename, Qt::Key_Down);
  QAbstractItemView& popup = *completer.popup();
  ASSERT_TRUE(popup.isVisible());
  EXPECT_EQ(popup.model()->rowCount(), 2);
  // Chosen from the list, the form goes into the edit; typing narrows the list.
  QTest::keyClick(&popup, Qt::Key_Down);
  QTest::keyClick(&popup, Qt::Key_Down);
  QTest::keyClick(&popup, Qt::Key_Return);
  EXPECT_FALSE(popup.isVisible());
  EXPECT_EQ(U().eFilename->text(), Q(form_));
  U().eFilename->clear();
  QTest::keyClicks(U().eFilename, "OTHER");
  ASSERT_TRUE(popup.isVisible());
  EXPECT_EQ(popup.model()->rowCount(), 1);
  QTest::keyClick(&popup, Qt::Key_Escape);
  // The page keeps its layout: the list is a window of its own.
  EXPECT_TRUE(popup.isWindow());
}

}  // namespace
}  // namespace lumivex::wizard::test
