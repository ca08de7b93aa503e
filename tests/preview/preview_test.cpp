/*
 * Forms written as lines of text are laid out and drawn to an image, and the tests read or count
 * pixels at positions worked out by hand. Draw takes the text through FormModel, LayOut and
 * DrawForm and returns the image, the warnings and the corner of the client area, from which
 * positions are measured. Binary property values are put together byte by byte and turned into
 * form text by BinaryValue. Drawn text is checked by counting dark pixels in rectangles sized from
 * the font, as glyph shapes differ between machines. The Qt application must be up before a test
 * asks for font metrics.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "formfile/form_file.h"
#include "layout/layout.h"
#include "preview/draw_form.h"
#include "preview/png_file.h"
#include "preview/qt_text_metrics.h"

namespace lumivex::testing {
namespace {

// The fonts need a Qt application; offscreen, no display.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Set before the application is made, since Qt picks its platform plugin in the constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Drops Qt's own messages, so that they do not mix with the test output.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
  }
  // Ends the application after the last test, ahead of the destruction of static objects.
  void TearDown() override { app_.reset(); }

 private:
  // QGuiApplication keeps a reference to argc and uses argv for its whole life, so both are
  // members, declared before app_ and thus destroyed after it.
  int argc_ = 1;
  // The 12 letters and the closing zero.
  char name_[13] = "preview_test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
};
// Runs during static initialisation, as an environment must be registered before RUN_ALL_TESTS.
// GoogleTest owns the object and deletes it; the pointer must not be deleted here.
const auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Stands in for the class lists in the layout: it tells kinds by exact class name and has an
// answer for every name, so nullopt is never returned.
class TestClasses : public ControlClasses {
 public:
  std::optional<ControlKind> KindOf(std::string_view class_name) const override {
    for (const char* graphic : {"TLabel", "TBevel", "TSpeedButton", "TImage", "TShape"}) {
      if (class_name == graphic) return ControlKind::Graphic;
    }
    for (const char* component : {"TTimer", "TMainMenu", "TMenuItem", "TImageList"}) {
      if (class_name == component) return ControlKind::Component;
    }
    // Unlisted names land here too, such as TSomethingNew, which the test of a class of no family
    // relies on.
    return ControlKind::Windowed;
  }
};

struct Picture {
  QImage image;
  std::vector<DrawWarning> warnings;
  // Holds for scale 1: Draw does not multiply it by the scale.
  QPoint origin;  // of the form's client area
};

// Runs the whole path from text to picture. Exceptions are not caught, so a form that cannot be
// laid out fails its test.
Picture Draw(const std::vector<std::string>& lines, int scale = 1) {
  const TextLines text(lines);
  const FormModel model(text);
  const QtTextMetrics metrics(ClassicDefaultFont());
  const FormLayout layout = LayOut(model, TestClasses(), metrics, ClassicDefaultFont());
  Picture picture;
  picture.image = DrawForm(model, layout, {scale, false}, picture.warnings);
  // The frame is 4 pixels wide and the title 19 high. With a menu height of 0 the origin is (4,
  // 23), and a client area of 200 by 120 gives a picture of 4 + 200 + 4 = 208 by 23 + 120 + 4 =
  // 147.
  picture.origin = QPoint(4, 4 + 19 + layout.menu_height);
  return picture;
}

// How many pixels of `rect` are of `color`.
int Count(const QImage& image, QRect rect, QColor color) {
  int count = 0;
  // QRect's bottom() and right() are the last row and column inside it, hence <=. The colour must
  // match exactly, so blended edge pixels do not count.
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
      if (image.pixelColor(x, y) == color) ++count;
    }
  }
  return count;
}

// A 24-bit bitmap file of `width` by `height`, each pixel from `color_at`.
std::string Bitmap(int width, int height, QRgb (*color_at)(int x, int y)) {
  // Rows of a bitmap are padded to a multiple of 4 bytes: 16 pixels take 48 bytes and need no
  // padding, 5 pixels take 15 and are padded to 16.
  const int row = (width * 3 + 3) / 4 * 4;
  // For 16 by 8 pixels: 54 + 48 * 8 = 438 bytes.
  const int size = 54 + row * height;
  std::string bmp(static_cast<std::size_t>(size), '\0');
  auto put32 = [&bmp](std::size_t at, std::uint32_t v) {
    // Lowest byte first, whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i)
      bmp[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(2, static_cast<std::uint32_t>(size));
  // The pixels start after the two headers, 14 + 40 bytes.
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  // A positive height means that the rows are stored from the bottom up.
  put32(22, static_cast<std::uint32_t>(height));
  bmp[26] = 1;
  bmp[28] = 24;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Turns the file's row into the picture's, so that color_at counts y from the top: of 8
      // rows, the first one stored is y = 7.
      const QRgb c = color_at(x, height - 1 - y);
      const int offset = 54 + y * row + x * 3;
      const auto at = static_cast<std::size_t>(offset);
      // The file keeps blue, green, red in this order.
      bmp[at] = static_cast<char>(qBlue(c));
      bmp[at + 1] = static_cast<char>(qGreen(c));
      bmp[at + 2] = static_cast<char>(qRed(c));
    }
  }
  return bmp;
}

// A binary value of the form text: "{" hex lines "}".
std::vector<std::string> BinaryValue(const std::string& name, const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::vector<std::string> lines{"    " + name + " = {"};
  // 32 bytes make a line of 64 digits. With no bytes the loop is skipped and the value becomes
  // "{}" on the line of its name.
  for (std::size_t at = 0; at < bytes.size(); at += 32) {
    std::string line = "      ";
    for (std::size_t i = at; i < std::min(bytes.size(), at + 32); ++i) {
      // Unsigned, as a char of 0x80 or more could be negative and give an index outside the
      // digits.
      const auto b = static_cast<unsigned char>(bytes[i]);
      line += digits[b >> 4];
      line += digits[b & 15];
    }
    lines.push_back(line);
  }
  // The brace joins the last line of digits and takes no line of its own.
  lines.back() += "}";
  return lines;
}

std::string Le32(std::size_t v) {
  // Lowest byte first: 438, or 0x1B6, gives B6 01 00 00. Bits above the 32nd are dropped.
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
  return s;
}

std::vector<std::string> Form(std::vector<std::string> body) {
  std::vector<std::string> lines{"object F: TForm", "  Caption = 'Test'", "  Width = 200",
                                 "  Height = 120"};
  lines.insert(lines.end(), body.begin(), body.end());
  lines.push_back("end");
  return lines;
}

TEST(PreviewTest, AButtonHasItsFaceAndTheFormItsColour) {
  const Picture p = Draw(Form({"  Color = clWhite", "  object B: TButton", "    Left = 10",
                               "    Top = 10", "    Width = 60", "    Height = 30", "  end"}));
  EXPECT_EQ(p.image.size(), QSize(208, 147));
  // The face away from the caption and the bevels; the form white beside it.
  EXPECT_EQ(Count(p.image, QRect(p.origin + QPoint(13, 13), QSize(8, 6)), QColor(192, 192, 192)),
            48);
  // The button ends at column 69 and row 39, so this point is clear of it.
  EXPECT_EQ(p.image.pixelColor(p.origin + QPoint(100, 50)), QColor(Qt::white));
  // The bevel: white at the top edge, black at the bottom one.
  EXPECT_EQ(p.image.pixelColor(p.origin + QPoint(30, 10)), QColor(Qt::white));
  // The last row of the button: 10 + 30 - 1 = 39.
  EXPECT_EQ(p.image.pixelColor(p.origin + QPoint(30, 39)), QColor(Qt::black));
}

TEST(PreviewTest, AColourByValueFillsAPanel) {
  const Picture p =
      Draw(Form({"  object P: TPanel", "    Left = 0", "    Top = 0", "    Width = 50",
                 "    Height = 50", "    Color = $000080FF", "    BevelOuter = bvNone", "  end"}));
  // The value holds blue, green, red from the high byte down: in $000080FF red is FF, green 80 and
  // blue 00.
  EXPECT_EQ(p.image.pixelColor(p.origin + QPoint(5, 5)), QColor(255, 128, 0));
}

TEST(PreviewTest, ACheckedBoxHasItsMarkAndAnUncheckedOneNone) {
  const Picture p =
      Draw(Form({"  object On: TCheckBox", "    Left = 10", "    Top = 10", "    Width = 80",
                 "    Height = 17", "    Checked = True", "  end", "  object Off: TCheckBox",
                 "    Left = 10", "    Top = 40", "    Width = 80", "    Height = 17", "  end"}));
  // Inside the 13-pixel box, clear of its sunken edges.
  // The box of a 21-pixel high check box is 4 pixels down.
  const QRect on(p.origin + QPoint(12, 10 + 4 + 2), QSize(9, 9));
  const QRect off(p.origin + QPoint(12, 40 + 4 + 2), QSize(9, 9));
  // A lower bound, so that the exact shape of the mark is left free.
  EXPECT_GT(Count(p.image, on, Qt::black), 6);
  EXPECT_EQ(Count(p.image, off, Qt::black), 0);
  // The full 9 by 9 pixels, so nothing at all is drawn in the empty box.
  EXPECT_EQ(Count(p.image, off, Qt::white), 81);
}

// Two glyphs of 8 by 8, red and blue; the bottom-left pixel, green, is the
// transparent colour.
QRgb RedThenBlue(int x, int y) {
  // With y counted from the top, row 7 is the bottom one of 8.
  if (x == 0 && y == 7) return qRgb(0, 255, 0);
  return x < 8 ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
}

TEST(PreviewTest, AGlyphShowsItsFirstPartWhereTheGlyphIs) {
  const std::string bmp = Bitmap(16, 8, RedThenBlue);
  std::vector<std::string> body{"  object G: TBitBtn", "    Left = 10",   "    Top = 10",
                                "    Width = 40",      "    Height = 30", "    NumGlyphs = 2"};
  // Glyph.Data is the length of the bitmap in four bytes, then the bitmap file. The lines must
  // come before the object's "end" to belong to the button.
  for (const std::string& line : BinaryValue("Glyph.Data", Le32(bmp.size()) + bmp)) {
    body.push_back(line);
  }
  body.push_back("  end");
  const Picture p = Draw(Form(body));
  EXPECT_TRUE(p.warnings.empty());
  // An 8 by 8 glyph in the middle of the 40 by 30 button: red but for its
  // transparent pixel, and no blue or green anywhere.
  const QRect button(p.origin + QPoint(10, 10), QSize(40, 30));
  // NumGlyphs = 2 halves the 16 pixels to a glyph of 8. Centred, it stands (40 - 8) / 2 = 16
  // across and (30 - 8) / 2 = 11 down.
  const QRect glyph(p.origin + QPoint(10 + 16, 10 + 11), QSize(8, 8));
  EXPECT_EQ(Count(p.image, glyph, QColor(255, 0, 0)), 63);
  // The button's face shows through the transparent pixel.
  EXPECT_EQ(p.image.pixelColor(glyph.bottomLeft()), QColor(192, 192, 192));
  EXPECT_EQ(Count(p.image, button, QColor(0, 0, 255)), 0);
  EXPECT_EQ(Count(p.image, button, QColor(0, 255, 0)), 0);
}

// Two 8 by 8 images of an image list, red and blue, without a mask.
QRgb RedBlueTiles(int x, int) {
  return x < 8 ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
}

TEST(PreviewTest, AToolButtonShowsItsImageOfTheToolBarsImageList) {
  // The image list's header: "IL", version, 2 images, room for 2, grow 1, 8 by 8, no
  // background colour, flags, overlays; then the bitmap, whose file size it does not keep.
  std::string list("IL\x01\x01\x02\x00\x02\x00\x01\x00\x08\x00\x08\x00", 14);
  // The lengths are given since the bytes include zeros, at which a plain literal would end. This
  // makes the header 14 + 6 + 8 = 28 bytes long.
  list += std::string("\xFF\xFF\xFF\xFF\x00\x00", 6) + std::string(8, '\xFF');
  std::string bmp = Bitmap(16, 8, RedBlueTiles);
  // The size field now says 54, the headers alone, though 438 bytes follow; a reader that went by
  // it would find no pixels.
  bmp.replace(2, 4, std::string("\x36\x00\x00\x00", 4));
  list += bmp;
  std::vector<std::string> body{"  object Images: TImageList", "    Left = 100", "    Top = 60"};
  for (const std::string& line : BinaryValue("Bitmap", list)) body.push_back(line);
  // ImageIndex counts from 0, so 1 is the blue tile. The bar finds its list by the name given in
  // Images.
  body.insert(body.end(),
              {"  end", "  object Bar: TToolBar", "    Left = 0", "    Top = 0", "    Width = 200",
               "    Height = 29", "    Images = Images", "    object Second: TToolButton",
               "      Left = 0", "      Top = 2", "      Width = 23", "      Height = 22",
               "      ImageIndex = 1", "    end", "  end"});
  const Picture p = Draw(Form(body));
  // The message is streamed only when the check fails, so warnings[0] exists whenever it is read.
  EXPECT_TRUE(p.warnings.empty()) << p.warnings[0].message;
  const QRect button(p.origin + QPoint(0, 2), QSize(23, 22));
  // The whole tile, 8 * 8 pixels; no red below means that its neighbour does not leak in.
  EXPECT_EQ(Count(p.image, button, QColor(0, 0, 255)), 64);
  EXPECT_EQ(Count(p.image, button, QColor(255, 0, 0)), 0);
}

TEST(PreviewTest, ADamagedPictureDrawsEmptyWithAWarning) {
  std::vector<std::string> body{"  object I: TImage", "    Left = 0", "    Top = 0",
                                "    Width = 40", "    Height = 40"};
  // A bitmap of 16 bytes by its size, of which only "BMjunk" is there.
  const std::string damaged = std::string("\x07TBitmap\x10\x00\x00\x00", 12) + "BMjunk";
  for (const std::string& line : BinaryValue("Picture.Data", damaged)) body.push_back(line);
  body.push_back("  end");
  const Picture p = Draw(Form(body));
  // ASSERT, not EXPECT: the lines below index the warning.
  ASSERT_EQ(p.warnings.size(), 1u);
  EXPECT_EQ(p.warnings[0].line, 10u);
  EXPECT_NE(p.warnings[0].message.find("I.Picture.Data"), std::string::npos);
}

TEST(PreviewTest, TabsStandWhereTheTabsAre) {
  const Picture p =
      Draw(Form({"  object PC: TPageControl", "    Left = 0", "    Top = 0", "    Width = 180",
                 "    Height = 80", "    ActivePage = Two", "    object One: TTabSheet",
                 "      Caption = 'One'", "    end", "    object Two: TTabSheet",
                 "      Caption = 'Two'", "    end", "  end"}));
  // The left edge of the first tab is white from the row of the tabs down; far right
  // on that row there is no tab and no white edge.
  const int y = p.origin.y() + 8;
  EXPECT_EQ(p.image.pixelColor(p.origin.x() + 2, y), QColor(Qt::white));
  int white = 0;
  // Starts beyond the two short tabs and stops at column 177, before the last two columns of the
  // 180 pixel wide control.
  for (int x = p.origin.x() + 120; x < p.origin.x() + 178; ++x) {
    white += p.image.pixelColor(x, y) == QColor(Qt::white);
  }
  EXPECT_EQ(white, 0);
}

TEST(PreviewTest, AClassOfNoFamilyIsAnOutlinedBox) {
  const Picture p = Draw(Form({"  object Odd: TSomethingNew", "    Left = 10", "    Top = 10",
                               "    Width = 60", "    Height = 30", "  end"}));
  // The top-left corner lies on the outline itself.
  EXPECT_EQ(p.image.pixelColor(p.origin + QPoint(10, 10)), QColor(0, 0, 160));
}

TEST(PreviewTest, APileOfControlsStopsAtItsBudgetWithAWarning) {
  // Each panel fills the client area of 640 by 480 pixels.
  std::vector<std::string> lines{"object F: TForm", "  Width = 640", "  Height = 480"};
  for (int i = 0; i < 1000; ++i) {
    lines.insert(lines.end(), {"  object P" + std::to_string(i) + ": TPanel", "    Width = 640",
                               "    Height = 480", "  end"});
  }
  lines.push_back("end");
  const Picture p = Draw(lines);
  // One warning stands for the 744 panels left out, not one for each.
  ASSERT_EQ(p.warnings.size(), 1u);
  // P0 to P255 are drawn, 256 * 640 * 480 = 78,643,200 pixels of panels. Another panel size or
  // budget moves the name expected here.
  EXPECT_NE(p.warnings[0].message.find("P256 and the controls after it are left out"),
            std::string::npos)
      << p.warnings[0].message;
}

TEST(PreviewTest, ScaleMultipliesThePicture) {
  const std::vector<std::string> form = Form({});
  // 208 by 147 becomes 624 by 441, frame and title included.
  EXPECT_EQ(Draw(form, 3).image.size(), Draw(form, 1).image.size() * 3);
}

TEST(PreviewTest, ThePngFileHoldsThePicture) {
  const Picture p =
      Draw(Form({"  Color = $00336699", "  object B: TButton", "    Left = 10", "    Top = 10",
                 "    Width = 60", "    Height = 30", "    Caption = 'OK'", "  end"}));
  const std::string png = PngBytes(p.image);
  QImage back;
  ASSERT_TRUE(back.loadFromData(reinterpret_cast<const uchar*>(png.data()),
                                static_cast<int>(png.size()), "PNG"));
  // Images of different formats do not compare equal, and the loaded one may come in another
  // format, so both are brought to RGB32 first.
  EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32),
            p.image.convertToFormat(QImage::Format_RGB32));
}

// How many pixels of `rect` are dark, as text is.
int Dark(const QImage& image, QRect rect) {
  int count = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    // Blended edges of letters count if dark enough; white (255) and the face's grey (192) do not.
    // Black lines count as well, so the rectangles must keep off borders.
    for (int x = rect.left(); x <= rect.right(); ++x) count += qGray(image.pixel(x, y)) < 100;
  }
  return count;
}

// A streamed text: its length, a byte (or two, wide) per character.
std::string Streamed(const std::string& text, bool wide) {
  // The length counts characters even when wide: "Root" is 04 and then 8 bytes. One byte holds it,
  // so the text may have at most 255 characters.
  std::string out(1, static_cast<char>(text.size()));
  for (const char c : text) {
    out += c;
    if (wide) out += '\0';
  }
  return out;
}

// A tree node: its size, its indexes, data and count of children, its text.
std::string TreeNode(const std::string& text, std::size_t children, bool wide) {
  // Here `children` is just a number: the caller appends that many nodes right after this one,
  // each followed by its own children.
  const std::string record =
      std::string(16, '\0') + Le32(0) + Le32(children) + Streamed(text, wide);
  // The size leaves out its own four bytes: 16 + 4 + 4 + 9 = 33 for a wide "Root".
  return Le32(record.size()) + record;
}

int RowHeight() {
  // Measured from the font in use, so the expected rows follow whatever font the machine provides.
  return QFontMetrics(QtFont(ClassicDefaultFont(), ClassicDefaultFont())).height() + 2;
}

std::vector<std::string> WithValue(std::vector<std::string> head, const std::string& name,
                                   const std::string& bytes) {
  // `head` opens an object and must leave it open, as the "end" is added here.
  for (const std::string& line : BinaryValue(name, bytes)) head.push_back(line);
  head.push_back("  end");
  return head;
}

TEST(PreviewTest, ATreeViewsNodesStandIndentedByLevel) {
  const std::vector<std::string> view{"  object T: TTreeView", "    Left = 0", "    Top = 0",
                                      "    Width = 150", "    Height = 80"};
  // The same tree in both streamed forms, a byte per character and two, must give the same
  // picture.
  for (const char* name : {"Items.Data", "Items.NodeData"}) {
    SCOPED_TRACE(name);
    // Compared as std::string, since == on two char pointers would compare addresses.
    const bool wide = std::string(name) == "Items.NodeData";
    const Picture p =
        Draw(Form(WithValue(view, name,
                            Le32(2) + TreeNode("Root", 1, wide) + TreeNode("Leaf", 0, wide) +
                                TreeNode("Next", 0, wide))));
    EXPECT_TRUE(p.warnings.empty());
    const int row = RowHeight();
    // Steps over the view's border of 2 pixels.
    const QPoint inside = p.origin + QPoint(2, 2);
    // Root's text from 17 pixels in, Leaf's a level's indent (19) further, Next as Root.
    EXPECT_GT(Dark(p.image, QRect(inside + QPoint(17, 0), QSize(30, row))), 10);
    // Leaf starts at 17 + 19 = 36, so the first 35 columns of its row stay clear; a Leaf drawn at
    // Root's level would show here.
    EXPECT_EQ(Dark(p.image, QRect(inside + QPoint(0, row), QSize(35, row))), 0);
    EXPECT_GT(Dark(p.image, QRect(inside + QPoint(36, row), QSize(30, row))), 10);
    EXPECT_GT(Dark(p.image, QRect(inside + QPoint(17, 2 * row), QSize(30, row))), 10);
    // Three nodes, so a fourth row must be empty.
    EXPECT_EQ(Dark(p.image, QRect(inside + QPoint(0, 3 * row), QSize(140, row))), 0);
  }
}

TEST(PreviewTest, ADamagedNodeDataDrawsTheNodesReadSoFarWithAWarning) {
  // Two roots promised, the second cut short.
  const std::string bytes = Le32(2) + TreeNode("Root", 0, true) + TreeNode("Lost", 0, true);
  const Picture p =
      Draw(Form(WithValue({"  object T: TTreeView", "    Width = 150", "    Height = 80"},
                          "Items.NodeData", bytes.substr(0, bytes.size() - 4))));
  ASSERT_EQ(p.warnings.size(), 1u);
  EXPECT_EQ(p.warnings[0].line, 8u);
  EXPECT_NE(p.warnings[0].message.find("T.Items.NodeData are damaged; the 1 read"),
            std::string::npos)
      << p.warnings[0].message;
  const int row = RowHeight();
  const QPoint inside = p.origin + QPoint(2, 2);
  EXPECT_GT(Dark(p.image, QRect(inside + QPoint(17, 0), QSize(30, row))), 10);
  // The damaged node leaves no text in the second row.
  EXPECT_EQ(Dark(p.image, QRect(inside + QPoint(0, row), QSize(140, row))), 0);
}

TEST(PreviewTest, AReportListViewsItemsStandInTheirColumns) {
  // A header of 20 bytes, the caption, the sub-items; the whole value's size and count first.
  const std::string item = Le32(0) + Le32(0) + Le32(0) + Le32(1) + Le32(0) +
                           Streamed("Alpha", true) + Streamed("12", true);
  // Unlike a tree node's size, this one counts itself and the item count: 8 + 20 + 11 + 5 = 44
  // bytes.
  const Picture p = Draw(Form(WithValue(
      {"  object L: TListView", "    Width = 180", "    Height = 90", "    ViewStyle = vsReport",
       "    Columns = <", "      item", "        Caption = 'Name'", "        Width = 60",
       "      end", "      item", "        Caption = 'Size'", "        Width = 50", "      end>"},
      "Items.ItemData", Le32(8 + item.size()) + Le32(1) + item)));
  EXPECT_TRUE(p.warnings.empty());
  const int line = RowHeight() - 2;
  // The first item stands below the border of 2 pixels and a column header of the text's height
  // plus 4.
  const QPoint first = p.origin + QPoint(2, 2 + line + 4);
  EXPECT_GT(Dark(p.image, QRect(first + QPoint(4, 0), QSize(54, line))), 10);
  // The second column begins at 60, its text 4 pixels further in.
  EXPECT_GT(Dark(p.image, QRect(first + QPoint(64, 0), QSize(44, line))), 5);
  // The columns end at 60 + 50 = 110; nothing may be drawn past them.
  EXPECT_EQ(Dark(p.image, QRect(first + QPoint(112, 0), QSize(60, line))), 0);
  EXPECT_EQ(Dark(p.image, QRect(first + QPoint(0, line + 2), QSize(170, line))), 0);
}

TEST(PreviewTest, AListViewsItemsInTextDrawInItsListStyle) {
  const Picture p = Draw(
      Form({"  object L: TListView", "    Width = 180", "    Height = 90", "    ViewStyle = vsList",
            "    Items = <", "      item", "        Caption = 'First'", "      end", "      item",
            "        Caption = 'Second'", "        SubItems.Strings = (", "          'hidden')",
            "      end>", "  end"}));
  EXPECT_TRUE(p.warnings.empty());
  // A row is at least 18 pixels high, even when the font needs less.
  const int row = std::max(RowHeight(), 18);
  const QPoint inside = p.origin + QPoint(2, 2);
  // A small icon's room before each caption.
  EXPECT_EQ(Dark(p.image, QRect(inside, QSize(19, 2 * row))), 0);
  EXPECT_GT(Dark(p.image, QRect(inside + QPoint(20, 0), QSize(40, row))), 10);
  EXPECT_GT(Dark(p.image, QRect(inside + QPoint(20, row), QSize(40, row))), 10);
  // Two items fill two rows; the sub-item must not appear as a third.
  EXPECT_EQ(Dark(p.image, QRect(inside + QPoint(0, 2 * row), QSize(170, row))), 0);
}

TEST(PreviewTest, AListViewsLargeIconsHaveTheirCaptionsBelowTheirRoom) {
  // By default a list view shows large icons: cells 75 pixels wide, the caption under 36 pixels.
  const Picture p =
      Draw(Form({"  object L: TListView", "    Width = 180", "    Height = 90", "    Items = <",
                 "      item", "        Caption = 'One'", "      end", "      item",
                 "        Caption = 'Two'", "      end>", "  end"}));
  const int line = RowHeight() - 2;
  const QPoint inside = p.origin + QPoint(2, 2);
  // The room for the icons stays blank across both cells, as the list has no images.
  EXPECT_EQ(Dark(p.image, QRect(inside, QSize(170, 36))), 0);
  EXPECT_GT(Dark(p.image, QRect(inside + QPoint(15, 36), QSize(45, line))), 10);
  // The second cell starts 75 pixels on: 15 + 75 = 90.
  EXPECT_GT(Dark(p.image, QRect(inside + QPoint(90, 36), QSize(45, line))), 10);
  // Centred: clear of the cells' edges.
  EXPECT_EQ(Dark(p.image, QRect(inside + QPoint(0, 36), QSize(10, line))), 0);
  // Columns 70 to 79 straddle the border of the two cells at 75, so both captions are checked for
  // spilling over.
  EXPECT_EQ(Dark(p.image, QRect(inside + QPoint(70, 36), QSize(10, line))), 0);
}

// Every corpus form and fuzz seed draws, within a bound of time.
TEST(PreviewTest, EveryCorpusFormAndSeedDraws) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (const char* dir : {LUMIVEX_CORPUS_DIR, LUMIVEX_SEEDS_DIR}) {
    // With an error code, a missing folder ends its loop instead of throwing; the check that
    // `files` is not empty catches the case where neither folder gave a file.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      // Notes and tables kept beside the forms are not forms.
      if (it->is_regular_file() && it->path().extension() != ".md" &&
          it->path().extension() != ".tsv") {
        files.push_back(it->path());
      }
    }
  }
  ASSERT_FALSE(files.empty());
  int drawn = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    TextLines text;
    try {
      // Seeds may be malformed, so a refusal by EFormFileError is a valid end and the file is
      // passed over. An exception of another type fails the test.
      LoadFormFile(file.string(), text);
    } catch (const EFormFileError&) {
      continue;
    }
    // Started after loading, so the bound covers the model, the layout and the drawing.
    const auto start = std::chrono::steady_clock::now();
    try {
      const FormModel model(text);
      const QtTextMetrics metrics(ClassicDefaultFont());
      const FormLayout layout = LayOut(model, TestClasses(), metrics, ClassicDefaultFont());
      std::vector<DrawWarning> warnings;
      EXPECT_FALSE(DrawForm(model, layout, {1, true}, warnings).isNull());
      ++drawn;
    } catch (const ELayoutError&) {
    }
    // Also checked for a form refused with ELayoutError. The time is compared afterwards, so a
    // drawing that never ends is not stopped by it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  }
  // Without this the test would pass even if every file were refused.
  EXPECT_GT(drawn, 0);
}

}  // namespace
}  // namespace lumivex::testing
