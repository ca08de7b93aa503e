/*
 * Checks a container that holds lines as one CR LF ended text and finds each by its offset, and
 * its text-only mode, which counts lines without offsets. The tests fill it by whole lines, by
 * parts or by a copied piece whose last line is finished in place, then compare it with text built
 * separately. Lines are read back by index after edits, copies and moves, so an offset left stale
 * would show.
 */
#include "base/text_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace lumivex {
namespace {

TEST(TextLines, HoldsEveryLineEndedByCrLfWithItsOffset) {
  TextLines lines;
  lines.push_back("object A");
  lines.PushParts("  Left", " = ", "3");
  lines.push_back("");
  lines.push_back("end");
  EXPECT_EQ(lines.Text(), "object A\r\n  Left = 3\r\n\r\nend\r\n");
  // Asserted rather than expected, because the indexing below needs four lines to be there.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "  Left = 3");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines.front(), "object A");
  EXPECT_EQ(lines.back(), "end");
  EXPECT_EQ(lines.Offset(0), 0u);
  EXPECT_EQ(lines.Offset(1), 10u);
  // The line ends count: 8 + 2 bytes, then 10 + 2, then 2 for the empty line, which makes 24.
  EXPECT_EQ(lines.Offset(3), 24u);
  EXPECT_EQ(lines.Offset(4), lines.Bytes());  // past the last line: the end
  EXPECT_EQ(lines, (Lines{"object A", "  Left = 3", "", "end"}));
  EXPECT_EQ(lines.ToVector(), (Lines{"object A", "  Left = 3", "", "end"}));
}

// A line of parts of every length up to past two words, each copied whole.
TEST(TextLines, LinesOfPartsOfEveryLength) {
  const std::string source = "abcdefghijklmnopqrstuvwxyz0123456789";
  TextLines lines;
  std::string expected;
  for (std::size_t size = 0; size <= 20; ++size) {
    // The start shifts with the size, from 0 to 6, so that parts are also copied from varying
    // places in the source; the furthest reaches 6 + 20 = 26 of its 36 characters.
    const std::string_view part = std::string_view(source).substr(size % 7, size);
    lines.PushParts(part, "|", part);
    expected += std::string(part) + "|" + std::string(part) + "\r\n";
  }
  EXPECT_EQ(lines.Text(), expected);
  EXPECT_EQ(lines[20], std::string(source.substr(6, 20)) + "|" + source.substr(6, 20));
}

TEST(TextLines, ReplaceMovesTheLaterLinesAndPopBackDropsTheLast) {
  TextLines lines{"a", "bb", "ccc"};
  // The first line grows from 1 to 10 characters, so the second must move from offset 3 to 12.
  lines.Replace(0, "long first");
  EXPECT_EQ(lines.Text(), "long first\r\nbb\r\nccc\r\n");
  EXPECT_EQ(lines[1], "bb");
  EXPECT_EQ(lines[2], "ccc");
  // Now the other way: a shrinking line has to pull the later ones back.
  lines.Replace(1, "");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "ccc");
  lines.pop_back();
  EXPECT_EQ(lines.Text(), "long first\r\n\r\n");
  EXPECT_EQ(lines.size(), 2u);
  lines.push_back("d");
  EXPECT_EQ(lines.back(), "d");
  lines.clear();
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(lines.Text(), "");
}

TEST(TextLines, AppendingToTheLastLineKeepsItsEnd) {
  TextLines lines{"a", "b"};
  // The new characters go in before the CR LF already written, not after it.
  lines.AppendToLast("cd");
  EXPECT_EQ(lines.Text(), "a\r\nbcd\r\n");
  EXPECT_EQ(lines.back(), "bcd");
}

TEST(TextLines, TextOnlyCountsLinesWithoutOffsets) {
  TextLines lines = TextLines::TextOnly();
  lines.push_back("x");
  lines.PushParts("y", "z");
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(std::move(lines).TakeText(), "x\r\nyz\r\n");
}

// Lines copied in one piece take their offsets from it; the last stays open
// to be written on, indexed or not, and the starts grow past their room.
TEST(TextLines, LinesCopiedInOnePieceKeepTheLastOpen) {
  for (TextLines lines : {TextLines{"first"}, TextLines::TextOnly()}) {
    const bool indexed = lines.size() == 1;
    std::string expected = indexed ? "first\r\n" : "";
    for (int piece = 0; piece < 20; ++piece) {
      // Where the three lines start in the piece: "ab" at 0, the empty line at 4 after its CR LF,
      // "cd" at 6.
      const std::uint32_t starts[] = {0, 4, 6};
      char* at = lines.BeginLines("ab\r\n\r\ncd", starts, 3, 8);
      std::copy_n("ef", 2, at);
      // The caller writes straight into the text and hands back the position after its last byte;
      // only then is the line closed with CR LF.
      lines.EndLine(at + 2);
      expected += "ab\r\n\r\ncdef\r\n";
    }
    EXPECT_EQ(lines.Text(), expected);
    // Twenty pieces of three lines, plus "first" in the indexed case. The text-only case has no
    // offsets, so it is checked by text and count alone.
    EXPECT_EQ(lines.size(), indexed ? 61U : 60U);
    if (indexed) {
      EXPECT_EQ(lines[1], "ab");
      EXPECT_EQ(lines[2], "");
      EXPECT_EQ(lines[3], "cdef");
      // The last line is "cdef" with its CR LF, 6 bytes from the end.
      EXPECT_EQ(lines.Offset(60), expected.size() - 6);
      EXPECT_EQ(lines.back(), "cdef");
    }
  }
}

TEST(TextLines, EqualsTheLinesItWasMadeFromAndIteratesThem) {
  const Lines source = {"one", "", "three"};
  const TextLines lines(source);
  EXPECT_EQ(lines, source);
  // A trailing empty line is a line of its own, so it makes the two differ.
  EXPECT_FALSE(lines == (Lines{"one", "", "three", ""}));
  EXPECT_FALSE(lines == (Lines{"one", " ", "three"}));
  Lines back;
  for (const std::string_view line : lines) back.emplace_back(line);
  EXPECT_EQ(back, source);
  EXPECT_EQ(lines.end() - lines.begin(), 3);
}

// Offsets outgrow their first block; copies and moves keep them, and lines
// compare by where they break, not only by their text.
TEST(TextLines, CopiesAndMovesKeepTheOffsetsOfManyLines) {
  TextLines lines;
  std::string expected;
  for (int i = 0; i < 1000; ++i) {
    lines.PushParts("line ", std::to_string(i));
    expected += "line " + std::to_string(i) + "\r\n";
  }
  ASSERT_EQ(lines.Text(), expected);
  EXPECT_EQ(lines[999], "line 999");
  TextLines copy(lines);
  EXPECT_EQ(copy, lines);
  EXPECT_EQ(copy[500], "line 500");
  copy.pop_back();
  // If the copy shared its storage with the source, both would have lost the line and still be
  // equal.
  EXPECT_FALSE(copy == lines);
  copy = lines;
  EXPECT_EQ(copy, lines);
  TextLines moved(std::move(copy));
  EXPECT_EQ(moved.Offset(10), lines.Offset(10));
  EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from TextLines is empty
  // A moved-from object must be usable again, starting from no text and no old offsets.
  copy.push_back("after the move");
  EXPECT_EQ(copy.Text(), "after the move\r\n");
  moved = TextLines{"x"};
  EXPECT_EQ(moved.Text(), "x\r\n");

  // Both sides have two lines and 7 bytes in all; only the place of the break differs.
  EXPECT_FALSE((TextLines{"ab", "c"}) == (TextLines{"a", "bc"}));
  EXPECT_FALSE((TextLines{"ab"}) == (TextLines{"a", "b"}));
  TextLines text_only = TextLines::TextOnly();
  text_only.push_back("ab");
  // Same text and same count, but one side has no offsets, so they are unequal; with no lines at
  // all the two modes compare equal.
  EXPECT_FALSE(text_only == (TextLines{"ab"}));
  EXPECT_EQ(TextLines::TextOnly(), TextLines());
  const TextLines text_only_copy(text_only);
  EXPECT_EQ(text_only_copy, text_only);
}

TEST(CrLfText, EndsEveryLineWithCrLf) {
  EXPECT_EQ(CrLfText({}), "");
  EXPECT_EQ(CrLfText({""}), "\r\n");
  // The CR that belongs to the third line stays, and a full CR LF still follows it.
  EXPECT_EQ(CrLfText({"a", "", "b\r"}), "a\r\n\r\nb\r\r\n");  // lines are not looked into
  const Lines lines = {"unit X;", "interface"};
  EXPECT_EQ(CrLfText(lines), TextLines(lines).Text());
}

}  // namespace
}  // namespace lumivex
