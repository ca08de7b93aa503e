// The unit is bounded by the form: binary forms of the shapes that make the
// converter repeat an expression (a long page caption, owner, form name,
// notebook, frame or property path over many small children, items or
// pages) give units of less than 64 times their bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/convert.h"
#include "formfile/form_file.h"
#include "memory_store.h"
#include "scripted_host.h"

namespace lumivex::testing {
namespace {

// The pieces of a bare binary form stream.
std::string Short(std::string_view s) {
  // The length is a single byte, so the text may have at most 255 characters.
  return static_cast<char>(s.size()) + std::string(s);
}
std::string String(std::string_view s) {
  return '\x06' + Short(s);
}
// A long string: its length in four bytes.
std::string LongString(std::string_view s) {
  std::string length;
  // The lowest byte goes first: 60,000 is EA60 in hexadecimal and is written as 60 EA 00 00.
  for (int i = 0; i < 4; ++i) length += static_cast<char>((s.size() >> (8 * i)) & 0xFF);
  return '\x0C' + length + std::string(s);
}
// Built from a count, because a string made from the literal "\0" would be empty.
const std::string kEnd(1, '\0');

// An object: class, name, properties (name and value), children.
std::string Object(std::string_view class_name, std::string_view name, const std::string& props,
                   const std::string& children = {}) {
  // The first end byte closes the properties and the second the children; both are there even when
  // the object has neither.
  return Short(class_name) + Short(name) + props + kEnd + children + kEnd;
}
std::string Prop(std::string_view name, const std::string& value) {
  return Short(name) + value;
}
std::string Repeat(const std::string& piece, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}

constexpr int kMany = 4000;
const std::string kLong(240, 'L');

// A path of 255 characters: L.L.L...
std::string LongPath() {
  // Starts with one character and grows by two, so 127 steps reach exactly 255, the most that the
  // length byte of a property name can express.
  std::string path = "L";
  while (path.size() + 2 <= 255) path += ".L";
  return path;
}

// The classes in lists count as known windowed controls. Their components get a Parent statement,
// which is one of the places where a long expression is repeated.
struct Shape {
  const char* name;
  std::string form;                // the stream after "TPF0"
  std::vector<std::string> lists;  // windowed controls
};

std::vector<Shape> Shapes() {
  // This child takes 7 bytes: 3 for its class, 2 for its name and 2 end bytes. Repeating a
  // 240-character name once for it costs 34 times as much, and repeating it twice would pass the
  // limit of 64.
  const std::string child = Object("TB", "B", "");
  const std::string page =
      Object("TPage", "", Prop("Caption", String(kLong)), Repeat(child, kMany));
  // Empty list and collection items cost just two bytes each, so writing a path of 255 characters
  // for every one would give over 127 times the input. In the nested shape 60 collections open
  // inside the first one; the single end byte closes the innermost, and each of the 60 pairs
  // closes an item and the collection around it.
  return {
      {"children of a page with a long caption",
       Object("TF", "F", "", Object("TNotebook", "N", "", page)),
       {"TB"}},
      {"children of a page with a caption of 60,000 characters",
       Object("TF", "F", "",
              Object("TNotebook", "N", "",
                     Object("TPage", "", Prop("Caption", LongString(std::string(60000, 'c'))),
                            Repeat(child, kMany)))),
       {"TB"}},
      {"children of a form with a long name",
       Object("TF", kLong, "", Repeat(child, kMany)),
       {"TB"}},
      {"children of an owner with a long name",
       Object("TF", "F", "", Object("TP", kLong, "", Repeat(child, kMany))),
       {"TB", "TP"}},
      {"pages of a notebook with a long name",
       Object("TF", "F", "",
              Object("TNotebook", kLong, "", Repeat(Object("TPage", "", ""), kMany))),
       {}},
      {"components of an inline frame with a long name",
       Object("TF", "F", "",
              "\xF4" + Short("TFr") + Short(kLong) + kEnd +
                  Repeat("\xF1" + Short("TB") + Short("B") + kEnd + kEnd, kMany) + kEnd),
       {"TB", "TFr"}},
      {"empty items of a list with a long path",
       Object("TF", "F", "",
              Object("TM", "M", Prop(LongPath(), '\x01' + Repeat(String(""), kMany) + kEnd))),
       {"TM"}},
      {"empty items of a collection with a long path",
       Object("TF", "F", "",
              Object("TM", "M", Prop(LongPath(), '\x0E' + Repeat("\x01" + kEnd, kMany) + kEnd))),
       {"TM"}},
      {"nested collections of empty items",
       Object("TF", "F", "",
              Object("TM", "M",
                     Prop("C", '\x0E' + Repeat('\x01' + Prop("C", "\x0E"), 60) +
                                   Repeat("\x01" + kEnd, kMany) + kEnd + Repeat(kEnd + kEnd, 60)))),
       {"TM"}},
      {"tab orders of small children",
       Object("TF", "F", "", Repeat(Object("TB", "B", Prop("TabOrder", "\x02\x01")), kMany)),
       {"TB"}},
  };
}

TEST(BoundedOutput, UnitsOfTheWorstShapesStayBelow64TimesTheForm) {
  for (const Shape& shape : Shapes()) {
    SCOPED_TRACE(shape.name);
    const std::string bytes = "TPF0" + shape.form;
    ScriptedHost host;
    for (const std::string& name : shape.lists) host.lists[2].push_back(name);
    ConversionInput input;
    // A form that cannot be read stops the test here, since a ratio for it would mean nothing.
    ASSERT_NO_THROW(input.form_text = FormTextLinesFromBytes(bytes));
    const UnitText unit = ConvertFormUnit(input, host);
    // The pieces are only measured and not joined, so the test never holds the whole unit as one
    // string.
    std::size_t unit_bytes = 0;
    unit.Write(input.form_text,
               [&unit_bytes](std::string_view piece) { unit_bytes += piece.size(); });
    // The measure is the binary form with its signature, not the longer form text made from it.
    const double ratio = static_cast<double>(unit_bytes) / static_cast<double>(bytes.size());
    EXPECT_LT(ratio, 64.0) << unit_bytes << " bytes of unit for " << bytes.size();
    RecordProperty(shape.name, std::to_string(ratio));
  }
}

// A host whose unit's last lines wait in memory of their own.
class StoringHost : public ScriptedHost {
 public:
  // The store belongs to the host and the unit only gets a pointer, so the host has to outlive a
  // unit whose lines wait there.
  UnitStore* OpenUnitStore() override {
    ++opened;
    return &store;
  }
  MemoryStore store;
  int opened = 0;
};

// Joins the pieces into the finished text. Write needs the form text the unit was made from, so
// that text has to be kept until then.
std::string Written(const UnitText& unit, const TextLines& form_text) {
  std::string bytes;
  unit.Write(form_text, [&bytes](std::string_view piece) { bytes += piece; });
  return bytes;
}

TEST(BoundedOutput, ALargeUnitWhoseLinesWaitInAStoreIsTheSameUnit) {
  // About 12 MB of statements, most of them behind the first 8 MB.
  Lines form = {"object Form1: TForm1", "  object List1: TListBox", "    TabOrder = 1",
                "    Items.Strings = ("};
  for (int i = 0; i < 400000; ++i) form.push_back("      'item " + std::to_string(i) + "'");
  // The closing parenthesis stands on the line of the last item and not on one of its own.
  form.back() += ")";
  // Edit1 comes after the long list but has the lower tab order. The statements at the end of the
  // unit therefore have to be sorted across the large block.
  for (const char* line : {"  end", "  object Edit1: TEdit", "    TabOrder = 0", "  end", "end"}) {
    form.emplace_back(line);
  }
  ConversionInput input;
  input.form_text = form;
  ScriptedHost in_memory;
  StoringHost storing;
  // The same input goes through a host without this store first, which gives the text to compare
  // with.
  const std::string expected = Written(ConvertFormUnit(input, in_memory), input.form_text);
  const UnitText unit = ConvertFormUnit(input, storing);
  EXPECT_EQ(storing.opened, 1);
  EXPECT_TRUE(unit.Spilled());
  EXPECT_GT(storing.store.bytes.size(), std::size_t{8} << 20);
  // Compared as a truth value, because EXPECT_EQ would print both texts of many megabytes on a
  // failure.
  EXPECT_TRUE(Written(unit, input.form_text) == expected);
}

}  // namespace
}  // namespace lumivex::testing
