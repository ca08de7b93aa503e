// Hostile text: names, captions, values and file names that try to close a
// string or a comment, carry control characters or run to 10,000 characters.
// Each gives a unit that is whole Pascal text in which the hostile word
// "Pwned" stays inside strings and comments, or a clear error; never code.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "formfile/form_file.h"
#include "scripted_host.h"
#include "unit_check.h"

namespace lumivex::testing {
namespace {

// GoogleTest builds the test's name from the first field, so it may hold only letters, digits and
// underscores, and two rows with one name are refused when the suite is registered. The second
// field has one entry per form line; a line break inside an entry is part of the case, not a
// separator.
struct HostileCase {
  const char* name;
  Lines text;
};

// The count comes first in this string constructor; with the two swapped the call would still
// compile and take the character code as the length. Ten thousand is even, so Long('\'') between
// two more quotes reads as one closed string of 5,000 doubled quotes.
std::string Long(char c) {
  return std::string(10000, c);
}

// Form text given to the engine as it stands (the wizard's text page, any host).
const HostileCase kEngineCases[] = {
    {"ComponentNameClosesString",
     {"object F: TForm", "object B'; Pwned; ': TButton", "end", "end"}},
    {"ComponentNameEndsStatement", {"object F: TForm", "object B, Pwned: TButton", "end", "end"}},
    {"ClassNameOpensComment", {"object F: TForm", "object B: TButton { Pwned }", "end", "end"}},
    {"ClassNameWithCall", {"object F: TForm", "object B: TButton.Pwned", "end", "end"}},
    {"FormNameClosesComment", {"object F*)Pwned: TForm", "end"}},
    {"PropertyNameIsAStatement", {"object F: TForm", "X := 1 + Pwned + Y = 2", "end"}},
    {"PropertyNameWithQuote", {"object F: TForm", "X' Pwned ' = 2", "end"}},
    {"CaptionClosesString", {"object F: TForm", "Caption = 'x'; Pwned; 'y'", "end"}},
    {"CaptionCallsAfterString", {"object F: TForm", "Caption = 'x' + Pwned(1)", "end"}},
    {"CaptionNeverCloses", {"object F: TForm", "Caption = 'x Pwned", "end"}},
    {"CaptionWithLineBreak", {"object F: TForm", "Caption = 'x\r\nPwned;'", "end"}},
    {"CaptionWithNul", {"object F: TForm", std::string("Caption = 'x\0Pwned'", 19), "end"}},
    {"CaptionClosesComment", {"object F: TForm", "OnClick = 'x' } Pwned; {", "end"}},
    {"EventClosesComment", {"object F: TForm", "OnClick = A } Pwned { B", "end"}},
    {"ShortBinaryClosesComment", {"object F: TForm", "Data = {00*) Pwned; (*}", "end"}},
    {"BinaryLineClosesBrace", {"object F: TForm", "Data = {", "00} Pwned; {", "}", "end"}},
    {"StringListItemCloses",
     {"object F: TForm", "object M: TMemo", "Lines.Strings = (", "'a'); Pwned; (", "'b')", "end",
      "end"}},
    {"StringListItemCalls",
     {"object F: TForm", "object M: TMemo", "Lines.Strings = (", "'a'), Pwned(''", "'b')", "end",
      "end"}},
    {"NonStringListOpensComment", {"object F: TForm", "Items = (", "1 } Pwned {", "2)", "end"}},
    {"PageCaptionCloses",
     {"object F: TForm", "object N: TNotebook", "object TPage", "Caption = 'a'), Pwned(('", "end",
      "end", "end"}},
    {"PageClassWithComment",
     {"object F: TForm", "object N: TNotebook", "object TPage (* Pwned *)", "end", "end", "end"}},
    {"CollectionItemStatement",
     {"object F: TForm", "Columns = <", "item", "Width = 1; Pwned", "end>", "end"}},
    {"CommentInOtherLine", {"object F: TForm", "// Pwned", "end"}},
    {"ControlInOtherLine", {"object F: TForm", "\x1a Pwned", "end"}},
    {"QuotesAndDelimitersInsideAString",
     {"object F: TForm", "Caption = 'it''s } { (* *) // end; Pwned;'#13#10'x'", "end"}},
    {"LongNames",
     {"object F" + Long('f') + ": TForm", "object B" + Long('b') + ": T" + Long('t'),
      "Caption = '" + Long('\'') + "'", "end", "end"}},
    {"LongCaption", {"object F: TForm", "Caption = 'Pwned " + Long('x') + "'", "end"}},
    {"PageCaptionBinaryOpensComment",
     {"object F: TForm", "object N: TNotebook", "object TPage", "Caption = {", "00}",
      "object B: TButton", "Caption = '}'#39';Pwned;begin//'", "end", "end", "end", "end"}},
    {"PageCaptionIdentifier",
     {"object F: TForm", "object N: TNotebook", "object TPage", "Caption = Pwned", "end", "end",
      "end"}},
    {"PageCaptionList",
     {"object F: TForm", "object N: TNotebook", "object TPage", "Caption = (", "Pwned)", "end",
      "end", "end"}},
    {"SetWithEmptyMember", {"object F: TForm", "Font.Style = [fsBold,]", "end"}},
    {"ReservedWordValue", {"object F: TForm", "Caption = begin", "Tag = end", "end"}},
    {"ReservedWordComponent", {"object F: TForm", "object Begin: TButton", "end", "end"}},
    {"ReservedWordClass", {"object F: TForm", "object B: Type", "end", "end"}},
    {"UnnamedComponent", {"object F: TForm", "object TButton", "Caption = 'Pwned'", "end", "end"}},
    {"PropertyAfterComponents",
     {"object F: TForm", "object B: TButton", "end", "Caption = 'x'; Pwned", "end"}},
};

// Values that would run code at creation are comments; so are property
// paths into globals. Each row: the property line, its statement.
TEST(HostileText, ValuesThatCallAndPathsIntoGlobalsAreComments) {
  // The form lines stand without indentation, since the loop adds two blanks, while the statements
  // carry the four blanks they have in the unit. The comparison is exact, so sHoWmOdAl must be
  // recognised whatever its case and still be copied as spelled.
  const std::pair<std::string, std::string> cases[] = {
      {"Tag = ShowModal", "    { Tag := ShowModal; }"},
      {"Visible = CloseQuery", "    { Visible := CloseQuery; }"},
      {"Tag = GetProcessID", "    { Tag := GetProcessID; }"},
      {"Tag = sHoWmOdAl", "    { Tag := sHoWmOdAl; }"},
      {"Tag = Application.ProcessMessages", "    { Tag := Application.ProcessMessages; }"},
      {"ModalResult = F.ShowModal", "    { ModalResult := F.ShowModal; }"},
      {"Font.Style = [fsBold, Halt]", "    { Font.Style := [fsBold, Halt]; }"},
      {"Tag = end", "    { Tag := end; }"},
      {"Application.Title = 'x'", "    { Application.Title := 'x'; }"},
      {"Screen.Cursor = crHourGlass", "    { Screen.Cursor := crHourGlass; }"},
      {"System.FileMode = 2", "    { System.FileMode := 2; }"},
      {"MStream.Position = 2", "    { MStream.Position := 2; }"},
      // What form files hold stays code, in any spelling of its library.
      {"Align = alClient", "    Align := alClient;"},
      {"Units = MM", "    Units := MM;"},
      {"Font.Charset = DEFAULT_CHARSET", "    Font.Charset := DEFAULT_CHARSET;"},
      {"PopupMenu = nil", "    PopupMenu := nil;"},
      {"DataSource = DataModule1.DataSource1", "    DataSource := DataModule1.DataSource1;"},
      {"Font.Style = [fsBold, fsItalic]", "    Font.Style := [fsBold, fsItalic];"},
      {"Caption = 'a'#13#10'b' + 'c'", "    Caption := 'a'#13#10'b' + 'c';"},
  };
  for (const auto& [line, statement] : cases) {
    SCOPED_TRACE(line);
    ScriptedHost host;
    // A form with a single property keeps the position of its statement fixed: it is the first
    // line of the form's own with block.
    const Lines unit = Convert({"object F: TForm", "  " + line, "end"}, host);
    const auto body = std::find(unit.begin(), unit.end(), "  with F do begin");
    // Must stop the test when the block is missing, because the next check reads the line after
    // it.
    ASSERT_NE(body, unit.end());
    EXPECT_EQ(*(body + 1), statement);
    // The expected statement itself tells the two groups apart: a brace in it means the line was
    // commented out, which costs one warning, and a line kept as code costs none. A new row with a
    // brace inside a string would be counted as a comment here.
    EXPECT_EQ(host.warnings.size(), statement.find('{') == std::string::npos ? 0u : 1u);
  }
}

// Names the case in test output.
void PrintTo(const HostileCase& c, std::ostream* os) {
  *os << c.name;
}

// Holds no state, so every run builds its own host and nothing carries over from one case to the
// next.
class EngineHostileText : public ::testing::TestWithParam<HostileCase> {};

TEST_P(EngineHostileText, GivesWholeTextOrAClearError) {
  // Both settings matter for the OnClick rows: an event value is written once inside a comment,
  // where a closing brace is the danger, and once outside it, where the value itself would be
  // code.
  for (const bool events_commented : {true, false}) {
    ScriptedHost host;
    host.options.events_commented = events_commented;
    // Declared before the try block so that the checks below it see the unit but run only when the
    // conversion went through.
    Lines unit;
    try {
      unit = Convert(GetParam().text, host);
    } catch (const EConversionError& e) {
      // A refusal counts as a clear error only when it names the form line first. After it the
      // loop goes on to the other setting, which may well convert the same text.
      EXPECT_TRUE(e.Message().starts_with("Line ")) << e.Message();
      continue;
    }
    // Both checkers return a description of what they found, and an empty string for nothing;
    // comparing with "" instead of testing a flag puts that description into the failure output.
    EXPECT_EQ(CheckCreateForm1(unit), "");
    EXPECT_EQ(CheckUnitText(unit, "Pwned"), "");
  }
}

// Without this function the cases would be called by their index, which changes as soon as a row
// is inserted above them.
INSTANTIATE_TEST_SUITE_P(Cases, EngineHostileText, ::testing::ValuesIn(kEngineCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(HostileText, TheClassNameAnsweredMustBeAnIdentifier) {
  // The last answer has 7 + 10,000 characters. Its message quotes 80 of them, the 7 of TProc_F and
  // 73 times x, and then three dots, so that an overlong name cannot flood the message.
  const std::pair<std::string, std::string> cases[] = {
      {"T; Pwned", "'T; Pwned' is no valid class name."},
      {"T{Pwned}", "'T{Pwned}' is no valid class name."},
      {"T'Pwned", "'T'Pwned' is no valid class name."},
      {"Begin", "'Begin' is a reserved word, no valid class name."},
      {"TProc_F" + Long('x'), "'TProc_F" + std::string(73, 'x') +
                                  "...' is longer than 255 characters, too long for a class name."},
  };
  for (const auto& [answer, message] : cases) {
    ScriptedHost host;
    // This is what the host replies when the engine asks for the class name, so the text arrives
    // past the form lines and their checks.
    host.class_answer = answer;
    try {
      const Lines unit = Convert({"object F: TForm", "end"}, host);
      // Reached only if the conversion did not throw; an exception leaves the block before it. The
      // name is cut to 40 characters because one of the answers is thousands long.
      ADD_FAILURE() << "converted with the class " << answer.substr(0, 40);
    } catch (const EConversionError& e) {
      EXPECT_EQ(e.Message(), message);
    }
  }
}

TEST(HostileText, TheFileNameStaysInsideTheBanner) {
  // Each name goes for the banner comment in its own way: by a closing brace, by line breaks, by
  // the other comment style with a quote, and by a brace that follows 10,000 letters, where a name
  // cut short and a name written whole differ.
  for (const std::string& file :
       std::vector<std::string>{"C:\\F}Pwned;{.DFM", "/tmp/x}\r\nPwned;\n{.dfm",
                                "/tmp/(*Pwned*)'.dfm", "/tmp/" + Long('n') + "}.dfm"}) {
    ScriptedHost host;
    const Lines unit = Convert({"object F: TForm", "end"}, host, std::nullopt, file);
    EXPECT_EQ(CheckUnitText(unit, "Pwned"), "") << file.substr(0, 40);
  }
}

// Through the form file reader, as both programs load files: names must be
// identifiers there, and strings come out quoted with their control
// characters as #n.
TEST(HostileText, TextFormFilesGiveWholeTextOrInvalidStreamFormat) {
  // The control characters are written as codes outside the quotes, as #0 and #26, since the raw
  // bytes would not pass as form text.
  const std::string quotes = "'it''s } { (* *) // end; Pwned;'#13#10'x'#0#26'y'";
  // Stands for 15,000 characters: the 10,000 quotes are 5,000 doubled ones, and 10,000 braces
  // follow.
  const std::string long_caption = "'" + Long('\'') + Long('}') + "'";
  // The same strings go through the places that are written differently: a property, a page
  // caption and the items of a string list. The long form name has 201 characters, or 207 with
  // TProc_ in front, which stays under the 255 allowed for a class name.
  const std::string good[] = {
      "object F: TForm\r\n  Caption = " + quotes + "\r\nend\r\n",
      "object F: TForm\r\n  object N: TNotebook\r\n    object TPage\r\n      Caption = " + quotes +
          "\r\n    end\r\n  end\r\nend\r\n",
      "object F: TForm\r\n  object M: TMemo\r\n    Lines.Strings = (\r\n      " + quotes +
          "\r\n      " + long_caption + ")\r\n  end\r\nend\r\n",
      "object F" + std::string(200, 'f') + ": TForm\r\n  Caption = " + long_caption + "\r\nend\r\n",
  };
  for (const std::string& form : good) {
    const Lines text = FormTextFromBytes(form);
    ScriptedHost host;
    const Lines unit = Convert(text, host);
    EXPECT_EQ(CheckCreateForm1(unit), "");
    EXPECT_EQ(CheckUnitText(unit, "Pwned"), "");
  }
  // Each form breaks one rule of the reader: a quote in a component name, text after a class name,
  // a semicolon in a property name, a string running over a line end, and text after a closed
  // string.
  const std::string bad[] = {
      "object B'; Pwned; ': TButton\r\nend\r\n",
      "object F: TForm { Pwned }\r\nend\r\n",
      "object F: TForm\r\n  X; Pwned = 1\r\nend\r\n",
      "object F: TForm\r\n  Caption = 'x\r\nPwned'\r\nend\r\n",
      "object F: TForm\r\n  Caption = 'x'; Pwned\r\nend\r\n",
  };
  for (const std::string& form : bad) {
    // The reader has to refuse these by itself; the engine is not called, so its own checks cannot
    // hide a gap here.
    EXPECT_THROW(FormTextFromBytes(form), EFormFileError) << form;
  }
}

// Values nest deeper than any form file allows: a unit of whole text or a
// clear error at any depth, never a stack overflow.
TEST(HostileText, DeepAndEndlessValuesGiveWholeTextOrAClearError) {
  Lines deep{"object F: TForm"};
  // Two lines for each level and one "end>" to close it: with the first and last line this makes
  // 15,002 lines, 5,000 collections deep and properly closed.
  for (int i = 0; i < 5000; ++i) deep.insert(deep.end(), {"C = <", "item"});
  for (int i = 0; i < 5000; ++i) deep.push_back("end>");
  deep.push_back("end");
  // Filled with openings first and then given its form line in front, which leaves 999,999
  // collections that nothing closes.
  Lines endless(1000000, "a = <");
  endless.front() = "object F: TForm";
  for (const Lines* text : {&deep, &endless}) {
    ScriptedHost host;
    try {
      const Lines unit = Convert(*text, host);
      EXPECT_EQ(CheckUnitText(unit, "Pwned"), "");
    } catch (const EConversionError& e) {
      EXPECT_NE(e.Message().find(" line "), std::string::npos) << e.Message();
    }
  }
}

}  // namespace
}  // namespace lumivex::testing
