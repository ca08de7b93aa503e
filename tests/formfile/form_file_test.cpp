/*
 * Checks how form files, binary streams and text alike, become the lines of one text grammar, and
 * how bad input is refused. Small helpers put streams together byte by byte, wrap a single
 * property value in a whole form, and turn the result or the caught EFormFileError into a string
 * that tables of cases can compare. The same bytes go through several entries: FormTextFromBytes
 * gives lines, FormText checks first and then writes pieces, ReadTextForm feeds a FormTextWriter,
 * and LoadFormFile starts from a path. Number formatting is held against exact arithmetic,
 * std::to_chars and strtold. Tests that need the Free Pascal encoder, an 80-bit long double or the
 * corpus skip themselves when it is absent.
 */
#include "formfile/form_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "formfile/form_float.h"
#include "formfile/form_text_reader.h"
#include "support/files.h"

namespace lumivex {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;

// ---------------------------------------------------------------- helpers

Lines SplitLines(std::string_view text) {
  // Splits at LF and drops one CR before it, so CR LF and LF texts give equal lines. A final line
  // end adds no empty line, and a last line without one still counts: "a\r\n\nb" gives "a", "" and
  // "b".
  Lines lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    // On a last line without LF, end is the size of the text and end + 1 would be one too many.
    // remove_prefix must not be given more than the view holds, hence the minimum.
    text.remove_prefix(std::min(text.size(), end + 1));
  }
  return lines;
}

// Puts the line end after the last line too, as the form writer does, so the result can be
// compared with written text and SplitLines gives the same lines back.
std::string Join(const Lines& lines, std::string_view line_end) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += line_end;
  }
  return text;
}

// Takes ints so that zeros and values above 127 can be written plainly. A string literal would
// stop at its first zero byte when converted to std::string.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (const int b : bytes) out += static_cast<char>(b);
  return out;
}

// A string as the stream stores names: one length byte, then the characters. Short("P") is 01 50,
// and Short("") is a single zero byte, which is also what ends a list. The length must stay at or
// below 255 to fit its byte.
std::string Short(std::string_view s) {
  return static_cast<char>(s.size()) + std::string(s);
}

// Takes the lowest byte first and shifts the rest down, count times, so higher bytes beyond count
// are dropped. LittleEndian(1000, 4) is E8 03 00 00. Negative numbers are passed as their two's
// complement in uint64_t.
std::string LittleEndian(uint64_t value, int count) {
  std::string out;
  for (int i = 0; i < count; ++i, value >>= 8) out += static_cast<char>(value & 0xFF);
  return out;
}

// A bare stream of "object Form1: TForm1" whose one property P has `value`
// (type byte and data).
std::string FormWithValue(std::string_view value) {
  // The two zero bytes at the end close the property list and then the list of child components.
  // Before the value stand 4 + 7 + 6 + 2 bytes, so its type byte is at offset 19.
  return "TPF0" + Short("TForm1") + Short("Form1") + Short("P") + std::string(value) +
         std::string(2, '\0');
}

// The text of property P of that form, or the error message.
std::string ValueText(std::string_view value) {
  // Leaves out the first line (the object) and the last ("end") and joins what lies between with
  // LF, since lists, collections and long binary data take several lines. The six characters of "
  // P = " are cut off. Text that begins otherwise comes back marked "unexpected", which shows it
  // in the failed comparison.
  try {
    const Lines lines = FormTextFromBytes(FormWithValue(value));
    std::string text;
    for (size_t i = 1; i + 1 < lines.size(); ++i) text += (i > 1 ? "\n" : "") + lines[i];
    return text.starts_with("  P = ") ? text.substr(6) : "unexpected: " + text;
  } catch (const EFormFileError& e) {
    return e.what();
  }
}

// The text of a form, or its error with where and why.
template <typename Read>
std::string OutcomeOf(Read read) {
  // Makes success and failure comparable as one string. An error without an offset shows 0, so an
  // offset of 0 and none look the same here; PlaceOf tells them apart.
  try {
    return read();
  } catch (const EFormFileError& e) {
    return std::string(e.what()) + " at " + std::to_string(e.Offset().value_or(0)) + ", line " +
           std::to_string(e.Line()) + ": " + e.Detail();
  }
}

// Returns "loaded" or the message, and on the way checks that both ways of reading agree. Each
// call therefore parses the bytes three times, which counts in the loops that call it for each
// prefix and each changed byte.
std::string ErrorOf(std::string_view bytes) {
  // Joined with CR LF because that is how FormText::Write ends its lines; another line end would
  // make the two results differ for each valid form.
  const std::string read = OutcomeOf([&] { return Join(FormTextFromBytes(bytes), "\r\n"); });
  // Checked first and written in pieces, the same bytes give the same.
  const std::string checked = OutcomeOf([&] {
    // The constructor does the checking, inside the try block of OutcomeOf, so a fault found there
    // is caught and compared just like one from FormTextFromBytes.
    const FormText text(bytes);
    std::string written;
    text.Write([&](std::string_view piece) { written += piece; });
    return written;
  });
  // Compares offset, line and detail as well as the text, which is more than the returned message
  // shows. A mismatch is reported without stopping, and the caller still gets its result.
  EXPECT_EQ(checked, read);
  try {
    FormTextFromBytes(bytes);
    return "loaded";
  } catch (const EFormFileError& e) {
    return e.what();
  }
}

// A directory that lives as long as the object. Files made in it go with it, so a test must not
// keep using their paths after its TempDir is gone.
class TempDir {
 public:
  TempDir() {
    // The random number keeps test processes that run at the same time apart; the counter keeps
    // the directories of one process apart even if the random number repeats.
    static int counter = 0;
    path_ =
        fs::temp_directory_path() / ("lumivex_form_file_" + std::to_string(std::random_device{}()) +
                                     "_" + std::to_string(counter++));
    fs::create_directories(path_);
  }
  // A test may have taken rights away, so the owner's rights on the directory are added back
  // before the removal. Both calls take an error_code because an exception that leaves a
  // destructor ends the program.
  ~TempDir() {
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  fs::path File(const std::string& name, std::string_view bytes) const {
    const fs::path file = path_ / name;
    // The stream is a temporary and closes at the end of this statement, so the bytes are in the
    // file before its path is returned. Binary mode keeps CR and LF as given.
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// ---------------------------------------------------------------- floats

TEST(FormFloat, NotationDependsOnDigitsBeforeThePoint) {
  // A value is 0.digits times ten to the power of point: "15" with point 1 is 1.5, and "1" with
  // point 0 is 0.1. The pairs around the two limits matter most. Point -4 is still written out as
  // 0.00001 while -5 turns to 1.0E-6, and 19 digits stand before the point while point 20 gives
  // 1.0E+19. The exponent shown is point - 1.
  const struct {
    const char* digits;
    int point;
    const char* text;
  } cases[] = {
      {"15", 1, "1.5"},           {"1", 0, "0.1"},
      {"1", 3, "100.0"},          {"1", -3, "0.0001"},
      {"1", -4, "0.00001"},       {"1", -5, "1.0E-6"},
      {"12345", -6, "1.2345E-7"}, {"1234567890123456789", 19, "1234567890123456789.0"},
      {"1", 20, "1.0E+19"},       {"1", 21, "1.0E+20"},
      {"25", 2, "25.0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDecimal(false, {c.digits, c.point}), c.text) << c.digits << " " << c.point;
  }
  // The sign is a separate argument, so the digits themselves never carry one.
  EXPECT_EQ(FormatDecimal(true, {"75", 1}), "-7.5");
}

// The mantissa holds its leading bit explicitly and the exponent is biased by 16383.
// 0xC000000000000000 is 1.5 times 2^63, and 0x3FFF means 2^0, hence "1.5". With 0x4000000000000000
// the leading bit is clear and the value is 0.5. An exponent field of 0 counts as 1, which is why
// the pseudo-denormal gives the same text as the smallest normal. A negative zero loses its sign.
TEST(FormFloat, ExtendedValuesIncludingSpecialEncodings) {
  const struct {
    uint64_t mantissa;
    uint16_t sign_exponent;
    const char* text;
  } cases[] = {
      {0xC000000000000000, 0x3FFF, "1.5"},
      {0xC000000000000000, 0xBFFF, "-1.5"},
      {0xCCCCCCCCCCCCCCCD, 0x3FFB, "0.1"},
      {0xAAAAAAAAAAAAAAAB, 0x3FFD, "0.33333333333333333334"},
      {0x8000000000000000, 0x403F, "1.8446744073709551616E+19"},
      {0xFFFFFFFFFFFFFFFF, 0x7FFE, "1.189731495357231765E+4932"},
      {0x8000000000000000, 0x0001, "3.3621031431120935063E-4932"},  // smallest normal
      {0x8000000000000000, 0x0000, "3.3621031431120935063E-4932"},  // pseudo-denormal
      {0x0000000000000001, 0x0000, "4.0E-4951"},                    // smallest denormal
      {0x4000000000000000, 0x3FFF, "0.5"},                          // unnormal
      {0x0000000000000000, 0x0000, "0.0"},
      {0x0000000000000000, 0x8000, "0.0"},
      {0x8000000000000000, 0x7FFF, "INF"},
      {0x8000000000000000, 0xFFFF, "-INF"},
      {0xC000000000000000, 0x7FFF, "NAN"},
  };
  for (const auto& c : cases) {
    // Ten bytes in memory order: eight of mantissa, then two holding the exponent with the sign in
    // the top bit.
    const std::string bytes = LittleEndian(c.mantissa, 8) + LittleEndian(c.sign_exponent, 2);
    EXPECT_EQ(FormatExtended(reinterpret_cast<const unsigned char*>(bytes.data())), c.text)
        << std::hex << c.mantissa << " " << c.sign_exponent;
  }
}

// Where long double is the 80-bit format, the platform's exact conversions
// check that the text reads back and that one digit fewer would not.
TEST(FormFloat, ExtendedTextIsTheShortestThatReadsBack) {
  // The test copies ten raw bytes into a long double and trusts strtold to round to 64 bits.
  // Neither means anything where long double is a 64-bit or 128-bit type.
  if (std::numeric_limits<long double>::digits != 64 ||
      std::numeric_limits<long double>::max_exponent != 16384) {
    GTEST_SKIP() << "long double is not the 80-bit format here";
  }
  // A fixed seed, so that a failure comes up again in the next run with the same value.
  std::mt19937_64 random(20240607);
  for (int i = 0; i < 20000; ++i) {
    // Setting the top bit gives the mantissa its explicit leading one; without it most exponents
    // would make an unnormal, which the processor does not accept as a number.
    const uint64_t mantissa = random() | uint64_t{1} << 63;
    // The remainder stops at 0x7FFE, because 0x7FFF stands for infinities and NaNs, which have no
    // digits to read back.
    uint16_t sign_exponent = static_cast<uint16_t>(random() % 0x7FFF);
    // Evenly spread exponents would nearly all be huge or tiny. Half of the values are therefore
    // moved to powers of two from -80 to 79, where plain notation is used and the point falls
    // among the digits.
    if (i % 2 == 0) sign_exponent = static_cast<uint16_t>(16383 - 80 + random() % 160);
    // Must come after the line above, which assigns the whole field and would wipe the sign out.
    if (i % 5 == 0) sign_exponent |= 0x8000;
    const std::string bytes = LittleEndian(mantissa, 8) + LittleEndian(sign_exponent, 2);
    long double value;
    // Only ten bytes carry the value. Any padding of the long double stays unset, which the
    // comparison of values below does not look at.
    std::memcpy(&value, bytes.data(), 10);
    const std::string text = FormatExtended(reinterpret_cast<const unsigned char*>(bytes.data()));
    ASSERT_EQ(std::strtold(text.c_str(), nullptr), value) << text;
    // Cut before the exponent, whose digits must not be counted as significant.
    const std::string mantissa_text = text.substr(0, text.find('E'));
    // Counts the digits from the first to the last that is not zero, leaving out the point.
    // "-0.0125" has 3, "100.0" has 1, and the zero inside "10.5" counts, which makes 3.
    const size_t first = mantissa_text.find_first_not_of("-0.");
    const size_t last = mantissa_text.find_last_not_of("0.");
    int significant = 0;
    for (size_t p = first; p <= last; ++p) significant += mantissa_text[p] != '.';
    // One digit cannot be shortened. Otherwise "%.*Le" prints one digit before the point and the
    // given number after it, so a precision of significant - 2 is one digit fewer in all: for 3
    // digits, precision 1 prints two. If that still read back, the text was not the shortest.
    if (significant > 1) {
      char shorter[64];
      std::snprintf(shorter, sizeof shorter, "%.*Le", significant - 2, value);
      EXPECT_NE(std::strtold(shorter, nullptr), value) << text << " vs " << shorter;
    }
  }
}

// The fast path for values far from 1 must agree with exact arithmetic.
TEST(FormFloat, ShortestDigitsAgreeWithExactArithmetic) {
  // The power of two of the lowest mantissa bit when the exponent field is 1 or 0: 1 - 16383 - 63
  // = -16445. Here the value is the mantissa as an integer times two to the exponent.
  constexpr int kMin = -16445;
  std::mt19937_64 random(11);
  for (int i = 0; i < 6000; ++i) {
    uint64_t mantissa = random() | uint64_t{1} << 63;
    // Covers the finite exponent fields from 1 to 0x7FFE: the largest is -16445 + 32765 = 16320,
    // which is also 32766 - 16383 - 63.
    int exponent = kMin + static_cast<int>(random() % 32766);
    switch (i % 6) {
      case 0:  // about the threshold of the fast path
        // Gives 180 to 219 when i is a multiple of 12 and -220 to -181 for the other multiples of
        // 6, so both sides of 1 are tried.
        exponent = static_cast<int>(random() % 40) - 20 + (i % 12 == 0 ? 200 : -200);
        break;
      case 1:  // denormals
        // The shift is at most 63 and the top bit was set, so at least one bit remains. With a
        // shift of 0 the value is the smallest normal's neighbourhood instead, just above the
        // denormals.
        exponent = kMin;
        mantissa >>= random() % 64;
        break;
      case 2:  // powers of two, whose lower neighbour is closer
        // At a power of two the gap below is half the gap above, so the range of decimals that
        // read back is lopsided, and code that takes it as even can pick wrong digits.
        mantissa = uint64_t{1} << 63;
        break;
      default:
        break;
    }
    if (mantissa == 0) mantissa = 1;
    // Both get the same width of 64 bits and the same lowest exponent, because these decide where
    // the neighbouring values lie and so how many digits are needed.
    const DecimalDigits fast = ShortestDigits(mantissa, exponent, 64, kMin);
    const DecimalDigits exact = ExactShortestDigits(mantissa, exponent, 64, kMin);
    ASSERT_EQ(fast.digits, exact.digits) << std::hex << mantissa << std::dec << " " << exponent;
    ASSERT_EQ(fast.point, exact.point) << std::hex << mantissa << std::dec << " " << exponent;
  }
}

// The shortest digits of std::to_chars, without its notation.
DecimalDigits ToCharsDigits(double value, bool single) {
  // Takes the digits out of the scientific form and moves the point: "1.5e+00" has digits "15" and
  // exponent 0, and as DecimalDigits reads them as 0.15, point is 1.
  char buffer[64];
  const auto result =
      single ? std::to_chars(buffer, buffer + 64, static_cast<float>(value),
                             std::chars_format::scientific)
             : std::to_chars(buffer, buffer + 64, value, std::chars_format::scientific);
  // to_chars writes no terminating zero, so the end comes from result.ptr.
  const std::string text(buffer, result.ptr);
  const size_t e = text.find('e');
  DecimalDigits digits;
  for (const char c : text.substr(0, e)) {
    if (c >= '0' && c <= '9') digits.digits += c;
  }
  while (digits.digits.size() > 1 && digits.digits.back() == '0') digits.digits.pop_back();
  // One is added because scientific form has one digit before its point, DecimalDigits none.
  digits.point = std::stoi(text.substr(e + 1)) + 1;
  return digits;
}

// Random bit patterns reach every magnitude, unlike random numbers in a range. Each round tests a
// double and, from its low half, a float.
TEST(FormFloat, DoubleAndSingleDigitsMatchToChars) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 100000; ++i) {
    // The sign bit is cleared because the expected text is made with the negative flag false.
    const uint64_t bits = random() & ~(uint64_t{1} << 63);
    double d;
    std::memcpy(&d, &bits, 8);
    // Infinities, NaNs and zero have no shortest digits to compare and are passed over.
    if (std::isfinite(d) && d != 0) {
      const DecimalDigits expected = ToCharsDigits(d, false);
      ASSERT_EQ(FormatDouble(bits), FormatDecimal(false, expected)) << bits;
    }
    // The low 32 bits are as random as the whole, and the mask again clears the sign, now that of
    // a float.
    const uint32_t bits32 = static_cast<uint32_t>(bits) & 0x7FFFFFFF;
    float f;
    std::memcpy(&f, &bits32, 4);
    if (std::isfinite(f) && f != 0) {
      // Widening the float to double is exact, and ToCharsDigits narrows it again. With single
      // set, 0.1f gives the one digit that tells it from other floats, not the many that its
      // double value would need.
      const DecimalDigits expected = ToCharsDigits(f, true);
      ASSERT_EQ(FormatSingle(bits32), FormatDecimal(false, expected)) << bits32;
    }
  }
}

// The integer counts ten-thousandths: 123456 is 12.3456, and trailing zeros go except the one
// after the point. The smallest int64_t is included because its magnitude, 2^63, does not fit in
// int64_t, so simply negating it would overflow.
TEST(FormFloat, CurrencyIsScaledByTenThousand) {
  const struct {
    int64_t scaled;
    const char* text;
  } cases[] = {
      {123456, "12.3456"}, {120000, "12.0"},
      {5, "0.0005"},       {-5, "-0.0005"},
      {0, "0.0"},          {std::numeric_limits<int64_t>::min(), "-922337203685477.5808"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatCurrency(c.scaled), c.text);
}

// ------------------------------------------- binary forms made by Free Pascal

// A form in the grammar with every value type the encoder writes from text,
// and every kind of object line.
constexpr std::string_view kEveryValueForm = R"(object Form1: TForm1
  I8 = -128
  I8b = 127
  I16 = -32768
  I16b = 32767
  I32 = -2147483648
  I32b = 2147483647
  I64 = 2147483648
  I64b = -9223372036854775807
  F1 = 1.5
  F2 = 0.1
  F3 = 100.0
  F4 = 0.0001
  F5 = 1.2345E-7
  F6 = 1.0E+20
  F7 = -7.5
  F8 = 0.0
  F9 = 0.33333333333333333334
  F10 = 1.0E-4000
  S1 = 'Don'#39't'
  S2 = ''
  S3 = 'a'#13#10'b'
  S4 = #9
  W1 = #1046#1047
  W2 = 'x'#1046
  Id = bsDialog
  Ref = DataModule1.Table1
  B1 = True
  B2 = False
  N = nil
  Font.Style = []
  Anchors = [akLeft, akTop]
  L0 = ()
  Items.Strings = (
    'TComponent'
    'TControl')
  L2 = (
    1
    'a'
    (
      2
      3)
    ())
  Bin0 = {}
  Bin1 = {0102FF}
  Col0 = <>
  Col1 = <
    item
      Width = 50
      Sub = <
        item
          X = 1
        end>
    end
    item
    end>
  object Button1: TButton
    Caption = 'OK'
  end
  object TPage
  end
  inherited Panel1: TPanel [2]
    inline Frame1: TFrame1
      object Deep: TLabel
      end
    end
  end
end
)";

#ifdef LUMIVEX_FORM_ENCODER
// The path comes from the build as a macro. Without the macro the pointer is null, and SetUp turns
// that into skipped tests.
constexpr const char* kEncoder = LUMIVEX_FORM_ENCODER;
#else
constexpr const char* kEncoder = nullptr;
#endif

// Gives tests real Free Pascal output to read. The hand-made streams further down cover what this
// encoder does not write.
class EncodedForm : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running, so Encode can rely on kEncoder not being
  // null. The file is looked for as well, since a path may be set although nothing was built
  // there.
  void SetUp() override {
    if (kEncoder == nullptr || !fs::exists(kEncoder)) {
      GTEST_SKIP() << "Free Pascal encoder not built (fpc absent)";
    }
  }

  // `mode` "res" for a resource with its header, "bin" for a bare stream.
  std::string Encode(std::string_view mode, std::string_view text) {
    // The encoder is a separate program, so text and result pass through two files in the test's
    // own directory. Their names are the same at each call, and a second call replaces the first
    // one's files.
    const fs::path input = dir_.File("form.txt", text);
    const fs::path output = dir_.path() / "form.out";
    // Without this, a run that fails to write would leave the earlier call's output to be read as
    // if it were new.
    fs::remove(output);
    // The paths are quoted because the temporary directory may have blanks in its name.
    const std::string command = "\"" + std::string(kEncoder) + "\" " + std::string(mode) + " \"" +
                                input.string() + "\" \"" + output.string() + "\"";
    // A failed run is reported with its command, but the function goes on and reads whatever is
    // there.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadFile(output);
  }

  // Each test has its own fixture object and so its own directory, removed when the test ends.
  TempDir dir_;
};

// Both containers must give the same lines, and these must equal the text the encoder was fed, so
// kEveryValueForm has to be spelled just as the writer spells it. The starts of the outputs are
// checked first, so that a wrong mode is not mistaken for a reading fault.
TEST_F(EncodedForm, EveryValueTypeAndObjectKindRoundTrips) {
  const Lines expected = SplitLines(kEveryValueForm);
  const std::string resource = Encode("res", kEveryValueForm);
  ASSERT_TRUE(resource.starts_with("\xFF\x0A")) << "not a resource";
  EXPECT_EQ(FormTextFromBytes(resource), expected);
  const std::string stream = Encode("bin", kEveryValueForm);
  ASSERT_TRUE(stream.starts_with("TPF0"));
  EXPECT_EQ(FormTextFromBytes(stream), expected);
}

TEST_F(EncodedForm, EdgeCasesGiveTheirText) {
  // 100 bytes as 200 digits, 0F 1E 2D and so on. The two digits of each byte differ, so swapped
  // halves would show.
  const std::string hex100 = [] {
    std::string hex;
    for (int i = 0; i < 100; ++i) {
      hex += "0123456789ABCDEF"[i % 16];
      hex += "FEDCBA9876543210"[i % 16];
    }
    return hex;
  }();
  // The binary cases sit on the limit of the layout: 31 bytes stay on the property's line, 32 move
  // to a line of their own, and 100 bytes make three lines of 64 digits and one of 8. In the wide
  // string, code 233 fits in one byte and is written inside the quotes, while 1046 stays a code.
  const struct {
    const char* name;
    std::string text;
    std::string expected;  // empty: the text itself
  } cases[] = {
      {"no components", "object Form1: TForm1\n  Caption = 'Form1'\nend\n", ""},
      {"unnamed page", "object Book: TNotebook\n  object TPage\n    Caption = 'One'\n  end\nend\n",
       ""},
      {"100 bytes of data", "object I: TImage\n  Picture.Data = {" + hex100 + "}\nend\n",
       "object I: TImage\n  Picture.Data = {\n    " + hex100.substr(0, 64) + "\n    " +
           hex100.substr(64, 64) + "\n    " + hex100.substr(128, 64) + "\n    " +
           hex100.substr(192) + "}\nend\n"},
      {"32 bytes of data", "object I: TImage\n  D = {" + hex100.substr(0, 64) + "}\nend\n",
       "object I: TImage\n  D = {\n    " + hex100.substr(0, 64) + "}\nend\n"},
      {"31 bytes of data", "object I: TImage\n  D = {" + hex100.substr(0, 62) + "}\nend\n", ""},
      {"wide string with Latin-1 and higher characters",
       "object F: TF\n  S = 'caf'#233#1046\nend\n", "object F: TF\n  S = 'caf\xE9'#1046\nend\n"},
      {"string over 255 bytes", "object F: TF\n  S = '" + std::string(300, 'x') + "'\nend\n", ""},
      {"ANSI bytes stay bytes",
       "object F: TF\n  S = 'Gr\xFC\xDF"
       "e \xB0\xA1'\nend\n",
       ""},
  };
  for (const auto& c : cases) {
    const Lines expected = SplitLines(c.expected.empty() ? c.text : c.expected);
    EXPECT_EQ(FormTextFromBytes(Encode("res", c.text)), expected) << c.name;
  }
}

// A resource name is either characters up to a zero or 0xFF and a word. The encoder writes the
// first kind, so the header's beginning is replaced by the second and the rest is kept.
TEST_F(EncodedForm, ResourceNameMayBeAnOrdinal) {
  const std::string resource = Encode("res", kEveryValueForm);
  // The six bytes before the signature are two of flags and four of size. They are kept as they
  // are, since the size counts only the stream and does not change with the name.
  const size_t stream = resource.find("TPF0");
  ASSERT_NE(stream, std::string::npos);
  // 0xFF, type, the name as 0xFF and a word, flags, size.
  const std::string ordinal =
      Bytes({0xFF, 0x0A, 0x00, 0xFF, 0x01, 0x00}) + resource.substr(stream - 6);
  EXPECT_EQ(FormTextFromBytes(ordinal), SplitLines(kEveryValueForm));
}

// The first loop shows that a cut form is noticed at every length, from empty to one byte short.
// The second puts each of six values at each place: a change may still leave a valid form, so
// "loaded" is allowed, but no other message is.
TEST_F(EncodedForm, EveryPrefixOfAFormIsInvalidAndNoByteChangeCrashes) {
  for (const char* mode : {"res", "bin"}) {
    const std::string form = Encode(mode, kEveryValueForm);
    for (size_t length = 0; length < form.size(); ++length) {
      ASSERT_EQ(ErrorOf(form.substr(0, length)), "Invalid stream format") << mode << length;
    }
    for (size_t at = 0; at < form.size(); ++at) {
      for (const int b : {0x00, 0x01, 0x07, 0x41, 0xF3, 0xFF}) {
        std::string changed = form;
        changed[at] = static_cast<char>(b);
        const std::string result = ErrorOf(changed);
        ASSERT_TRUE(result == "loaded" || result == "Invalid stream format") << result;
      }
    }
  }
}

// ------------------------------------------------- hand-made binary streams

// Value types and encodings that the text encoder never writes.
TEST(FormStream, ValueTypesOfLaterWriters) {
  // The first byte is the value type. Singles, currency and dates carry the suffixes s, c and d;
  // the double has none. Lengths count bytes, except after 0x12, where they count 16-bit units.
  // D83D DE00 is a surrogate pair: 0x10000 + 0x3D * 0x400 + 0x200 = 128512. Without its partner
  // D83D stays 55357. The null type is built with std::string because a literal "\0" would be
  // empty.
  const struct {
    std::string value;
    const char* text;
  } cases[] = {
      {"\x0F" + LittleEndian(0x3FC00000, 4), "1.5s"},
      {"\x0F" + LittleEndian(0x3DCCCCCD, 4), "0.1s"},
      {"\x10" + LittleEndian(123456, 8), "12.3456c"},
      {"\x10" + LittleEndian(static_cast<uint64_t>(-5), 8), "-0.0005c"},
      {"\x11" + LittleEndian(0x40E5F90800000000, 8), "45000.25d"},
      {"\x15" + LittleEndian(0x3FB999999999999A, 8), "0.1"},
      {"\x13" + LittleEndian(0x8000000000000000, 8), "-9223372036854775808"},
      {std::string(1, '\0'), "Null"},
      {"\x0C" + LittleEndian(3, 4) + "a'b", "'a'#39'b'"},
      {"\x14" + LittleEndian(12, 4) + "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
       "#1055#1088#1080#1074#1077#1090"},
      {"\x14" + LittleEndian(6, 4) + "caf\xC3\xA9!", "'caf\xE9!'"},
      {"\x14" + LittleEndian(4, 4) + "\xF0\x9F\x98\x80", "#128512"},
      // Bytes that are not UTF-8 pass through as themselves.
      {"\x14" + LittleEndian(3, 4) + "\xC3x\x80", "'\xC3x\x80'"},
      {"\x14" + LittleEndian(3, 4) + "\xED\xA0\x80", "'\xED\xA0\x80'"},
      {"\x12" + LittleEndian(2, 4) + Bytes({0x3D, 0xD8, 0x00, 0xDE}), "#128512"},
      {"\x12" + LittleEndian(2, 4) + Bytes({0x3D, 0xD8, 0x41, 0x00}), "#55357'A'"},
      {"\x12" + LittleEndian(3, 4) + Bytes({0x0D, 0x00, 0x27, 0x00, 0xFF, 0x00}), "#13#39'\xFF'"},
      {"\x12" + LittleEndian(0, 4), "''"},
      {"\x0A" + LittleEndian(0, 4), "{}"},
  };
  for (const auto& c : cases) EXPECT_EQ(ValueText(c.value), c.text) << c.text;
}

// Binary values of every byte value, at lengths that end inside a group of
// bytes written at once and inside a line.
TEST(FormStream, BinaryDigitsOfEveryByte) {
  // 73 is odd, so the first 256 products take each byte value once. Adding i / 256 shifts the
  // remaining 37 bytes by one, so they do not simply repeat the start.
  std::string data;
  for (int i = 0; i < 256 + 37; ++i) data += static_cast<char>((i * 73 + i / 256) & 0xFF);
  for (const size_t size : {size_t{1}, size_t{15}, size_t{17}, size_t{31}, size_t{32}, size_t{48},
                            size_t{256}, data.size()}) {
    const std::string bytes = data.substr(0, size);
    std::string digits;
    for (const char c : bytes) {
      // The expected digits are made one byte at a time, high half first, independent of how the
      // writer groups them.
      digits += "0123456789ABCDEF"[static_cast<unsigned char>(c) >> 4];
      digits += "0123456789ABCDEF"[static_cast<unsigned char>(c) & 15];
    }
    std::string expected = "{";
    // Below 32 bytes the digits stay between the braces on one line. From 32 on, each line holds
    // 64 digits: 48 bytes give one line of 64 and one of 32.
    if (size < 32) {
      expected += digits;
    } else {
      for (size_t at = 0; at < digits.size(); at += 64)
        expected += "\n    " + digits.substr(at, 64);
    }
    expected += "}";
    EXPECT_EQ(ValueText("\x0A" + LittleEndian(size, 4) + bytes), expected) << size;
  }
}

TEST(FormStream, CollectionItemsWithIndexes) {
  // An item is an optional integer value as its index, 01, its properties and a zero. The first
  // has index 0 as one byte and Width 0x32 = 50; the second has 2C 01, which is 300, as a 16-bit
  // index and no properties; the third has no index. The last zero ends the collection. Index 0 is
  // still written, so it differs from none.
  const std::string value = "\x0E" + Bytes({0x02, 0x00, 0x01}) + Short("Width") + "\x02\x32" +
                            std::string(1, '\0') + Bytes({0x03, 0x2C, 0x01, 0x01, 0x00}) +
                            Bytes({0x01, 0x00}) + std::string(1, '\0');
  EXPECT_EQ(ValueText(value),
            "<\n    item [0]\n      Width = 50\n    end\n    item [300]\n    end\n    item\n    "
            "end>");
}

// A byte from 0xF0 may stand before the class name, its low bits being flags: 1 inherited, 2 a
// child position, 4 inline. Inline wins over inherited, as F5 shows. With bit 2 an integer value
// follows: 02 03 is 3 in one byte, and 03 FF 7F is 32767 in two.
TEST(FormStream, FilerFlagsChooseTheObjectLine) {
  const struct {
    std::string prefix;
    const char* line;
  } cases[] = {
      {"", "object Form1: TForm1"},
      {"\xF0", "object Form1: TForm1"},
      {"\xF1", "inherited Form1: TForm1"},
      {"\xF4", "inline Form1: TForm1"},
      {"\xF5", "inline Form1: TForm1"},
      {"\xF2\x02\x03", "object Form1: TForm1 [3]"},
      {"\xF3\x03\xFF\x7F", "inherited Form1: TForm1 [32767]"},
  };
  for (const auto& c : cases) {
    const std::string bytes =
        "TPF0" + c.prefix + Short("TForm1") + Short("Form1") + std::string(2, '\0');
    EXPECT_EQ(FormTextFromBytes(bytes), (Lines{c.line, "end"})) << c.line;
  }
}

// Each stream has a single fault in an otherwise whole form, so a refusal can be put down to that
// fault. The wide length 0x80000001 is chosen for its doubling: 0x100000002 cut to 32 bits is 2,
// just the two bytes present, so a size computed in 32 bits would let it through.
TEST(FormStream, MalformedStreamsAreInvalid) {
  const std::string end(2, '\0');
  const std::string form = "TPF0" + Short("TForm1") + Short("Form1");
  const std::string with_p = form + Short("P");
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"neither binary nor text", "hello world"},
      {"wrong signature", "TPF1" + Short("TForm1") + Short("Form1") + end},
      {"value type out of range", with_p + "\x16" + end},
      {"short string past the end", with_p + "\x06\x05" + "abc"},
      {"long string past the end", with_p + "\x0C" + LittleEndian(1000, 4) + "abc" + end},
      {"wide string past the end", with_p + "\x12" + LittleEndian(0x80000001, 4) + "ab" + end},
      {"binary past the end", with_p + "\x0A" + LittleEndian(0xFFFFFFFF, 4) + end},
      {"extended past the end", with_p + "\x05" + "12345"},
      {"class name not an identifier", "TPF0" + Short("T Form") + Short("Form1") + end},
      {"empty class name", "TPF0" + Short("") + Short("Form1") + end},
      {"component name not an identifier", "TPF0" + Short("TForm1") + Short("1st") + end},
      {"property name not an identifier", form + Short("Font..Name") + "\x08" + end},
      {"property name with a blank", form + Short("a b") + "\x08" + end},
      {"identifier value", with_p + "\x07" + Short("clRed;") + end},
      {"set member", with_p + "\x0B" + Short("a.b") + std::string(1, '\0') + end},
      {"unknown filer flag", "TPF0\xF8" + Short("TForm1") + Short("Form1") + end},
      {"child position that is no integer", "TPF0\xF2\x06" + Short("TForm1") + Short("F") + end},
      {"collection item without its list", with_p + Bytes({0x0E, 0x02, 0x00, 0x02}) + end},
      {"bytes after the form", form + end + "x"},
      {"resource of another type",
       Bytes({0xFF, 0x0B, 0x00, 0xFF, 0x01, 0x00, 0x30, 0x10}) + LittleEndian(4, 4) + "TPF0"},
      {"resource name without its end", Bytes({0xFF, 0x0A, 0x00, 'A', 'B'})},
      {"resource size beyond the file",
       Bytes({0xFF, 0x0A, 0x00, 'F', 0x00, 0x30, 0x10}) + LittleEndian(100, 4) + form + end},
      {"resource followed by more bytes", Bytes({0xFF, 0x0A, 0x00, 'F', 0x00, 0x30, 0x10}) +
                                              LittleEndian(form.size() + 2, 4) + form + end + "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.bytes), "Invalid stream format") << c.what;
}

TEST(FormStream, NestingIsBounded) {
  // Each component is a class name, a name and a zero that ends its properties, with the next
  // component following as its child. The zeros that end the child lists come together at the end,
  // one for each level.
  auto nested_components = [](int depth) {
    std::string bytes = "TPF0";
    for (int i = 0; i < depth; ++i)
      bytes += Short("TPanel") + Short("P" + std::to_string(i)) + '\0';
    for (int i = 0; i < depth; ++i) bytes += '\0';
    return bytes;
  };
  // 100 levels are within the limit. Index 99 is the innermost object's line, indented by 99 * 2 =
  // 198 blanks.
  const Lines lines = FormTextFromBytes(nested_components(100));
  EXPECT_EQ(lines[99], std::string(198, ' ') + "object P99: TPanel");
  // Depths far beyond the limit must end in an ordinary error and not use up the call stack.
  // Components are tried here and lists, opened by 01, in the next line, as each nests in its own
  // way.
  EXPECT_EQ(ErrorOf(nested_components(100000)), "Invalid stream format");
  EXPECT_EQ(ErrorOf(FormWithValue(std::string(100000, '\x01'))), "Invalid stream format");
}

// One MiB of data becomes more than two MiB of digits. As each piece must stay under 512 KiB,
// there have to be more than four, and each must end with a whole line.
TEST(FormStream, TextIsWrittenInPiecesBetweenLines) {
  std::string data(1 << 20, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 % 251);
  const std::string form = FormWithValue("\x0A" + LittleEndian(data.size(), 4) + data);
  std::vector<std::string> pieces;
  // Each piece is copied into a string, so nothing here depends on the view staying valid after
  // the callback returns.
  FormText(form).Write([&](std::string_view piece) { pieces.emplace_back(piece); });
  std::string written;
  for (const std::string& piece : pieces) {
    EXPECT_TRUE(piece.ends_with("\r\n"));
    EXPECT_LT(piece.size(), size_t{512} << 10);
    written += piece;
  }
  EXPECT_GT(pieces.size(), 4U);
  EXPECT_EQ(written, Join(FormTextFromBytes(form), "\r\n"));
}

// What is wrong and where: "offset N: detail" in a binary form, "line N:
// detail" in a text form. The message stays "Invalid stream format".
std::string PlaceOf(std::string_view bytes) {
  // Tells binary from text faults by whether the error has an offset, unlike OutcomeOf, which
  // shows both. The fixed message is checked on each failure, so callers need only compare the
  // place.
  try {
    FormTextFromBytes(bytes);
    return "loaded";
  } catch (const EFormFileError& e) {
    EXPECT_STREQ(e.what(), "Invalid stream format");
    if (e.Offset()) return "offset " + std::to_string(*e.Offset()) + ": " + e.Detail();
    return "line " + std::to_string(e.Line()) + ": " + e.Detail();
  }
}

TEST(FormFileErrors, SayWhatIsWrongAndWhere) {
  const std::string form = "TPF0" + Short("TForm1") + Short("Form1");
  const std::string end = std::string(2, '\0');
  const std::string resource = Bytes({0xFF, 0x0A, 0x00, 'F', 0x00, 0x30, 0x10});
  std::string deep = "object F: TForm\n";
  for (int i = 0; i < 200; ++i) deep += "  object P" + std::to_string(i) + ": TPanel\n";
  const struct {
    std::string bytes, place;
  } cases[] = {
      {form + Short("Left") + "\x25" + end, "offset 22: value type 37 unknown"},
      // Offsets count from the start of the file, resource header included.
      {resource + LittleEndian(form.size() + 8, 4) + form + Short("Left") + "\x25" + end,
       "offset 33: value type 37 unknown"},
      {form + Short("P") + "\x06\x05" + "abc",
       "offset 21: the data ends inside a value (5 bytes "
       "needed, 3 left)"},
      {"TPF0" + Short("1st") + Short("F") + end, "offset 4: the class name is not an identifier"},
      {"object F: TForm\n  Caption = 'x'\n", "line 3: expected \"end\""},
      {"object F: TForm\n  Caption = 'x\nend\n", "line 2: the string has no closing quote"},
      {"object F: TForm\r\n  Tag = 1x\r\nend\r\n", "line 2: expected a number"},
      {"object F: TForm\r  Tag = ?\rend\r", "line 2: expected a value"},
      {"object F: TForm\n  Data = {0A1}\nend\n", "line 2: an odd number of hexadecimal digits"},
      {"object F: TForm\n  object Button_With_A_Long_Name.X: TButton\n  end\nend\n",
       "line 2: expected an identifier"},
      {"object F: TForm\n  object B: \n", "line 3: expected an identifier"},
      {"object F: TForm\n  Anchors = [akLeft,\n ak.Top]\nend\n", "line 3: expected an identifier"},
      {deep, "line 129: nested deeper than 128 levels"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlaceOf(c.bytes), c.place) << c.bytes;
}

// ---------------------------------------------------------------- text forms

// Indentation of every depth, shallow and deep, of each kind of line.
TEST(FormText, DeepFormsKeepTheirIndentation) {
  // The lines are built just as the writer would lay them out and must come back unchanged. Each
  // level has a property, a list and binary data over two lines, at indents of 0 to 46 blanks plus
  // their own.
  Lines lines;
  const int depth = 24;
  for (int level = 0; level < depth; ++level) {
    const std::string indent(2 * static_cast<size_t>(level), ' ');
    lines.push_back(indent + "object O" + std::to_string(level) + ": TPanel");
    lines.push_back(indent + "  Tag = " + std::to_string(level));
    lines.push_back(indent + "  Items.Strings = (");
    lines.push_back(indent + "    'a'");
    lines.push_back(indent + "    1)");
    lines.push_back(indent + "  Data = {");
    // 64 digits fill a line, which forces the layout with the digits on lines of their own; the
    // byte 0A then goes on the next.
    lines.push_back(indent + "    " + std::string(64, 'A'));
    lines.push_back(indent + "    0A}");
  }
  // Properties stand before the child object, and the objects close from the innermost outward.
  for (int level = depth - 1; level >= 0; --level) {
    lines.push_back(std::string(2 * static_cast<size_t>(level), ' ') + "end");
  }
  EXPECT_EQ(FormTextFromBytes(Join(lines, "\n")), lines);
}

// Neither the kind of line end nor a UTF-8 byte order mark before the form may change the lines.
TEST(FormText, FormInTheGrammarLoadsAsItStands) {
  const Lines expected = SplitLines(kEveryValueForm);
  for (const std::string_view line_end : {"\n", "\r\n"}) {
    const std::string text = Join(expected, line_end);
    EXPECT_EQ(FormTextFromBytes(text), expected);
    EXPECT_EQ(FormTextFromBytes("\xEF\xBB\xBF" + text), expected);
  }
}

TEST(FormText, OtherLayoutsAreNormalisedToTheGrammar) {
  // An empty expected text means the input is already in the writer's layout. Among the others: 63
  // digits, then one on the next line, pair up across the break and fill one line of 64; 66 digits
  // make lines of 64 and 2; #55357#56832 join to 128512; #$41 is hexadecimal for 65 and becomes
  // 'A'. Integers are written anew, -007 as -7, but floats keep their spelling.
  const struct {
    const char* what;
    std::string text;
    std::string expected;
  } cases[] = {
      {"string split with +",
       "object F: TF\n  Caption = \n    'Provide masked typing and brings up calendar or "
       "calculator "
       "on bu' +\n    'tton click'\nend\n",
       "object F: TF\n  Caption = 'Provide masked typing and brings up calendar or calculator on "
       "button click'\nend\n"},
      {"split list items",
       "object M: TMemo\n  Lines.Strings = (\n    \n      'Two integers, A and ' +\n      'B'\n    "
       "''\n    \n      'x'#39 +\n      #39'y')\nend\n",
       "object M: TMemo\n  Lines.Strings = (\n    'Two integers, A and B'\n    ''\n    "
       "'x'#39#39'y')\nend\n"},
      {"indentation by tabs and odd blanks",
       "object F: TF\n\tLeft = 1\n\tobject B: TButton\n\t\t   Top = 2\n\t  end\nend\n",
       "object F: TF\n  Left = 1\n  object B: TButton\n    Top = 2\n  end\nend\n"},
      {"keyword case and spacing",
       "Object F : TF\n  Left=1\n  Anchors = [akLeft,akTop ]\n  INHERITED B: TB[2]\n  END\nEnd",
       "object F: TF\n  Left = 1\n  Anchors = [akLeft, akTop]\n  inherited B: TB [2]\n  "
       "end\nend\n"},
      {"binary data in other lines, lower case",
       "object I: TImage\n  D = {\n    0a0b\n    0c0d0e0f 10}\n  E = {" + std::string(66, 'f') +
           "\n}\nend\n",
       "object I: TImage\n  D = {0A0B0C0D0E0F10}\n  E = {\n    " + std::string(64, 'F') +
           "\n    FF}\nend\n"},
      {"binary data at the length of a line, split inside a byte, empty",
       "object I: TImage\n  D = {" + std::string(62, 'a') + "}\n  E = {" + std::string(63, '1') +
           " \n  1}\n  F = {0\n a}\n  G = {  }\nend\n",
       "object I: TImage\n  D = {" + std::string(62, 'A') + "}\n  E = {\n    " +
           std::string(64, '1') + "}\n  F = {0A}\n  G = {}\nend\n"},
      {"quotes, control and Latin-1 codes",
       "object F: TF\n  S = 'Don''t'#9'\tx'#233'y'#65\n  T = #55357#56832\n  U = #$41\nend\n",
       "object F: TF\n  S = 'Don'#39't'#9#9'x\xE9yA'\n  T = #128512\n  U = 'A'\nend\n"},
      {"plain strings beside other pieces",
       "object F: TF\n  S = 'ab'#10\n  T = 'a'  +  'b'\n  U = ''''\n  V = 'x\x7F\xFF'\n  L = (\n"
       "    'one'\n    'two' + 'three'\n    '')\nend\n",
       "object F: TF\n  S = 'ab'#10\n  T = 'ab'\n  U = #39\n  V = 'x\x7F\xFF'\n  L = (\n"
       "    'one'\n    'twothree'\n    '')\nend\n"},
      {"integers in other notations", "object F: TF\n  A = $FF\n  B = -007\nend\n",
       "object F: TF\n  A = 255\n  B = -7\nend\n"},
      {"floats keep their spelling",
       "object F: TF\n  A = 30832.000000000000000000\n  B = 37774.9583333333d\n  C = 1.5E+003\n  D "
       "= 2.5S\n  E = -INF\nend\n",
       ""},
      {"collections with item indexes",
       "object S: TStatusBar\n  Panels = <\n    item [3]\n      Width = 50\n    end\n    "
       "item\n    end>\n  Empty = < >\nend\n",
       "object S: TStatusBar\n  Panels = <\n    item [3]\n      Width = 50\n    end\n    "
       "item\n    end>\n  Empty = <>\nend\n"},
      {"properties named like keywords",
       "object F: TF\n  Inline = True\n  End = 1\n  object.X = 2\nend\n", ""},
      {"Lazarus form",
       "object Form1: TForm1\n  Left = 350\n  Caption = 'Gr\xC3\xBC\xC3\x9F"
       "e'\n  LCLVersion = "
       "'2.2.6.0'\n  object Label1: TLabel\n    Caption = 'Hello'\n  end\nend\n",
       ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormTextFromBytes(c.text), SplitLines(c.expected.empty() ? c.text : c.expected))
        << c.what;
  }
}

// The text reader and the writer take digits, blanks and plain strings eight
// bytes at a time: runs that begin, end or change inside a group of eight read
// as byte by byte.
TEST(FormText, RunsAcrossGroupsOfEightBytes) {
  // The same 64 digits in both cases, so pieces cut from either one at the same places join to the
  // upper-case line the writer gives.
  const std::string upper = "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF";
  const std::string lower = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
  // The cuts are set off the multiples of eight. In the first case 9 + 30 + 25 digits make one
  // full line and 14 begin the next; in the second 5 + 40 + 19 and then 7 + 9. Strings of 8 and 16
  // characters end just at a group, while '1234567''9' has its quote on the eighth place.
  const struct {
    const char* what;
    std::string text;
    std::string expected;
  } cases[] = {
      {"lower case only past the first eight digits, blanks of every length",
       "object I: TImage\n  D = {\n" + upper.substr(0, 9) + lower.substr(9, 30) + "\t \r\n" +
           std::string(17, ' ') + lower.substr(39) + "      " + upper.substr(0, 14) + "\n}\nend\n",
       "object I: TImage\n  D = {\n    " + upper + "\n    " + upper.substr(0, 14) + "}\nend\n"},
      {"upper case in runs that do not meet the lines",
       "object I: TImage\n  D = {" + upper.substr(0, 5) + " " + upper.substr(5, 40) + "\n " +
           upper.substr(45) + upper.substr(0, 7) + "   " + upper.substr(7, 9) + "}\nend\n",
       "object I: TImage\n  D = {\n    " + upper + "\n    " + upper.substr(0, 16) + "}\nend\n"},
      {"plain strings of eight and more, a quote or a control inside a group",
       "object F: TF\n  A = '12345678'\n  B = '1234567890123456'\n  C = '1234567''9'\n  D = "
       "'123456789'#10\n  E = '1234567\x01'\nend\n",
       "object F: TF\n  A = '12345678'\n  B = '1234567890123456'\n  C = '1234567'#39'9'\n  D = "
       "'123456789'#10\n  E = '1234567'#1\nend\n"},
      {"integers as they stand and in other spellings",
       "object F: TF\n  A = 0\n  B = -0\n  C = 000\n  D = 999999999999999999\n  E = "
       "1000000000000000000\n  F = -9223372036854775808\n  G = 12\n  H = -5\nend\n",
       "object F: TF\n  A = 0\n  B = 0\n  C = 0\n  D = 999999999999999999\n  E = "
       "1000000000000000000\n  F = -9223372036854775808\n  G = 12\n  H = -5\nend\n"},
      {"words that begin like keywords",
       "object F: TF\n  EndX = 1\n  End.X = 2\n  Items.Objects = 3\n  object B: TButton\n  "
       "END\nend\n",
       "object F: TF\n  EndX = 1\n  End.X = 2\n  Items.Objects = 3\n  object B: TButton\n  "
       "end\nend\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormTextFromBytes(c.text), SplitLines(c.expected)) << c.what;
}

// A text form's lines that are already as the writer writes them are taken
// whole, the others read token by token. Each case is a form of CR LF lines
// around the lines shown: how many of its lines are taken (the first never
// is) and the text the tokens give, which is the form itself when empty.
TEST(FormText, LinesAsWrittenAreTakenWholeAndOthersReadAsTokens) {
  // A full line's worth of digits, the only length besides the last line's that the writer uses
  // when data runs over lines.
  const std::string hex = "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF";
  // Adds the first line and the closing "end", so the count of taken lines includes that "end" but
  // not the first line.
  const auto form = [](std::string_view body) {
    return "object F: TF\r\n" + std::string(body) + "end\r\n";
  };
  // With three integer lines, taken is 3 + 1 for the form's "end" = 4. The indexed item has 3: its
  // "C = <", its "end>" and the form's "end", while the line with the index goes through the
  // tokens. A refused line is no error; only the way it is read differs.
  const struct {
    const char* what;
    std::string body;
    size_t taken;
    std::string written;
  } cases[] = {
      // Taken: the property lines, the form's "end".
      {"integers", "  Left = 8\r\n  Top = -12\r\n  Tag = 0\r\n", 4, ""},
      {"names", "  Color = clBtnFace\r\n  Action = Form1.Act.Item\r\n  Visible = True\r\n", 4, ""},
      {"plain strings", "  Caption = 'Plain text'\r\n  Hint = ''\r\n  Text = 'Gr\xFC\xDF e'\r\n", 4,
       ""},
      {"strings with codes as written",
       "  Caption = 'Don'#39't'\r\n  Hint = #13#10'x'#0\r\n  Text = 'a'#128512'b'#55357\r\n", 4,
       ""},
      {"binary data on one line", "  Data = {0A0B}\r\n  Empty = {}\r\n", 3, ""},
      {"binary data in lines", "  Data = {\r\n    " + hex + "\r\n    " + hex + "\r\n    0A}\r\n", 5,
       ""},
      {"a line's worth of digits", "  Data = {\r\n    " + hex + "}\r\n", 3, ""},
      {"lists", "  Lines.Strings = (\r\n    'one'\r\n    #9'two'\r\n    3\r\n    clRed)\r\n", 6,
       ""},
      {"collections",
       "  Panels = <\r\n    item\r\n      Width = 50\r\n    end\r\n    item\r\n    end>\r\n", 7,
       ""},
      {"objects",
       "  object B: TB\r\n    Tag = 1\r\n  end\r\n  inherited C: TC\r\n  end\r\n  inline D: TD\r\n"
       "  end\r\n  object TE\r\n  end\r\n",
       10, ""},
      {"a property named end", "  end = 1\r\n", 1, ""},
      // Refused: the tokens write them otherwise, or the line says too little.
      {"integers in other spellings",
       "  A = 08\r\n  B = -0\r\n  C = $FF\r\n  D = 1234567890123456789\r\n", 1,
       "  A = 8\r\n  B = 0\r\n  C = 255\r\n  D = 1234567890123456789\r\n"},
      {"floats", "  A = 1.50\r\n  B = 2.5s\r\n  C = -INF\r\n", 1, ""},
      {"sets", "  Font.Style = [fsBold, fsItalic]\r\n  Anchors = []\r\n", 1, ""},
      // Blanks before a line's indentation and after its end are not written.
      {"spacing", "  Left=8\r\n  Top =  9\r\n   Width = 1\r\n\tHeight = 2\r\n  Tag = 3 \r\n", 3,
       "  Left = 8\r\n  Top = 9\r\n  Width = 1\r\n  Height = 2\r\n  Tag = 3\r\n"},
      {"strings written otherwise",
       "  A = 'a''b'\r\n  B = 'a'#233\r\n  C = #$41\r\n  D = #55357#56832\r\n  E = ''#13\r\n  F = "
       "#065\r\n",
       1,
       "  A = 'a'#39'b'\r\n  B = 'a\xE9'\r\n  C = 'A'\r\n  D = #128512\r\n  E = #13\r\n  F = "
       "'A'\r\n"},
      {"a string that goes on", "  Caption = 'a'\r\n    + 'b'\r\n", 1, "  Caption = 'ab'\r\n"},
      {"binary data written otherwise",
       "  A = {0a}\r\n  B = {\r\n    0A0B}\r\n  C = {\r\n    " + hex.substr(2) +
           "\r\n    0A0B}\r\n",
       1, "  A = {0A}\r\n  B = {0A0B}\r\n  C = {\r\n    " + hex.substr(2) + "0A\r\n    0B}\r\n"},
      {"objects written otherwise", "  Object B: TB\r\n  END\r\n  object C : TC [1]\r\n  end\r\n",
       2, "  object B: TB\r\n  end\r\n  object C: TC [1]\r\n  end\r\n"},
      {"an item with an index", "  C = <\r\n    item [2]\r\n    end>\r\n", 3, ""},
      {"an end that is a property", "  end\r\n  = 5\r\n", 1, "  end = 5\r\n"},
  };
  for (const auto& c : cases) {
    // A new writer for each case, since it gathers both the count and the lines.
    FormTextWriter writer;
    ReadTextForm(form(c.body), writer);
    // The text would be the same if no line were ever taken whole, so this count is what shows
    // that the quick way was used, and that it was not used for lines that need rewriting.
    EXPECT_EQ(writer.CopiedLines(), c.taken) << c.what;
    EXPECT_EQ(writer.TakeLines(), SplitLines(form(c.written.empty() ? c.body : c.written)))
        << c.what;
  }
  // Lines ended by LF alone are taken one by one.
  FormTextWriter writer;
  // The last "end" has no line end at all and is still taken, which gives 3 with the two
  // properties. The expected lines come from CR LF text, but SplitLines removes that difference.
  ReadTextForm("object F: TF\n  Left = 8\n  Caption = 'x'\nend", writer);
  EXPECT_EQ(writer.CopiedLines(), 3U);
  EXPECT_EQ(writer.TakeLines(), SplitLines(form("  Left = 8\r\n  Caption = 'x'\r\n")));
}

// Taken lines leave the reader where the tokens would: the faults after
// them are found on the same lines.
TEST(FormText, FaultsAfterTakenLinesKeepTheirPlaces) {
  const struct {
    std::string text, place;
  } cases[] = {
      {"object F: TF\r\n  Left = 8\r\n  Top = 9x\r\nend\r\n", "line 3: expected a number"},
      {"object F: TF\r\n  Caption = 'a'\r\n  +\r\nend\r\n",
       "line 4: expected a string after \"+\""},
      {"object F: TF\r\n  L = (\r\n    'a'\r\n    ;)\r\nend\r\n", "line 4: expected a value"},
      {"object F: TF\r\n  C = <\r\n    item\r\n    end\r\n  end\r\n", "line 5: expected \"item\""},
      {"object F: TF\r\n  object B: TB\r\n  end\r\n  Left = 1\r\nend\r\n",
       "line 4: a property after the components (expected \"end\")"},
      {"object F: TF\r\n  D = {\r\n    0A0B\r\n    0}\r\nend\r\n",
       "line 4: an odd number of hexadecimal digits"},
      {"object F: TF\r\n  Left = 8\r\n", "line 3: expected \"end\""},
      {"object F: TF\r\nend\r\nend\r\n", "line 3: text after the end of the form"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlaceOf(c.text), c.place) << c.text;
  // The nesting limit holds for lines taken whole too.
  std::string deep = "object F: TF\r\n";
  for (int i = 1; i < 130; ++i) {
    deep +=
        std::string(2 * static_cast<size_t>(i), ' ') + "object P" + std::to_string(i) + ": TP\r\n";
  }
  EXPECT_EQ(PlaceOf(deep), "line 129: nested deeper than 128 levels");
}

// Two cases sit one above a limit: 1114112 is 0x110000, just after the last Unicode code, and
// 9223372036854775808 is 2^63, although the same digits with a minus sign are accepted. The lists
// nest 1000 deep and are closed properly, so only their depth can be at fault.
TEST(FormText, MalformedTextIsInvalid) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"no end", "object F: TF\n  Left = 1\n"},
      {"no class", "object F:\nend\n"},
      {"dotted class", "object F: Unit1.TF\nend\n"},
      {"unterminated string", "object F: TF\n  S = 'abc\n  T = 'x'\nend\n"},
      {"string ends with +", "object F: TF\n  S = 'abc' +\nend\n"},
      {"code beyond Unicode", "object F: TF\n  S = #1114112\nend\n"},
      {"integer overflow", "object F: TF\n  I = 9223372036854775808\nend\n"},
      {"odd number of hex digits", "object F: TF\n  D = {ABC}\nend\n"},
      {"no hex digit", "object F: TF\n  D = {AZ}\nend\n"},
      {"set member not an identifier", "object F: TF\n  S = [a, 1]\nend\n"},
      {"property after a child", "object F: TF\n  object B: TB\n  end\n  Left = 1\nend\n"},
      {"property without a value", "object F: TF\n  Left =\nend\n"},
      {"unclosed list", "object F: TF\n  L = (\n    'a'\nend\n"},
      {"item without end", "object F: TF\n  C = <\n    item\n      W = 1>\nend\n"},
      {"text after the form", "object F: TF\nend\nobject G: TG\nend\n"},
      {"character that begins nothing", "object F: TF\n  Left = ;\nend\n"},
      {"nesting too deep",
       "object F: TF\n  L = " + std::string(1000, '(') + std::string(1000, ')') + "\nend\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), "Invalid stream format") << c.what;
}

// ---------------------------------------------------------------- files

TEST(LoadFormFile, ReadOnlyFileLoads) {
  TempDir dir;
  const fs::path file = dir.File("form.dfm", "object F: TF\n  Left = 1\nend\n");
  // Replaces all rights with read rights, so opening the file for writing as well would be refused
  // for an ordinary user.
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Starts with a line in it, to show that loading replaces the contents and does not add to them.
  Lines lines{"old"};
  LoadFormFile(file.string(), lines);
  EXPECT_EQ(lines, (Lines{"object F: TF", "  Left = 1", "end"}));
}

TEST(LoadFormFile, FailuresKeepTheEarlierLines) {
  TempDir dir;
  const Lines earlier{"object Old: TOld", "end"};
  Lines lines = earlier;
  const std::string missing = (dir.path() / "missing.dfm").string();
  // Holds lines by reference, so all three attempts work on the same object and anything one of
  // them changed would still be there at the end.
  const auto message = [&lines](const std::string& name) {
    try {
      LoadFormFile(name, lines);
      return std::string("loaded");
    } catch (const EFormFileError& e) {
      return std::string(e.what());
    }
  };
  EXPECT_EQ(message(missing), "Cannot open file " + missing + ": No such file or directory");
  EXPECT_EQ(message(dir.path().string()),
            "Cannot open file " + dir.path().string() + ": Is a directory");
  // The class name is whole but nothing follows it. Unlike the two before it, this file opens and
  // fails only while it is parsed, when lines might already have been stored.
  EXPECT_EQ(message(dir.File("bad.dfm", "TPF0\x06TForm1").string()), "Invalid stream format");
  // Compared once, after the failures to open and to parse.
  EXPECT_EQ(lines, earlier);
}

// What the first bytes tell: "more" while a form file may still follow,
// "form" once it begins as one, or the error that refuses it.
std::string HeaderOf(std::string_view first, std::optional<uint64_t> file_size) {
  // CheckFormFileHeader answers true once the bytes begin a form and false while more are needed;
  // a refusal comes as an exception with its offset.
  try {
    return CheckFormFileHeader(first, file_size) ? "form" : "more";
  } catch (const EFormFileError& e) {
    return "offset " + std::to_string(e.Offset().value_or(0)) + ": " + e.Detail();
  }
}

// The same bytes can have two outcomes, depending on the size. "TP" from a pipe may still grow
// into TPF0, but as a whole file of 2 bytes it cannot. Likewise "inline" may go on to another
// word, so it is decided only by the byte after it or by the end of the file.
TEST(FormFileHeader, FirstBytesRefuseWhatCanBeNoFormFile) {
  const std::string neither = "offset 0: neither a binary form nor a text form";
  const std::string stream = FormWithValue("\x02\x07");
  // Seven bytes: the mark 0xFF and type 10, the name "F" with its zero, and the flags. The size
  // field follows at offset 7, which is where the size faults are reported.
  const std::string header = Bytes({0xFF, 0x0A, 0x00, 'F', 0x00, 0x30, 0x10});
  // The size field must equal the bytes after it. The stream has 23, so a file one byte longer is
  // refused with 23 against 24, although only its first 20 bytes were looked at.
  const std::string resource = header + LittleEndian(stream.size(), 4) + stream;
  const std::optional<uint64_t> unknown;  // a pipe or a device
  const struct {
    const char* what;
    std::string first;
    std::optional<uint64_t> file_size;
    std::string outcome;
  } cases[] = {
      {"nothing yet", "", unknown, "more"},
      {"an empty file", "", 0, neither},
      {"zeros (/dev/zero)", std::string(4096, '\0'), unknown, neither},
      {"another format", "PK\x03\x04", unknown, neither},
      {"part of TPF0", "TP", unknown, "more"},
      {"all of a file that is part of TPF0", "TP", 2, neither},
      {"a bare stream", "TPF0", unknown, "form"},
      {"TPF and another byte", "TPFX", unknown, neither},
      {"part of a byte order mark", "\xEF\xBB", unknown, "more"},
      {"blanks, as many as they come", std::string(100000, ' ') + "\r\n\t", unknown, "more"},
      {"part of a keyword", "\xEF\xBB\xBF  inher", unknown, "more"},
      {"a keyword that may go on", "inline", unknown, "more"},
      {"a keyword and a blank", "Inherited\tF", unknown, "form"},
      {"a keyword that goes on", "objects ", unknown, neither},
      {"a keyword that ends the file", "object", 6, neither},
      {"a word that begins no keyword", "Lorem", unknown, neither},
      {"part of a resource header", header, unknown, "more"},
      {"a resource of another type", Bytes({0xFF, 0x0B, 0x00}), unknown,
       "offset 0: the resource is not of type 10 (RCDATA)"},
      {"a resource name not ended yet", Bytes({0xFF, 0x0A, 0x00, 'F', 'O'}), unknown, "more"},
      {"a whole resource", resource, resource.size(), "form"},
      {"the first bytes of a resource, its size known", resource.substr(0, 20), resource.size(),
       "form"},
      {"a resource that is not its file's size", resource.substr(0, 20), resource.size() + 1,
       "offset 7: the resource size " + std::to_string(stream.size()) + " is not the " +
           std::to_string(stream.size() + 1) + " bytes that follow"},
      {"a resource larger than a form file may hold", header + LittleEndian(1u << 30, 4), unknown,
       "offset 7: the resource size 1073741824 is more than a form file may hold"},
  };
  for (const auto& c : cases) EXPECT_EQ(HeaderOf(c.first, c.file_size), c.outcome) << c.what;

  // No prefix of a form file is refused, and the whole file goes on.
  for (const std::string& form : {std::string(kEveryValueForm), stream, resource}) {
    // 40 bytes go past the header and first names of each of the three. The stream is shorter than
    // that, but substr stops at its end, so the later rounds just repeat the whole.
    for (size_t size = 0; size < 40; ++size) {
      // Either "more" or "form" will do here; only the text of a refusal begins with "offset".
      EXPECT_NE(HeaderOf(form.substr(0, size), unknown).substr(0, 6), "offset") << form;
    }
    EXPECT_EQ(HeaderOf(form, form.size()), "form") << form;
  }
}

TEST(LoadFormFile, ReadWithinTheBoundsOfAFormFile) {
  TempDir dir;
  // Gives the first line of a loaded form, or the message with the detail where there is one. Some
  // errors carry their whole reason in the message, and then no colon is added.
  const auto outcome = [](const fs::path& file) {
    Lines lines;
    try {
      LoadFormFile(file.string(), lines);
      return lines.front();
    } catch (const EFormFileError& e) {
      return std::string(e.what()) + (e.Detail().empty() ? "" : ": " + e.Detail());
    }
  };
  // Blanks before the form over more than one block of the header.
  EXPECT_EQ(outcome(dir.File("blanks.dfm", std::string(200000, ' ') + "object F: TF\nend\n")),
            "object F: TF");
  // A file over the limit is refused by its size, before it is read.
  const fs::path large = dir.File("large.dfm", "object F: TF\nend\n");
  // The file grows by zero bytes to one byte over the limit. It still begins with a valid form, so
  // only its size can be the reason for the refusal.
  fs::resize_file(large, kMaxFormFileBytes + 1);
  EXPECT_EQ(outcome(large), "Cannot read file " + large.string() +
                                ": larger than 256 MB, the most a form file may hold");
  // This device has no end and no useful size, so the load can finish only if the first bytes
  // alone are enough to refuse it.
  EXPECT_EQ(outcome("/dev/zero"), "Invalid stream format: neither a binary form nor a text form");
}

// ---------------------------------------------------------------- corpus

TEST(FormCorpus, EveryFileLoadsAndItsTextLoadsAsItStands) {
  // The corpus directory is set by the build. Each file is loaded, its objects are counted against
  // the manifest, and the text it gives is read again.
  const fs::path corpus = LUMIVEX_CORPUS_DIR;
  if (!fs::is_directory(corpus)) {
    GTEST_SKIP() << "no corpus at " << corpus;
  }
  // Component counts from the manifest.
  std::map<std::string, int> components;
  // If the manifest cannot be opened, the loop does not run and the map stays empty; the files are
  // still loaded, only without comparing counts.
  std::ifstream manifest(corpus / "MANIFEST.tsv");
  for (std::string row; std::getline(manifest, row);) {
    std::vector<std::string> fields;
    std::istringstream columns(row);
    for (std::string field; std::getline(columns, field, '\t');) fields.push_back(field);
    // The eighth column holds the count. Rows that are too short or whose column does not begin
    // with a digit, such as a heading, are passed over before stoi could throw on them.
    if (fields.size() > 7 && !fields[7].empty() && std::isdigit(fields[7][0])) {
      components[fields[0]] = std::stoi(fields[7]);
    }
  }
  int files = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".dfm") continue;
    ++files;
    Lines lines;
    // The one file that is expected to be refused. It counts as found, but has no lines for the
    // checks below.
    if (name == "dcp_ExFF2SimplePlannerU1.dfm") {
      EXPECT_EQ(ErrorOf(ReadFile(entry.path())), "Invalid stream format");
      continue;
    }
    ASSERT_NO_THROW(LoadFormFile(entry.path().string(), lines)) << name;
    int objects = 0;
    for (const std::string& line : lines) {
      // Cuts the indentation. A line of nothing but blanks would make substr throw and so fail the
      // test.
      const std::string_view text = std::string_view(line).substr(line.find_first_not_of(' '));
      // The blank after each keyword keeps out properties that merely begin like one, such as
      // "object.X = 2".
      objects += text.starts_with("object ") || text.starts_with("inherited ") ||
                 text.starts_with("inline ");
    }
    // Files the manifest does not list, or lists without a count, are still checked in the other
    // ways.
    if (components.count(name) != 0) {
      EXPECT_EQ(objects, components[name]) << name;
    }
    EXPECT_EQ(lines.back(), "end") << name;
    // The text a form gives must be a fixed point: read again, it comes back line for line,
    // whether the file was binary or text.
    EXPECT_EQ(FormTextFromBytes(Join(lines, "\r\n")), lines) << name;
  }
  // Without this, a corpus directory with no .dfm file in it would pass with nothing tested.
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace lumivex
