/*
 * Reads a binary form stream byte by byte and reports its parts, in stream order, to an output
 * object: one that writes text or one whose methods do nothing. The reader is a template over that
 * object, so checking and writing run the same code and raise the same errors. It moves one
 * position forward through the stream and keeps open objects, lists and collections on an explicit
 * stack. For a stream wrapped in a 16-bit resource, the header is parsed and its size compared
 * with the file before the stream inside is cut out.
 */
#include "formfile/form_stream.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/little_endian.h"
#include "formfile/form_bytes.h"
#include "formfile/form_syntax.h"

namespace lumivex {
namespace {

// Value types of the stream, by their byte.
enum ValueType : uint8_t {
  // This byte also ends a list, a collection and an object's children, so it is reported as a null
  // value only where it stands as a property's value.
  kNull = 0,
  kList = 1,
  kInt8 = 2,
  kInt16 = 3,
  kInt32 = 4,
  kExtended = 5,
  kString = 6,
  kIdent = 7,
  kFalse = 8,
  kTrue = 9,
  kBinary = 10,
  kSet = 11,
  kLString = 12,
  kNil = 13,
  kCollection = 14,
  kSingle = 15,
  kCurrency = 16,
  kDate = 17,
  kWString = 18,
  kInt64 = 19,
  kUtf8String = 20,
  kDouble = 21,
};

// Filer flags, in the low half of a prefix byte 0xF0..0xF7 before a component.
constexpr uint8_t kFlagInherited = 1;
// With this flag an integer value stands between the prefix byte and the class name: 0xF2, 2, 3
// gives child position 3.
constexpr uint8_t kFlagChildPosition = 2;
constexpr uint8_t kFlagInline = 4;

// A form's parts as the stream holds them, for a reader that only checks it.
struct FormChecker {
  // The reader calls these by name at compile time, so a new call on its output needs a
  // counterpart here as well as in the writer.
  void BeginObject(ObjectKeyword, std::string_view, std::string_view, std::optional<int64_t>) {}
  void EndObject() {}
  void BeginProperty(std::string_view) {}
  void Integer(int64_t) {}
  void Extended(const unsigned char*) {}
  void Double(uint64_t) {}
  void Single(uint32_t) {}
  void Currency(int64_t) {}
  void Date(uint64_t) {}
  void AnsiString(std::string_view) {}
  void Utf16String(std::string_view) {}
  void Utf8String(std::string_view) {}
  void Ident(std::string_view) {}
  void Boolean(bool) {}
  void Nil() {}
  void Null() {}
  void Binary(std::string_view) {}
  void Set(const std::vector<std::string_view>&) {}
  void BeginList() {}
  void EndList() {}
  void BeginCollection() {}
  void BeginItem(std::optional<int64_t>) {}
  void EndItem() {}
  void EndCollection() {}
};

// Every check is the reader's: given the same bytes, it fails for a checker
// exactly where it fails for a writer.
template <typename Out>
class StreamReader {
 public:
  // The file offset is where the stream begins in its file and is added to every reported
  // position. With a stream starting at byte 15, an error at stream byte 4 is reported at 19.
  StreamReader(std::string_view stream, Out& out, uint64_t file_offset)
      : data_(stream), out_(out), file_offset_(file_offset) {}

  void ReadForm() {
    if (Take(4) != "TPF0") Invalid(0, "the stream does not begin with TPF0");
    Component();
    // One root component is the whole form, so bytes left over are an error.
    if (pos_ != data_.size()) Invalid(pos_, "data after the end of the form");
  }

 private:
  [[noreturn]] void Invalid(size_t at, const std::string& detail) const {
    ThrowInvalidStreamAt(file_offset_ + at, detail);
  }

  const char* End() const { return data_.data() + data_.size(); }

  // Returns a view into the stream, without copying, and steps past it; the stream must outlive
  // what is made of the view.
  std::string_view Take(size_t count) {
    // Comparing with the bytes left, rather than adding count to the position, cannot overflow,
    // since the position never passes the end.
    if (count > data_.size() - pos_) [[unlikely]] {
      TakeTooMuch(count);
    }
    const std::string_view bytes(data_.data() + pos_, count);
    pos_ += count;
    return bytes;
  }
  [[noreturn]] [[gnu::noinline]] void TakeTooMuch(size_t count) const {
    Invalid(pos_, "the data ends inside a value (" + std::to_string(count) + " bytes needed, " +
                      std::to_string(data_.size() - pos_) + " left)");
  }
  uint8_t Peek() const {
    if (pos_ >= data_.size()) Invalid(pos_, "the data ends before the form does");
    return static_cast<uint8_t>(data_[pos_]);
  }
  uint8_t Byte() {
    const uint8_t b = Peek();
    ++pos_;
    return b;
  }
  uint64_t Unsigned(size_t count) { return LoadLittleEndian(Take(count)); }
  std::string_view ShortString() { return Take(Byte()); }
  std::string_view LongBytes() { return Take(Unsigned(4)); }

  // Counts open objects, lists and collections. It is called before the output hears of the new
  // level, and each call is matched by Leave when that level's end byte is read.
  void Enter() {
    if (++depth_ > kMaxFormNesting) {
      Invalid(pos_, "nested deeper than " + std::to_string(kMaxFormNesting) + " levels");
    }
  }
  void Leave() { --depth_; }

  static bool IsSmallInteger(uint8_t type) {
    return type == kInt8 || type == kInt16 || type == kInt32;
  }

  // The casts to signed types extend the sign: the byte 0xFF becomes -1, and the word 0xFFFE
  // becomes -2. The type byte is already consumed, hence the position less one in the error.
  int64_t IntegerOf(uint8_t type) {
    switch (type) {
      case kInt8:
        return static_cast<int8_t>(Unsigned(1));
      case kInt16:
        return static_cast<int16_t>(Unsigned(2));
      case kInt32:
        return static_cast<int32_t>(Unsigned(4));
      case kInt64:
        return static_cast<int64_t>(Unsigned(8));
      default:
        Invalid(pos_ - 1, "value type " + std::to_string(type) + " is not an integer");
    }
  }

  // Child positions and collection item indexes.
  std::optional<int64_t> OptionalIndex() {
    // Nothing is consumed when the next byte is not an 8, 16 or 32-bit integer type, so the caller
    // can read that byte as something else. A 64-bit integer is not taken as an index.
    if (!IsSmallInteger(Peek())) return std::nullopt;
    return IntegerOf(Byte());
  }

  // What is being read, innermost last: nesting lives in this stack, not in
  // the reader's own calls.
  enum class Frame : uint8_t { ObjectProperties, ObjectChildren, List, Collection, ItemProperties };

  // The form and everything inside it, in stream order.
  void Component() {
    // Each turn handles one element of the innermost frame. Handlers may push to this vector,
    // which can move its elements, so the top is looked up afresh rather than held by reference.
    std::vector<Frame> open;
    BeginComponent(open);
    while (!open.empty()) {
      switch (open.back()) {
        case Frame::ObjectProperties:
        case Frame::ItemProperties: {
          // Name and value pairs up to an empty name.
          const size_t at = pos_;
          const std::string_view name = ShortString();
          if (name.empty()) {
            if (open.back() == Frame::ObjectProperties) {
              // The frame is changed in place, as the children belong to the same object. An
              // object with no properties and no children therefore ends in two zero bytes: one
              // for the properties, one for the children.
              open.back() = Frame::ObjectChildren;
            } else {
              out_.EndItem();
              open.pop_back();
            }
            break;
          }
          if (!form_bytes::IsDottedName(name, End()))
            Invalid(at, "the property name is not an identifier");
          out_.BeginProperty(name);
          // A list or collection is only opened here; its contents are read by later turns, and
          // this property frame resumes once they are closed.
          Value(Byte(), open);
          break;
        }
        case Frame::ObjectChildren:
          if (Peek() != kNull) {
            BeginComponent(open);
          } else {
            ++pos_;
            out_.EndObject();
            Leave();
            open.pop_back();
          }
          break;
        case Frame::List:
          if (Peek() != kNull) {
            Value(Byte(), open);
          } else {
            ++pos_;
            out_.EndList();
            Leave();
            open.pop_back();
          }
          break;
        case Frame::Collection:
          if (Peek() != kNull) {
            // The index is optional: 2, 5, 1 opens an item with index 5, while a bare 1 opens one
            // without.
            const std::optional<int64_t> index = OptionalIndex();
            if (Byte() != kList) Invalid(pos_ - 1, "the collection item is not a list");
            out_.BeginItem(index);
            // Items are not counted by Enter. Each sits directly on a collection that is, so the
            // stack holds at most two frames per counted level.
            open.push_back(Frame::ItemProperties);
          } else {
            ++pos_;
            out_.EndCollection();
            Leave();
            open.pop_back();
          }
          break;
      }
    }
  }

  // A component's prefix, class and name; its properties follow.
  void BeginComponent(std::vector<Frame>& open) {
    Enter();
    ObjectKeyword keyword = ObjectKeyword::Object;
    std::optional<int64_t> position;
    // Without a prefix this byte is the length of the class name; a high half of 0xF marks it as a
    // prefix instead.
    if ((Peek() & 0xF0) == 0xF0) {
      const uint8_t flags = Byte() & 0x0F;
      if ((flags & ~(kFlagInherited | kFlagChildPosition | kFlagInline)) != 0) {
        Invalid(pos_ - 1, "filer flags " + std::to_string(flags) + " unknown");
      }
      if ((flags & kFlagChildPosition) != 0) {
        position = OptionalIndex();
        if (!position) Invalid(pos_, "the child position is not an integer");
      }
      // Inline wins when both flags are set, so a prefix of 0xF5 gives Inline, not Inherited.
      if ((flags & kFlagInline) != 0) {
        keyword = ObjectKeyword::Inline;
      } else if ((flags & kFlagInherited) != 0) {
        keyword = ObjectKeyword::Inherited;
      }
    }
    const size_t class_at = pos_;
    const std::string_view class_name = ShortString();
    if (!form_bytes::IsName(class_name, End()))
      Invalid(class_at, "the class name is not an identifier");
    const size_t name_at = pos_;
    const std::string_view name = ShortString();
    // The component name may be empty, unlike the class name, which is always checked.
    if (!name.empty() && !form_bytes::IsName(name, End())) {
      Invalid(name_at, "the component name is not an identifier");
    }
    out_.BeginObject(keyword, name, class_name, position);
    open.push_back(Frame::ObjectProperties);
  }

  // A value of `type`; a list or collection is opened on `open`.
  void Value(uint8_t type, std::vector<Frame>& open) {
    switch (type) {
      case kNull:
        out_.Null();
        return;
      case kList:
        Enter();
        out_.BeginList();
        open.push_back(Frame::List);
        return;
      case kInt8:
      case kInt16:
      case kInt32:
      case kInt64:
        out_.Integer(IntegerOf(type));
        return;
      case kExtended:
        out_.Extended(reinterpret_cast<const unsigned char*>(Take(10).data()));
        return;
      case kString:
        out_.AnsiString(ShortString());
        return;
      case kIdent: {
        const std::string_view name = ShortString();
        // The position has moved past the name, so going back by its size and one more byte points
        // the error at the length byte.
        if (!form_bytes::IsDottedName(name, End()))
          Invalid(pos_ - name.size() - 1, "not an identifier");
        out_.Ident(name);
        return;
      }
      case kFalse:
      case kTrue:
        out_.Boolean(type == kTrue);
        return;
      case kBinary:
        out_.Binary(LongBytes());
        return;
      case kSet: {
        // One vector serves every set, to reuse its memory. Its contents last only until the next
        // set is read, so the output must finish with them during the call.
        std::vector<std::string_view>& members = members_;
        members.clear();
        // Members are short strings ended by an empty one, so a set with no members is a single
        // zero byte.
        for (;;) {
          const std::string_view member = ShortString();
          if (member.empty()) break;
          if (!form_bytes::IsName(member, End())) {
            Invalid(pos_ - member.size() - 1, "the set member is not an identifier");
          }
          members.push_back(member);
        }
        out_.Set(members);
        return;
      }
      case kLString:
        out_.AnsiString(LongBytes());
        return;
      case kNil:
        out_.Nil();
        return;
      case kCollection:
        Enter();
        out_.BeginCollection();
        open.push_back(Frame::Collection);
        return;
      case kSingle:
        out_.Single(static_cast<uint32_t>(Unsigned(4)));
        return;
      case kCurrency:
        out_.Currency(static_cast<int64_t>(Unsigned(8)));
        return;
      case kDate:
        out_.Date(Unsigned(8));
        return;
      case kWString: {
        const uint64_t units = Unsigned(4);
        // The count is in 16-bit units. Dividing the bytes left by two tests it before it is
        // doubled, and the error points at the four-byte count.
        if (units > (data_.size() - pos_) / 2) {
          Invalid(pos_ - 4, "the wide string is longer than the data");
        }
        out_.Utf16String(Take(2 * units));
        return;
      }
      case kUtf8String:
        out_.Utf8String(LongBytes());
        return;
      case kDouble:
        out_.Double(Unsigned(8));
        return;
      default:
        Invalid(pos_ - 1, "value type " + std::to_string(type) + " unknown");
    }
  }

  std::string_view data_;
  size_t pos_ = 0;
  Out& out_;
  uint64_t file_offset_;
  int depth_ = 0;
  std::vector<std::string_view> members_;  // of the set being read
};

}  // namespace

// With `whole` false, `first` may be only the start of a file, and an empty result asks for more
// bytes. With `whole` true nothing more can come, so a header cut short raises an error and a
// result is always returned.
std::optional<ResourceHeader> ReadResourceHeader(std::string_view first, bool whole) {
  size_t pos = 0;
  bool short_of_bytes = false;
  auto take = [&](size_t count) {
    if (count > first.size() - pos) {
      if (!whole) {
        // The flag stays set, so several reads can be made in a row and tested once after the
        // last.
        short_of_bytes = true;
        return std::string_view();
      }
      ThrowInvalidStreamAt(pos, "the resource header is cut short");
    }
    const std::string_view bytes = first.substr(pos, count);
    pos += count;
    return bytes;
  };
  // The type is an ordinal (0xFF and a word) and must be RT_RCDATA.
  const std::string_view marker = take(1), type = take(2);
  if (short_of_bytes) return std::nullopt;
  if (marker != "\xFF" || LoadLittleEndian(type) != 10) {
    ThrowInvalidStreamAt(0, "the resource is not of type 10 (RCDATA)");
  }
  const std::string_view name = take(1);
  if (short_of_bytes) return std::nullopt;
  if (name == "\xFF") {
    take(2);  // the name as an ordinal
  } else {
    // The byte just taken is the name's first character, so the search starts one back; an empty
    // name is a lone zero byte. A header with the name FORM1 takes 3 + 6 + 2 + 4 = 15 bytes.
    const size_t end = first.find('\0', pos - 1);
    if (end == std::string_view::npos) {
      if (!whole) return std::nullopt;
      ThrowInvalidStreamAt(pos - 1, "the resource name has no end");
    }
    pos = end + 1;
  }
  take(2);  // memory flags
  const std::string_view size = take(4);
  if (short_of_bytes) return std::nullopt;
  return ResourceHeader{pos, LoadLittleEndian(size)};
}

void CheckResourceSize(const ResourceHeader& header, std::uint64_t file_size) {
  // The subtraction is unsigned, so the file size must not be less than the header length.
  const std::uint64_t follow = file_size - header.length;
  if (header.stream_size != follow) {
    // The size is the header's last field, so its four bytes begin at the length less four.
    ThrowInvalidStreamAt(header.length - 4,
                         "the resource size " + std::to_string(header.stream_size) +
                             " is not the " + std::to_string(follow) + " bytes that follow");
  }
}

std::string_view FormResourceStream(std::string_view file) {
  // Dereferencing at once is sound because passing true means the call either returns a header or
  // raises an error.
  const ResourceHeader header = *ReadResourceHeader(file, true);
  CheckResourceSize(header, file.size());
  return file.substr(header.length);
}

// Output is produced while reading, so a malformed stream can leave part of a form in `out` when
// the error is raised. Run CheckFormStream first where that matters.
void ReadFormStream(std::string_view stream, FormTextWriter& out, uint64_t file_offset) {
  StreamReader<FormTextWriter>(stream, out, file_offset).ReadForm();
}

// Returns normally only if the stream is well formed to its last byte.
void CheckFormStream(std::string_view stream, uint64_t file_offset) {
  FormChecker checker;
  StreamReader<FormChecker>(stream, checker, file_offset).ReadForm();
}

}  // namespace lumivex
