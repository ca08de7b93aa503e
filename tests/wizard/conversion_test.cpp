// The wizard as the engine's host: the same bytes as the converter, its questions answered
// through the dialogs, failures that leave the pages as they were, progress, and a form of
// 100,000 lines.

#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>

#include "controls/vex_meter.h"
#include "wizard_fixture.h"

namespace lumivex::wizard::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Runs the converter; returns its standard output.
std::string Converter(const std::string& args, const fs::path& out) {
  const std::string command = std::string("'") + LUMIVEX_BIN_DIR + "/lumivex-convert' " + args +
                              " </dev/null >'" + out.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return ReadFile(out);
}

std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

TEST_F(WizardTest, SameBytesAsTheConverter) {
  for (const char* name : {"full.dfm", "full.pas", "plain.dfm", "plain.pas"}) {
    fs::copy_file(fs::path(LUMIVEX_FIXTURES_DIR) / name, Path(name));
  }
  fs::create_directory(Path("cli"));
  fs::create_directory(Path("wizard"));
  struct Case {
    const char* form;
    const char* flags;
    std::function<void()> options;
  };
  const Case cases[] = {
      {"full.dfm", "", [] {}},
      {"plain.dfm",
       "--field-prefix --events code --text-height drop --unlisted none "
       "--strings never",
       [&] {
         U().ckField->setChecked(true);
         U().ckEvents->setChecked(false);
         U().ckTextHeight->setChecked(false);
         U().ckParentLeftTop->setChecked(false);
         U().stringGroup->SetItemIndex(1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    const fs::path form = Path(c.form);
    const std::string text = Converter("--text '" + form.string() + "'", Path("text.out"));
    Converter(std::string(c.flags) + " -o '" + Path("cli/Unit1.pas").string() + "' '" +
                  form.string() + "'",
              Path("cli.out"));
    Start();
    c.options();
    LoadOnTextPage(form);
    EXPECT_EQ(Items(*U().listDFM), CrLfLines(text));
    // Classes in no list are not added, as the converter does by default.
    for (int i = 0; i < 8; ++i) {
      dialogs_.modal.push_back([](QDialog& d) {
        d.reject();
        return d.result();
      });
    }
    ConvertTakingDefaults();
    SaveAs(Path("wizard/Unit1.pas"));
    EXPECT_EQ(ReadFile(Path("wizard/Unit1.pas")), ReadFile(Path("cli/Unit1.pas")));
    dialogs_.modal.clear();
  }
}

TEST_F(WizardTest, FailedLoadKeepsTheTextPageAsItWas) {
  WriteFile(Path("broken.dfm"), "this is no form");
  Start();
  LoadOnTextPage(form_);
  const std::vector<std::string> text = Items(*U().listDFM);
  const QString caption = U().labfilename->text();
  U().btnBack->click();
  const QString hint = W().NextHint();
  U().eFilename->setText(Q(Path("broken.dfm")));
  dialogs_.Take();
  U().btnNext->click();
  // The message says where the file is broken.
  EXPECT_THAT(dialogs_.Take(),
              ElementsAre("error [OK] Invalid stream format\n\n" + Path("broken.dfm").string() +
                          ", offset 0: neither a binary form nor a text form"));
  EXPECT_EQ(W().PageIndex(), TfmMain::kTextPage);
  EXPECT_EQ(W().SourceFileName(), Q(Path("broken.dfm")));
  EXPECT_TRUE(W().ParsePending());
  EXPECT_EQ(Items(*U().listDFM), text);
  EXPECT_EQ(U().labfilename->text(), caption);
  EXPECT_EQ(W().NextHint(), hint);
  // Next does not make a unit of the other file's text: it loads this one again and fails.
  U().btnNext->click();
  EXPECT_THAT(dialogs_.Take(), ElementsAre(HasSubstr("error [OK] Invalid stream format")));
  EXPECT_EQ(W().PageIndex(), TfmMain::kTextPage);
  EXPECT_EQ(U().listOut->Count(), 0);

  // A text form names the line.
  WriteFile(Path("trailing.dfm"), "object X: TForm\r\nend\r\nxx\r\n");
  U().btnBack->click();
  U().eFilename->setText(Q(Path("trailing.dfm")));
  U().btnNext->click();
  EXPECT_THAT(dialogs_.Take(),
              ElementsAre("error [OK] Invalid stream format\n\n" + Path("trailing.dfm").string() +
                          ", line 3: text after the end of the form"));
}

TEST_F(WizardTest, FailedConversionStaysOnTheTextPage) {
  WriteFile(
      Path("bad.dfm"),
      "object Form1: TForm1\r\n  object B: TButton\r\n    TabOrder = 1.5\r\n  end\r\nend\r\n");
  Start();
  LoadOnTextPage(form_);
  ConvertTakingDefaults();
  const std::vector<std::string> output = Items(*U().listOut);
  U().btnBack->click();
  U().btnBack->click();
  U().eFilename->setText(Q(Path("bad.dfm")));
  U().btnNext->click();
  dialogs_.Take();
  dialogs_.answers = {kCancel, kCancel};  // no companion unit
  ConvertTakingDefaults();
  std::vector<std::string> log = dialogs_.Take();
  ASSERT_EQ(log.size(), 3u);  // class name, missing companion, the error
  EXPECT_EQ(log[2], "error [OK] Line 3: '1.5' is not a valid integer value.");
  EXPECT_EQ(W().PageIndex(), TfmMain::kTextPage);
  EXPECT_TRUE(W().ParsePending());
  EXPECT_TRUE(U().labStatReading->isHidden());
  EXPECT_EQ(Items(*U().listOut), output);
  // Next runs the conversion again.
  dialogs_.answers = {kCancel};
  ConvertTakingDefaults();
  EXPECT_EQ(dialogs_.Take().back(), log[2]);
}

TEST_F(WizardTest, EngineQuestionsThroughTheDialogs) {
  WriteFile(Path("lonely.dfm"),
            "inherited Form1: TForm1\r\n"
            "  object Memo1: TMemo\r\n"
            "    Lines.Strings = (\r\n"
            "      'one')\r\n"
            "  end\r\n"
            "end\r\n");
  Start();
  U().stringGroup->SetItemIndex(2);
  LoadOnTextPage(Path("lonely.dfm"));
  dialogs_.Take();
  // A class name that is no identifier is refused and asked again.
  dialogs_.inputs = {QString("1abc"), QString("TMine")};
  dialogs_.answers = {kOk, kOk, kCancel};  // find the companion; the refusal; keep the strings
  dialogs_.files.push_back(Q(Path("small.pas")));
  U().btnNext->click();
  const std::string missing = "error [OK Cancel] File not found: " + Path("lonely.pas").string();
  EXPECT_THAT(
      dialogs_.Take(),
      ElementsAre(
          "input Class Name / Please Enter the Class name for Parsed Class / TProc_Form1",
          "error [OK] \"1abc\" is not a valid class name.",
          "input Class Name / Please Enter the Class name for Parsed Class / 1abc", missing,
          "open Pascal Files|*.pas", "confirm [OK Cancel] Include the Strings Property of Memo1?",
          HasSubstr("information [OK] The unit was made, with these remarks:\n\nLine 1: The form "
                    "Form1 is inherited: this form inherits from another form")));
  EXPECT_THAT(W().ParsedLines(), Contains("  TMine = class"));
  EXPECT_THAT(W().ParsedLines(), Contains("  Forms, StdCtrls;"));
  EXPECT_EQ(U().labParsedClass->text(), "&Parsed Class : TMine");

  // Cancel on the missing unit's question goes on without a uses clause.
  U().btnBack->click();
  U().btnBack->click();
  U().eFilename->setText(Q(Path("lonely.dfm")).toUpper());
  U().btnNext->click();  // no such file
  U().eFilename->setText(Q(Path("lonely.dfm")));
  U().btnNext->click();
  dialogs_.Take();
  dialogs_.inputs = {QString("")};  // empty: the proposed name
  dialogs_.answers = {kCancel, kOk};
  U().btnNext->click();
  EXPECT_THAT(dialogs_.Take(), Contains(missing));
  EXPECT_THAT(W().ParsedLines(), Contains("  TProc_Form1 = class"));
  EXPECT_THAT(W().ParsedLines(), ::testing::Not(Contains("  Forms, StdCtrls;")));
}

TEST_F(WizardTest, CompanionDialogAsksForTheUnitInTheFormsFolder) {
  // The form in a folder of its own, away from the program's folder, without its unit.
  fs::create_directory(Path("forms"));
  const fs::path form = Path("forms") / "Lonely.dfm";
  WriteFile(form, kSmallForm);
  const std::string missing =
      "error [OK Cancel] File not found: " + (Path("forms") / "Lonely.pas").string();
  Start();
  LoadOnTextPage(form);
  dialogs_.Take();
  // The dialog cancelled: the question names the same unit again; then Cancel there.
  dialogs_.answers = {kOk, kCancel};
  dialogs_.files.push_back(std::nullopt);
  ConvertTakingDefaults();
  EXPECT_THAT(dialogs_.Take(), ElementsAre(HasSubstr("input Class Name"), missing,
                                           "open Pascal Files|*.pas", missing));
  EXPECT_EQ(dialogs_.last_request.title, "Where is Lonely.pas?");
  EXPECT_EQ(dialogs_.last_request.folder, Q(Path("forms")));
  EXPECT_EQ(dialogs_.last_request.file_name, "Lonely.pas");
  EXPECT_TRUE(dialogs_.last_request.must_exist);
  EXPECT_THAT(W().ParsedLines(), ::testing::Not(Contains("  Forms, StdCtrls;")));

  // A unit chosen elsewhere gives its uses clause; the next run asks for the form's own again.
  for (const bool choose : {true, true, false}) {
    U().btnBack->click();
    U().btnBack->click();
    U().eFilename->setText(Q(Path("none.dfm")));
    U().btnNext->click();  // not found: the next load converts again
    U().eFilename->setText(Q(form));
    U().btnNext->click();
    dialogs_.Take();
    dialogs_.answers = choose ? std::deque<MessageButton>{kOk} : std::deque{kCancel};
    if (choose) dialogs_.files.push_back(Q(Path("small.pas")));
    ConvertTakingDefaults();
    EXPECT_EQ(dialogs_.Take().at(1), missing);
    if (choose) {
      EXPECT_EQ(dialogs_.last_request.file_name, "Lonely.pas");
      EXPECT_EQ(dialogs_.last_request.folder, Q(Path("forms")));
    }
    const std::vector<std::string>& unit = W().ParsedLines();
    EXPECT_EQ(std::find(unit.begin(), unit.end(), "  Forms, StdCtrls;") != unit.end(), choose);
  }
}

TEST_F(WizardTest, RemarksShowTheFirstOnesAndAllInTheirDetails) {
  // Fourteen buttons in a timer: each a remark that it has no parent.
  std::string form = "object Form1: TForm1\r\n  object T: TTimer\r\n";
  for (int i = 1; i <= 14; ++i) {
    form += "    object B" + std::to_string(i) + ": TButton\r\n    end\r\n";
  }
  WriteFile(Path("remarks.dfm"), form + "  end\r\nend\r\n");
  WriteFile(Path("remarks.pas"), kSmallUnit);
  auto remark = [](int i) {
    return "Line " + std::to_string(2 * i + 1) + ": B" + std::to_string(i) +
           " is nested in the non-visual T; it has no parent";
  };
  std::string shown = "information [OK] The unit was made, with these remarks:\n";
  std::string all;
  for (int i = 1; i <= 14; ++i) {
    if (i <= 10) shown += "\n" + remark(i);
    all += (i > 1 ? "\n" : "") + remark(i);
  }
  Start();
  LoadOnTextPage(Path("remarks.dfm"));
  dialogs_.Take();
  ConvertTakingDefaults();
  EXPECT_THAT(dialogs_.Take(),
              ElementsAre(HasSubstr("input Class Name"), shown + "\n... and 4 more."));
  EXPECT_THAT(dialogs_.details, ElementsAre(all));
}

// The status label and meter as each paint of the meter saw them.
class MeterWatch : public QObject {
 public:
  explicit MeterWatch(const WizardUi& ui) : ui_(ui) { ui.VexMeter1->installEventFilter(this); }
  std::vector<std::string> seen;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      seen.push_back(ui_.labStatReading->text().toStdString() + " @" +
                     std::to_string(ui_.labStatReading->y()) + " " +
                     std::to_string(ui_.VexMeter1->Percent()));
    }
    return false;
  }

 private:
  const WizardUi& ui_;
};

TEST_F(WizardTest, StatusAndMeterDuringBinaryData) {
  std::string form = "object Form1: TForm1\r\n  object Image1: TImage\r\n    Picture.Data = {\r\n";
  // More than 65,528 digits, the most one value may hold: reported once as too large, and kept
  // whole.
  for (int i = 0; i < 1100; ++i) form += "      " + std::string(64, i % 2 ? 'A' : '0') + "\r\n";
  form += "      0000}\r\n  end\r\nend\r\n";
  WriteFile(Path("picture.dfm"), form);
  WriteFile(Path("picture.pas"), kSmallUnit);
  Start();
  LoadOnTextPage(Path("picture.dfm"));
  MeterWatch watch(U());
  // The whole window paints again after the error box, while the value is still being read.
  bool repainted_after_box = false;
  PaintWatch panel(U().Image1, [&] {
    if (U().VexMeter1->isVisible() && dialogs_.log.size() >= 2) repainted_after_box = true;
  });
  dialogs_.Take();
  ConvertTakingDefaults();
  EXPECT_TRUE(repainted_after_box);
  EXPECT_THAT(dialogs_.Take(),
              ElementsAre(HasSubstr("input Class Name"),
                          "error [OK] Object too large\n\nLine 1027: the property Picture.Data "
                          "of Image1 holds more than 65528 hexadecimal digits; the whole value "
                          "was kept"));
  ASSERT_GE(watch.seen.size(), 50u);
  EXPECT_EQ(watch.seen.front(), "Status: ...Processing (Please wait) @233 0");
  EXPECT_EQ(watch.seen.back(), "Status: ...Processing (Please wait) @233 100");
  EXPECT_EQ(U().labStatReading->text(), "Status: ...Reading");
  EXPECT_EQ(U().labStatReading->y(), 218);
  EXPECT_TRUE(U().VexMeter1->isHidden());
}

// A form of `lines` lines: labels of five lines each.
std::string BigForm(int lines) {
  std::string form = "object Form1: TForm1\r\n";
  for (int i = 0; (i + 1) * 5 + 2 <= lines; ++i) {
    const std::string n = std::to_string(i);
    form += "  object Label" + n + ": TLabel\r\n    Left = " + n + "\r\n    Top = 8\r\n" +
            "    Caption = 'Line " + n + "'\r\n  end\r\n";
  }
  return form + "end\r\n";
}

TEST_F(WizardTest, HundredThousandLines) {
  constexpr int kLines = 100000;
  WriteFile(Path("big.dfm"), BigForm(kLines));
  WriteFile(Path("big.pas"), kSmallUnit);
  Start();
  struct Paints : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      count += e->type() == QEvent::Paint;
      return false;
    }
  } dfm_paints, out_paints;
  U().listDFM->viewport()->installEventFilter(&dfm_paints);
  U().listOut->viewport()->installEventFilter(&out_paints);

  QElapsedTimer clock;
  clock.start();
  LoadOnTextPage(Path("big.dfm"));
  const qint64 load_ms = clock.restart();
  ASSERT_GE(U().listDFM->Count(), kLines - 5);
  ConvertTakingDefaults();
  const qint64 convert_ms = clock.elapsed();
  ASSERT_EQ(W().PageIndex(), TfmMain::kOutputPage);
  ASSERT_EQ(U().listOut->Count(), static_cast<int>(W().ParsedLines().size()));
  const int out_lines = U().listOut->Count();

  std::cout << "100,000 lines: load " << load_ms << " ms, convert and fill listOut (" << out_lines
            << " lines) " << convert_ms << " ms; paints of listDFM " << dfm_paints.count
            << ", of listOut " << out_paints.count << "\n";
  RecordProperty("load_ms", static_cast<int>(load_ms));
  RecordProperty("convert_ms", static_cast<int>(convert_ms));
  // Generous for slow machines; the figure in the README is measured on one core of a desktop.
  EXPECT_LT(load_ms + convert_ms, 30000);
  // Throttled: the lists move while the run goes on, but never repaint once a line.
  EXPECT_GE(dfm_paints.count + out_paints.count, 2);
  EXPECT_LT(out_paints.count, out_lines / 100);
  EXPECT_LT(dfm_paints.count, kLines / 100);
}

}  // namespace
}  // namespace lumivex::wizard::test
