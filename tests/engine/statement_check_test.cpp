// The statement check on the strings of a line: closed on their line, a
// doubled quote staying inside, the line after them still checked.

#include "engine/statement_check.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace lumivex::testing
