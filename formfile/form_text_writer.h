#pragma once
// Writes the text form, one line per item, from the parts of a form that a
// reader hands over in stream order. Readers validate names and lengths before
// they hand anything over; the writer only lays the text out.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_lines.h"
#include "formfile/form_bytes.h"

namespace lumivex {

enum class ObjectKeyword { Object, Inherited, Inline };

class FormTextWriter {
 public:
  FormTextWriter() = default;
  // Writes text only, as TextLines::TextOnly.
  explicit FormTextWriter(TextLines lines) : lines_(std::move(lines)) {}

  // "object Name: TClass", "object TClass" when unnamed, " [n]" for a child position.
  void BeginObject(ObjectKeyword keyword, std::string_view name, std::string_view class_name,
                   std::optional<int64_t> position);
  void EndObject();

  // "Name = " on a new line; exactly one value follows.
  void BeginProperty(std::string_view name);

  // Values: a property's value, or one item of a list.
  void Integer(int64_t value);
  void Extended(const unsigned char* bytes);  // 10 bytes
  void Double(uint64_t bits);
  void Single(uint32_t bits);
  void Currency(int64_t scaled);
  void Date(uint64_t bits);
  void Literal(
      std::string_view text);  // written as it stands (numbers, plain strings of a text form)
  void AnsiString(std::string_view bytes);  // bytes, never transcoded
  void Utf16String(std::string_view little_endian);
  void Utf8String(std::string_view bytes);
  void CodeString(const std::u32string& codes);  // character codes of a text form's string
  void Ident(std::string_view name);
  void Boolean(bool value);
  void Nil();
  void Null();
  void Binary(std::string_view bytes);
  // The binary value of a text form between its braces: `runs` of
  // hexadecimal digits, `digits` in all, an even number (`lower` when any is
  // a lower-case letter); written as Binary writes the bytes they stand for.
  void HexDigits(const std::vector<std::string_view>& runs, std::size_t digits, bool lower);
  void Set(const std::vector<std::string_view>& members);
  void BeginList();
  void EndList();
  void BeginCollection();
  void BeginItem(std::optional<int64_t> index);  // its properties follow
  void EndItem();
  void EndCollection();

  // A line of a text form that is already what the calls of its role write
  // at this point, indentation included, taken whole in their place.
  enum class LineRole : std::uint8_t {
    Plain,             // BeginProperty and a value that opens nothing; a list item; a line
                       // of a binary value
    OpensList,         // BeginProperty and BeginList
    OpensCollection,   // BeginProperty and BeginCollection
    ClosesList,        // a list item and EndList
    OpensObject,       // BeginObject without a position
    OpensItem,         // BeginItem without an index
    Closes,            // EndObject or EndItem
    ClosesCollection,  // EndItem and EndCollection
  };
  // Lines of those roles, one after another, copied in one piece: `text`
  // holds them, each but the last followed by CR LF, `starts` says where
  // each begins in it (the first at 0) and `roles` what those that are not
  // Plain stand for, in their order.
  void CopyLines(std::string_view text, std::span<const std::uint32_t> starts,
                 std::span<const LineRole> roles);
  // Whether a string's code is written inside quotes, as the character it
  // is, rather than as a "#" code.
  static constexpr bool IsQuotedCode(std::uint32_t code) {
    return code >= 32 && code <= 255 && code != '\'';
  }
  // UTF-16 surrogates: a high one and a low one after it in a string are
  // written as the one code they stand for.
  static constexpr bool IsHighSurrogate(std::uint32_t code) {
    return code >= 0xD800 && code <= 0xDBFF;
  }
  static constexpr bool IsLowSurrogate(std::uint32_t code) {
    return code >= 0xDC00 && code <= 0xDFFF;
  }
  // How many lines CopyLines took.
  std::size_t CopiedLines() const { return copied_lines_; }
  // The digits on each line of a long binary value.
  static constexpr std::size_t kHexDigitsPerLine = 64;

  // Room for the text of a form read from `input_bytes` bytes.
  void Reserve(std::size_t input_bytes, bool binary);
  TextLines TakeLines();

  // Hands the text written so far to `sink` (and forgets it) whenever it has
  // grown to `piece` bytes, between lines; Flush hands over the rest. For a
  // writer made with TextLines::TextOnly.
  void StreamTo(std::function<void(std::string_view)> sink, std::size_t piece);
  void Flush();

 private:
  enum class Frame { Object, Property, List, Collection, Item };

  // Room for most lines; a longer one makes more as it goes.
  static constexpr std::size_t kLineRoom = 256;
  // The last line is written in place at the end of lines_: at_ is where
  // its next byte goes, limit_ the end of the room there.
  void BeginLine() {
    EndLine();
    // Only the last line is ever added to: the lines before a new one are done.
    if (lines_.Bytes() >= piece_) [[unlikely]] {
      Flush();
    }
    at_ = lines_.BeginLine(kLineRoom);
    limit_ = at_ + lines_.RoomAt(at_);
    line_open_ = true;
  }
  void EndLine() {
    if (line_open_) lines_.EndLine(at_);
    line_open_ = false;
  }
  // Room for `count` more bytes at at_.
  void Room(std::size_t count) {
    if (static_cast<std::size_t>(limit_ - at_) < count) MoreRoom(count);
  }
  void MoreRoom(std::size_t count);
  // Appends to the last line.
  void Put(std::string_view text) {
    Room(text.size());
    form_bytes::CopyShort(at_, text.data(), text.size());
    at_ += text.size();
  }
  void Put(char c) {
    Room(1);
    *at_++ = c;
  }
  // Put(a), Put(b), Put(c).
  void Put(std::string_view a, std::string_view b, std::string_view c) {
    Room(a.size() + b.size() + c.size());
    form_bytes::CopyShort(at_, a.data(), a.size());
    at_ += a.size();
    form_bytes::CopyShort(at_, b.data(), b.size());
    at_ += b.size();
    form_bytes::CopyShort(at_, c.data(), c.size());
    at_ += c.size();
  }
  // Room for `count` bytes at the end of the last line, to be written there at once.
  char* PutRoom(std::size_t count) {
    Room(count);
    char* const room = at_;
    at_ += count;
    return room;
  }
  void PutInteger(int64_t value);

  // The line a value goes on: a new one for a list item.
  void StartValue();
  void NewLine(int level, std::string_view text);
  std::string_view Indent(int level) {
    const std::size_t width = 2 * static_cast<std::size_t>(level);
    if (width > spaces_.size()) spaces_.assign(width + 64, ' ');
    return {spaces_.data(), width};
  }
  // Put(Indent(level)): a shallow indentation is stored as a whole run of
  // spaces, of which the bytes past its width are written over next.
  static constexpr std::size_t kSpaceRun = 32;
  static constexpr char kSpaces[kSpaceRun + 1] = "                                ";
  void PutIndent(int level) {
    const std::size_t width = 2 * static_cast<std::size_t>(level);
    if (width <= kSpaceRun) {
      Room(kSpaceRun);
      std::memcpy(at_, kSpaces, kSpaceRun);
      at_ += width;
    } else {
      Put(Indent(level));
    }
  }
  void Push(Frame frame) { frames_.push_back(frame); }
  // A frame that indents what follows, and its end.
  void Open(Frame frame) {
    Push(frame);
    ++level_;
  }
  void Close() {
    --level_;
    frames_.pop_back();
  }
  void EndValue();
  void OpenBlock(Frame frame, std::string_view opener);
  void CloseBlock(std::string_view closer);
  // A string value as quoted runs of the characters 32 to 255 (the quote
  // excepted) and "#" codes for everything else: BeginQuote, then Quote for
  // each code (QuoteBytes for bytes that stand for themselves), then EndQuote.
  void BeginQuote();
  void QuoteBytes(std::string_view bytes);
  void Quote(uint32_t code) {
    // Inside quotes, a character that stands for itself.
    if (quote_open_ && IsQuotedCode(code) && at_ != limit_) {
      *at_++ = static_cast<char>(code);
    } else {
      QuoteCode(code);
    }
  }
  void QuoteCode(uint32_t code);
  template <typename Units>
  void QuoteUtf16(std::size_t count, Units unit);
  void EndQuote();

  TextLines lines_;
  std::function<void(std::string_view)> sink_;
  std::size_t piece_ = SIZE_MAX;  // none without a sink
  std::string spaces_;
  std::vector<Frame> frames_;
  int level_ = 0;  // level of the next property, list item or collection item
  std::size_t copied_lines_ = 0;
  char* at_ = nullptr;
  char* limit_ = nullptr;
  bool line_open_ = false;
  bool quote_open_ = false;  // of the string being written: inside quotes
  bool quote_empty_ = true;  // nothing of it written yet
};

}  // namespace lumivex
