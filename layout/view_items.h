#pragma once
// The items of tree and list views as their forms stream them in binary values.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumivex {

// How a streamed value stores its texts: a byte per character (Windows-1252)
// or two (UTF-16).
enum class StreamedText : std::uint8_t { Bytes, Utf16 };

struct TreeNodeItem {
  std::string text;  // UTF-8
  std::uint32_t level = 0;
};

struct ListViewItem {
  std::string caption;  // UTF-8
  std::vector<std::string> sub_items;
};

// The nodes of a tree view's Items.Data (Bytes) or Items.NodeData (Utf16), in
// display order, each with its depth. `damaged` tells that a count or a length
// ran past the data: the nodes read before it are kept.
std::vector<TreeNodeItem> ReadTreeNodes(std::string_view bytes, StreamedText text, bool& damaged);

// The items of a list view's Items.Data (Bytes) or Items.ItemData (Utf16).
std::vector<ListViewItem> ReadListItems(std::string_view bytes, StreamedText text, bool& damaged);

}  // namespace lumivex
