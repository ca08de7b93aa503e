// Notebook pages, string lists, binary data and the uses clause.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "containers/dyn_array.h"
#include "engine/companion_file.h"
#include "scripted_host.h"

namespace lumivex::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// The match is on the whole line, indentation and trailing blanks included, so a statement written
// at another depth counts as missing.
bool Has(const Lines& unit, const std::string& line) {
  return std::find(unit.begin(), unit.end(), line) != unit.end();
}
// The index of the first `line` of `unit`; its size when there is none.
std::size_t At(const Lines& unit, const std::string& line) {
  // Several lines, "type" among them, can occur more than once in a unit. The first match is the
  // unit's own section, because the interface comes before the body of CreateForm1. Callers that
  // index from the result need the line to be there.
  return static_cast<std::size_t>(std::find(unit.begin(), unit.end(), line) - unit.begin());
}
// Lines `from` up to `to` of `unit`.
Lines Slice(const Lines& unit, std::size_t from, std::size_t to) {
  // The range is half open: line `to` is not copied, and `from` equal to `to` gives no lines. Both
  // must lie within the unit, with `from` not after `to`, since the iterators are made without a
  // check.
  return Lines(unit.begin() + static_cast<std::ptrdiff_t>(from),
               unit.begin() + static_cast<std::ptrdiff_t>(to));
}
// Counts exact lines, for text that has to appear once however many components call for it.
std::ptrdiff_t Occurrences(const Lines& unit, const std::string& line) {
  return std::count(unit.begin(), unit.end(), line);
}

// --- Notebook pages -------------------------------------------------------

const Lines kNotebook = {"object Form1: TForm1",
                         "  object Notebook1: TNotebook",
                         "    Left = 0",
                         "    object TPage",
                         "      Left = 0",
                         "      Top = 0",
                         "      Caption = 'Page1'",
                         "      object Button1: TButton",
                         "        Caption = 'B'",
                         "      end",
                         "    end",
                         "    object TPage",
                         "      Caption = 'Page2'",
                         "      object Edit1: TEdit",
                         "      end",
                         "    end",
                         "  end",
                         "end"};

// A page gets no with block of its own, and its Left and Top are dropped. Its Caption becomes an
// entry in the notebook's Pages: the first page overwrites entry 0, later ones are added. Controls
// on a page find their parent at run time through the search function, by notebook and caption.
TEST(NotebookPages, PagesByCaptionAndTheSearchFunction) {
  ScriptedHost host;
  const Lines unit = Convert(kNotebook, host);
  EXPECT_THAT(Body(unit), ElementsAreArray(Lines{
                              "    end;",
                              "  with Notebook1 do begin",
                              "    Parent:= Form1;",
                              "    Name:= 'Notebook1';",
                              "    Left := 0;",
                              "    end;",
                              "  Notebook1.Pages[0]:= 'Page1';",
                              "  with Button1 do begin",
                              "    Parent:= NametoPage(Notebook1 , 'Page1');",
                              "    Name:= 'Button1';",
                              "    Caption := 'B';",
                              "    end;",
                              "  Notebook1.Pages.Add('Page2');",
                              "  with Edit1 do begin",
                              "    Parent:= NametoPage(Notebook1 , 'Page2');",
                              "    Name:= 'Edit1';",
                              "    Text := '';",
                              "    end;",
                              "",
                          }));
  // The search function's declaration has to follow that of CreateForm1 directly, so the check
  // goes by position and not just by presence.
  const auto decl = At(unit, "    procedure CreateForm1;");
  EXPECT_EQ(unit[decl + 1], "    function NameToPage( NB: TNotebook; S : string): TPage;");
  // Two lines past the inherited call is the blank line that follows the destructor, where the
  // generated helper functions begin.
  const auto body = At(unit, "  inherited Destroy;") + 2;
  const Lines expected_body = {
      "",
      "function TProc_Form1.NameToPage( NB: TNotebook; S : string): TPage;",
      "var",
      "  x        : smallint;",
      "begin",
      "  result:= nil;",
      "  for x:= 0 to NB.ComponentCount -1 do",
      "    if NB.Components[x] is TPage then",
      "      if ((NB.Components[x] as TPage).Caption = S) and",
      "         ((NB.Components[x] as TPage).Parent = NB) then",
      "        result:= (NB.Components[x] as TPage);",
      "end;",
      "",
      "{************************************}"};
  // Fourteen is the length of expected_body, from the leading blank line to the row of asterisks
  // that separates the functions.
  EXPECT_THAT(Slice(unit, body, body + 14), ElementsAreArray(expected_body));
  // The form holds no TTabbedNotebook, so the sister function for tabbed pages must stay out of
  // the unit.
  EXPECT_FALSE(
      Has(unit, "    function TabNameToPage( NB: TTabbedNotebook; S : string): TTabPage;"));
}

// Tabbed1 sits on page P1 of Notebook1, so the converter has to keep the outer notebook's page
// count while it handles the inner one: T1 starts at entry 0, T2 is added, and P2 afterwards is
// still an addition to Notebook1. Notebook2 then starts at entry 0 again.
TEST(NotebookPages, NestedTabbedNotebookAndBothFunctionsOnce) {
  ScriptedHost host;
  // With this option the statements refer to each component with an F in front, and the notebook
  // passed to the search functions must carry it too.
  host.options.field_prefix = true;
  const Lines unit = Convert({"object Form1: TForm1",
                              "  object Notebook1: TNotebook",
                              "    object TPage",
                              "      Caption = 'P1'",
                              "      object Tabbed1: TTabbedNotebook",
                              "        object TTabPage",
                              "          Caption = 'T1'",
                              "          object Edit1: TEdit",
                              "          end",
                              "        end",
                              "        object TTabPage",
                              "          Caption = 'T2'",
                              "        end",
                              "      end",
                              "    end",
                              "    object TPage",
                              "      Caption = 'P2'",
                              "    end",
                              "  end",
                              "  object Notebook2: TNotebook",
                              "    object TPage",
                              "      Caption = 'Q1'",
                              "    end",
                              "  end",
                              "end"},
                             host);
  for (const char* line :
       {"  FNotebook1.Pages[0]:= 'P1';", "  FTabbed1.Pages[0]:= 'T1';",
        "    Parent:= TabNametoPage(FTabbed1 , 'T1');", "  FTabbed1.Pages.Add('T2');",
        "  FNotebook1.Pages.Add('P2');", "  FNotebook2.Pages[0]:= 'Q1';",
        "    Parent:= NametoPage(FNotebook1 , 'P1');"}) {
    EXPECT_TRUE(Has(unit, line)) << line;
  }
  // Two TNotebook components share one declaration, so a second notebook of a kind must not add
  // another.
  EXPECT_EQ(Occurrences(unit, "    function NameToPage( NB: TNotebook; S : string): TPage;"), 1);
  EXPECT_EQ(
      Occurrences(unit, "    function TabNameToPage( NB: TTabbedNotebook; S : string): TTabPage;"),
      1);
}

// The page has no Caption, but the label on it does. The page must get the empty string, in the
// Pages entry and in the lookup alike, while 'child' stays with the label.
TEST(NotebookPages, CaptionOnlyFromThePagesOwnLines) {
  ScriptedHost host;
  const Lines unit = Convert({"object Form1: TForm1", "  object Notebook1: TNotebook",
                              "    object TPage", "      Left = 0", "      object Label1: TLabel",
                              "        Caption = 'child'", "      end", "    end", "  end", "end"},
                             host);
  EXPECT_TRUE(Has(unit, "  Notebook1.Pages[0]:= '';"));
  EXPECT_TRUE(Has(unit, "    Parent:= NametoPage(Notebook1 , '');"));
  EXPECT_TRUE(Has(unit, "    Caption := 'child';"));
}

// --- String lists ---------------------------------------------------------

Lines WithList(const Lines& items, const std::string& property = "Lines.Strings") {
  // The items are copied as given, so the last one has to bring the closing parenthesis itself, as
  // in "'b')". The Width line after the list shows whether normal conversion resumes once the list
  // has ended.
  Lines text = {"object Form1: TForm1", "  object Memo1: TMemo", "    " + property + " = ("};
  for (const auto& item : items) text.push_back("      " + item);
  text.insert(text.end(), {"    Width = 5", "  end", "end"});
  return text;
}

// Blanks after a value, carriage returns among them, are no part of it: they
// passed the line check and are not written into the statement.
TEST(Values, BlanksAfterAValueAreNoPartOfIt) {
  ScriptedHost host;
  const Lines unit = Convert(InForm({"object Edit1: TEdit", "  Tag = 5  ", "  Hint = 'x'\r\r\r",
                                     "  Height = -19\r", "end"}),
                             host);
  // The whole line is compared, so a blank or carriage return left between the value and the
  // semicolon would make the lookup fail. The three values cover a number, a string and a negative
  // number.
  for (const std::string line : {"    Tag := 5;", "    Hint := 'x';", "    Height := -19;"}) {
    EXPECT_TRUE(Has(unit, line)) << line;
  }
}

// The parenthesis that ends the list is the one outside quotes. In "'(a)')" the first closing one
// belongs to the string and the second ends the list. Likewise '=' and '(' inside quotes start
// nothing new, and an item made only of character codes, such as #13#10, counts as a string.
TEST(StringLists, ItemsBecomeAddCalls) {
  struct Case {
    Lines items;
    std::string property;
    Lines expected;
  };
  const Case cases[] = {
      {{"'Memo1'", "'line 2')"},
       "Lines.Strings",
       {"    Lines.add('Memo1');", "    Lines.add('line 2');"}},
      {{"'only')"}, "Lines.Strings", {"    Lines.add('only');"}},
      {{"'(a)')"}, "Items.Strings", {"    Items.add('(a)');"}},
      {{"'a'#9'b')"}, "Lines.Strings", {"    Lines.add('a'#9'b');"}},
      {{"'a=b'", "#13#10", "'x = (')"},
       "Lines.Strings",
       {"    Lines.add('a=b');", "    Lines.add(#13#10);", "    Lines.add('x = (');"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items.front());
    ScriptedHost host;
    // The memo in the form text has no text property, yet an empty Text assignment is expected
    // ahead of the list items, as it is for Edit1 in the notebook test.
    Lines expected = {"  with Memo1 do begin", "    Parent:= Form1;", "    Name:= 'Memo1';",
                      "    Text := '';"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    expected.insert(expected.end(), {"    Width := 5;", "    end;", ""});
    const Lines body = Body(Convert(WithList(c.items, c.property), host));
    // The first body line closes the block that precedes the memo's, so the comparison starts one
    // line later.
    EXPECT_THAT(Lines(body.begin() + 1, body.end()), ElementsAreArray(expected));
  }
}

// The items go to the object the property path names before its last full stop.
TEST(StringLists, AddedToThePathBeforeTheLastFullStop) {
  struct Case {
    const char* shows;
    std::string property, call;
  };
  const Case cases[] = {
      {"two parts: the lines of a memo", "Lines.Strings", "    Lines.add('a');"},
      {"two parts: the items of a list", "Items.Strings", "    Items.add('a');"},
      {"three parts", "Properties.Items.Strings", "    Properties.Items.add('a');"},
      {"four parts", "Columns.Titles.Captions.Strings", "    Columns.Titles.Captions.add('a');"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shows);
    ScriptedHost host;
    const Lines body = Body(Convert(WithList({"'a')"}, c.property), host));
    EXPECT_EQ(body[5], c.call);
    EXPECT_EQ(body[6], "    Width := 5;");
  }
}

// A list whose name has no full stop has no object to call add on: included,
// it is left as a comment with a warning; left out, nothing is written.
TEST(StringLists, WithNoObjectToAddToTheyBecomeAComment) {
  // The items are joined with one blank between them and the whole list goes on one line, so the
  // comment is opened and closed on the same line.
  const std::string comment = "    { Names := ('a' 'b'); }";
  const std::string warning =
      "The list Names of Memo1 has no object to add its strings to; it was left as a comment.";
  // `answer` counts only where the choice is to prompt. An empty `warned` means that no warning at
  // all is expected.
  struct Case {
    const char* shows;
    ValueChoice choice;
    bool answer;
    Lines items;
    Lines written;
    std::string warned;
  };
  // The last case takes precedence over the option: a list with a value that is not a string is
  // kept as a comment even under Never Add, and its warning gives a different reason. That test
  // therefore has to come before the include choice is applied.
  const Case cases[] = {
      {"Always Add", ValueChoice::AlwaysAdd, false, {"'a'", "'b')"}, {comment}, warning},
      {"Prompt Me answered OK", ValueChoice::PromptMe, true, {"'a'", "'b')"}, {comment}, warning},
      {"Prompt Me cancelled", ValueChoice::PromptMe, false, {"'a'", "'b')"}, {}, ""},
      {"Never Add", ValueChoice::NeverAdd, false, {"'a'", "'b')"}, {}, ""},
      {"an item that is not a string, whatever the option",
       ValueChoice::NeverAdd,
       false,
       {"'a'", "2)"},
       {"    { Names := ('a' 2); }"},
       "The list Names of Memo1 holds values that are not strings; it was left as a comment."},
  };
  for (const Case& c : cases) {
    ScriptedHost host;
    host.options.strings = c.choice;
    host.include_answers = {c.answer};
    const Lines body = Body(Convert(WithList(c.items, "Names"), host));
    Lines expected = c.written;
    expected.push_back("    Width := 5;");
    // Five lines in front and two behind are the same in each case, which leaves what was written
    // for the list plus the Width line. When the list is left out, Width stands alone.
    EXPECT_THAT(Lines(body.begin() + 5, body.end() - 2), ElementsAreArray(expected)) << c.shows;
    EXPECT_EQ(host.warnings, c.warned.empty() ? Lines{} : Lines{c.warned}) << c.shows;
  }
}

// No item selected (a settings file may say so) leaves the value out as Never Add does,
// rather than leaving the opening statement behind.
TEST(StringLists, NeverNoChoiceOrCancelledPromptDropsTheValue) {
  // The answer is true for Never Add and for no choice, so a converter that asked anyway and
  // obeyed the reply would include the list and fail here. The last pair is the one that includes
  // it.
  for (const auto& [choice, answer] :
       {std::pair{ValueChoice::NeverAdd, true}, std::pair{ValueChoice::None, true},
        std::pair{ValueChoice::PromptMe, false}, std::pair{ValueChoice::PromptMe, true}}) {
    ScriptedHost host;
    host.options.strings = choice;
    host.include_answers = {answer};
    const Lines unit = Convert(WithList({"'a'", "'b')"}), host);
    const bool included = choice == ValueChoice::PromptMe && answer;
    EXPECT_EQ(Has(unit, "    Lines.add('a');"), included);
    // The list's opening line looks like an ordinary property whose value is "(". Handled as such
    // it would give this broken statement, so it must be held back until the choice is known.
    EXPECT_FALSE(Has(unit, "    Lines.Strings := (;"));
    EXPECT_TRUE(Has(unit, "    Width := 5;"));
    if (choice == ValueChoice::PromptMe) {
      // The prompt names the last part of the property path, Strings, together with the component.
      EXPECT_EQ(host.asked.back(), "Include the Strings Property of Memo1?");
    } else {
      EXPECT_EQ(host.asked.size(), 1u);  // the class name only
    }
  }
}

// --- Binary data ----------------------------------------------------------

std::string Hex(const std::vector<int>& bytes) {
  // Each byte gives two capital digits, high half first: 0x1F becomes "1F". Values must lie
  // between 0 and 255, or the table is indexed past its end.
  static const char* k = "0123456789ABCDEF";
  std::string s;
  for (int b : bytes) {
    s += k[b >> 4];
    s += k[b & 15];
  }
  return s;
}

// Values wrap at 256, so a long range still consists of bytes: Range(0, 40000) runs from 0 to 255
// again and again.
std::vector<int> Range(int from, int count) {
  std::vector<int> v;
  for (int i = 0; i < count; ++i) v.push_back((from + i) & 255);
  return v;
}

// The form text of one binary value of `bytes` on Image1, as the reader writes it.
Lines WithData(const std::vector<int>& bytes, const std::string& property = "Glyph.Data") {
  Lines text = {"object Form1: TForm1", "  object Image1: TImage", "    " + property + " = {"};
  // Each form text line takes 64 digits, which is 32 bytes, while the generated array has 16 bytes
  // to a line. The converter therefore has to split lines again. The closing brace goes on the
  // last data line, not on a line of its own.
  const std::string hex = Hex(bytes);
  for (std::size_t i = 0; i < hex.size(); i += 64) text.push_back("      " + hex.substr(i, 64));
  text.back() += "}";
  text.insert(text.end(), {"  end", "end"});
  return text;
}

// 12 bytes that are neither a class name nor a size, then the image.
std::vector<int> Framed12(const std::vector<int>& image) {
  std::vector<int> b(12, 0xEE);
  b.insert(b.end(), image.begin(), image.end());
  return b;
}

// Framing and image make 32 bytes here, of which 20 are left once the first 12 are dropped: an
// array from 0 to 19, written as one full row of sixteen and one of four. The test also follows
// the support code that the first binary value brings into the other sections of the unit.
TEST(BinaryData, FirstValueWritesSupportCodeArrayAndStatements) {
  ScriptedHost host;
  const Lines unit = Convert(WithData(Framed12(Range(0, 20))), host);
  const auto header = At(unit, "Procedure TProc_Form1.CreateForm1;");
  // The types come before the constants, since each array constant uses the type declared for it,
  // and both stand ahead of Begin because they are local to CreateForm1.
  EXPECT_THAT(Slice(unit, header + 1, header + 10),
              ElementsAreArray(Lines{
                  "type",
                  "  TGlyphData1 = array[0..19] of THex;",
                  "const",
                  "  GlyphData1: TGlyphData1 = (",
                  "    _00,_01,_02,_03,_04,_05,_06,_07,_08,_09,_0A,_0B,_0C,_0D,_0E,_0F,",
                  "    _10,_11,_12,_13);",
                  "",
                  "",
                  "Begin",
              }));
  EXPECT_TRUE(Has(unit, "    Glyph.LoadFromStream(HextoStream(GlyphData1));"));
  // The stream has to be freed right after the load, once for this value, and not before the image
  // has been read from it.
  EXPECT_EQ(unit[At(unit, "    Glyph.LoadFromStream(HextoStream(GlyphData1));") + 1],
            "    MStream.Free;");
  // An opening brace starts a comment in Pascal, so this line would swallow the code after it.
  EXPECT_FALSE(Has(unit, "    Glyph.Data := {;"));
  // THex after "type" and its blank line, MStream first in private, HexToStream declared.
  const auto type = At(unit, "type");
  // THex has 256 names in 16 rows of 16, which puts the first row at offset 2 and the last at 17.
  // Rows before the last end in a comma and a blank, and the comparison includes that blank.
  EXPECT_EQ(unit[type + 2],
            "  THex = (_00,_01,_02,_03,_04,_05,_06,_07,_08,_09,_0A,_0B,_0C,_0D,_0E,_0F, ");
  EXPECT_EQ(unit[type + 3],
            "          _10,_11,_12,_13,_14,_15,_16,_17,_18,_19,_1A,_1B,_1C,_1D,_1E,_1F, ");
  EXPECT_EQ(unit[type + 17],
            "          _F0,_F1,_F2,_F3,_F4,_F5,_F6,_F7,_F8,_F9,_FA,_FB,_FC,_FD,_FE,_FF);");
  EXPECT_EQ(unit[type + 18], "");
  EXPECT_EQ(unit[type + 19], "  TProc_Form1 = class");
  EXPECT_EQ(unit[At(unit, "  private") + 1], "      MStream : TMemoryStream;");
  EXPECT_EQ(unit[At(unit, "    procedure CreateForm1;") + 1],
            "    function HexToStream( const HexArray : array of THex ) : TMemoryStream;");
  const auto body = At(unit, "  inherited Destroy;") + 2;
  EXPECT_EQ(unit[body + 1],
            "function TProc_Form1.HexToStream( const HexArray : array of THex ) : TMemoryStream;");
  EXPECT_EQ(unit[body + 14], "end;");
  // The host is told when collection of the digits starts, and that reading has resumed when it
  // ends.
  EXPECT_EQ(host.stages, Lines({"CollectingBinary", "Reading"}));
}

TEST(BinaryData, DataLinesAndElementCount) {
  struct Case {
    int bytes;
    Lines data;
  };
  // The sizes cover a partial second row, a second row that is exactly full, and a single byte.
  // With 32 bytes the last row must end in ");" and no empty row may follow.
  const Case cases[] = {
      {22,
       {"    _00,_01,_02,_03,_04,_05,_06,_07,_08,_09,_0A,_0B,_0C,_0D,_0E,_0F,",
        "    _10,_11,_12,_13,_14,_15);"}},
      {32,
       {"    _00,_01,_02,_03,_04,_05,_06,_07,_08,_09,_0A,_0B,_0C,_0D,_0E,_0F,",
        "    _10,_11,_12,_13,_14,_15,_16,_17,_18,_19,_1A,_1B,_1C,_1D,_1E,_1F);"}},
      {1, {"    _00);"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    ScriptedHost host;
    const Lines unit = Convert(WithData(Framed12(Range(0, c.bytes))), host);
    const auto header = At(unit, "  GlyphData1: TGlyphData1 = (");
    EXPECT_THAT(Slice(unit, header + 1, header + 1 + c.data.size()), ElementsAreArray(c.data));
    // The upper bound is the image's byte count less one, so the 12 framing bytes are not part of
    // it: 22 bytes give 0..21.
    EXPECT_TRUE(
        Has(unit, "  TGlyphData1 = array[0.." + std::to_string(c.bytes - 1) + "] of THex;"));
  }
}

// The framing is dropped; a graphic class it names that a picture has a
// property for (TBitmap, TIcon, TMetafile) is loaded through that property.
TEST(BinaryData, FramingOfPicturesGlyphsAndOthers) {
  // Builds a length byte, the class name, an optional size and three image bytes. For TIcon with a
  // size that is 5, the five letters, 3 0 0 0, then AA BB CC. The size has its low byte first and
  // equals the number of bytes that follow it.
  const auto named = [](const std::string& class_name, std::vector<int> size) {
    std::vector<int> bytes = {static_cast<int>(class_name.size())};
    bytes.insert(bytes.end(), class_name.begin(), class_name.end());
    bytes.insert(bytes.end(), size.begin(), size.end());
    bytes.insert(bytes.end(), {0xAA, 0xBB, 0xCC});
    return bytes;
  };
  std::vector<int> named_no_size = {2, 'T', 'X', 0xAA, 0xBB};
  std::vector<int> glyph = {3, 0, 0, 0, 0xAA, 0xBB, 0xCC};
  struct Case {
    std::vector<int> bytes;
    std::string first_data_line, load;
  };
  const std::string data = "    _AA,_BB,_CC);";
  // The cases vary which parts of the framing are present: name and size, name alone, size alone,
  // or neither. TIcons shows that the whole class name must match, not just its beginning.
  // TJPEGImage is removed as framing like the others, but is loaded through Picture itself.
  const Case cases[] = {
      {named("TBitmap", {3, 0, 0, 0}), data, "Picture.Bitmap"},
      {named("TIcon", {3, 0, 0, 0}), data, "Picture.Icon"},
      {named("TMetafile", {3, 0, 0, 0}), data, "Picture.Metafile"},
      {named("TIcon", {}), data, "Picture.Icon"},
      {named("TIcons", {3, 0, 0, 0}), data, "Picture"},  // no graphic of a picture
      {named("TJPEGImage", {3, 0, 0, 0}), data, "Picture"},
      {named_no_size, "    _AA,_BB);", "Picture"},
      {glyph, data, "Picture"},
      {Framed12({0xAA}), "    _AA);", "Picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.load);
    ScriptedHost host;
    const Lines unit = Convert(WithData(c.bytes, "Picture.Data"), host);
    // The image fits in one row, so the first data line is also the last. A framing byte left in,
    // or an image byte taken out, would show in it.
    EXPECT_EQ(unit[At(unit, "  PictureData1: TPictureData1 = (") + 1], c.first_data_line);
    EXPECT_TRUE(Has(unit, "    " + c.load + ".LoadFromStream(HextoStream(PictureData1));"));
  }
}

// The length byte 4, the four letters and a size of zero use up all nine bytes. With no image left
// there must be no array, no load statement and no THex type, which is why "type" occurs just
// once.
TEST(BinaryData, NothingLeftAfterTheFramingWritesNothing) {
  ScriptedHost host;
  const Lines unit = Convert(WithData({4, 'T', 'B', 'm', 'p', 0, 0, 0, 0}), host);
  EXPECT_EQ(Occurrences(unit, "type"), 1);
  EXPECT_FALSE(Has(unit, "const"));
  EXPECT_EQ(Body(unit).size(), 6u);  // end; with, Parent, Name; end; and the blank line
}

// The first byte is 0x20, or 32, too long for a name within 11 bytes, and the first four bytes do
// not give the size of the rest. That leaves the fixed framing of 12 bytes, one more than there
// are, and the deletion throws.
TEST(BinaryData, ShorterThanItsFramingFails) {
  ScriptedHost host;
  EXPECT_THROW(Convert(WithData(Range(0x20, 11)), host), EDynArrayDelError);
}

TEST(BinaryData, NoChoiceLeavesTheValueOutWithoutAsking) {
  ScriptedHost host;
  host.options.binaries = ValueChoice::None;
  const Lines unit = Convert(WithData(Framed12({1, 2})), host);
  EXPECT_FALSE(Has(unit, "const"));
  EXPECT_FALSE(Has(unit, "    Glyph.Data := {;"));
  // The one question is the class name, asked in each conversion. A prompt about the binary value
  // would make it two.
  EXPECT_EQ(host.asked.size(), 1u);
}

// The middle value is declined and must not use up a number, so the third value becomes
// PictureData2 and not PictureData3.
TEST(BinaryData, SecondValueNumbersOnAndNeverUsesNoNumber) {
  ScriptedHost host;
  host.options.binaries = ValueChoice::PromptMe;
  host.include_answers = {true, false, true};
  Lines text = WithData(Framed12({1}), "Glyph.Data");
  Lines more = WithData(Framed12({2}), "Items.Glyph.Data");
  Lines third = WithData(Framed12({3}), "Picture.Data");
  // Dropping the two closing "end" lines leaves Image1 open. The second value is added without its
  // headers or closing lines, and the third brings the closing lines back, so that one component
  // holds three values.
  text.pop_back();
  text.pop_back();
  text.insert(text.end(), more.begin() + 2, more.end() - 2);
  text.insert(text.end(), third.begin() + 2, third.end());
  const Lines unit = Convert(text, host);
  EXPECT_EQ(host.asked[1], "Include the Binary Property of Image1?");
  EXPECT_TRUE(Has(unit, "  GlyphData1: TGlyphData1 = ("));
  EXPECT_FALSE(Has(unit, "  ItemsGlyphData2: TItemsGlyphData2 = ("));
  EXPECT_TRUE(Has(unit, "  PictureData2: TPictureData2 = ("));
  // The arrays share one const section and one type section, so a later value has to be added to
  // the existing sections and not open new ones.
  EXPECT_EQ(Occurrences(unit, "const"), 1);
  EXPECT_EQ(Occurrences(unit, "type"), 2);  // the unit's and CreateForm1's
  const auto types = At(unit, "  TGlyphData1 = array[0..0] of THex;");
  EXPECT_EQ(unit[types + 1], "  TPictureData2 = array[0..0] of THex;");
}

// The load statement keeps the path up to its last full stop, Items.Glyph, while the array name
// joins all the parts, because a Pascal identifier cannot contain a full stop.
TEST(BinaryData, ArrayNameDropsEveryFullStop) {
  ScriptedHost host;
  const Lines unit = Convert(WithData(Framed12({1}), "Items.Glyph.Data"), host);
  EXPECT_TRUE(Has(unit, "  ItemsGlyphData1: TItemsGlyphData1 = ("));
  EXPECT_TRUE(Has(unit, "    Items.Glyph.LoadFromStream(HextoStream(ItemsGlyphData1));"));
}

TEST(BinaryData, ProgressPerLineAndOneWarningWhenTooLarge) {
  ScriptedHost host;
  Convert(WithData(Framed12(Range(0, 40000))), host);  // 80,024 digits, 1,251 lines
  // Thousands of digits follow the one that passes the limit, but the error is reported once and
  // the conversion still runs to its end.
  EXPECT_EQ(host.errors, Lines{"Object too large"});
  // Reported at the line of the 65,530th digit: data lines from index 3, 64 digits each.
  EXPECT_EQ(host.error_lines, std::vector<int>{3 + 65529 / 64});
  EXPECT_EQ(host.percents.front(), 0);
  EXPECT_EQ(host.percents.size(), 1u + 1251u);  // 0, then after every line but the last
  EXPECT_EQ(host.percents.back(), 100);         // 1251 / 1252 rounds up
}

// --- Uses clause ----------------------------------------------------------

class UsesClause : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the directory name, so the tests of this fixture do not share
    // companion files within a run.
    dir_ = std::filesystem::temp_directory_path() /
           ("lumivex-uses-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Binary mode keeps "\r\n" and "\n" as the case spells them on any platform. The stream is a
  // temporary, closed at the end of its statement, so the file is complete before the path is
  // returned. Writing the same name again replaces the earlier contents.
  std::string Write(const std::string& name, const std::string& text) {
    const auto path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // The lines between "interface" and "type".
  static Lines Clause(const Lines& unit) {
    // One blank line stands on each side of the clause. Without a clause the two blanks meet,
    // which is why {"", ""} is what the cases expect when nothing was found.
    const auto i = At(unit, "interface"), t = At(unit, "type");
    return Slice(unit, i + 1, t);
  }
  std::filesystem::path dir_;
};

// The clause is the "uses" keyword of the interface section, outside comments
// and strings, up to its own ";": its lines as they stand, but nothing before
// the keyword or after the ";" on their lines.
TEST_F(UsesClause, IsTheInterfaceClauseFoundAsATokenAndCopiedLineForLine) {
  struct Case {
    const char* shows;
    std::string unit;
    Lines clause;
  };
  // Text after the semicolon is cut together with the blanks before it, as with "// tail", but
  // blanks alone after the semicolon are kept. A clause without an end gives nothing rather than
  // half a list. The search also stops at the implementation, whose own uses clause belongs to
  // another section.
  const Case cases[] = {
      {"a usual unit",
       "unit Unit1;\r\n\r\ninterface\r\n\r\nuses\r\n  SysUtils, WinTypes,\r\n  Forms;\r\n\r\ntype",
       {"", "uses", "  SysUtils, WinTypes,", "  Forms;", ""}},
      {"on one line, with a capital", "unit A;\ninterface\nUses Forms;\n", {"", "Uses Forms;", ""}},
      {"in capitals over lines",
       "unit A;\ninterface\nUSES\n  Forms;\n",
       {"", "USES", "  Forms;", ""}},
      {"comments that mention the word",
       "{ uses Evil; }\nunit A; // uses Evil;\ninterface\n{ this unit uses nothing\n  odd }\n"
       "(* uses Evil; *)\nuses B;\n",
       {"", "uses B;", ""}},
      {"after other text on its line", "unit A; interface uses\n  D;\n", {"", "uses", "  D;", ""}},
      {"code after the ; on its line",
       "unit A;\ninterface\nuses A; type T = integer;\n",
       {"", "uses A;", ""}},
      {"comments inside it, a comment after it",
       "interface\nuses A, { B, }\n  C in 'c.pas'; // tail\n",
       {"", "uses A, { B, }", "  C in 'c.pas';", ""}},
      {"blanks after the ;", "interface\nuses A;   \n", {"", "uses A;   ", ""}},
      {"a ; in a string or comment inside it",
       "interface\nuses A {;}, B in 'x;y.pas';\n",
       {"", "uses A {;}, B in 'x;y.pas';", ""}},
      {"only in the implementation",
       "unit A;\ninterface\ntype X = integer;\nimplementation\nuses C;\n",
       {"", ""}},
      {"in a string of the interface", "interface\nconst S = 'uses X;';\n", {"", ""}},
      {"a longer word", "interface\nuses_x;\nuses B;\n", {"", ""}},
      {"no interface", "uses Forms;\n", {"", ""}},
      {"an empty unit", "", {"", ""}},
      {"no clause", "unit A;\ninterface\n", {"", ""}},
      {"a clause that never ends", "unit A;\ninterface\nuses A,\n  B\n", {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shows);
    ScriptedHost host;
    const std::string path = Write("Unit1.pas", c.unit);
    EXPECT_THAT(Clause(Convert({"object Form1: TForm1", "end"}, host, path)),
                ElementsAreArray(c.clause));
    // A companion that exists is read without a question, and one with no clause raises none
    // either. The one entry is the class name.
    EXPECT_EQ(host.asked.size(), 1u);
  }
}

// A clause of a hostile companion that is no list of units is refused.
TEST_F(UsesClause, ThatIsNoListOfUnitsIsRefused) {
  // The first unit has an assignment inside the clause, the second lacks a comma between two
  // names. Both end with a semicolon, so they are found as clauses and fail only when the contents
  // are checked.
  for (const std::string unit : {"interface\nuses A := B;\n", "interface\nuses A B;\n"}) {
    SCOPED_TRACE(unit);
    ScriptedHost host;
    const std::string path = Write("Unit1.pas", unit);
    try {
      Convert({"object Form1: TForm1", "end"}, host, path);
      // Reached only if the conversion did not throw. The try block is written out because the
      // start of the message is checked as well as the exception's type.
      ADD_FAILURE() << "converted";
    } catch (const EConversionError& e) {
      EXPECT_THAT(e.Message(), ::testing::StartsWith("The uses clause of the companion unit "));
    }
  }
}

// A long unit is read only up to its clause, in pieces.
TEST_F(UsesClause, OfALongUnitIsFoundWithoutReadingItWhole) {
  // The clause starts after 3,145,728 newlines, so a search that gives up after a first block
  // would miss it. The megabyte of letters behind it must not affect the result.
  std::string unit = std::string(3u << 20, '\n') + "unit A;\ninterface\nuses A;\n";
  unit += std::string(1u << 20, 'x');
  ScriptedHost host;
  const std::string path = Write("Unit1.pas", unit);
  EXPECT_THAT(Clause(Convert({"object Form1: TForm1", "end"}, host, path)),
              ElementsAreArray(Lines{"", "uses A;", ""}));
}

TEST_F(UsesClause, MissingCompanionAsksUntilFoundOrCancelled) {
  ScriptedHost host;
  const std::string found = Write("Real.pas", "interface\nuses Found;\n");
  const std::string missing = (dir_ / "Gone.pas").string();
  // Each missing file takes one answer and one choice. The first choice does not exist either, so
  // the converter must ask a second time and name the newly chosen file, not the original one.
  host.companion_answers = {true, true};
  host.companion_choices = {(dir_ / "Still.pas").string(), found};
  EXPECT_THAT(Clause(Convert({"object Form1: TForm1", "end"}, host, missing)),
              ElementsAreArray(Lines{"", "uses Found;", ""}));
  EXPECT_EQ(host.asked[1], "File not found: " + missing);
  EXPECT_EQ(host.asked[2], "File not found: " + (dir_ / "Still.pas").string());

  ScriptedHost cancel;
  // This host has no answers or choices set. The conversion must still finish, with the unit
  // looking as it does when the companion has no clause.
  const Lines unit = Convert({"object Form1: TForm1", "end"}, cancel, missing);
  EXPECT_THAT(Lines(unit.begin() + 2, unit.begin() + 6),
              ElementsAreArray(Lines{"interface", "", "", "type"}));
}

// Three characters are cut from the end whatever they are, and "pas" is added. For "form.text"
// that leaves "form.t", hence "form.tpas". A name shorter than three characters is dropped whole
// instead of failing.
TEST(CompanionName, LosesExactlyThreeCharacters) {
  EXPECT_EQ(CompanionFileName("C:\\FORMS\\UNIT1.DFM"), "C:\\FORMS\\UNIT1.pas");
  EXPECT_EQ(CompanionFileName("form.text"), "form.tpas");
  EXPECT_EQ(CompanionFileName("ab"), "pas");
}

}  // namespace
}  // namespace lumivex::testing
