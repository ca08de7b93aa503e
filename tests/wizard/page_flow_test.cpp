// The wizard's pages: the flow of Back, Next and Cancel with the button states, the save
// question, saving, and the ways a form file reaches the window.

#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QtTest/QTest>

#include "wizard/unit_file.h"
#include "wizard_fixture.h"

namespace lumivex::wizard::test {
namespace {

using ::testing::ElementsAre;

// The page shown and the three wizard buttons: "page back next cancel-caption".
std::string Buttons(TfmMain& w) {
  auto state = [](QPushButton* b) {
    return std::string(b->isHidden() ? "hidden" : b->isEnabled() ? "on" : "off");
  };
  const WizardUi& ui = w.Ui();
  return std::to_string(w.PageIndex()) + " " + state(ui.btnBack) + " " + state(ui.btnNext) + " " +
         ui.btnCancel->text().toStdString();
}

TEST_F(WizardTest, PageFlowAndButtonStates) {
  Start();
  struct Step {
    const char* action;
    std::function<void()> run;
    const char* buttons;
  };
  const std::vector<Step> steps = {
      {"start", [] {}, "0 off on Cancel"},
      {"Next", [&] { U().btnNext->click(); }, "1 on off Cancel"},
      {"type", [&] { U().eFilename->setText(Q(form_)); }, "1 on on Cancel"},
      {"Back", [&] { U().btnBack->click(); }, "0 off on Cancel"},
      {"Next again", [&] { U().btnNext->click(); }, "1 on on Cancel"},
      {"Next loads", [&] { U().btnNext->click(); }, "2 on on Cancel"},
      {"Options", [&] { U().btnOptions->click(); }, "4 hidden hidden Return"},
      {"View Lists", [&] { U().btnView->click(); }, "5 hidden hidden Return"},
      {"Return", [&] { U().btnCancel->click(); }, "4 hidden hidden Return"},
      {"Return", [&] { U().btnCancel->click(); }, "2 on on Cancel"},
      {"Next converts", [&] { ConvertTakingDefaults(); }, "3 on off Finish"},
      {"Back", [&] { U().btnBack->click(); }, "2 on on Cancel"},
      {"Back", [&] { U().btnBack->click(); }, "1 on on Cancel"},
      {"clear", [&] { U().eFilename->clear(); }, "1 on on Cancel"},
  };
  for (const Step& step : steps) {
    step.run();
    EXPECT_EQ(Buttons(W()), step.buttons) << step.action;
  }
  EXPECT_FALSE(W().Ended());
}

TEST_F(WizardTest, LoadConvertAndBackAndForthWithoutConvertingAgain) {
  Start();
  LoadOnTextPage(form_);
  EXPECT_EQ(U().labfilename->text(), "&Filename : " + Q(form_));
  EXPECT_EQ(W().NextHint(), "To begin parsing " + Q(form_) + ", click Next.");
  EXPECT_TRUE(W().NextShowsHint());
  EXPECT_EQ(U().btnNext->toolTip(), W().NextHint());
  EXPECT_EQ(U().listDFM->Item(0), "object Form1: TForm1");

  ConvertTakingDefaults();
  EXPECT_THAT(dialogs_.Take(),
              ElementsAre("input Class Name / Please Enter the Class name for Parsed Class / "
                          "TProc_Form1"));
  EXPECT_EQ(U().labParsedClass->text(), "&Parsed Class : TProc_Form1");
  EXPECT_EQ(W().NextHint(), "");
  EXPECT_EQ(Items(*U().listOut), W().ParsedLines());
  EXPECT_EQ(U().listOut->Item(0), "unit");
  EXPECT_EQ(U().listOut->ItemIndex(), 0);
  EXPECT_TRUE(U().labStatReading->isHidden());
  EXPECT_TRUE(U().labStatWriting->isHidden());
  const std::vector<std::string> output = Items(*U().listOut);

  // Options changed meanwhile do not convert again.
  U().btnBack->click();
  U().btnBack->click();
  U().ckField->setChecked(true);
  U().btnNext->click();
  EXPECT_EQ(W().PageIndex(), TfmMain::kTextPage);
  U().btnNext->click();
  EXPECT_EQ(W().PageIndex(), TfmMain::kOutputPage);
  EXPECT_EQ(Items(*U().listOut), output);
  EXPECT_TRUE(dialogs_.Take().empty());

  // The same path in other letter case loads it anew; a missing name, then the name, too.
  U().btnBack->click();
  U().btnBack->click();
  U().eFilename->setText("missing.dfm");
  U().btnNext->click();
  U().eFilename->setText(Q(form_));
  U().btnNext->click();
  EXPECT_TRUE(W().ParsePending());
  ConvertTakingDefaults();
  EXPECT_EQ(dialogs_.Take().size(), 2u);   // the warning and the class name
  EXPECT_NE(Items(*U().listOut), output);  // with the prefix F now
}

TEST_F(WizardTest, MissingFileWarnsAndStays) {
  Start();
  U().btnNext->click();
  U().eFilename->setText("x");
  U().eFilename->clear();
  EXPECT_TRUE(U().btnNext->isEnabled());
  U().btnNext->click();
  EXPECT_THAT(dialogs_.Take(), ElementsAre("warning [OK] The file  cannot be found."));
  EXPECT_EQ(W().PageIndex(), TfmMain::kFilePage);
  EXPECT_TRUE(W().ParsePending());
  // A folder is not a form file.
  U().eFilename->setText(dir_.path());
  U().btnNext->click();
  EXPECT_EQ(dialogs_.Take().size(), 1u);
  EXPECT_EQ(W().PageIndex(), TfmMain::kFilePage);
}

TEST_F(WizardTest, SaveQuestionOnCancelFinishAndClose) {
  const std::string kQuestion =
      "confirm [Yes No] The parsed file has not been saved.  Save it now?";
  // Cancel on the welcome page at start: no question.
  Start();
  U().btnCancel->click();
  EXPECT_TRUE(W().Ended());
  EXPECT_TRUE(dialogs_.Take().empty());

  // Finish after a conversion asks; No ends without saving.
  Start();
  LoadOnTextPage(form_);
  ConvertTakingDefaults();
  dialogs_.Take();
  dialogs_.answers.push_back(kNo);
  U().btnCancel->click();
  EXPECT_THAT(dialogs_.Take(), ElementsAre(kQuestion));
  EXPECT_TRUE(W().Ended());

  // Back to the file page and Cancel there asks too; Yes saves, then the program ends.
  Start();
  LoadOnTextPage(form_);
  ConvertTakingDefaults();
  U().btnBack->click();
  U().btnBack->click();
  dialogs_.Take();
  dialogs_.answers.push_back(kYes);
  dialogs_.files.push_back(Q(Path("Saved.pas")));
  U().btnCancel->click();
  EXPECT_THAT(dialogs_.Take(), ElementsAre(kQuestion, "save Pascal File|*.pas|Text file|*.txt"));
  EXPECT_TRUE(fs::exists(Path("Saved.pas")));
  EXPECT_TRUE(W().Ended());

  // After a save, Finish does not ask; cancelling the save dialog still ends the program.
  Start();
  LoadOnTextPage(form_);
  ConvertTakingDefaults();
  SaveAs(Path("Unit1.pas"));
  dialogs_.Take();
  U().btnCancel->click();
  EXPECT_TRUE(dialogs_.Take().empty());
  EXPECT_TRUE(W().Ended());

  Start();
  LoadOnTextPage(form_);
  ConvertTakingDefaults();
  dialogs_.answers.push_back(kYes);
  dialogs_.files.push_back(std::nullopt);
  U().btnCancel->click();
  EXPECT_TRUE(W().Ended());

  // Closing the window asks as Cancel does, also from the Options page; Esc is Cancel.
  Start();
  LoadOnTextPage(form_);
  ConvertTakingDefaults();
  U().btnBack->click();
  U().btnOptions->click();
  dialogs_.Take();
  QTest::keyClick(U().ckField, Qt::Key_Escape);  // Return
  EXPECT_EQ(W().PageIndex(), TfmMain::kTextPage);
  EXPECT_TRUE(dialogs_.Take().empty());
  U().btnOptions->click();
  dialogs_.answers.push_back(kNo);
  W().close();
  EXPECT_THAT(dialogs_.Take(), ElementsAre(kQuestion));
  EXPECT_TRUE(W().Ended());
  EXPECT_FALSE(W().isVisible());
}

TEST_F(WizardTest, ReturnFromOptionsNeverAsksOrEnds) {
  Start();
  LoadOnTextPage(form_);
  ConvertTakingDefaults();
  U().btnBack->click();
  dialogs_.Take();
  U().btnOptions->click();
  U().btnCancel->click();
  EXPECT_EQ(Buttons(W()), "2 on on Cancel");
  EXPECT_FALSE(W().Ended());
  EXPECT_TRUE(dialogs_.Take().empty());
}

TEST_F(WizardTest, KeysActOnThePageShown) {
  // A control of a page that goes away hands the focus to the first control of the page shown;
  // the buttons it hides do too.
  Start();
  W().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&W()));
  // Through the window system, as typed: accelerators included.
  auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(W().windowHandle(), k, mods);
  };
  LoadOnTextPage(form_);
  U().btnOptions->setFocus();
  U().btnOptions->click();
  EXPECT_EQ(W().PageIndex(), TfmMain::kOptions);
  EXPECT_EQ(QApplication::focusWidget(), U().ckParentLeftTop);
  U().btnView->setFocus();
  U().btnView->click();
  EXPECT_EQ(W().PageIndex(), TfmMain::kLists);
  EXPECT_TRUE(U().TabbedNotebook1->isAncestorOf(QApplication::focusWidget()));
  key(Qt::Key_Escape);
  key(Qt::Key_Escape);
  EXPECT_EQ(W().PageIndex(), TfmMain::kTextPage);
  EXPECT_EQ(QApplication::focusWidget(), U().listDFM);
  U().btnNext->setFocus();
  dialogs_.inputs.push_back(std::nullopt);
  key(Qt::Key_Space);
  EXPECT_EQ(W().PageIndex(), TfmMain::kOutputPage);
  EXPECT_EQ(QApplication::focusWidget(), U().listOut);
}

TEST_F(WizardTest, SaveNamesTheUnitAfterTheFile) {
  Start();
  LoadOnTextPage(form_);
  ConvertTakingDefaults();
  const std::vector<std::string> unit = W().ParsedLines();
  auto saved_unit = [&](const std::string& name) {
    std::string text = "unit " + name + ";\r\n";
    for (std::size_t i = 1; i < unit.size(); ++i) text += unit[i] + "\r\n";
    return text;
  };
  struct Case {
    std::string file, unit;
  };
  for (const Case& c :
       {Case{"MyForm.pas", "MyForm"}, Case{"Unit1.txt", "Unit1"}, Case{"MyUnit.pp", "MyUnit"},
        Case{"a.pa", "a"}, Case{"Form.Main.pas", "Form.Main"}, Case{"NoExt", "NoExt"},
        Case{"two.end.pas", "refused"}}) {
    SCOPED_TRACE(c.file);
    const fs::path path = Path(c.file);
    SaveAs(path);
    if (c.unit == "refused") {
      // "two.end" holds a reserved word: refused, nothing written, the list unchanged.
      EXPECT_THAT(dialogs_.Take().back(), ::testing::HasSubstr("\"two.end\" is not a valid unit"));
      EXPECT_FALSE(fs::exists(path));
      EXPECT_EQ(U().listOut->Item(0), "unit NoExt;");
      continue;
    }
    EXPECT_EQ(ReadFile(path), saved_unit(c.unit));
    EXPECT_EQ(U().listOut->Item(0), "unit " + c.unit + ";");
    EXPECT_EQ(W().ParsedLines().front(), "unit");
    EXPECT_TRUE(W().OutputSaved());
  }
  // Each file keeps the name of its own save.
  EXPECT_EQ(ReadFile(Path("MyForm.pas")), saved_unit("MyForm"));
  dialogs_.Take();
  // A cancelled dialog saves nothing.
  dialogs_.files.push_back(std::nullopt);
  U().btnSave->click();
  EXPECT_EQ(U().listOut->Item(0), "unit NoExt;");
}

TEST(ProposedUnitFileNameTest, FormNameWithASuffixThatIsNotTheCompanions) {
  struct Case {
    const char* form;
    const char* companion;
    const char* proposed;
  };
  for (const Case& c : {
           Case{"About.dfm", "About.pas", "AboutUnit.pas"},
           Case{"/forms/main.dfm", "/forms/main.pas", "mainUnit.pas"},
           Case{"Main.dfm", "/other/MainUnit.pas", "MainUnit2.pas"},
           Case{"Main.dfm", "mainunit.PAS", "MainUnit2.pas"},
           Case{"two.dots.dfm", "two.dots.pas", "two.dotsUnit.pas"},
           Case{"NoExt", "Nopas", "NoExtUnit.pas"},
           Case{"/forms/.dfm", "/forms/.pas", ".dfmUnit.pas"},
       }) {
    EXPECT_EQ(ProposedUnitFileName(c.form, c.companion), c.proposed) << c.form;
  }
}

TEST_F(WizardTest, SaveStartsInTheFormsFolderAndNeverReplacesAnInput) {
  fs::create_directory(Path("forms"));
  const fs::path form = Path("forms") / "About.dfm";
  const fs::path companion = Path("forms") / "About.pas";
  WriteFile(form, kSmallForm);
  WriteFile(companion, kSmallUnit);
  Start();
  LoadOnTextPage(form);
  ConvertTakingDefaults();
  dialogs_.Take();
  dialogs_.files.push_back(std::nullopt);
  U().btnSave->click();
  EXPECT_EQ(dialogs_.last_request.folder, Q(Path("forms")));
  EXPECT_EQ(dialogs_.last_request.file_name, "AboutUnit.pas");
  EXPECT_EQ(dialogs_.last_request.default_suffix, "pas");

  // The form file and the companion unit, also by another name, are refused and stay whole.
  fs::create_symlink(companion, Path("link.pas"));
  for (const fs::path& input : {form, companion, Path("link.pas")}) {
    SCOPED_TRACE(input);
    dialogs_.Take();
    SaveAs(input);
    const std::string what = input == form ? "the form file" : "the companion unit";
    EXPECT_EQ(dialogs_.Take().back(),
              "error [OK] " + input.string() + " is " + what + "; nothing was saved.");
    EXPECT_FALSE(W().OutputSaved());
  }
  EXPECT_EQ(ReadFile(form), kSmallForm);
  EXPECT_EQ(ReadFile(companion), kSmallUnit);

  // A companion chosen in the dialog is an input too, and its name is not proposed.
  WriteFile(Path("AboutUnit.pas"), kSmallUnit);
  fs::remove(companion);
  U().btnBack->click();
  U().btnBack->click();
  U().eFilename->setText(Q(Path("none.dfm")));
  U().btnNext->click();
  U().eFilename->setText(Q(form));
  U().btnNext->click();
  dialogs_.answers = {kOk};
  dialogs_.files.push_back(Q(Path("AboutUnit.pas")));
  ConvertTakingDefaults();
  dialogs_.files.push_back(std::nullopt);
  U().btnSave->click();
  EXPECT_EQ(dialogs_.last_request.file_name, "AboutUnit2.pas");
  dialogs_.Take();
  SaveAs(Path("AboutUnit.pas"));
  EXPECT_THAT(dialogs_.Take().back(), ::testing::HasSubstr("is the companion unit"));
  EXPECT_EQ(ReadFile(Path("AboutUnit.pas")), kSmallUnit);
  SaveAs(companion);  // no longer an input of the unit shown
  EXPECT_TRUE(W().OutputSaved());
}

TEST_F(WizardTest, FailedSaveKeepsTheOldFileAndTheList) {
  Start();
  LoadOnTextPage(form_);
  ConvertTakingDefaults();
  dialogs_.Take();
  const fs::path path = Path("missing-folder/Unit1.pas");
  SaveAs(path);
  EXPECT_THAT(dialogs_.Take(), ElementsAre("save Pascal File|*.pas|Text file|*.txt",
                                           "error [OK] Cannot create file " + path.string() +
                                               ": No such file or directory"));
  EXPECT_EQ(U().listOut->Item(0), "unit");
  EXPECT_FALSE(W().OutputSaved());
  // The save question stays; a failed or refused save there keeps the program open.
  for (const char* name : {"missing-folder/Unit1.pas", "1-my form.pas"}) {
    dialogs_.answers.push_back(kYes);
    dialogs_.files.push_back(Q(Path(name)));
    U().btnCancel->click();
    EXPECT_EQ(dialogs_.Take().size(), 3u);
    EXPECT_FALSE(W().Ended());
  }
  dialogs_.answers.push_back(kNo);
  U().btnCancel->click();
  EXPECT_EQ(dialogs_.Take().size(), 1u);
  EXPECT_TRUE(W().Ended());
}

// Drags `urls` onto the window and drops them there: whether the window took them.
bool Drop(TfmMain& window, const QList<QUrl>& urls) {
  QMimeData data;
  data.setUrls(urls);
  QDragEnterEvent enter(QPoint(200, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent event(QPointF(200, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &event);
  return event.isAccepted();
}

TEST_F(WizardTest, DroppedFormFileLoadsOnEveryPageBeforeTheOutput) {
  WriteFile(Path("other.dfm"), "object Other: TForm\r\nend\r\n");
  auto drop = [&](const fs::path& path) { return Drop(W(), {QUrl::fromLocalFile(Q(path))}); };
  Start();
  // From the welcome page, the file page and the text page: loaded, on the text page.
  EXPECT_TRUE(drop(form_));
  EXPECT_EQ(Buttons(W()), "2 on on Cancel");
  EXPECT_EQ(U().eFilename->text(), Q(form_));
  EXPECT_EQ(U().listDFM->Item(0), "object Form1: TForm1");
  EXPECT_TRUE(drop(Path("other.dfm")));
  EXPECT_EQ(Buttons(W()), "2 on on Cancel");
  EXPECT_EQ(W().SourceFileName(), Q(Path("other.dfm")));
  EXPECT_EQ(U().listDFM->Item(0), "object Other: TForm");
  U().btnBack->click();
  EXPECT_TRUE(drop(form_));
  EXPECT_EQ(U().listDFM->Item(0), "object Form1: TForm1");
  EXPECT_EQ(U().labfilename->text(), "&Filename : " + Q(form_));
  EXPECT_TRUE(dialogs_.Take().empty());
  // A file that is not there: the warning of Next, on the file page.
  EXPECT_TRUE(drop(Path("missing.dfm")));
  EXPECT_THAT(dialogs_.Take(), ElementsAre("warning [OK] The file " + Path("missing.dfm").string() +
                                           " cannot be found."));
  EXPECT_EQ(Buttons(W()), "1 on on Cancel");
  // Only one local file is taken.
  EXPECT_FALSE(Drop(W(), {QUrl::fromLocalFile(Q(form_)), QUrl::fromLocalFile(Q(form_))}));
  EXPECT_FALSE(Drop(W(), {QUrl("https://example.org/x.dfm")}));

  // Not on the output page, nor on the Options and Lists pages.
  U().btnNext->click();
  U().eFilename->setText(Q(form_));
  U().btnNext->click();
  ConvertTakingDefaults();
  ASSERT_EQ(W().PageIndex(), TfmMain::kOutputPage);
  EXPECT_FALSE(drop(Path("other.dfm")));
  U().btnBack->click();
  U().btnOptions->click();
  EXPECT_FALSE(drop(Path("other.dfm")));
  U().btnView->click();
  EXPECT_FALSE(drop(Path("other.dfm")));
  EXPECT_EQ(W().SourceFileName(), Q(form_));
}

}  // namespace
}  // namespace lumivex::wizard::test
