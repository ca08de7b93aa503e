// Form text handed to the engine directly, in shapes no form reader lets
// through: a million lines of unclosed or nested collections end with a
// clear error or a unit, whatever the depth (no recursion per level).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/convert.h"
#include "scripted_host.h"

namespace lumivex::testing {
namespace {

constexpr int kMillion = 1'000'000;

std::string FailureOf(const TextLines& text) {
  ScriptedHost host;
  ConversionInput input;
  input.form_text = text;
  try {
    ConvertFormUnit(input, host);
  } catch (const EConversionError& e) {
    return e.what();
  }
  return "converted";
}

// "object" and a list view, `depth` collections each opened in an item of the
// one around it, closed by "end>" lines, and the ends of both objects.
TextLines NestedCollections(int depth) {
  TextLines text{"object Form1: TForm1", "  object List1: TListView"};
  for (int i = 0; i < depth; ++i) {
    text.push_back("    Columns = <");
    text.push_back("      item");
  }
  text.push_back("        Width = 1");
  for (int i = 0; i < depth; ++i) text.push_back("      end>");
  text.push_back("  end");
  text.push_back("end");
  return text;
}

TEST(DeepInput, AMillionUnclosedCollectionsNameTheInnermost) {
  TextLines text{"object Form1: TForm1"};
  for (int i = 0; i < kMillion; ++i) text.push_back("  X = <");
  EXPECT_EQ(FailureOf(text),
            "The value opened in line " + std::to_string(kMillion + 1) + " is never closed.");
}

TEST(DeepInput, UnclosedCollectionsBetweenItemsNameTheInnermost) {
  TextLines text{"object Form1: TForm1"};
  for (int i = 0; i < kMillion / 2; ++i) {
    text.push_back("  X = <");
    text.push_back("  item");
  }
  EXPECT_EQ(FailureOf(text),
            "The value opened in line " + std::to_string(kMillion) + " is never closed.");
}

TEST(DeepInput, AMillionLinesOfNestedCollectionsFailAtTheDepthLimit) {
  const TextLines text = NestedCollections(kMillion / 3);
  // The collection at depth 1001 opens in line 2 + 2 * 1000 + 1.
  EXPECT_EQ(FailureOf(text),
            "The collection opened in line 2003 lies more than 1000 collections deep.");
}

TEST(DeepInput, NestedCollectionsUpToTheLimitConvert) {
  const int depth = 1000;
  ScriptedHost host;
  ConversionInput input;
  input.form_text = NestedCollections(depth);
  const Lines unit = ConvertForm(input, host);
  // Item k (from 0) opens at indentation 4 + 2k, its properties 2 further in;
  // from the sixth level on the lines are indented no further (the unit stays
  // a small multiple of the form).
  const auto at = [](int k, const std::string& text) {
    return std::string(static_cast<std::size_t>(4 + 2 * std::min(k, 6)), ' ') + text;
  };
  const auto width = std::find(unit.begin(), unit.end(), at(depth, "Width := 1;"));
  ASSERT_NE(width, unit.end());
  EXPECT_EQ(*(width - 1), at(depth - 1, "with Columns.Add do begin"));
  for (int k = depth - 1; k >= 0; --k) {
    EXPECT_EQ(*(width + (depth - k)), at(k, "end;")) << k;
  }
  EXPECT_EQ(std::count_if(unit.begin(), unit.end(),
                          [](const std::string& line) {
                            return line.ends_with(" with Columns.Add do begin");
                          }),
            depth);
}

TEST(DeepInput, NestedObjectsConvert) {
  TextLines text{"object Form1: TForm1"};
  const int depth = kMillion / 20;
  for (int i = 0; i < depth; ++i) text.push_back("object P: TPanel");
  for (int i = 0; i <= depth; ++i) text.push_back("end");
  ScriptedHost host;
  ConversionInput input;
  input.form_text = std::move(text);
  const UnitText unit = ConvertFormUnit(input, host);
  EXPECT_GT(unit.LineCount(), static_cast<std::size_t>(4 * depth));
}

}  // namespace
}  // namespace lumivex::testing
