// The statement check: strings closed on their line, the shapes of the lines
// the converter writes and lines near them, arrays of binary values, and the
// lines that left memory checked as the whole unit.

#include "engine/statement_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/target_table.h"
#include "memory_store.h"

namespace lumivex::testing {
namespace {

// A unit's first lines, up to the "begin" of its creation procedure.
void AppendProcedureStart(UnitText& unit) {
  for (const std::string_view line :
       {"unit Unit1;", "interface", "implementation", "Procedure TForm1.CreateForm1;", "begin"}) {
    unit.Append(line);
  }
}

// The check's fault in a unit of `line` (origin 0) inside the creation procedure.
std::optional<StatementFault> FaultOfLine(std::string_view line) {
  UnitText unit;
  AppendProcedureStart(unit);
  unit.SetOrigin(0);
  unit.Append(line);
  unit.SetOrigin(kNoOrigin);
  unit.Append("end;");
  unit.Append("end.");
  // The form's lines can be empty because this unit holds no array whose digits would have to be
  // read from them.
  return FindStatementFault(unit, TextLines());
}

// A doubled quote inside a string stands for one quote and does not close it: '''' is a whole
// string of one quote, while in 'It''s; the pair is used up and nothing closes the string. A
// carriage return or line feed ends the line for this purpose, so a string running across one is
// refused even when a quote follows. A brace after a closed string is outside it and is judged as
// the end of a comment.
TEST(StatementCheck, StringsCloseOnTheirLine) {
  const struct {
    std::string line;
    std::string reason;  // empty: no fault
  } cases[] = {
      {"  Label1.Caption := 'Hello';", ""},
      {"  Label1.Caption := '';", ""},
      {"  Label1.Caption := 'It''s';", ""},
      {"  Label1.Caption := '''';", ""},
      {"  Label1.Caption := 'a'#13#10'b';", ""},
      {"  Label1.Caption := 'Hello;", "holds a string that is not closed"},
      {"  Label1.Caption := 'It''s;", "holds a string that is not closed"},
      {"  Label1.Caption := 'a\rb';", "holds a string that is not closed"},
      {"  Label1.Caption := 'a''b\nc';", "holds a string that is not closed"},
      {"  Label1.Caption := 'a'} 'b';", "closes a comment that is not open"},
      {"  Label1.Caption := 'a' 'b' 'c;", "holds a string that is not closed"},
  };
  for (const auto& c : cases) {
    const std::optional<StatementFault> fault = FaultOfLine(c.line);
    if (c.reason.empty()) {
      // The streamed text is evaluated only when the expectation fails, which is when fault holds
      // a value to read.
      EXPECT_FALSE(fault) << c.line << ": " << fault->reason;
    } else {
      // ASSERT leaves the test here if there is no fault, since the lines below read through the
      // optional.
      ASSERT_TRUE(fault) << c.line;
      EXPECT_EQ(fault->unit_line, 5u) << c.line;
      EXPECT_EQ(fault->reason, c.reason) << c.line;
    }
  }
}

// Each line in a procedure's body, with "end;" and "end." after it: its
// verdict, or the fault it leaves to a line after it (a block it opens or
// closes). Lines of each shape the converter writes and lines near them.
TEST(StatementCheck, LinesOfEachShapeAndLinesNearThem) {
  // Neighbouring cases mark where a rule ends. Self may begin a path but neither stands alone as a
  // target nor comes second. An index is a plain number: [0] passes, while [-1], [x] and [1..2] do
  // not. One sign may precede a number, so - 11 passes and --1 fails. A comment has to fill its
  // line alone; next to a statement it is refused. A created component's owner may be MainForm or
  // Self.Form1, but not Self by itself.
  const struct {
    // A std::string, since two cases hold a NUL and need their length given: 21 bytes for the one
    // with the NUL inside the quotes, 20 for the one ending in it. Some literals are split after a
    // hex escape because the escape takes in every hex digit that follows: "\x01b" would be one
    // character, not a control character and a "b".
    std::string line;
    std::size_t fault_line;  // 0: none
    // The wording is compared exactly, so a case also fixes which fault is reported when a line
    // could be refused on several grounds: {$R+} alone on its line is named a directive, while
    // inside an assignment the line is refused as no known statement.
    std::string reason;
  } cases[] = {
      // Assignments: blanks, reserved words and Self as names, strings and codes.
      {"    Caption := 'Hello';", 0, ""},
      {"    Caption:= 'Hello' ;", 0, ""},
      {"\tCaption\t:=\t'Hello';", 0, ""},
      {"    Type := 1;", 5, "is no statement that the converter writes"},
      {"    Self.Caption := 'x';", 0, ""},
      {"    Self := 1;", 5, "is no statement that the converter writes"},
      {"    Self.Self.Caption := 'x';", 5, "is no statement that the converter writes"},
      {"    Caption := 'a' + 'b' + #13;", 0, ""},
      {"    Caption := 'a' +;", 5, "is no statement that the converter writes"},
      {"    Caption := 'x'#13#10'y';", 0, ""},
      {"    Caption := 'x' #$1F 'y';", 0, ""},
      {"    Caption := #;", 5, "holds a '#' without a character code"},
      {"    Caption := #$;", 5, "holds a '#' without a character code"},
      {"    Caption := #13abc;", 5, "is no statement that the converter writes"},
      {"    Caption := 'a''b';", 0, ""},
      {"    Caption := 'a'''b';", 5, "holds a string that is not closed"},
      {"    Caption := 'x' trailing;", 5, "is no statement that the converter writes"},
      {"    Caption := 'x';;", 5, "is no statement that the converter writes"},
      {"    Caption := 'tab\tinside';", 0, ""},
      {"    Caption := '\xc3"
       "\xa9"
       "';",
       0, ""},
      {"    Capt\xc3"
       "\xa9"
       " := 1;",
       5, "holds a character that is no Pascal token"},
      {"    Caption := 'x'", 5, "is no statement that the converter writes"},
      // Numbers.
      {"    Width := 12abc;", 5, "holds a letter right after a number"},
      {"    Width := 12_;", 5, "holds a letter right after a number"},
      {"    Width := 1.5e3;", 0, ""},
      {"    Width := 1.5e+3;", 0, ""},
      {"    Width := 1e;", 5, "holds a letter right after a number"},
      {"    Width := 1.;", 5, "is no statement that the converter writes"},
      {"    Width := -11;", 0, ""},
      {"    Width := - 11;", 0, ""},
      {"    Width := --1;", 5, "is no statement that the converter writes"},
      {"    Width := +1;", 0, ""},
      {"    Width := $FF;", 0, ""},
      // Comments and directives inside a statement.
      {"    Width := 1 {one};", 5, "is no statement that the converter writes"},
      {"    Width := 1; // one", 5, "holds a line comment"},
      {"    Width := 1; (* one *)", 5, "is no statement that the converter writes"},
      {"    Width := 1;}", 5, "closes a comment that is not open"},
      {"    Width := 1 *);", 5, "closes a comment that is not open"},
      {"    Width := {$R+} 1;", 5, "is no statement that the converter writes"},
      // Sets, indexes, names and paths as values.
      {"    Font.Style := [fsBold, fsItalic];", 0, ""},
      {"    Font.Style := [fsBold, type];", 5, "is no statement that the converter writes"},
      {"    Font.Style := [1, -2];", 0, ""},
      {"    Font.Style := [];", 0, ""},
      {"    Font.Style := [fsBold;", 5, "is no statement that the converter writes"},
      {"    Items[0] := 1;", 0, ""},
      {"    Items[0].Caption := 1;", 0, ""},
      {"    Items[-1] := 1;", 5, "is no statement that the converter writes"},
      {"    Items[x] := 1;", 5, "is no statement that the converter writes"},
      {"    Items[1..2] := 1;", 5, "is no statement that the converter writes"},
      {"    Color := clBtnFace;", 0, ""},
      {"    Color := Form1.Color;", 0, ""},
      {"    Color := Form1..Color;", 5, "is no statement that the converter writes"},
      {"    Color := Form1.;", 5, "is no statement that the converter writes"},
      {"    Parent := nil;", 0, ""},
      {"    Parent := NIL;", 0, ""},
      {"    Parent := nil.x;", 5, "is no statement that the converter writes"},
      {"    Parent := NametoPage(Notebook1 , 'x');", 0, ""},
      {"    Parent := TabNametoPage(Notebook1.Pages , 'x'#39);", 0, ""},
      {"    Parent := NametoPage(Notebook1);", 5, "is no statement that the converter writes"},
      {"    Parent := NametoPage;", 0, ""},
      // Components' creation.
      {"  Panel1 := TPanel.create(MainForm);", 0, ""},
      {"  Panel1 := TPanel.Create(Self.Form1);", 0, ""},
      {"  Panel1 := TPanel.create(Self);", 5, "is no statement that the converter writes"},
      {"  Panel1 := Self.TPanel.create(MainForm);", 5, "is no statement that the converter writes"},
      {"  Panel1 := TPanel[1].create(MainForm);", 5, "is no statement that the converter writes"},
      {"  Panel1 := TPanel.free(MainForm);", 5, "is no statement that the converter writes"},
      {"  Panel1 := TPanel.create(*MainForm*);", 5, "is no statement that the converter writes"},
      {"  MainForm := TForm.CreateNew(Application);", 0, ""},
      // Calls.
      {"    Items.add('x');", 0, ""},
      {"    Items.Add('x' + 'y');", 0, ""},
      {"    Items.add(Item1.Sub);", 0, ""},
      {"    Items.add(type);", 5, "is no statement that the converter writes"},
      {"    Items.add();", 5, "is no statement that the converter writes"},
      {"    Items.insert('x');", 5, "is no statement that the converter writes"},
      {"    Items.add('x')", 5, "is no statement that the converter writes"},
      {"    Items.add('x'));", 5, "is no statement that the converter writes"},
      {"    TImageListReader.add('x');", 5, "is no statement that the converter writes"},
      {"    Self.TImageListReader.add('x');", 0, ""},
      {"    Glyph.LoadFromStream(HextoStream(GlyphData1));", 0, ""},
      {"    Glyph.LoadFromStream(HextoStream(begin));", 5,
       "is no statement that the converter writes"},
      {"    Glyph.LoadFromStream(GlyphData1);", 5, "is no statement that the converter writes"},
      // Frees and declarations.
      {"    MStream.Free;", 0, ""},
      {"    MStream.free ;", 0, ""},
      {"    MStream.Close;", 5, "is no statement that the converter writes"},
      {"    Free;", 0, ""},
      {"    Label1 : TLabel;", 0, ""},
      {"    Label1: TLabel ;", 0, ""},
      {"    Label1 : TLabel", 5, "is no statement that the converter writes"},
      {"    Label1 : type;", 5, "is no statement that the converter writes"},
      {"    end : TLabel;", 5, "is no statement that the converter writes"},
      {"    Label1[1] : TLabel;", 5, "is no statement that the converter writes"},
      {"    Self.Label1 : TLabel;", 5, "is no statement that the converter writes"},
      {"    Label1 :: TLabel;", 5, "is no statement that the converter writes"},
      // Blocks: an end closes one, a with block opens one.
      {"    end;", 6, "an end closes no block"},
      {"    End ;", 6, "an end closes no block"},
      {"    end", 5, "is no statement that the converter writes"},
      {"    end;;", 5, "is no statement that the converter writes"},
      {"  with Form1 do begin", 7, "the unit ends inside a block"},
      {"  with Columns.Add do begin", 7, "the unit ends inside a block"},
      {"  with Self.Form1 do begin", 7, "the unit ends inside a block"},
      {"  with Form1 do", 5, "is no statement that the converter writes"},
      {"  with type do begin", 5, "is no statement that the converter writes"},
      {"  with Form1 do begin end;", 5, "is no statement that the converter writes"},
      // Lines of one comment, blank lines.
      {"    { a note }", 0, ""},
      {"    {a note}   ", 0, ""},
      {"    {$R+}", 5, "is a compiler directive"},
      {"    { a { b }", 5, "holds a comment inside a comment"},
      {"    { open", 5, "holds a comment that is not closed"},
      {"    { a } { b }", 5, "is no statement that the converter writes"},
      {"    { a } x", 5, "is no statement that the converter writes"},
      {"    (* a note *)", 0, ""},
      {"    // a note", 5, "holds a line comment"},
      {"", 0, ""},
      {"   ", 0, ""},
      {"\t", 0, ""},
      // Lines of a constant array, and near them.
      {"    _4C,_6F,_00,", 0, ""},
      {"    _4C,_6F);", 0, ""},
      {"    _4C,_6G,", 5, "is no statement that the converter writes"},
      {"    _4C,_6F,_", 5, "is no statement that the converter writes"},
      {"    _4C _6F,", 5, "is no statement that the converter writes"},
      {"  THex = (_00,_01,", 0, ""},
      // Something else.
      {"    x ;y", 5, "is no statement that the converter writes"},
      {"    @Caption := 1;", 5, "holds a character that is no Pascal token"},
      // Control characters: inside a string, a NUL too, they stay.
      {"    Caption\x01 := 1;", 5, "holds a control character"},
      {"    Caption := 'a\x01"
       "b';",
       0, ""},
      {"    Width := 1;\x7f", 5, "holds a control character"},
      {std::string("    Items.add('a\0b');", 21), 0, ""},
      {std::string("    Items.add('x');\0", 20), 5, "holds a control character"},
  };
  for (const auto& c : cases) {
    // Names the tested line in any failure below, as the expectations themselves print only the
    // verdict.
    SCOPED_TRACE(c.line);
    const std::optional<StatementFault> fault = FaultOfLine(c.line);
    if (c.fault_line == 0) {
      EXPECT_FALSE(fault) << fault->reason;
      continue;
    }
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->unit_line, c.fault_line);
    EXPECT_EQ(fault->reason, c.reason);
    const bool own = c.fault_line == 5;
    EXPECT_EQ(fault->origin, own ? 0 : kNoOrigin);
    EXPECT_EQ(fault->text, own ? c.line : c.fault_line == 6 ? "end;" : "end.");
  }
}

// One unit receives a HexArrayLines, which holds just the place and count of the digits in the
// form, and the other receives the text that the same object writes. Comparing the two faults
// field by field shows that the check of an array that is not written out agrees with the check of
// its lines.
TEST(StatementCheck, ArrayLinesAreCheckedAsAnyOtherLine) {
  // The same lines once as a binary value's array and once written out: the
  // same fault, or none. 'G' is no digit, which the reader would have refused.
  const struct {
    const char* what;
    // The characters tried in the longer values lie directly beside the ranges of digits in ASCII:
    // '/' and ':' around 0 to 9, '@' and 'G' around A to F, '`' and 'g' around a to f. A range
    // test that is off by one at either end would let one of them through.
    std::string digits;
    // The array goes in behind "end." instead of into the constant, so even sound digits have to
    // give a fault.
    bool after_end;
  } cases[] = {
      {"sound", std::string(64, 'A'), false},
      {"digits in lower case", "0a1b2c3d4e5f6789" + std::string(48, 'f'), false},
      {"an odd count of bytes on the last line", std::string(62, '9'), false},
      {"one byte", "7F", false},
      {"a letter among the digits", std::string(40, 'A') + "G" + std::string(23, 'A'), false},
      {"a letter in the last byte", std::string(61, 'A') + "G" + std::string(2, 'A'), false},
      {"a letter in the only byte", "G0", false},
      // Characters next to the digits, in a line before the last.
      {"a '/' in a whole line", std::string(10, 'A') + "/" + std::string(85, 'A'), false},
      {"a ':' in a whole line", std::string(31, 'A') + ":" + std::string(64, 'A'), false},
      {"a '@' in a whole line", "@" + std::string(95, 'A'), false},
      {"a 'G' in a whole line", std::string(40, 'A') + "G" + std::string(55, 'A'), false},
      {"a '`' in a whole line", std::string(3, 'A') + "`" + std::string(92, 'A'), false},
      {"a 'g' in a whole line", std::string(62, 'A') + "g" + std::string(33, 'A'), false},
      {"after the unit's end", std::string(64, 'A'), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The digits stand on the second line, behind two blanks, while the value opens on the first,
    // so reading them has to cross a line end and skip the indentation.
    const TextLines form{"  Data = {", "  " + c.digits + "}"};
    HexArrayLines array;
    array.first_line = 0;
    // Counted from 0, column 10 is the place just behind the brace: "  Data = {" is ten characters
    // long.
    array.first_column = 10;
    // Counts digits and not bytes: 64 digits make an array of 32 bytes.
    array.digits = static_cast<std::int64_t>(c.digits.size());
    UnitText with_array, written_out;
    // Both units get the same lines and marks in the same order, so a difference in the verdict
    // can come only from how the array was put in.
    for (UnitText* unit : {&with_array, &written_out}) {
      for (const std::string_view line :
           {"unit Unit1;", "interface", "implementation", "Procedure TForm1.CreateForm1;", "const",
            "  _Data1: T_Data1 = ("}) {
        unit->Append(line);
      }
      // The mark is recorded between the opening parenthesis of the constant and "begin", where
      // the array's elements belong. Recorded after the loop below, it would put them behind the
      // unit's end.
      unit->RecordMark(MarkLocalConsts);
      for (const std::string_view line : {"begin", "end;", "end."}) unit->Append(line);
      if (c.after_end) unit->RecordMark(MarkCreateCalls);
    }
    const Mark mark = c.after_end ? MarkCreateCalls : MarkLocalConsts;
    with_array.InsertAtMark(mark, array);
    // Gives the written lines the same number as array.first_line, since the origins of both
    // faults are compared below.
    written_out.SetOrigin(0);
    std::string text;
    // The text may arrive in pieces that are not whole lines, so it is gathered first and cut into
    // lines afterwards.
    array.Write(form, [&text](std::string_view piece) { text += piece; });
    for (std::size_t at = 0; at < text.size();) {
      // Each line of the text, the last one too, has to end in "\r\n": the two characters are left
      // out of the inserted line and skipped by the step to the next one.
      const std::size_t end = text.find("\r\n", at);
      written_out.InsertAtMark(mark, std::string_view(text).substr(at, end - at));
      at = end + 2;
    }
    const std::optional<StatementFault> expected = FindStatementFault(written_out, form);
    const std::optional<StatementFault> found = FindStatementFault(with_array, form);
    // ASSERT, because the comparisons below read both optionals once expected is known to hold a
    // fault.
    ASSERT_EQ(found.has_value(), expected.has_value());
    // Agreement alone would also hold if both checks missed a fault. This states the verdict
    // independently: a fault is due exactly when the array stands behind the end or one of its
    // characters is no hex digit.
    EXPECT_EQ(found.has_value(), c.after_end || c.digits.find_first_not_of(
                                                    "0123456789ABCDEFabcdef") != std::string::npos);
    if (!expected) continue;
    EXPECT_EQ(found->unit_line, expected->unit_line);
    EXPECT_EQ(found->origin, expected->origin);
    EXPECT_EQ(found->reason, expected->reason);
    EXPECT_EQ(found->text, expected->text);
  }
}

// Guards the reuse of verdicts for lines seen before: a line that merely resembles an accepted one
// must still be read in full. Each pair has the same length and differs in a single byte, so
// neither length nor a partial comparison is enough to tell them apart.
TEST(StatementCheck, ARepeatedLineVouchesForNoOtherLine) {
  // Each faulty line differs from the sound one before it only between their
  // first and last eight bytes, so it is looked up where that one was kept;
  // thousands of other lines come first, or none.
  const struct {
    const char* sound;
    // One changed byte is enough to alter the meaning of the rest. In 'Addr'ss Apply'; the new
    // quote closes the string early, and the last quote then opens another that nothing closes; in
    // 12{4567; the brace opens a comment that takes in the semicolon.
    const char* faulty;
    const char* reason;
  } cases[] = {
      {"    Caption := 'Address Apply';", "    Caption := 'Addr'ss Apply';",
       "holds a string that is not closed"},
      {"    Caption := 'Address Apply';", "    Caption (= 'Address Apply';",
       "is no statement that the converter writes"},
      {"    Caption := 'Address Apply';", "    Cap\x01ion := 'Address Apply';",
       "holds a control character"},
      {"    Width := 1234567;", "    Width := 12{4567;", "holds a comment that is not closed"},
      {"  Panel1 := TPanel.create(MainForm);", "  Panel1 := TPanel.creat((MainForm);",
       "is no statement that the converter writes"},
  };
  for (const auto& c : cases) {
    for (const int others : {0, 5000}) {
      SCOPED_TRACE(std::string(c.faulty) + ", after others: " + std::to_string(others));
      UnitText unit;
      AppendProcedureStart(unit);
      // The number makes each of these lines different, so with 5000 of them the sound line is met
      // after many other lines have been looked up, and with none it is the first in the body.
      for (int k = 0; k < others; ++k) unit.Append("    Tag := " + std::to_string(k) + ";");
      // Told three times, so the sound line has been accepted as a repetition before the faulty
      // one arrives.
      for (int k = 0; k < 3; ++k) unit.Append(c.sound);
      unit.SetOrigin(7);
      unit.Append(c.faulty);
      unit.SetOrigin(kNoOrigin);
      unit.Append("end;");
      unit.Append("end.");
      const std::optional<StatementFault> fault = FindStatementFault(unit, TextLines());
      ASSERT_TRUE(fault);
      EXPECT_EQ(fault->unit_line, static_cast<std::size_t>(5 + others + 3));
      EXPECT_EQ(fault->origin, 7);
      EXPECT_EQ(fault->reason, c.reason);
      EXPECT_EQ(fault->text, c.faulty);
    }
  }
}

// Accepting a known line without reading it again must not drop its effect on the depth. The
// blocks are nested, not one after another, so with 3000 of them the depth reaches 3001 with the
// procedure's own block, and each repeated "end;" has to take one away.
TEST(StatementCheck, RepeatedBlocksKeepTheirDepth) {
  // "with ... do begin" and "end;" told again open and close a block each
  // time: one "end;" more closes none.
  for (const int blocks : {1, 20, 3000}) {
    for (const int ends : {0, 1}) {
      SCOPED_TRACE(std::to_string(blocks) + " blocks, ends more: " + std::to_string(ends));
      UnitText unit;
      AppendProcedureStart(unit);
      for (int k = 0; k < blocks; ++k) {
        unit.Append("  with MainForm do begin");
        unit.Append("    Width := 10;");
      }
      // Blocks and their ends balance when ends is 0. One more closes the procedure's "begin" and
      // is itself accepted, which leaves the fault to the "end;" appended next.
      for (int k = 0; k < blocks + ends; ++k) unit.Append("    end;");
      unit.Append("end;");
      unit.Append("end.");
      const std::optional<StatementFault> fault = FindStatementFault(unit, TextLines());
      if (ends == 0) {
        EXPECT_FALSE(fault) << fault->reason;
        continue;
      }
      ASSERT_TRUE(fault);
      EXPECT_EQ(fault->unit_line, static_cast<std::size_t>(5 + 3 * blocks + 1));
      EXPECT_EQ(fault->reason, "an end closes no block");
    }
  }
}

// A unit of a small skeleton: `late` is inserted at a mark in front of the
// statements after some of them were appended, and `tail` follows the mark.
void MakeUnit(UnitText& unit, const std::vector<std::string>& late,
              const std::vector<std::string>& tail) {
  for (const std::string_view line :
       {"unit Unit1;", "interface", "implementation", "Procedure TForm1.CreateForm1;"}) {
    unit.Append(line);
  }
  // Recorded before "begin", so lines inserted here later are declarations in front of the body
  // and move every line behind them further down.
  unit.RecordMark(MarkLocalVars);
  unit.Append("begin");
  unit.RecordMark(MarkCreateCalls);
  for (std::size_t i = 0; i < tail.size(); ++i) {
    // The origin is the index in tail, so a fault names the tail line it came from whatever was
    // inserted in front.
    unit.SetOrigin(static_cast<std::int32_t>(i));
    unit.Append(tail[i]);
    // Waits for the third line of tail, so that the insertion happens with statements already
    // behind the mark. A tail of fewer than three lines would never get the late ones.
    if (i == 2) {
      for (const std::string& line : late) unit.InsertAtMark(MarkLocalVars, line);
    }
  }
}

// Each unit is built twice by MakeUnit: once kept whole and checked at the end, and once spilling
// its lines into a store while TailCheck reads them on their way out. Finish then joins what was
// learned from those lines with what the unit still holds, and its verdict has to match that for
// the whole unit.
TEST(StatementCheck, LinesThatLeftMemoryAreCheckedAsTheWholeUnit) {
  // A sound tail: its first "end;" closes the with block and its second the procedure's "begin",
  // which MakeUnit appends. A case changes one line of it or leaves out the last.
  const std::vector<std::string> body = {"  with Form1 do begin",
                                         "    Tag := 1;",
                                         "    Tag := 2;",
                                         "    Tag := 3;",
                                         "  end;",
                                         "end;",
                                         "",
                                         "end."};
  auto with = [&body](std::size_t at, const std::string& line) {
    // Works on a copy, so body stays sound for the cases that follow.
    std::vector<std::string> lines = body;
    lines[at] = line;
    return lines;
  };
  const struct {
    const char* what;
    // late goes in front of the statements and tail makes up the statements, so a case can place
    // its fault on either side of the mark.
    std::vector<std::string> late, tail;
    bool same_reason;  // false: both refuse the unit, each in its own words
  } cases[] = {
      {"a sound unit", {"var", "  _Ref1 : TPanel;"}, body, true},
      {"a fault inserted late in front", {"  Caption := 'open;"}, body, true},
      {"a fault in the lines that left", {}, with(1, "    Caption := 'open;"), true},
      {"a fault in the last line held", {}, with(7, "    Caption := 'open;"), true},
      {"a directive second behind the mark", {}, with(1, std::string(kTargetModeLine)), true},
      {"no end", {}, {body.begin(), body.end() - 1}, true},
      {"a block opened in front", {"begin"}, body, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UnitText whole;
    MakeUnit(whole, c.late, c.tail);
    const std::optional<StatementFault> expected = FindStatementFault(whole, TextLines());

    // Declared before spilled, as is check, because the callbacks refer to both; locals are
    // destroyed in reverse order, so the unit goes first and the things it refers to outlast it.
    MemoryStore store;
    std::unique_ptr<TailCheck> check;
    UnitText spilled;
    // Has to come before MakeUnit appends anything, so that lines can leave while the unit is
    // still being built.
    spilled.SpillTail([&store] { return &store; },
                      [&](const TextLines& lines, std::span<const std::int32_t> origins) {
                        if (!check) {
                          // Made when the first lines leave and not beforehand: the depth is the
                          // number of blocks open in front of those lines, and the unit is still
                          // empty when SpillTail is called. The same object then takes each later
                          // group, so the depth carries on from one to the next.
                          check = std::make_unique<TailCheck>(TailCheck::DepthBefore(spilled));
                        }
                        check->Lines(lines, origins);
                      },
                      1, 1);
    MakeUnit(spilled, c.late, c.tail);
    // Follows the last line and precedes Finish, which needs the spilling to be over.
    spilled.EndSpill();
    // Shows that the case really tested spilling. It also protects the next line: check is created
    // only by the callback, so with no lines gone it could still be null.
    ASSERT_TRUE(spilled.Spilled());
    const std::optional<StatementFault> found = check->Finish(spilled, TextLines());

    ASSERT_EQ(found.has_value(), expected.has_value());
    // Stops before the optionals are read when both are empty. Where the two checks word the fault
    // differently, that both refuse the unit is all that is asked.
    if (!expected || !c.same_reason) continue;
    EXPECT_EQ(found->unit_line, expected->unit_line);
    EXPECT_EQ(found->origin, expected->origin);
    EXPECT_EQ(found->reason, expected->reason);
  }
}

}  // namespace
}  // namespace lumivex::testing
