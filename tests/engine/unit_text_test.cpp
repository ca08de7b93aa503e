// The unit as it is written: lines at their marks, binary values' array lines
// read from the form text they were found in, and every reader agreeing.

#include "engine/unit_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "memory_store.h"

namespace lumivex::testing {
namespace {

using ::testing::ElementsAre;

// 36 digits over two lines of form text: 18 bytes, a full array line and one of two.
const TextLines kForm{"  Data = {", "  0102030405060708090A0B0C0D0E0F10", "  1112}"};

HexArrayLines DigitsOfForm() {
  HexArrayLines array;
  array.first_line = 0;
  array.first_column = 10;
  array.digits = 36;
  return array;
}

std::string Written(const UnitText& unit, const TextLines& form) {
  std::string bytes;
  unit.Write(form, [&bytes](std::string_view piece) { bytes += piece; });
  return bytes;
}

TEST(UnitText, ReadersAgreeOnMarksAndArrayLines) {
  UnitText unit;
  unit.Append("unit");
  unit.RecordMark(MarkTypes);
  unit.RecordMark(MarkPrivateFields);
  unit.Append("tail");
  unit.InsertAtMark(MarkTypes, "const");
  unit.SetOrigin(0);
  unit.InsertAtMark(MarkTypes, DigitsOfForm());
  unit.InsertAtMark(MarkTypes, "");
  unit.InsertAtMark(MarkPrivateFields, "field");

  const std::vector<std::string> lines = unit.Lines(kForm);
  EXPECT_THAT(lines,
              ElementsAre("unit", "const",
                          "    _01,_02,_03,_04,_05,_06,_07,_08,_09,_0A,_0B,_0C,_0D,_0E,_0F,_10,",
                          "    _11,_12);", "", "field", "tail"));
  EXPECT_EQ(unit.LineCount(), lines.size());
  std::string joined;
  for (const std::string& line : lines) joined += line + "\r\n";
  EXPECT_EQ(Written(unit, kForm), joined);
  std::vector<std::string> visited;
  std::vector<std::int32_t> origins;
  unit.VisitLines(kForm, [&](std::string_view line, std::int32_t origin) {
    visited.emplace_back(line);
    origins.push_back(origin);
  });
  EXPECT_EQ(visited, lines);
  EXPECT_THAT(origins, ElementsAre(kNoOrigin, kNoOrigin, 0, 0, 0, 0, kNoOrigin));
}

TEST(UnitText, ArrayLinesAreTheDigitsInRowsOfSixteenBytes) {
  // Digits in runs of every length around a whole line's 32, blanks in some
  // of them and framing digits left out, against the lines made one digit at
  // a time; values of a few digits and of thousands.
  std::string digits;
  for (int i = 0; i < 9100; ++i) digits += "0123456789ABCDEF"[(i * 7) % 16];
  for (const std::size_t run : {1u, 5u, 31u, 32u, 33u, 64u, 96u, 100u}) {
    for (const std::int64_t skip : {0, 8, 31}) {
      for (const std::int64_t count : {32, 64, 2, 90, 266, 9002}) {
        SCOPED_TRACE(std::to_string(run) + " " + std::to_string(skip) + " " +
                     std::to_string(count));
        TextLines form{"  Data = {"};
        for (std::size_t at = 0; at < digits.size(); at += run) {
          const std::string piece = digits.substr(at, run);
          const std::size_t half = std::min(piece.size(), run / 2);
          form.push_back("  " + piece.substr(0, half) + (run % 3 == 0 ? " " : "") +
                         piece.substr(half));
        }
        HexArrayLines array;
        array.first_column = 10;
        array.skip = skip;
        array.digits = count;
        std::string expected;
        const std::string used =
            digits.substr(static_cast<std::size_t>(skip), static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < used.size(); i += 2) {
          if (i % 32 == 0) expected += "    ";
          expected += "_" + used.substr(i, 2);
          expected += i + 2 == used.size() ? ");\r\n" : (i + 2) % 32 == 0 ? ",\r\n" : ",";
        }
        std::string written;
        array.Write(form, [&written](std::string_view piece) { written += piece; });
        EXPECT_EQ(written, expected);
      }
    }
  }
}

TEST(UnitText, ArraysAreReadFromTheFormTextTheyAreHanded) {
  // The unit keeps no form text of its own: another text of the same shape
  // gives its own digits.
  const TextLines other{"  Data = {", "  A1A2A3A4A5A6A7A8A9AAABACADAEAFB0", "  B1B2}"};
  UnitText unit;
  unit.InsertAtMark(MarkTypes, DigitsOfForm());
  EXPECT_THAT(unit.Lines(other),
              ElementsAre(::testing::StartsWith("    _A1,_A2,"), "    _B1,_B2);"));
}

TEST(UnitText, RemoveLastAndReplaceFirstTouchOnlyTextLines) {
  UnitText unit;
  unit.Append("unit");
  unit.Append("statement");
  unit.InsertAtMark(MarkTypes, DigitsOfForm());  // behind "statement", the tail's last line
  unit.RemoveLast();
  unit.ReplaceFirst("unit Name;");
  EXPECT_THAT(unit.Lines(kForm),
              ElementsAre("unit Name;", ::testing::StartsWith("    _01,"), "    _11,_12);"));
  // Nothing but arrays behind the last text line: that line goes all the same.
  unit.RemoveLast();
  EXPECT_THAT(unit.Lines(kForm), ElementsAre(::testing::StartsWith("    _01,"), "    _11,_12);"));
}

// The same lines made twice, once with the lines behind the last mark leaving
// memory past 20 bytes: lines inserted at a mark after some have left, a line
// taken back, and the first line replaced.
void MakeUnit(UnitText& unit) {
  unit.Append("unit");
  unit.RecordMark(MarkTypes);
  unit.Append("begin");
  unit.RecordMark(MarkCreateCalls);
  for (int i = 0; i < 30; ++i) {
    unit.SetOrigin(i);
    unit.Append("  statement " + std::to_string(i) + ";");
    if (i == 10) unit.InsertAtMark(MarkTypes, "inserted later");
    if (i == 20) {
      unit.Append("taken back");
      unit.RemoveLast();
    }
  }
  unit.ReplaceFirst("unit Name;");
}

TEST(UnitText, LinesBehindTheLastMarkLeaveMemoryInOrder) {
  MemoryStore store;
  std::string checked;
  std::vector<std::int32_t> origins;
  UnitText kept, spilled;
  spilled.SpillTail([&store] { return &store; },
                    [&](const TextLines& lines, std::span<const std::int32_t> moved) {
                      for (std::size_t i = 0; i < moved.size(); ++i) {
                        checked += std::string(lines[i]) + "\r\n";
                        origins.push_back(moved[i]);
                      }
                    },
                    20, 20);
  MakeUnit(kept);
  MakeUnit(spilled);
  spilled.EndSpill();

  EXPECT_TRUE(spilled.Spilled());
  EXPECT_GT(store.puts, 1);
  EXPECT_EQ(Written(spilled, kForm), Written(kept, kForm));
  EXPECT_EQ(spilled.LineCount(), kept.LineCount());
  // Each line was checked before it left, in order, with its origin.
  EXPECT_EQ(checked, store.bytes);
  EXPECT_EQ(origins.front(), 0);
  EXPECT_EQ(origins.back(), static_cast<std::int32_t>(origins.size()) - 1);
  // What is held is still visited; the readers of the whole unit refuse.
  std::vector<std::string> held;
  spilled.VisitTail(kForm,
                    [&held](std::string_view line, std::int32_t) { held.emplace_back(line); });
  EXPECT_THAT(held, ElementsAre("  statement 29;"));
  EXPECT_THROW(spilled.Lines(kForm), std::logic_error);
}

TEST(UnitText, WithoutAStoreLinesStayInMemory) {
  int asked = 0;
  UnitText unit;
  unit.SpillTail(
      [&asked]() -> UnitStore* {
        ++asked;
        return nullptr;
      },
      [](const TextLines&, std::span<const std::int32_t>) { ADD_FAILURE() << "no line leaves"; },
      20, 20);
  MakeUnit(unit);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(unit.Spilled());
  EXPECT_EQ(unit.Lines(kForm).size(), 33u);
}

}  // namespace
}  // namespace lumivex::testing
