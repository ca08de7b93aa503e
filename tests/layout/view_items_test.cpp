// The streamed items of tree and list views: whole values, and values cut or
// with counts that run past their data.

#include "layout/view_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumivex::testing {
namespace {

// Lowest byte first, whatever the machine's own order. The value is made unsigned before the
// shift, so -1 gives four FF bytes.
std::string Le32(std::int64_t v) {
  std::string s(4, '\0');
  for (std::size_t i = 0; i < 4; ++i)
    s[i] = static_cast<char>(static_cast<std::uint64_t>(v) >> (8 * i));
  return s;
}

// The length byte counts characters, not bytes: "Wide" as Utf16 is a 4 followed by 8 bytes. A text
// can have 255 characters at most, and since the upper byte is written as zero, a wide text can
// hold only characters below 256.
std::string Text(const std::string& text, StreamedText kind) {
  std::string out(1, static_cast<char>(text.size()));
  for (const char c : text) {
    out += c;
    if (kind == StreamedText::Utf16) out += '\0';
  }
  return out;
}

// A node's size, its record and its text.
std::string Node(const std::string& text, std::int64_t children, StreamedText kind) {
  // Six numbers make 24 bytes before the text, with the count of direct children last. For "A" in
  // bytes the record is 24 + 1 + 1 = 26.
  const std::string record =
      Le32(0) + Le32(0) + Le32(-1) + Le32(-1) + Le32(0) + Le32(children) + Text(text, kind);
  // The size leaves out its own four bytes, unlike the total in Items.
  return Le32(static_cast<std::int64_t>(record.size())) + record;
}

std::string Item(const std::string& caption, const std::vector<std::string>& subs,
                 StreamedText kind) {
  // Five numbers make 20 bytes, the fourth being the count of sub-items. The sub-items' texts
  // follow the caption.
  std::string out = Le32(0) + Le32(-1) + Le32(-1) + Le32(static_cast<std::int64_t>(subs.size())) +
                    Le32(0) + Text(caption, kind);
  for (const std::string& sub : subs) out += Text(sub, kind);
  return out;
}

// The leading size covers the whole value, including the 8 bytes of size and count.
std::string Items(const std::vector<std::string>& items) {
  std::string body;
  for (const std::string& item : items) body += item;
  return Le32(static_cast<std::int64_t>(8 + body.size())) +
         Le32(static_cast<std::int64_t>(items.size())) + body;
}

// The level goes straight before the text, so "1A2 " is node A2 one level below a root. This makes
// nesting visible in a flat string.
std::string Describe(const std::vector<TreeNodeItem>& nodes) {
  std::string out;
  for (const TreeNodeItem& node : nodes) out += std::to_string(node.level) + node.text + " ";
  return out;
}

TEST(ViewItemsTest, TreeNodes) {
  constexpr StreamedText B = StreamedText::Bytes, W = StreamedText::Utf16;
  // The leading 2 counts the roots, not the five nodes. Children follow their parent directly,
  // before its next sibling, so the child counts alone give the levels.
  const std::string tree = Le32(2) + Node("A", 2, B) + Node("A1", 1, B) + Node("A1a", 0, B) +
                           Node("A2", 0, B) + Node("B", 0, B);
  struct Case {
    const char* what;
    std::string bytes;
    StreamedText kind;
    // What must still come out of damaged data: nodes that were complete before the fault are
    // kept, and the broken one is dropped. Cutting 3 bytes off the tree loses B but keeps the four
    // nodes before it.
    std::string nodes;
    bool damaged;
  } cases[] = {
      {"a tree of two roots", tree, B, "0A 1A1 2A1a 1A2 0B ", false},
      {"wide texts", Le32(1) + Node("Wide", 1, W) + Node("Er", 0, W), W, "0Wide 1Er ", false},
      {"no nodes", Le32(0), B, "", false},
      {"no count", "", B, "", true},
      {"a negative count", Le32(-1), B, "", true},
      {"cut in a node", tree.substr(0, tree.size() - 3), B, "0A 1A1 2A1a 1A2 ", true},
      {"more roots than there are", Le32(1000000) + Node("A", 0, B), B, "0A ", true},
      {"more children than there are", Le32(1) + Node("A", 0x7FFFFFFF, B), B, "0A ", true},
      {"a size past the data", Le32(1) + Le32(0x7FFFFFFF) + Node("A", 0, B).substr(4), B, "", true},
      {"a text longer than its record", Le32(1) + Le32(25) + Node("Long", 0, B).substr(4, 25), B,
       "", true},
      {"a negative size", Le32(1) + Le32(-8) + Node("A", 0, B).substr(4), B, "", true},
  };
  // Counts far beyond the data, such as 1000000 roots or 0x7FFFFFFF children, have to stop at the
  // end of the bytes. In the case of the long text the record is cut from 29 bytes to 25, so its
  // length byte says 4 with nothing left to read.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set afresh for each case, so that one damaged value cannot colour the next.
    bool damaged = false;
    EXPECT_EQ(Describe(ReadTreeNodes(c.bytes, c.kind, damaged)), c.nodes);
    EXPECT_EQ(damaged, c.damaged);
  }
}

TEST(ViewItemsTest, AnUpperHalfByteAndAWideCharacterAreUtf8) {
  bool damaged = false;
  const auto bytes =
      ReadTreeNodes(Le32(1) + Node("\xE9", 0, StreamedText::Bytes), StreamedText::Bytes, damaged);
  ASSERT_EQ(bytes.size(), 1u);
  EXPECT_EQ(bytes[0].text, "\xC3\xA9");
  // Built by hand because Text writes only zero upper bytes. After 24 bytes of numbers come length
  // 1 and the pair AC 20, which is U+20AC, so the size is 24 + 1 + 2 = 27.
  const std::string record = std::string(24, '\0') + std::string("\x01\xAC\x20", 3);
  const auto wide = ReadTreeNodes(Le32(1) + Le32(27) + record, StreamedText::Utf16, damaged);
  ASSERT_EQ(wide.size(), 1u);
  EXPECT_EQ(wide[0].text, "\xE2\x82\xAC");
}

// Sub-items follow their caption after a bar, and a space ends each item.
std::string Describe(const std::vector<ListViewItem>& items) {
  std::string out;
  for (const ListViewItem& item : items) {
    out += item.caption;
    for (const std::string& sub : item.sub_items) out += "|" + sub;
    out += " ";
  }
  return out;
}

TEST(ViewItemsTest, ListItems) {
  constexpr StreamedText B = StreamedText::Bytes, W = StreamedText::Utf16;
  // The cut inside a sub-item is counted from this layout: 8 for the header, 20 for the numbers, 7
  // for "One", 3 for "1", then 4 of the 11 bytes of "first".
  const std::string two = Items({Item("One", {"1", "first"}, W), Item("Two", {}, W)});
  struct Case {
    const char* what;
    std::string bytes;
    StreamedText kind;
    std::string items;
    // An item whose caption is whole is kept with the sub-items read before the fault, as in
    // "One|1 ". One with a cut caption or a negative count of sub-items is dropped altogether.
    bool damaged;
  } cases[] = {
      {"two items", two, W, "One|1|first Two ", false},
      {"a byte per character", Items({Item("Ab", {"c"}, B)}), B, "Ab|c ", false},
      {"no items", Items({}), W, "", false},
      {"no header", Le32(8), W, "", true},
      {"a negative count", Le32(8) + Le32(-2), W, "", true},
      {"cut in the second item", two.substr(0, two.size() - 2), W, "One|1|first ", true},
      {"cut in a sub-item", two.substr(0, 8 + 20 + 7 + 3 + 4), W, "One|1 ", true},
      {"more items than there are", Le32(0) + Le32(0x7FFFFFFF) + Item("A", {}, B), B, "A ", true},
      {"more sub-items than there are",
       Le32(0) + Le32(1) + Le32(0) + Le32(0) + Le32(0) + Le32(0x7FFFFFFF) + Le32(0) + Text("A", B) +
           Text("s", B),
       B, "A|s ", true},
      {"a negative count of sub-items",
       Le32(0) + Le32(1) + Le32(0) + Le32(0) + Le32(0) + Le32(-1) + Le32(0) + Text("A", B), B, "",
       true},
  };
  // Two cases give a total size of 0 and still expect items, so the size field must not limit the
  // reading; the data itself does.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool damaged = false;
    EXPECT_EQ(Describe(ReadListItems(c.bytes, c.kind, damaged)), c.items);
    EXPECT_EQ(damaged, c.damaged);
  }
}

}  // namespace
}  // namespace lumivex::testing
