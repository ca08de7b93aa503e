// gen_form: writes large form files for the benchmarks, the same bytes for the
// same seed. Each form is written twice, as a binary form resource (BASE.dfm)
// and as its text form (BASE.txt); the settings shape writes one settings file.
//
//   gen_form [--seed N] mixed --lines N BASE         panels, notebooks, lists, glyphs
//   gen_form flat-collection --items N BASE          N empty items in one collection
//   gen_form deep-collection --items N --depth D BASE   N items D collections deep
//   gen_form tab-orders --items N BASE               N buttons in shuffled tab order
//   gen_form binary-value --bytes N BASE             one picture of N bytes
//   gen_form corpus --bytes N BASE                   real forms' mix: 96 % of the text in
//                                                    pictures and glyphs, N bytes of text
//   gen_form dense --items N BASE                    N components with long names, string
//                                                    lists on most, many pictures and glyphs
//   gen_form settings-blank --bytes N FILE           a settings file of N bytes of blank lines

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "shell/settings.h"

namespace {

// xorshift64*: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed * 2685821657736338717u + 1) {}
  uint64_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 2685821657736338717u;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  uint64_t state_;
};

// A file written through a large buffer.
class Output {
 public:
  explicit Output(const std::string& path) : file_(path, std::ios::binary | std::ios::trunc) {
    if (!file_) Die("cannot create " + path);
    path_ = path;
  }
  ~Output() { Flush(); }
  void Put(std::string_view s) {
    buffer_ += s;
    if (buffer_.size() >= (1u << 20)) Flush();
  }
  void Put(char c) { buffer_ += c; }
  uint64_t Offset() const { return written_ + buffer_.size(); }
  // Overwrites 4 bytes at `offset` (already flushed or still buffered).
  void Patch(uint64_t offset, uint32_t v) {
    char bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    if (offset >= written_) {
      std::memcpy(&buffer_[offset - written_], bytes, 4);
      return;
    }
    Flush();
    file_.seekp(static_cast<std::streamoff>(offset));
    file_.write(bytes, 4);
    file_.seekp(0, std::ios::end);
  }
  void Flush() {
    file_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    written_ += buffer_.size();
    buffer_.clear();
    if (!file_) Die("cannot write " + path_);
  }

  [[noreturn]] static void Die(const std::string& message) {
    std::cerr << "gen_form: " << message << '\n';
    std::exit(1);
  }

 private:
  std::ofstream file_;
  std::string path_;
  std::string buffer_;
  uint64_t written_ = 0;
};

// Writes one form in both layouts at once: the "TPF0" stream inside a binary
// form resource, and the text form with CR LF line ends.
class FormWriter {
 public:
  explicit FormWriter(const std::string& base) : bin_(base + ".dfm"), txt_(base + ".txt") {}

  void Begin(std::string_view form_class) {
    std::string name(form_class);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    bin_.Put("\xFF\x0A");
    bin_.Put('\0');
    bin_.Put(name);
    bin_.Put('\0');
    bin_.Put("\x30\x10");
    size_at_ = bin_.Offset();
    bin_.Put(std::string_view("\0\0\0\0", 4));
    bin_.Put("TPF0");
  }
  void Finish() {
    bin_.Patch(size_at_, static_cast<uint32_t>(bin_.Offset() - size_at_ - 4));
    bin_.Flush();
    if (have_last_) {
      txt_.Put(last_);
      txt_.Put("\r\n");
      have_last_ = false;
    }
    txt_.Flush();
  }
  uint64_t TextLines() const { return lines_; }
  uint64_t TextBytes() const { return txt_.Offset() + last_.size(); }

  // An object's properties follow; then its children; then EndObject.
  void BeginObject(std::string_view name, std::string_view class_name) {
    Short(class_name);
    Short(name);
    Line(name.empty() ? "object " + std::string(class_name)
                      : "object " + std::string(name) + ": " + std::string(class_name));
    ++level_;
    in_props_ = true;
  }
  // Ends the property list; children may follow.
  void Children() {
    if (in_props_) bin_.Put('\0');
    in_props_ = false;
  }
  void EndObject() {
    Children();
    bin_.Put('\0');
    --level_;
    Line("end");
  }

  void Int(std::string_view name, int64_t v) {
    Short(name);
    IntValue(v);
    Line(std::string(name) + " = " + std::to_string(v));
  }
  void Str(std::string_view name, std::string_view v) {
    Short(name);
    StrValue(v);
    Line(std::string(name) + " = " + Quoted(v));
  }
  void Ident(std::string_view name, std::string_view v) {
    Short(name);
    bin_.Put('\x07');
    Short(v);
    Line(std::string(name) + " = " + std::string(v));
  }
  void Bool(std::string_view name, bool v) {
    Short(name);
    bin_.Put(v ? '\x09' : '\x08');
    Line(std::string(name) + (v ? " = True" : " = False"));
  }
  void Set(std::string_view name, const std::vector<std::string>& members) {
    Short(name);
    bin_.Put('\x0B');
    std::string text = std::string(name) + " = [";
    for (size_t i = 0; i < members.size(); ++i) {
      Short(members[i]);
      text += (i ? ", " : "") + members[i];
    }
    bin_.Put('\0');
    Line(text + "]");
  }
  void Strings(std::string_view name, const std::vector<std::string>& items) {
    Short(name);
    bin_.Put('\x01');
    if (items.empty()) {
      bin_.Put('\0');
      Line(std::string(name) + " = ()");
      return;
    }
    Line(std::string(name) + " = (");
    ++level_;
    for (size_t i = 0; i < items.size(); ++i) {
      StrValue(items[i]);
      Line(Quoted(items[i]) + (i + 1 == items.size() ? ")" : ""));
    }
    --level_;
    bin_.Put('\0');
  }
  // Binary data in lines of 32 bytes, as designers store it.
  void Binary(std::string_view name, std::string_view bytes) {
    static const char* kHex = "0123456789ABCDEF";
    Short(name);
    bin_.Put('\x0A');
    Int32(static_cast<uint32_t>(bytes.size()));
    bin_.Put(bytes);
    if (bytes.empty()) {
      Line(std::string(name) + " = {}");
      return;
    }
    Line(std::string(name) + " = {");
    ++level_;
    std::string line;
    for (size_t i = 0; i < bytes.size(); i += 32) {
      line.clear();
      for (size_t j = i; j < bytes.size() && j < i + 32; ++j) {
        line += kHex[static_cast<unsigned char>(bytes[j]) >> 4];
        line += kHex[static_cast<unsigned char>(bytes[j]) & 15];
      }
      if (i + 32 >= bytes.size()) line += '}';
      Line(line);
    }
    --level_;
  }
  // A collection property: BeginItem/EndItem pairs, then EndCollection.
  void BeginCollection(std::string_view name) {
    Short(name);
    bin_.Put('\x0E');
    pending_ = std::string(name) + " = <";
    pending_level_ = level_;
    ++level_;
  }
  void BeginItem() {
    FlushPending();
    bin_.Put('\x01');
    Line("item");
    ++level_;
  }
  void EndItem() {
    bin_.Put('\0');
    --level_;
    Line("end");
  }
  void EndCollection() {
    bin_.Put('\0');
    --level_;
    if (!pending_.empty()) {
      std::string text = std::move(pending_) + ">";
      pending_.clear();
      Line(text, pending_level_);
    } else {
      last_ += '>';
    }
  }

 private:
  void Short(std::string_view s) {
    bin_.Put(static_cast<char>(s.size()));
    bin_.Put(s);
  }
  void Int32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bin_.Put(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  void IntValue(int64_t v) {
    if (v >= -128 && v <= 127) {
      bin_.Put('\x02');
      bin_.Put(static_cast<char>(v));
    } else if (v >= -32768 && v <= 32767) {
      bin_.Put('\x03');
      bin_.Put(static_cast<char>(v & 0xFF));
      bin_.Put(static_cast<char>((v >> 8) & 0xFF));
    } else {
      bin_.Put('\x04');
      Int32(static_cast<uint32_t>(v));
    }
  }
  void StrValue(std::string_view v) {
    if (v.size() > 255) Output::Die("string too long");
    bin_.Put('\x06');
    Short(v);
  }
  // Printable ASCII only (no line splits under 64 characters); a quote is
  // written #39, as the text form writes it.
  static std::string Quoted(std::string_view v) {
    std::string out;
    bool open = false;
    for (char c : v) {
      if (c == '\'') {
        if (open) out += '\'';
        out += "#39";
        open = false;
      } else {
        if (!open) out += '\'';
        out += c;
        open = true;
      }
    }
    if (open) out += '\'';
    return out.empty() ? "''" : out;
  }
  void FlushPending() {
    if (!pending_.empty()) {
      std::string text = std::move(pending_);
      pending_.clear();
      Line(text, pending_level_);
    }
  }
  // Lines are held back by one so that a closing ">" can join the last.
  void Line(const std::string& text) { Line(text, level_); }
  void Line(const std::string& text, int level) {
    FlushPending();
    if (have_last_) {
      txt_.Put(last_);
      txt_.Put("\r\n");
    }
    const int spaces = 2 * level;
    last_.assign(static_cast<size_t>(spaces), ' ');
    last_ += text;
    have_last_ = true;
    ++lines_;
  }

 private:
  Output bin_;
  Output txt_;
  uint64_t size_at_ = 0;
  int level_ = 0;
  bool in_props_ = false;
  std::string pending_;  // an opened collection's line, until its first item
  int pending_level_ = 0;
  std::string last_;
  bool have_last_ = false;
  uint64_t lines_ = 0;
};

// A Windows bitmap file of the given size and bit depth, with pixels of a few
// colours in runs, as icons and screenshots have them.
std::string Bitmap(Random& rnd, int width, int height, int bits) {
  const int palette = bits <= 8 ? (1 << bits) : 0;
  const int row = ((width * bits + 31) / 32) * 4;
  const uint32_t pixels = static_cast<uint32_t>(row * height);
  const uint32_t offset = 14 + 40 + static_cast<uint32_t>(palette) * 4;
  std::string b;
  auto u16 = [&](uint32_t v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>((v >> 8) & 0xFF);
  };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  b += "BM";
  u32(offset + pixels);
  u32(0);
  u32(offset);
  u32(40);
  u32(static_cast<uint32_t>(width));
  u32(static_cast<uint32_t>(height));
  u16(1);
  u16(static_cast<uint32_t>(bits));
  u32(0);
  u32(pixels);
  u32(2835);
  u32(2835);
  u32(static_cast<uint32_t>(palette));
  u32(0);
  for (int i = 0; i < palette; ++i) u32(static_cast<uint32_t>(rnd.Next() & 0xFFFFFF));
  char run = 0;
  for (uint32_t i = 0; i < pixels; ++i) {
    if (rnd.Below(8) == 0) run = static_cast<char>(rnd.Next());
    b += run;
  }
  return b;
}

// Glyph.Data: the bitmap's size, then the bitmap.
std::string Glyph(Random& rnd) {
  const int bits = rnd.Chance(60) ? 4 : 8;
  const int side = rnd.Chance(80) ? 16 : 32;
  std::string bmp = Bitmap(rnd, side * (rnd.Chance(30) ? 2 : 1), side, bits);
  std::string data(4, '\0');
  const auto n = static_cast<uint32_t>(bmp.size());
  for (std::size_t i = 0; i < 4; ++i) data[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
  return data + bmp;
}

// Picture.Data: the graphic's class name, its size, then the bitmap.
std::string Picture(Random& rnd, int width, int height) {
  std::string bmp = Bitmap(rnd, width, height, rnd.Chance(50) ? 8 : 24);
  std::string data = "\x07TBitmap";
  const auto n = static_cast<uint32_t>(bmp.size());
  for (int i = 0; i < 4; ++i) data += static_cast<char>((n >> (8 * i)) & 0xFF);
  return data + bmp;
}

const char* const kWords[] = {"Open", "Save",    "Close", "Print",    "Find",  "Replace",
                              "Name", "Address", "Total", "Cancel",   "Apply", "Options",
                              "Help", "Next",    "Back",  "Customer", "Order", "Invoice",
                              "Date", "Amount",  "Don't", "show",     "again", "file"};

std::string Words(Random& rnd, int lo, int hi) {
  std::string s;
  for (int n = rnd.Between(lo, hi); n > 0; --n) {
    if (!s.empty()) s += ' ';
    s += kWords[rnd.Below(static_cast<int>(std::size(kWords)))];
  }
  return s;
}

// The mixed form: what a large business application's main form holds.
class MixedForm {
 public:
  MixedForm(FormWriter& w, Random& rnd) : w_(w), rnd_(rnd) {}

  void Write(uint64_t target_lines) {
    w_.Begin("TMainForm");
    w_.BeginObject("MainForm", "TMainForm");
    w_.Int("Left", 192);
    w_.Int("Top", 107);
    w_.Int("Width", 1024);
    w_.Int("Height", 768);
    w_.Str("Caption", "Generated form");
    w_.Ident("Color", "clBtnFace");
    w_.Ident("Font.Charset", "DEFAULT_CHARSET");
    w_.Int("Font.Height", -11);
    w_.Str("Font.Name", "MS Sans Serif");
    w_.Set("Font.Style", {});
    w_.Bool("OldCreateOrder", false);
    w_.Ident("OnCreate", "FormCreate");
    w_.Int("PixelsPerInch", 96);
    w_.Int("TextHeight", 13);
    w_.Children();
    target_ = target_lines;
    while (w_.TextLines() < target_lines) Section(0);
    w_.EndObject();
    w_.Finish();
  }

 private:
  std::string Name(std::string_view prefix) { return std::string(prefix) + std::to_string(++n_); }

  void Bounds(int left_max = 600, int top_max = 400) {
    w_.Int("Left", rnd_.Between(0, left_max));
    w_.Int("Top", rnd_.Between(0, top_max));
    w_.Int("Width", rnd_.Between(20, 300));
    w_.Int("Height", rnd_.Between(13, 120));
  }

  // A container with children: a panel, a page control or a notebook.
  void Section(int depth) {
    const int pick = rnd_.Below(10);
    if (pick < 6 || depth >= 3) {
      w_.BeginObject(Name("Panel"), "TPanel");
      Bounds();
      w_.Ident("BevelOuter", "bvNone");
      w_.Int("TabOrder", tab_++ % 50);
      w_.Children();
      Children(depth);
      w_.EndObject();
    } else if (pick < 8) {
      w_.BeginObject(Name("PageControl"), "TPageControl");
      Bounds();
      w_.Int("TabOrder", tab_++ % 50);
      w_.Children();
      for (int p = rnd_.Between(2, 6); p > 0; --p) {
        w_.BeginObject(Name("TabSheet"), "TTabSheet");
        w_.Str("Caption", Words(rnd_, 1, 2));
        w_.Children();
        Children(depth);
        w_.EndObject();
      }
      w_.EndObject();
    } else {
      const bool tabbed = pick == 9;
      w_.BeginObject(Name(tabbed ? "TabbedNotebook" : "Notebook"),
                     tabbed ? "TTabbedNotebook" : "TNotebook");
      Bounds();
      w_.Int("TabOrder", tab_++ % 50);
      w_.Children();
      for (int p = rnd_.Between(2, 5); p > 0; --p) {
        w_.BeginObject("", tabbed ? "TTabPage" : "TPage");
        w_.Int("Left", 0);
        w_.Int("Top", 0);
        w_.Str("Caption", Words(rnd_, 1, 2) + " " + std::to_string(n_));
        w_.Children();
        Children(depth);
        w_.EndObject();
      }
      w_.EndObject();
    }
  }

  void Children(int depth) {
    int tab = 0;
    for (int c = rnd_.Between(3, 25); c > 0 && w_.TextLines() < target_; --c) {
      if (rnd_.Chance(6) && depth < 3) {
        Section(depth + 1);
      } else {
        Leaf(tab);
      }
    }
  }

  void Leaf(int& tab) {
    switch (rnd_.Below(20)) {
      case 0:
      case 1:
      case 2:
      case 3:
        w_.BeginObject(Name("Label"), "TLabel");
        Bounds();
        w_.Str("Caption", Words(rnd_, 1, 4) + ":");
        w_.Ident("FocusControl", "Edit" + std::to_string(n_ + 1));
        break;
      case 4:
      case 5:
      case 6:
        w_.BeginObject(Name("Edit"), "TEdit");
        Bounds();
        w_.Int("TabOrder", tab++);
        w_.Str("Text", rnd_.Chance(50) ? "" : Words(rnd_, 1, 3));
        if (rnd_.Chance(30)) w_.Ident("OnChange", "EditChange");
        break;
      case 7:
      case 8:
      case 9:
        w_.BeginObject(Name("Button"), "TButton");
        Bounds();
        w_.Str("Caption", "&" + Words(rnd_, 1, 2));
        w_.Int("TabOrder", tab++);
        w_.Ident("OnClick", "ButtonClick");
        break;
      case 10:
        w_.BeginObject(Name("CheckBox"), "TCheckBox");
        Bounds();
        w_.Str("Caption", Words(rnd_, 2, 5));
        w_.Bool("Checked", rnd_.Chance(50));
        w_.Ident("State", "cbChecked");
        w_.Int("TabOrder", tab++);
        break;
      case 11:
      case 12: {
        const bool memo = rnd_.Chance(40);
        w_.BeginObject(Name(memo ? "Memo" : "ListBox"), memo ? "TMemo" : "TListBox");
        Bounds();
        w_.Int("ItemHeight", 13);
        std::vector<std::string> items;
        for (int i = rnd_.Between(2, 30); i > 0; --i) items.push_back(Words(rnd_, 1, 6));
        w_.Strings(memo ? "Lines.Strings" : "Items.Strings", items);
        w_.Int("TabOrder", tab++);
        break;
      }
      case 13: {
        w_.BeginObject(Name("ComboBox"), "TComboBox");
        Bounds();
        w_.Ident("Style", "csDropDownList");
        std::vector<std::string> items;
        for (int i = rnd_.Between(2, 12); i > 0; --i) items.push_back(Words(rnd_, 1, 2));
        w_.Strings("Items.Strings", items);
        w_.Int("TabOrder", tab++);
        break;
      }
      case 14:
      case 15: {
        const bool speed = rnd_.Chance(50);
        w_.BeginObject(Name(speed ? "SpeedButton" : "BitBtn"), speed ? "TSpeedButton" : "TBitBtn");
        Bounds();
        w_.Str("Hint", Words(rnd_, 1, 4));
        w_.Binary("Glyph.Data", Glyph(rnd_));
        if (speed) {
          w_.Int("NumGlyphs", 2);
          w_.Ident("OnClick", "SpeedButtonClick");
        } else {
          w_.Int("TabOrder", tab++);
        }
        break;
      }
      case 16:
        w_.BeginObject(Name("Image"), "TImage");
        Bounds();
        if (rnd_.Chance(15)) {
          w_.Binary("Picture.Data", Picture(rnd_, rnd_.Between(16, 128), rnd_.Between(16, 96)));
        }
        w_.Bool("Stretch", true);
        break;
      case 17: {
        w_.BeginObject(Name("ListView"), "TListView");
        Bounds();
        w_.BeginCollection("Columns");
        for (int i = rnd_.Between(2, 6); i > 0; --i) {
          w_.BeginItem();
          w_.Str("Caption", Words(rnd_, 1, 2));
          w_.Int("Width", rnd_.Between(40, 200));
          w_.EndItem();
        }
        w_.EndCollection();
        w_.Ident("ViewStyle", "vsReport");
        w_.Int("TabOrder", tab++);
        break;
      }
      default:
        w_.BeginObject(Name("Shape"), "TShape");
        Bounds();
        w_.Ident("Brush.Color", "clNavy");
        w_.Ident("Shape", "stRoundRect");
        break;
    }
    w_.EndObject();
  }

  FormWriter& w_;
  Random& rnd_;
  uint64_t target_ = 0;
  int n_ = 0;
  int tab_ = 0;
};

void OneComponentForm(FormWriter& w, std::string_view klass) {
  w.Begin("TForm1");
  w.BeginObject("Form1", "TForm1");
  w.Str("Caption", "Generated form");
  w.Children();
  w.BeginObject(std::string(klass) + "1", klass);
}

void EndOneComponentForm(FormWriter& w) {
  w.EndObject();
  w.EndObject();
  w.Finish();
}

// `items` empty items in the innermost of `depth` nested collections, each
// outer one holding one item that holds the next.
void DeepCollection(FormWriter& w, int64_t items, int depth) {
  OneComponentForm(w, "TCollectionOwner");
  for (int d = 0; d < depth; ++d) {
    w.BeginCollection("Items");
    if (d + 1 < depth) w.BeginItem();
  }
  for (int64_t i = 0; i < items; ++i) {
    w.BeginItem();
    w.EndItem();
  }
  for (int d = depth - 1; d >= 0; --d) {
    w.EndCollection();
    if (d > 0) w.EndItem();
  }
  EndOneComponentForm(w);
}

void TabOrders(FormWriter& w, Random& rnd, int64_t items) {
  w.Begin("TForm1");
  w.BeginObject("Form1", "TForm1");
  w.Str("Caption", "Generated form");
  w.Children();
  std::vector<int64_t> order(static_cast<size_t>(items));
  for (int64_t i = 0; i < items; ++i) order[static_cast<size_t>(i)] = i;
  for (int64_t i = items - 1; i > 0; --i) {
    std::swap(order[static_cast<size_t>(i)], order[rnd.Next() % static_cast<uint64_t>(i + 1)]);
  }
  for (int64_t i = 0; i < items; ++i) {
    w.BeginObject("Button" + std::to_string(i + 1), "TButton");
    w.Int("TabOrder", order[static_cast<size_t>(i)]);
    w.EndObject();
  }
  w.EndObject();
  w.Finish();
}

void BinaryValue(FormWriter& w, Random& rnd, int64_t bytes) {
  OneComponentForm(w, "TImage");
  std::string data(static_cast<size_t>(bytes), '\0');
  for (char& c : data) c = static_cast<char>(rnd.Next() >> 56);
  w.Binary("Picture.Data", data);
  EndOneComponentForm(w);
}

// Picture.Data of about `bytes` bytes: a 24-bit bitmap as wide as a screen
// capture and as high as it takes.
std::string PictureOfSize(Random& rnd, int64_t bytes) {
  const int width = 320;
  const int row = ((width * 24 + 31) / 32) * 4;
  const int height = std::max<int>(1, static_cast<int>(bytes / row));
  std::string bmp = Bitmap(rnd, width, height, 24);
  std::string data = "\x07TBitmap";
  const auto n = static_cast<uint32_t>(bmp.size());
  for (int i = 0; i < 4; ++i) data += static_cast<char>((n >> (8 * i)) & 0xFF);
  return data + bmp;
}

// A long component name, as generated code and naming rules make them.
std::string LongName(Random& rnd, std::string_view kind, int n) {
  static const char* const kParts[] = {"Customer", "Invoice", "Address", "Shipping", "Payment",
                                       "Detail",   "Summary", "Header",  "Footer",   "Primary",
                                       "Billing",  "Account", "Contact", "Archive",  "Pending"};
  std::string name(kind);
  for (int i = rnd.Between(2, 4); i > 0; --i) {
    name += kParts[rnd.Below(static_cast<int>(std::size(kParts)))];
  }
  return name + std::to_string(n);
}

// Real forms' mix, measured from the text of the ten largest forms of a
// corpus of 64: 96 % of the bytes in binary values (pictures, glyphs, image
// lists), 3.5 % in plain properties, 0.2 % in object lines, next to nothing in
// string lists; one binary value for every five components, and of the values
// 18 % over 65,528 hex digits (median 11,684 digits, a tenth over 155,000).
// At 40 MB it has about 2,300 components.
void CorpusForm(FormWriter& w, Random& rnd, int64_t bytes) {
  w.Begin("TMainForm");
  w.BeginObject("MainForm", "TMainForm");
  w.Int("Left", 192);
  w.Int("Top", 107);
  w.Int("Width", 800);
  w.Int("Height", 600);
  w.Str("Caption", "Generated form");
  w.Ident("Color", "clBtnFace");
  w.Int("PixelsPerInch", 96);
  w.Int("TextHeight", 13);
  w.Children();
  int n = 0;
  while (static_cast<int64_t>(w.TextBytes()) < bytes) {
    ++n;
    const int pick = rnd.Below(5);
    const char* klass = pick == 0 ? "TImage" : pick == 1 ? "TSpeedButton" : "TPanel";
    w.BeginObject(std::string(klass + 1) + std::to_string(n), klass);
    w.Int("Left", rnd.Between(0, 600));
    w.Int("Top", rnd.Between(0, 400));
    w.Int("Width", rnd.Between(20, 300));
    w.Int("Height", rnd.Between(13, 120));
    w.Ident("Anchors", "akLeft");
    w.Str("Hint", Words(rnd, 1, 3));
    w.Bool("ParentShowHint", false);
    w.Bool("ShowHint", true);
    w.Ident("Font.Charset", "DEFAULT_CHARSET");
    w.Ident("Font.Color", "clWindowText");
    w.Int("Font.Height", -11);
    w.Str("Font.Name", "MS Sans Serif");
    w.Set("Font.Style", {"fsBold"});
    if (pick == 0) {
      // Hex digits per value: 30 % 1,000-3,000, 30 % 8,000-16,000, 22 % up to
      // 60,000, 13 % 70,000-200,000, 5 % up to 500,000.
      const int band = rnd.Below(100);
      const int digits = band < 30   ? rnd.Between(1000, 3000)
                         : band < 60 ? rnd.Between(8000, 16000)
                         : band < 82 ? rnd.Between(16000, 60000)
                         : band < 95 ? rnd.Between(70000, 200000)
                                     : rnd.Between(200000, 500000);
      w.Binary("Picture.Data", PictureOfSize(rnd, digits / 2));
    } else if (pick == 1) {
      w.Int("NumGlyphs", 2);
    }
    w.EndObject();
  }
  w.EndObject();
  w.Finish();
}

// The dense form: 100,000 components make about 40 MB of text. Long names,
// string lists on two components of three, and a picture or glyph on one in
// 250 (400 of them), a third of those over 65,528 hex digits.
void DenseForm(FormWriter& w, Random& rnd, int64_t components) {
  w.Begin("TMainForm");
  w.BeginObject("MainForm", "TMainForm");
  w.Int("Width", 1024);
  w.Int("Height", 768);
  w.Str("Caption", "Generated form");
  w.Children();
  int64_t n = 0;
  while (n < components) {
    w.BeginObject(LongName(rnd, "Panel", static_cast<int>(++n)), "TPanel");
    w.Int("Left", rnd.Between(0, 600));
    w.Int("Top", rnd.Between(0, 400));
    w.Int("Width", rnd.Between(200, 600));
    w.Int("Height", rnd.Between(100, 400));
    w.Int("TabOrder", static_cast<int>(n % 40));
    w.Children();
    for (int c = rnd.Between(5, 30); c > 0 && n < components; --c) {
      const int pick = rnd.Below(500);
      const bool list = rnd.Chance(67);
      const char* klass = pick == 0   ? "TImage"
                          : pick == 1 ? "TBitBtn"
                          : list      ? "TListBox"
                                      : "TEdit";
      w.BeginObject(LongName(rnd, klass + 1, static_cast<int>(++n)), klass);
      w.Int("Left", rnd.Between(0, 600));
      w.Int("Top", rnd.Between(0, 400));
      w.Int("Width", rnd.Between(20, 300));
      w.Int("Height", rnd.Between(13, 120));
      w.Str("Hint", Words(rnd, 1, 4));
      if (pick == 0 || pick == 1) {
        const bool large = rnd.Below(3) == 0;
        w.Binary(pick == 0 ? "Picture.Data" : "Glyph.Data",
                 large ? PictureOfSize(rnd, rnd.Between(36000, 40000)) : Glyph(rnd));
      }
      if (list) {
        std::vector<std::string> items;
        for (int i = rnd.Between(2, 10); i > 0; --i) items.push_back(Words(rnd, 1, 4));
        w.Strings("Items.Strings", items);
      }
      if (pick != 0) w.Int("TabOrder", c);
      w.EndObject();
    }
    w.EndObject();
  }
  w.EndObject();
  w.Finish();
}

// A settings file whose lines are all blank, scrambled as the converter
// writes them.
// Six option lines, blank lines up to `bytes`, then the three lists: a settings
// file whose blank lines, before the first list, are read and not kept.
void SettingsBlank(const std::string& path, int64_t bytes) {
  const std::string lists =
      "(*TComponents*)\r\nTTimer\r\n(*TControls*)\r\nTLabel\r\n(*TWinControls*)\r\nTButton\r\n";
  std::string text = "t\r\na\r\na\r\nf\r\nt\r\nt\r\n";
  text.reserve(static_cast<size_t>(bytes) + lists.size());
  while (static_cast<int64_t>(text.size()) + 2 <= bytes) text += "\r\n";
  text += lists;
  Output out(path);
  out.Put(lumivex::ScrambleStream(lumivex::kSettingsKey, text));
}

[[noreturn]] void Usage() {
  std::cerr << "usage: gen_form [--seed N] SHAPE [--lines N] [--items N] [--depth N] [--bytes N] "
               "OUT\n"
               "shapes: mixed, corpus, dense, flat-collection, deep-collection, tab-orders, "
               "binary-value, settings-blank\n";
  std::exit(2);
}

int64_t Number(const char* s) {
  char* end = nullptr;
  const long long v = std::strtoll(s, &end, 10);
  if (end == s || *end != '\0' || v < 0) Usage();
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t seed = 1;
  int64_t lines = 100000, items = 100000, depth = 100, bytes = 1 << 20;
  std::string shape, out;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> int64_t {
      if (++i >= argc) Usage();
      return Number(argv[i]);
    };
    if (arg == "--seed") {
      seed = static_cast<uint64_t>(value());
    } else if (arg == "--lines") {
      lines = value();
    } else if (arg == "--items") {
      items = value();
    } else if (arg == "--depth") {
      depth = value();
    } else if (arg == "--bytes") {
      bytes = value();
    } else if (shape.empty()) {
      shape = arg;
    } else if (out.empty()) {
      out = arg;
    } else {
      Usage();
    }
  }
  if (shape.empty() || out.empty() || depth < 1) Usage();
  Random rnd(seed);
  if (shape == "settings-blank") {
    SettingsBlank(out, bytes);
    return 0;
  }
  FormWriter w(out);
  if (shape == "mixed") {
    MixedForm(w, rnd).Write(static_cast<uint64_t>(lines));
  } else if (shape == "corpus") {
    CorpusForm(w, rnd, bytes);
  } else if (shape == "dense") {
    DenseForm(w, rnd, items);
  } else if (shape == "flat-collection") {
    DeepCollection(w, items, 1);
  } else if (shape == "deep-collection") {
    DeepCollection(w, items, static_cast<int>(depth));
  } else if (shape == "tab-orders") {
    TabOrders(w, rnd, items);
  } else if (shape == "binary-value") {
    BinaryValue(w, rnd, bytes);
  } else {
    Usage();
  }
  return 0;
}
