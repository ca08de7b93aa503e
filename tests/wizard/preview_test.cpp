// The preview window: opened from the text and output pages, drawn at its scale, following the
// form text when another form is loaded and the class lists when they are edited.

#include <QComboBox>
#include <QCoreApplication>

#include "wizard/preview_window.h"
#include "wizard_fixture.h"

namespace lumivex::wizard::test {
namespace {

std::string FormOfWidth(int width) {
  return "object Form1: TForm1\r\n  Width = " + std::to_string(width) +
         "\r\n  Height = 100\r\n  Caption = 'Wide'\r\n  object Button1: TButton\r\n"
         "    Left = 8\r\n    Top = 8\r\n    Width = 75\r\n    Height = 25\r\n"
         "    Caption = 'OK'\r\n  end\r\nend\r\n";
}

TEST_F(WizardTest, PreviewStandsBelowTheTextAndOutputPagesOnly) {
  Start();
  EXPECT_FALSE(U().btnPreview->isVisible());
  LoadOnTextPage(form_);
  EXPECT_TRUE(U().btnPreview->isVisible());
  ConvertTakingDefaults();
  ASSERT_EQ(W().PageIndex(), TfmMain::kOutputPage);
  EXPECT_TRUE(U().btnPreview->isVisible());
  U().Notebook1->setCurrentIndex(TfmMain::kOptions);
  EXPECT_FALSE(U().btnPreview->isVisible());
}

TEST_F(WizardTest, PreviewDrawsTheFormAtItsScaleAndFollowsTheText) {
  WriteFile(Path("wide.dfm"), FormOfWidth(200));
  WriteFile(Path("wider.dfm"), FormOfWidth(300));
  Start();
  LoadOnTextPage(Path("wide.dfm"));
  U().btnPreview->click();
  PreviewWindow* preview = W().Preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isVisible());
  EXPECT_EQ(preview->Remarks(), QString());
  // The client width and the frame of 4 pixels on each side.
  EXPECT_EQ(preview->Picture().width(), 208);
  preview->SetScale(2);
  EXPECT_EQ(preview->Picture().width(), 416);
  // Another form loaded: the picture is of it, at the scale chosen.
  U().btnBack->click();
  U().eFilename->setText(Q(Path("wider.dfm")));
  U().btnNext->click();
  ASSERT_EQ(W().PageIndex(), TfmMain::kTextPage);
  EXPECT_EQ(preview->Picture().width(), 616);
  EXPECT_TRUE(preview->windowTitle().endsWith("wider.dfm"));
  // Its own window, not over the wizard's pages.
  EXPECT_FALSE(W().frameGeometry().intersects(preview->frameGeometry()));
}

TEST_F(WizardTest, PreviewFollowsTheClassLists) {
  // A class of no list with a size is drawn as an outlined box; in the component list it is no
  // control and is not drawn.
  WriteFile(Path("odd.dfm"),
            "object Form1: TForm1\r\n  Width = 200\r\n  Height = 100\r\n"
            "  object Odd1: TOddBox\r\n    Left = 10\r\n    Top = 10\r\n"
            "    Width = 60\r\n    Height = 30\r\n  end\r\nend\r\n");
  Start();
  LoadOnTextPage(Path("odd.dfm"));
  U().btnPreview->click();
  PreviewWindow* preview = W().Preview();
  ASSERT_NE(preview, nullptr);
  // The box's corner: its outline, below the caption bar and inside the frame.
  const QPoint corner(4 + 10, 4 + 19 + 10);
  const QColor outline(0, 0, 160), form(192, 192, 192);
  ASSERT_EQ(preview->Picture().pixelColor(corner), outline);

  U().btnBack->click();
  U().btnOptions->click();
  U().btnView->click();
  U().TabbedNotebook1->setCurrentIndex(0);
  TvxListBox& components = *U().ClassListBox(ClassList::Components);
  dialogs_.inputs = {QString("TOddBox")};
  U().btnAdd->click();
  ASSERT_EQ(components.Item(components.ItemIndex()), "TOddBox");
  QCoreApplication::processEvents();
  EXPECT_TRUE(preview->Lists().Contains(ClassList::Components, "TOddBox"));
  EXPECT_EQ(preview->Picture().pixelColor(corner), form);

  dialogs_.answers = {kOk};
  U().btnRemove->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(preview->Picture().pixelColor(corner), outline);

  // Defaults loaded into a list: many items, and the picture follows them too.
  components.AddItem("TOddBox");
  QCoreApplication::processEvents();
  EXPECT_EQ(preview->Picture().pixelColor(corner), form);
  dialogs_.answers = {kOk};
  U().btnListDefault->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(preview->Picture().pixelColor(corner), outline);

  // Closed, it is not drawn; opened again, it shows the lists as they are then.
  preview->hide();
  components.AddItem("TOddBox");
  QCoreApplication::processEvents();
  EXPECT_EQ(preview->Picture().pixelColor(corner), outline);
  U().btnPreview->click();
  EXPECT_EQ(preview->Picture().pixelColor(corner), form);
}

}  // namespace
}  // namespace lumivex::wizard::test
