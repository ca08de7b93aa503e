// The statement check on the strings of a line: closed on their line, a
// doubled quote staying inside, the line after them still checked.

#include "engine/statement_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/target_table.h"
#include "memory_store.h"

namespace lumivex::testing {
namespace {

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
    UnitText unit;
    for (const std::string_view line :
         {"unit Unit1;", "interface", "implementation", "Procedure TForm1.CreateForm1;", "begin"}) {
      unit.Append(line);
    }
    unit.SetOrigin(0);
    unit.Append(c.line);
    unit.SetOrigin(kNoOrigin);
    unit.Append("end;");
    unit.Append("end.");
    const std::optional<StatementFault> fault = FindStatementFault(unit, TextLines());
    if (c.reason.empty()) {
      EXPECT_FALSE(fault) << c.line << ": " << fault->reason;
    } else {
      ASSERT_TRUE(fault) << c.line;
      EXPECT_EQ(fault->unit_line, 5u) << c.line;
      EXPECT_EQ(fault->reason, c.reason) << c.line;
    }
  }
}

TEST(StatementCheck, ArrayLinesAreCheckedAsAnyOtherLine) {
  // The same lines once as a binary value's array and once written out: the
  // same fault, or none. 'G' is no digit, which the reader would have refused.
  const struct {
    const char* what;
    std::string digits;
    bool after_end;
  } cases[] = {
      {"sound", std::string(64, 'A'), false},
      {"a letter among the digits", std::string(40, 'A') + "G" + std::string(23, 'A'), false},
      {"after the unit's end", std::string(64, 'A'), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TextLines form{"  Data = {", "  " + c.digits + "}"};
    HexArrayLines array;
    array.first_line = 0;
    array.first_column = 10;
    array.digits = 64;
    UnitText with_array, written_out;
    for (UnitText* unit : {&with_array, &written_out}) {
      for (const std::string_view line :
           {"unit Unit1;", "interface", "implementation", "Procedure TForm1.CreateForm1;", "const",
            "  _Data1: T_Data1 = ("}) {
        unit->Append(line);
      }
      unit->RecordMark(MarkLocalConsts);
      for (const std::string_view line : {"begin", "end;", "end."}) unit->Append(line);
      if (c.after_end) unit->RecordMark(MarkCreateCalls);
    }
    const Mark mark = c.after_end ? MarkCreateCalls : MarkLocalConsts;
    with_array.InsertAtMark(mark, array);
    written_out.SetOrigin(0);
    std::string text;
    array.Write(form, [&text](std::string_view piece) { text += piece; });
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find("\r\n", at);
      written_out.InsertAtMark(mark, std::string_view(text).substr(at, end - at));
      at = end + 2;
    }
    const std::optional<StatementFault> expected = FindStatementFault(written_out, form);
    const std::optional<StatementFault> found = FindStatementFault(with_array, form);
    ASSERT_EQ(found.has_value(), expected.has_value());
    EXPECT_EQ(found.has_value(), c.after_end || c.digits.find('G') != std::string::npos);
    if (!expected) continue;
    EXPECT_EQ(found->unit_line, expected->unit_line);
    EXPECT_EQ(found->origin, expected->origin);
    EXPECT_EQ(found->reason, expected->reason);
    EXPECT_EQ(found->text, expected->text);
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
  unit.RecordMark(MarkLocalVars);
  unit.Append("begin");
  unit.RecordMark(MarkCreateCalls);
  for (std::size_t i = 0; i < tail.size(); ++i) {
    unit.SetOrigin(static_cast<std::int32_t>(i));
    unit.Append(tail[i]);
    if (i == 2) {
      for (const std::string& line : late) unit.InsertAtMark(MarkLocalVars, line);
    }
  }
}

TEST(StatementCheck, LinesThatLeftMemoryAreCheckedAsTheWholeUnit) {
  const std::vector<std::string> body = {"  with Form1 do begin",
                                         "    Tag := 1;",
                                         "    Tag := 2;",
                                         "    Tag := 3;",
                                         "  end;",
                                         "end;",
                                         "",
                                         "end."};
  auto with = [&body](std::size_t at, const std::string& line) {
    std::vector<std::string> lines = body;
    lines[at] = line;
    return lines;
  };
  const struct {
    const char* what;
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

    MemoryStore store;
    std::unique_ptr<TailCheck> check;
    UnitText spilled;
    spilled.SpillTail(
        [&store] { return &store; },
        [&](std::string_view line, std::int32_t origin) {
          if (!check) {
            check = std::make_unique<TailCheck>(TailCheck::DepthBefore(spilled, TextLines()));
          }
          check->Line(line, origin);
        },
        1, 1);
    MakeUnit(spilled, c.late, c.tail);
    spilled.EndSpill();
    ASSERT_TRUE(spilled.Spilled());
    const std::optional<StatementFault> found = check->Finish(spilled, TextLines());

    ASSERT_EQ(found.has_value(), expected.has_value());
    if (!expected || !c.same_reason) continue;
    EXPECT_EQ(found->unit_line, expected->unit_line);
    EXPECT_EQ(found->origin, expected->origin);
    EXPECT_EQ(found->reason, expected->reason);
  }
}

}  // namespace
}  // namespace lumivex::testing
