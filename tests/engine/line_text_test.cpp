// The engine's reading of single form text lines: what a line is, a property
// line taken apart, and which lines could become more than one statement.

#include "engine/line_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/line_kind.h"

namespace lumivex::testing {
namespace {

// Leading blanks and carriage returns do not count, but a blank after the keyword does: "  end"
// closes something and "end " does not. The keywords match in any case.
TEST(FormLines, ClassifiesByKeywordNameAndEnd) {
  const std::string eight(8, ' ');
  const std::pair<std::string, LineKind> cases[] = {
      {"  object A: TB", LineKind::Object},
      {"OBJECT a: T", LineKind::Object},
      {"  Inherited A: TB", LineKind::Object},
      {"inline X: T", LineKind::Object},
      {eight + " object A: TB", LineKind::Object},  // indented past one word of blanks
      {"  object TPage", LineKind::Page},
      {"inherited TPage", LineKind::Other},  // only an object without a name is a page
      {"objectA: T", LineKind::Other},
      {"  item", LineKind::Other},
      {"object A: T = 1", LineKind::Property},  // a "=" makes any line a property
      {"  Items.Strings = (", LineKind::Property},
      {"  end", LineKind::End},
      {"END", LineKind::End},
      {eight + "  end", LineKind::End},
      {"\r end", LineKind::End},  // padding carriage returns are blanks
      {"end ", LineKind::Other},
      {"  endx", LineKind::Other},
  };
  for (const auto& [line, kind] : cases) {
    EXPECT_EQ(ClassifyLine(line), kind) << line;
    // The second form of the call also fills in the property's parts; both must decide alike on
    // lines that are no property too.
    PropertyLine property;
    EXPECT_EQ(ClassifyLine(line, property), kind) << line;
  }
}

TEST(FormLines, IndentationCountsBlanksAcrossWords) {
  // Zero to twenty blanks cross the borders at 8 and 16, where reading eight bytes at a time would
  // go wrong by one if it miscounted.
  for (std::size_t n = 0; n <= 20; ++n) {
    const std::string line = std::string(n, ' ') + "x ";
    EXPECT_EQ(Indentation(line), static_cast<int>(n)) << n;
    EXPECT_EQ(Trimmed(line), "x") << n;
    // A line of blanks alone has no text to stop at, so its whole length is its indentation.
    EXPECT_EQ(Indentation(std::string(n, ' ')), static_cast<int>(n)) << n;
  }
  // Nine blanks, two carriage returns and one more blank make 12.
  EXPECT_EQ(Indentation(std::string(9, ' ') + "\r\r x"), 12);
  EXPECT_EQ(Trimmed(" \r a b \r "), "a b");
}

TEST(FormLines, PropertyLineTakenApartAtItsFirstEquals) {
  // The field opens tells which kind of value continues on the lines below, with None for a value
  // complete in its line.
  struct Case {
    std::string_view line, text, name, value;
    ValueKind opens;
  };
  // Only a value that is exactly one opening character goes on below: "X = ((" opens nothing. An
  // empty name or an empty value still makes a property line, and a later "=" belongs to the
  // value.
  const Case cases[] = {
      {"  Left = 192", "Left = 192", "Left", "192", ValueKind::None},
      {"Caption='a=b'", "Caption='a=b'", "Caption", "'a=b'", ValueKind::None},
      {"  Items.Strings = (  \r", "Items.Strings = (", "Items.Strings", "(", ValueKind::StringList},
      {"Data = {", "Data = {", "Data", "{", ValueKind::BinaryData},
      {" Columns  =  <", "Columns  =  <", "Columns", "<", ValueKind::Collection},
      {"X = ((", "X = ((", "X", "((", ValueKind::None},
      {"X =", "X =", "X", "", ValueKind::None},
      {"= 1", "= 1", "", "1", ValueKind::None},
  };
  for (const Case& c : cases) {
    const PropertyLine p = ReadPropertyLine(c.line);
    EXPECT_EQ(p.text, c.text) << c.line;
    // The position counts from the trimmed text, not from the line: for "  Left = 192" it is 5,
    // where the line has its "=" at 7.
    EXPECT_EQ(p.text.substr(p.eq, 1), "=") << c.line;
    EXPECT_EQ(p.name, c.name) << c.line;
    EXPECT_EQ(p.value, c.value) << c.line;
    EXPECT_EQ(p.opens, c.opens) << c.line;
    EXPECT_EQ(OpenedValueKind(c.line), c.opens) << c.line;
    // Has to stop the test on an empty result, since the next line reads through it.
    ASSERT_TRUE(AsPropertyLine(c.line)) << c.line;
    EXPECT_EQ(AsPropertyLine(c.line)->value, c.value) << c.line;
    // The walker's one step: classified and taken apart alike.
    PropertyLine walked;
    ASSERT_EQ(ClassifyLine(c.line, walked), LineKind::Property) << c.line;
    EXPECT_EQ(walked.text, p.text) << c.line;
    EXPECT_EQ(walked.eq, p.eq) << c.line;
    EXPECT_EQ(walked.name, p.name) << c.line;
    EXPECT_EQ(walked.value, p.value) << c.line;
    EXPECT_EQ(walked.opens, p.opens) << c.line;
  }
  for (const std::string_view other : {"  object A: TB", "  'a'", "", "   \r"}) {
    EXPECT_FALSE(AsPropertyLine(other)) << other;
  }
}

TEST(FormLines, UnsafeTextOutsideStringsOnly) {
  const char* const safe = nullptr;
  // A line can match several faults and the more telling one is reported: "(*" is named as a
  // comment delimiter, not as a parenthesis. The row with a NUL gives its length of 5, as the text
  // would otherwise end after "'a".
  const std::pair<std::string, const char*> cases[] = {
      {"Items.Strings = (", safe},
      {"X = ( )", safe},
      {"'item')", safe},  // the end of a list
      {"'it''s (* } ; //'", safe},
      {"X = 'a'#13'b' + 'c'", safe},
      {"Data = {00FF}", safe},
      {"a\tb = 1", safe},
      {"  'a' \r \r", safe},  // padding after the text
      {"X = a(", "holds a parenthesis outside a string"},
      {"'a=b' (", "holds a parenthesis outside a string"},  // no "=" outside a string
      {"Caption = 'x' = (", "holds a parenthesis outside a string"},
      {"X = 'a' + (", "holds a parenthesis outside a string"},
      {"'a\rb'", "holds a control character"},
      {std::string("'a\0b'", 5), "holds a control character"},
      {"X = \x7f", "holds a control character"},
      {"'never", "holds a string that is not closed"},
      {"'a'' ", "holds a string that is not closed"},
      {"X = 1 // c", "holds a comment delimiter outside a string"},
      {"X = (*", "holds a comment delimiter outside a string"},
      {"X = 1 *)", "holds a comment delimiter outside a string"},
      {"X = {g}", "holds a brace outside binary data"},
      {"X = 1; Y", "holds ';' outside a string"},
  };
  for (const auto& [line, fault] : cases) {
    const char* found = UnsafeLineText(line);
    // Turned into strings because comparing the pointers would compare addresses, and because a
    // null pointer, which means no fault, cannot become a string by itself.
    EXPECT_EQ(std::string(found ? found : "safe"), std::string(fault ? fault : "safe")) << line;
  }
}

}  // namespace
}  // namespace lumivex::testing
