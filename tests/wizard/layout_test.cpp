// Every text of the window and of the Add Component dialog is shown whole: no control is cut off
// by its parent, no caption is wider than its control, radio items sit inside their frame, and
// the status lines of a run stand clear of the meter.

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <map>
#include <set>

#include "controls/vex_meter.h"
#include "wizard/add_component_dialog.h"
#include "wizard_fixture.h"

namespace lumivex::wizard::test {
namespace {

QString Shown(QString text) {
  return text.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
      .remove('&')
      .replace('\x01', '&');
}

QString Describe(const QWidget* w) {
  const QString name = w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName();
  QString text;
  if (const auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
  return name + " \"" + text + "\"";
}

// The faults of the visible controls under `top`, one line each.
std::vector<std::string> LayoutFaults(QWidget* top) {
  std::vector<std::string> faults;
  auto fault = [&](const QWidget* w, const QString& what) {
    faults.push_back((Describe(w) + ": " + what).toStdString());
  };
  for (QWidget* w : top->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(top) || w->isWindow()) continue;
    const QWidget* parent = w->parentWidget();
    if (!parent->rect().contains(w->geometry())) fault(w, "cut off by its parent");
    const QFontMetrics metrics(w->font());
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
      if (!label->text().isEmpty() && label->sizeHint().width() > label->width()) {
        fault(w, "text wider than the label");
      }
    } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
      const auto* button = static_cast<const QAbstractButton*>(w);
      if (button->sizeHint().width() > button->width()) fault(w, "text wider than the button");
      if (button->sizeHint().height() > button->height() + 2) fault(w, "too low for its text");
      if (const auto* group = qobject_cast<const QGroupBox*>(parent)) {
        if (!group->contentsRect().contains(w->geometry())) fault(w, "outside its frame");
      }
    } else if (const auto* button = qobject_cast<const QPushButton*>(w)) {
      if (metrics.horizontalAdvance(Shown(button->text())) + 8 > button->width()) {
        fault(w, "text wider than the button");
      }
    } else if (const auto* bar = qobject_cast<const QTabBar*>(w)) {
      for (int i = 0; i < bar->count(); ++i) {
        if (!bar->rect().contains(bar->tabRect(i))) fault(w, "tab " + bar->tabText(i) + " cut off");
      }
    }
  }
  return faults;
}

TEST_F(WizardTest, EveryPageShowsItsTextsWhole) {
  Start();
  LoadOnTextPage(form_);  // the caption of labfilename names the file
  for (int page = 0; page < U().Notebook1->count(); ++page) {
    U().Notebook1->setCurrentIndex(page);
    EXPECT_THAT(LayoutFaults(&W()), ::testing::IsEmpty()) << "page " << page;
  }
}

TEST_F(WizardTest, StatusLinesOfARunShowWhole) {
  // A binary value of a few lines: the meter runs below the status line's usual place.
  std::string form = "object Form1: TForm1\r\n  object Image1: TImage\r\n    Picture.Data = {\r\n";
  for (int i = 0; i < 40; ++i) form += "      " + std::string(64, '0') + "\r\n";
  form += "      0000}\r\n  end\r\nend\r\n";
  WriteFile(Path("picture.dfm"), form);
  WriteFile(Path("picture.pas"), kSmallUnit);
  Start();
  LoadOnTextPage(Path("picture.dfm"));
  // The faults of the window at each paint of a status line or the meter, by the status shown.
  std::map<std::string, std::set<std::string>> faults;
  auto check = [&](QLabel* status) {
    std::set<std::string>& seen = faults[status->text().toStdString()];
    for (std::string& fault : LayoutFaults(&W())) seen.insert(fault);
    if (U().VexMeter1->isVisible() && status->geometry().intersects(U().VexMeter1->geometry())) {
      seen.insert("the status line overlaps the meter");
    }
  };
  PaintWatch reading(U().labStatReading, [&] { check(U().labStatReading); });
  PaintWatch meter(U().VexMeter1, [&] { check(U().labStatReading); });
  PaintWatch writing(U().labStatWriting, [&] { check(U().labStatWriting); });
  ConvertTakingDefaults();
  ASSERT_EQ(W().PageIndex(), TfmMain::kOutputPage);
  // Every status of a run was painted, and none with a fault.
  using ::testing::IsEmpty;
  using ::testing::Pair;
  EXPECT_THAT(faults,
              ::testing::UnorderedElementsAre(
                  Pair("Status : ...Reading", IsEmpty()),
                  Pair("Status: ...Processing (Please wait)", IsEmpty()),
                  Pair("Status: ...Reading", IsEmpty()), Pair("Status : ...Writing", IsEmpty())));
}

TEST_F(WizardTest, FileLabelKeepsTheFilesOwnNameInView) {
  const fs::path deep = Path("a rather long folder of forms") / "and one more folder below it";
  fs::create_directories(deep);
  struct Case {
    fs::path form;
    QString shown_end;  // how the label's text ends
    bool elided;
  };
  const Case cases[] = {
      {Path("small.dfm"), "small.dfm", false},
      {deep / "AboutBox.dfm", "/AboutBox.dfm", true},
      {deep / "R&D.dfm", "/R&&D.dfm", true},
      {deep / (std::string(60, 'N') + "End.dfm"), "NEnd.dfm", true},
  };
  Start();
  U().btnNext->click();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    WriteFile(c.form, kSmallForm);
    U().eFilename->setText(Q(c.form));
    U().btnNext->click();
    ASSERT_EQ(W().PageIndex(), TfmMain::kTextPage);
    const QLabel& label = *U().labfilename;
    EXPECT_TRUE(label.text().startsWith("&Filename : " + Q(c.form).left(c.elided ? 4 : -1)));
    EXPECT_TRUE(label.text().endsWith(c.shown_end)) << label.text().toStdString();
    EXPECT_EQ(label.text().contains(QChar(0x2026)), c.elided);
    EXPECT_EQ(label.toolTip(), Q(c.form));
    EXPECT_LE(label.geometry().right(), U().listDFM->geometry().right());
    EXPECT_THAT(LayoutFaults(&W()), ::testing::IsEmpty());
    U().btnBack->click();
  }
}

// Whether `list` shows its vertical bar, once it has settled; a bar shown has a thumb that
// leaves room to move.
bool VerticalBarShown(const TvxListBox& list) {
  QApplication::processEvents();
  const QScrollBar* bar = list.verticalScrollBar();
  if (bar->isVisible()) {
    EXPECT_GT(bar->maximum(), 0);
  }
  return bar->isVisible();
}

TEST_F(WizardTest, ListsShowTheirVerticalBarWhileTheTextGoesOn) {
  // The first form after the start, its lines all narrower than the list: 12 rows fit.
  std::string form = "object Form1: TForm1\r\n";
  for (int i = 0; i < 12; ++i) form += "  Tag = " + std::to_string(i) + "\r\n";
  WriteFile(Path("tall.dfm"), form + "end\r\n");
  Start();
  LoadOnTextPage(Path("tall.dfm"));
  EXPECT_EQ(U().listDFM->Count(), 14);
  EXPECT_TRUE(VerticalBarShown(*U().listDFM));
  EXPECT_FALSE(U().listDFM->horizontalScrollBar()->isVisible());
  EXPECT_EQ(U().listDFM->verticalScrollBar()->maximum(), 14 - 12);

  // Remove on the Lists page until the items fit: 11 rows of 13.
  U().btnOptions->click();
  U().btnView->click();
  TvxListBox& list = *U().listControls;
  ASSERT_GT(list.Count(), 11);
  while (list.Count() > 11) {
    EXPECT_TRUE(VerticalBarShown(list)) << list.Count();
    list.SetItemIndex(0);
    dialogs_.answers.push_back(kOk);
    U().btnRemove->click();
  }
  EXPECT_FALSE(VerticalBarShown(list));
}

TEST_F(WizardTest, AddComponentDialogShowsItsTextsWhole) {
  Start();
  for (const char* name : {"TFoo", "TBMPageControlWithAVeryLongClassName"}) {
    TdlAddComp dialog(dialogs_, &W());
    dialog.NewClassName = name;
    dialog.show();
    EXPECT_THAT(LayoutFaults(&dialog), ::testing::IsEmpty()) << name;
  }
}

}  // namespace
}  // namespace lumivex::wizard::test
