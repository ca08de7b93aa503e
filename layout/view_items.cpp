#include "layout/view_items.h"

#include "layout/form_values.h"

namespace lumivex {

namespace {

// Reads little-endian fields from `bytes`; a read past the end fails and
// leaves the position alone.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  std::size_t Left() const { return bytes_.size() - at_; }
  bool Int32(std::int32_t& value) {
    if (Left() < 4) return false;
    std::uint32_t v = 0;
    for (std::size_t i = 4; i-- > 0;) v = v << 8 | static_cast<unsigned char>(bytes_[at_ + i]);
    value = static_cast<std::int32_t>(v);
    at_ += 4;
    return true;
  }
  bool Bytes(std::size_t count, std::string_view& out) {
    if (Left() < count) return false;
    out = bytes_.substr(at_, count);
    at_ += count;
    return true;
  }
  // A text of a length byte and that many characters.
  bool Text(StreamedText kind, std::string& out) {
    std::string_view length;
    std::string_view chars;
    if (!Bytes(1, length)) return false;
    const std::size_t count = std::size_t{static_cast<unsigned char>(length[0])} *
                              (kind == StreamedText::Utf16 ? std::size_t{2} : std::size_t{1});
    if (!Bytes(count, chars)) return false;
    out = kind == StreamedText::Utf16 ? Utf8FromUtf16(chars) : Utf8FromWindows1252(chars);
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// A node's record: image, selected image, state and overlay indexes, its data, its count of
// children, then its text.
constexpr std::size_t kNodeCountAt = 20;
constexpr std::size_t kNodeTextAt = 24;

}  // namespace

std::vector<TreeNodeItem> ReadTreeNodes(std::string_view bytes, StreamedText text, bool& damaged) {
  damaged = false;
  std::vector<TreeNodeItem> nodes;
  Reader in(bytes);
  std::int32_t roots = 0;
  if (!in.Int32(roots) || roots < 0) {
    damaged = true;
    return nodes;
  }
  // The nodes still to read at each level; a node's children follow it.
  std::vector<std::int64_t> pending{roots};
  while (!pending.empty()) {
    if (pending.back() == 0) {
      pending.pop_back();
      continue;
    }
    --pending.back();
    std::int32_t size = 0;
    std::string_view record;
    if (!in.Int32(size) || size < static_cast<std::int32_t>(kNodeTextAt + 1) ||
        !in.Bytes(static_cast<std::size_t>(size), record)) {
      damaged = true;
      break;
    }
    Reader fields(record.substr(kNodeCountAt));
    std::int32_t children = 0;
    fields.Int32(children);
    TreeNodeItem node;
    node.level = static_cast<std::uint32_t>(pending.size() - 1);
    if (!fields.Text(text, node.text) || children < 0) {
      damaged = true;
      break;
    }
    nodes.push_back(std::move(node));
    if (children > 0) pending.push_back(children);
  }
  return nodes;
}

std::vector<ListViewItem> ReadListItems(std::string_view bytes, StreamedText text, bool& damaged) {
  damaged = false;
  std::vector<ListViewItem> items;
  Reader in(bytes);
  std::int32_t size = 0, count = 0;
  if (!in.Int32(size) || !in.Int32(count) || count < 0) {
    damaged = true;
    return items;
  }
  // Each item: image, state and overlay indexes, its count of sub-items, its data, its caption;
  // then the sub-items' texts.
  for (std::int32_t i = 0; i < count; ++i) {
    std::string_view head;
    if (!in.Bytes(20, head)) {
      damaged = true;
      break;
    }
    Reader fields(head.substr(12));
    std::int32_t sub_count = 0;
    fields.Int32(sub_count);
    ListViewItem item;
    if (sub_count < 0 || !in.Text(text, item.caption)) {
      damaged = true;
      break;
    }
    for (std::int32_t k = 0; k < sub_count; ++k) {
      std::string sub;
      if (!in.Text(text, sub)) {
        damaged = true;
        break;
      }
      item.sub_items.push_back(std::move(sub));
    }
    items.push_back(std::move(item));
    if (damaged) break;
  }
  return items;
}

}  // namespace lumivex
