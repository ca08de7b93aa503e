/*
 * Paints a form as a picture in the classic grey Windows style, from its parsed model and its
 * computed layout. DrawForm makes the image, paints frame, caption and menu, then walks the model
 * in order, deriving each control's place and clip from its parent's and passing it to
 * Drawer::Control, which picks a drawing by class name. Positions are read from entries filled
 * earlier in that walk, so a parent must stand before its children. Pictures and item streams that
 * are damaged add a warning and draw empty or in part. The decoders for pictures and image lists
 * work on bytes alone.
 */
#include "preview/draw_form.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstring>
#include <map>

#include "layout/form_values.h"
#include "layout/view_items.h"
#include "preview/qt_text_metrics.h"

namespace lumivex {

namespace {

constexpr int kFrame = 4;     // the window's border
// The blue bar is filled one pixel less high than this, which leaves a grey row between it and
// what follows.
constexpr int kCaption = 19;  // its caption bar

// The colours are fixed here, so a form draws alike whatever theme the machine uses. An index
// without a case of its own draws in the grey of buttons.
QColor SystemColor(std::uint32_t index) {
  switch (index) {
    case 1:
      return QColor(0, 128, 128);
    case 2:
      return QColor(0, 0, 128);
    case 3:
      return QColor(128, 128, 128);
    case 5:
    case 20:
      return Qt::white;
    case 7:
    case 8:
    case 18:
      return Qt::black;
    case 9:
    case 14:
      return Qt::white;
    case 12:
      return QColor(128, 128, 128);
    case 13:
      return QColor(0, 0, 128);
    case 16:
    case 17:
      return QColor(128, 128, 128);
    case 19:
      return QColor(192, 192, 192);
    case 24:
      return QColor(255, 255, 225);
    default:
      return QColor(192, 192, 192);
  }
}

// A plain colour has red in its lowest byte: 0x0000FF is red and 0xFF0000 blue. The flag is tested
// first, so that a system colour is looked up by its low byte before the range test can turn a
// large value grey.
QColor ToQColor(std::uint32_t value) {
  if ((value & kSystemColorFlag) == kSystemColorFlag) return SystemColor(value & 0xFF);
  if (value >= 0x1FFFFFFF) return QColor(192, 192, 192);
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>(value >> 8 & 0xFF),
                static_cast<int>(value >> 16 & 0xFF));
}

// Reads the lowest byte first in the file, so it starts from the last: 34 12 00 00 gives 0x1234.
// The caller must have checked that four bytes follow `at`.
std::uint32_t Le32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 4; i-- > 0;) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// Holds references only, so the model, layout, painter and warnings must outlive it. The painter's
// pen, brush and font are shared by all its methods: a method sets what it draws with, and its
// caller must expect the pen to be different afterwards. Component numbers index the model and
// layout_.items alike.
class Drawer {
 public:
  Drawer(const FormModel& model, const FormLayout& layout, QPainter& painter,
         std::vector<DrawWarning>& warnings)
      : model_(model), layout_(layout), p_(painter), warnings_(warnings) {}

  void Control(std::size_t c, QRect r);
  QImage Picture(std::size_t c, std::string_view property, bool with_class_name);

  // A property that is not set and one that is no string both give an empty text. A caller that
  // must tell them apart asks Find as well, as Control does for a bit button.
  std::string Text(std::size_t c, std::string_view name) const {
    const FormProperty* prop = model_.Find(c, name);
    return prop ? StringValue(prop->value).value_or(std::string()) : std::string();
  }
  // The value as it stands in the form, without decoding, for identifiers such as taCenter. It is
  // a view, not a copy, and is empty when the property is not set.
  std::string_view Ident(std::size_t c, std::string_view name) const {
    const FormProperty* prop = model_.Find(c, name);
    return prop ? prop->value : std::string_view();
  }
  // The fallback serves for a missing property and for a value that is no integer. The result is
  // 64 bits wide, so callers clamp it before narrowing it to int.
  std::int64_t Int(std::size_t c, std::string_view name, std::int64_t fallback) const {
    const FormProperty* prop = model_.Find(c, name);
    return prop ? IntegerValue(prop->value).value_or(fallback) : fallback;
  }
  bool Bool(std::size_t c, std::string_view name, bool fallback) const {
    const FormProperty* prop = model_.Find(c, name);
    return prop ? BooleanValue(prop->value).value_or(fallback) : fallback;
  }
  // Looks for a colour on the control, then climbs through its parents as long as ParentColor is
  // true. A label with ParentColor and no Color on a panel with a Color takes the panel's. The
  // climb ends at the form, item 0, which also stands in for a missing parent; when it finds
  // nothing, the caller's fallback is used.
  QColor Color(std::size_t c, QColor fallback) const {
    for (std::int64_t at = static_cast<std::int64_t>(c); at >= 0;) {
      const auto i = static_cast<std::size_t>(at);
      if (const FormProperty* prop = model_.Find(i, "Color")) {
        if (const auto color = ColorValue(prop->value)) return ToQColor(*color);
      }
      if (!Bool(i, "ParentColor", false) || at == 0) break;
      at = layout_.items[i].parent < 0 ? 0 : layout_.items[i].parent;
    }
    return fallback;
  }
  QStringList Items(std::size_t c, std::string_view name) const {
    QStringList items;
    if (const FormProperty* prop = model_.Find(c, name)) {
      for (const std::string_view item : model_.ListItems(*prop)) {
        // An item that does not decode as a string is kept as its raw text, so the list keeps its
        // length and ItemIndex still points at the right line.
        items << QString::fromStdString(StringValue(item).value_or(std::string(item)));
      }
    }
    return items;
  }
  // Sets the pen to the text colour as well as the font. That is why it is called again before
  // text whenever borders or marks were drawn, even though the font is still the same.
  void SetFont(std::size_t c) {
    const FontSpec& spec = layout_.items[c].font;
    p_.setFont(QtFont(spec, ClassicDefaultFont()));
    // A disabled control's text is grey.
    p_.setPen(!Bool(c, "Enabled", true) ? QColor(128, 128, 128)
              : spec.color              ? ToQColor(spec.color)
                                        : QColor(Qt::black));
  }
  // The image of a tool button: its ImageIndex in its tool bar's Images.
  QImage ToolImage(std::size_t c) {
    // Follows the button to its parent bar, then to the image list the bar names, and takes the
    // picture at the button's index. A missing link in that chain gives a null image, which draws
    // as no glyph.
    const std::int64_t index = Int(c, "ImageIndex", -1);
    const std::int32_t bar = layout_.items[c].parent;
    if (index < 0 || bar < 0) return {};
    const std::int64_t list = model_.FindByName(Ident(static_cast<std::size_t>(bar), "Images"));
    if (list < 0) return {};
    const auto l = static_cast<std::size_t>(list);
    auto cached = image_lists_.find(l);
    if (cached == image_lists_.end()) {
      std::vector<QImage> images;
      if (const FormProperty* prop = model_.Find(l, "Bitmap")) {
        try {
          images = DecodeImageList(model_.BinaryBytes(*prop));
        } catch (const ELayoutError&) {
        }
        if (images.empty()) {
          Warn(prop->first_line + 1,
               "the images of " + std::string(model_[l].name) + " are damaged; they draw empty");
        }
      }
      // An empty result is stored too. A damaged list is then decoded once and warned of once, not
      // once for each button that uses it.
      cached = image_lists_.emplace(l, std::move(images)).first;
    }
    // An index past the pictures that could be read is no error: the button draws without one.
    return static_cast<std::size_t>(index) < cached->second.size()
               ? cached->second[static_cast<std::size_t>(index)]
               : QImage();
  }
  void Warn(std::size_t line, std::string message) {
    warnings_.push_back({line, std::move(message)});
  }

 private:
  void Raised(QRect r, bool deep = true);
  void Sunken(QRect r);
  void Box(QRect r, QColor fill);
  void Check(QRect r, std::size_t c, bool radio);
  void Tabs(QRect r, const QStringList& captions, int active);
  void TreeItems(std::size_t c, QRect inside);
  void ListViewItems(std::size_t c, QRect inside);
  // The bytes of the binary value `name` of `c`, or nullptr when it is not set or damaged (then
  // with a warning).
  const FormProperty* StreamedValue(std::size_t c, std::string_view name, std::string& bytes);
  // The items a tree or list view streams: `newer` (text in UTF-16) where it
  // has it, else "Items.Data" (text as bytes); nullptr for neither.
  const FormProperty* StreamedItems(std::size_t c, std::string_view newer, std::string& bytes,
                                    StreamedText& kind);

  const FormModel& model_;
  const FormLayout& layout_;
  QPainter& p_;
  std::vector<DrawWarning>& warnings_;
  // Decoded image lists by the component number of the list, filled by ToolImage on first use.
  std::map<std::size_t, std::vector<QImage>> image_lists_;
};

// A raised edge is light at the top and left and dark at the bottom and right. The dark lines are
// drawn later, so they own the two corners they share with the light ones. With `deep` the outer
// dark line is black with a grey one inside it; without, there is a single grey line.
void Drawer::Raised(QRect r, bool deep) {
  p_.setPen(Qt::white);
  p_.drawLine(r.topLeft(), r.topRight());
  p_.drawLine(r.topLeft(), r.bottomLeft());
  p_.setPen(deep ? Qt::black : QColor(128, 128, 128));
  p_.drawLine(r.bottomLeft(), r.bottomRight());
  p_.drawLine(r.topRight(), r.bottomRight());
  // QRect's right() is left + width - 1, so the inner lines need more than two pixels each way; in
  // a smaller rectangle they would fall on the outer ones.
  if (deep && r.width() > 2 && r.height() > 2) {
    p_.setPen(QColor(128, 128, 128));
    p_.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
    p_.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
  }
}

// The reverse of Raised: grey at the top and left with black inside it, white at the bottom and
// right.
void Drawer::Sunken(QRect r) {
  p_.setPen(QColor(128, 128, 128));
  p_.drawLine(r.topLeft(), r.topRight());
  p_.drawLine(r.topLeft(), r.bottomLeft());
  p_.setPen(Qt::white);
  p_.drawLine(r.bottomLeft(), r.bottomRight());
  p_.drawLine(r.topRight(), r.bottomRight());
  if (r.width() > 2 && r.height() > 2) {
    p_.setPen(Qt::black);
    p_.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
    p_.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 1);
  }
}

void Drawer::Box(QRect r, QColor fill) {
  // Filled first, because the edge lies inside the same rectangle and would be painted over.
  p_.fillRect(r, fill);
  Sunken(r);
}

void Drawer::Check(QRect r, std::size_t c, bool radio) {
  // The mark is 13 pixels square and centred in height: in a control 17 high it starts 2 below the
  // top.
  const QRect mark(r.left(), r.top() + (r.height() - 13) / 2, 13, 13);
  // Either property ticks the mark. A grayed state draws the tick as well, but in grey on a grey
  // ground.
  const bool checked = Bool(c, "Checked", false) || Ident(c, "State") == "cbChecked";
  const bool grayed = Ident(c, "State") == "cbGrayed";
  if (radio) {
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.setPen(QColor(128, 128, 128));
    p_.setBrush(Qt::white);
    // An outline drawn with a one-pixel pen reaches one pixel past its rectangle at the right and
    // bottom, so the rectangle is made one smaller to stay within the 13 pixels.
    p_.drawEllipse(mark.adjusted(0, 0, -1, -1));
    if (checked) {
      p_.setPen(Qt::NoPen);
      p_.setBrush(Qt::black);
      p_.drawEllipse(mark.center() + QPoint(1, 1), 2, 2);
    }
    p_.setBrush(Qt::NoBrush);
    // Switched back off, or the straight edges drawn later would blur.
    p_.setRenderHint(QPainter::Antialiasing, false);
  } else {
    Box(mark, grayed ? QColor(192, 192, 192) : QColor(Qt::white));
    if (checked || grayed) {
      p_.setPen(QPen(grayed ? QColor(128, 128, 128) : QColor(Qt::black), 2));
      p_.drawPolyline(QPolygon({QPoint(mark.left() + 3, mark.top() + 6),
                                QPoint(mark.left() + 5, mark.top() + 9),
                                QPoint(mark.left() + 10, mark.top() + 3)}));
    }
  }
  // The mark changed the pen; the caption needs the text colour again.
  SetFont(c);
  p_.drawText(QRect(mark.right() + 5, r.top(), r.width() - 18, r.height()),
              Qt::AlignLeft | Qt::AlignVCenter,
              QString::fromStdString(Text(c, "Caption")).remove(QLatin1Char('&')));
}

// Draws a row of tabs and, below it, the raised page they belong to. The caller must have set the
// font, since widths and height are measured with it. An `active` outside the captions leaves all
// tabs in the lower position.
void Drawer::Tabs(QRect r, const QStringList& captions, int active) {
  const int height = p_.fontMetrics().height() + 8;
  int x = r.left() + 2;
  for (int i = 0; i < captions.size(); ++i) {
    const int width = p_.fontMetrics().horizontalAdvance(captions[i]) + 12;
    // The active tab starts 2 higher and is 2 taller, so the bottoms line up: at a height of 21 it
    // covers rows 0 to 20, the others rows 2 to 20.
    QRect tab(x, r.top() + (i == active ? 0 : 2), width, height - (i == active ? 0 : 2));
    p_.fillRect(tab, QColor(192, 192, 192));
    p_.setPen(Qt::white);
    p_.drawLine(tab.bottomLeft(), tab.topLeft());
    p_.drawLine(tab.topLeft(), tab.topRight());
    p_.setPen(Qt::black);
    p_.drawLine(tab.topRight(), tab.bottomRight());
    p_.drawText(tab, Qt::AlignCenter, captions[i]);
    x += width;
  }
  // The page takes what is left under the tabs, starting on the row after their last one.
  Raised(QRect(r.left(), r.top() + height, r.width(), r.height() - height));
}

const FormProperty* Drawer::StreamedValue(std::size_t c, std::string_view name,
                                          std::string& bytes) {
  const FormProperty* prop = model_.Find(c, name);
  // A missing value and one that is not binary return quietly, since a list without streamed items
  // is ordinary. Only damage warns.
  if (!prop || prop->shape != ValueShape::Binary) return nullptr;
  try {
    bytes = model_.BinaryBytes(*prop);
  } catch (const ELayoutError&) {
    // Leaves no half-read bytes behind for a caller that tries another property next.
    bytes.clear();
    Warn(prop->first_line + 1, "the items of " + std::string(model_[c].name) + "." +
                                   std::string(name) + " are damaged; they draw empty");
    return nullptr;
  }
  return prop;
}

// `kind` is set before each attempt, so on success it matches the property returned. A damaged
// newer value also falls through to the older one, after its warning.
const FormProperty* Drawer::StreamedItems(std::size_t c, std::string_view newer, std::string& bytes,
                                          StreamedText& kind) {
  kind = StreamedText::Utf16;
  if (const FormProperty* prop = StreamedValue(c, newer, bytes)) return prop;
  kind = StreamedText::Bytes;
  return StreamedValue(c, "Items.Data", bytes);
}

void Drawer::TreeItems(std::size_t c, QRect inside) {
  std::string bytes;
  StreamedText kind = StreamedText::Utf16;
  const FormProperty* prop = StreamedItems(c, "Items.NodeData", bytes, kind);
  if (!prop) return;
  bool damaged = false;
  // The nodes read before any damage are returned and drawn; `damaged` only adds the warning.
  const std::vector<TreeNodeItem> nodes = ReadTreeNodes(bytes, kind, damaged);
  if (damaged) {
    Warn(prop->first_line + 1, "the nodes of " + std::string(model_[c].name) + "." +
                                   std::string(prop->name) + " are damaged; the " +
                                   std::to_string(nodes.size()) + " read before the damage draw");
  }
  // Clamped while still 64 bits wide, so a huge number in the form cannot wrap when it becomes an
  // int.
  const int indent = static_cast<int>(std::clamp<std::int64_t>(Int(c, "Indent", 19), 0, 200));
  const int row = p_.fontMetrics().height() + 2;
  const bool buttons = Bool(c, "ShowButtons", true);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const int top = inside.top() + static_cast<int>(i) * row;
    // Nodes go downwards in order, so the ones after this lie lower still and the loop can end.
    if (top > inside.bottom()) break;
    // With at most 1000 levels of at most 200 pixels, the offset stays at 200000 or less and fits
    // an int.
    const int level = static_cast<int>(std::min<std::uint32_t>(nodes[i].level, 1000));
    const int left = inside.left() + level * indent;
    // Skips only this node: the next may be shallower and in view again.
    if (left > inside.right()) continue;
    // A node with children has its button: a box with a minus, it is shown expanded.
    if (buttons && i + 1 < nodes.size() && nodes[i + 1].level > nodes[i].level) {
      // The outline covers one pixel more than the rectangle each way, so 8 gives a box of 9
      // pixels, the size the centring reckons with. The button is drawn when the next node is
      // deeper, as nodes are listed with their children right after them.
      const QRect box(left + 4, top + (row - 9) / 2, 8, 8);
      p_.setPen(QColor(128, 128, 128));
      p_.drawRect(box);
      p_.setPen(Qt::black);
      p_.drawLine(box.left() + 2, box.center().y(), box.right() - 2, box.center().y());
    }
    SetFont(c);
    p_.drawText(QRect(left + 17, top, std::max(inside.right() - left - 16, 1), row),
                Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(nodes[i].text));
  }
}

// Gathers the items from the streamed value if there is one, else from the Items collection, then
// places them by ViewStyle. An unset or other style takes the last branch, large icons. If neither
// source exists the list is empty, but a report still draws its column headers.
void Drawer::ListViewItems(std::size_t c, QRect inside) {
  std::vector<ListViewItem> items;
  std::string bytes;
  StreamedText kind = StreamedText::Utf16;
  const FormProperty* prop = StreamedItems(c, "Items.ItemData", bytes, kind);
  if (prop) {
    bool damaged = false;
    items = ReadListItems(bytes, kind, damaged);
    if (damaged) {
      Warn(prop->first_line + 1, "the items of " + std::string(model_[c].name) + "." +
                                     std::string(prop->name) + " are damaged; the " +
                                     std::to_string(items.size()) + " read before the damage draw");
    }
  } else if (const FormProperty* collection = model_.Find(c, "Items");
             collection && collection->shape == ValueShape::Collection) {
    for (const auto& fields : model_.CollectionItems(*collection)) {
      ListViewItem item;
      for (const FormProperty& field : fields) {
        if (ClassIs(field.name, "Caption")) {
          item.caption = StringValue(field.value).value_or(std::string());
        } else if (ClassIs(field.name, "SubItems.Strings")) {
          for (const std::string_view sub : model_.ListItems(field)) {
            // A sub-item that is no string keeps its raw text, so those after it stay under their
            // own columns.
            item.sub_items.push_back(StringValue(sub).value_or(std::string(sub)));
          }
        }
      }
      items.push_back(std::move(item));
    }
  }
  const QColor face(192, 192, 192);
  const int line = p_.fontMetrics().height();
  const std::string_view style = Ident(c, "ViewStyle");
  if (style == "vsReport") {
    // The column headers, then a row per item: its caption under the first column, its
    // sub-items under the next ones.
    std::vector<std::pair<int, int>> columns;  // left and width
    // Each column starts where the one before ends: widths 80 and 50 from x = 2 give the pairs (2,
    // 80) and (82, 50).
    int x = inside.left();
    if (const FormProperty* heads = model_.Find(c, "Columns")) {
      for (const auto& fields : model_.CollectionItems(*heads)) {
        int width = 50;
        std::string text;
        for (const FormProperty& field : fields) {
          if (ClassIs(field.name, "Width")) {
            width = static_cast<int>(
                std::clamp<std::int64_t>(IntegerValue(field.value).value_or(50), 0, 4096));
          }
          if (ClassIs(field.name, "Caption")) {
            text = StringValue(field.value).value_or(std::string());
          }
        }
        // A column that starts right of the view is not recorded, so the rows below do not draw
        // its text either.
        if (x > inside.right()) break;
        if (Bool(c, "ShowColumnHeaders", true)) {
          const QRect head(x, inside.top(), width, line + 4);
          p_.fillRect(head, face);
          Raised(head);
          SetFont(c);
          p_.drawText(head.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      QString::fromStdString(text));
        }
        columns.emplace_back(x, width);
        x += width;
      }
    }
    if (columns.empty()) return;  // a report without columns shows no items
    // Rows start below the headers, or at the top when these are turned off.
    const int first = inside.top() + (Bool(c, "ShowColumnHeaders", true) ? line + 4 : 0);
    const int row = line + 2;
    SetFont(c);
    for (std::size_t i = 0; i < items.size(); ++i) {
      const int top = first + static_cast<int>(i) * row;
      if (top > inside.bottom()) break;
      // Column 0 is the caption and column k the sub-item k - 1, hence the `<=`: an item with one
      // sub-item fills the first two columns and leaves a third blank.
      for (std::size_t k = 0; k < columns.size() && k <= items[i].sub_items.size(); ++k) {
        const std::string& text = k == 0 ? items[i].caption : items[i].sub_items[k - 1];
        p_.drawText(QRect(columns[k].first + 4, top, std::max(columns[k].second - 6, 1), row),
                    Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(text));
      }
    }
  } else if (style == "vsList" || style == "vsSmallIcon") {
    // Rows top down in columns of a width, a small icon's room before each caption.
    const int row = std::max(line + 2, 18);
    // At least 1, since it divides below even when the view is lower than a row. A view 100 high
    // with rows of 18 holds 5, so item 7 stands in column 1, row 2.
    const int per_column = std::max(inside.height() / row, 1);
    const int width = 120;
    SetFont(c);
    for (std::size_t i = 0; i < items.size(); ++i) {
      const int column = static_cast<int>(i / static_cast<std::size_t>(per_column));
      const int left = inside.left() + column * width;
      // Later items are in this column or further right, so nothing more can be seen.
      if (left > inside.right()) break;
      const int top =
          inside.top() + static_cast<int>(i % static_cast<std::size_t>(per_column)) * row;
      p_.drawText(QRect(left + 20, top, width - 22, row), Qt::AlignLeft | Qt::AlignVCenter,
                  QString::fromStdString(items[i].caption));
    }
  } else {
    // Large icons: cells left to right, the caption centred below the icon's room.
    const int cell_w = 75, cell_h = 36 + 2 * line;
    // At least 1 again, for the division. A view 200 wide holds 2 cells of 75, so item 3 goes to
    // the second cell of the second row.
    const int per_row = std::max(inside.width() / cell_w, 1);
    SetFont(c);
    for (std::size_t i = 0; i < items.size(); ++i) {
      const int top =
          inside.top() + static_cast<int>(i / static_cast<std::size_t>(per_row)) * cell_h;
      if (top > inside.bottom()) break;
      const int left =
          inside.left() + static_cast<int>(i % static_cast<std::size_t>(per_row)) * cell_w;
      p_.drawText(QRect(left, top + 36, cell_w, cell_h - 36),
                  Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                  QString::fromStdString(items[i].caption));
    }
  }
}

// A property that is not set, or not binary, gives a null image without a warning. The result is
// not cached, so each call decodes again and would repeat the warning for a damaged picture.
QImage Drawer::Picture(std::size_t c, std::string_view property, bool with_class_name) {
  const FormProperty* prop = model_.Find(c, property);
  if (!prop || prop->shape != ValueShape::Binary) return {};
  QImage image;
  try {
    image = DecodePicture(model_.BinaryBytes(*prop), with_class_name);
  } catch (const ELayoutError&) {
  }
  // Catches both ways of failing: an exception while the bytes were taken from the form, and bytes
  // that decode to no image.
  if (image.isNull()) {
    Warn(prop->first_line + 1, "the picture of " + std::string(model_[c].name) + "." +
                                   std::string(property) + " is damaged; it draws empty");
  }
  return image;
}

// The caption a bit button's Kind gives when the form stores none.
QString KindCaption(std::string_view kind) {
  static constexpr std::pair<std::string_view, const char*> kCaptions[] = {
      {"bkOK", "OK"},         {"bkCancel", "Cancel"}, {"bkHelp", "Help"},   {"bkYes", "Yes"},
      {"bkNo", "No"},         {"bkClose", "Close"},   {"bkAbort", "Abort"}, {"bkRetry", "Retry"},
      {"bkIgnore", "Ignore"}, {"bkAll", "All"}};
  for (const auto& [name, caption] : kCaptions) {
    if (name == kind) return QString::fromLatin1(caption);
  }
  // An unknown or unset kind leaves the button without a caption.
  return {};
}

// Draws one control, without its children, into `r`, given in the picture's unscaled coordinates.
// DrawForm has set the clip and saved the painter's state, so a branch may draw over the edge of
// `r` and leave pen and brush changed. The first branch whose list holds the class is taken.
// Numbers from the form are mostly clamped before use, as a form may hold anything.
void Drawer::Control(std::size_t c, QRect r) {
  const std::string_view cls = model_[c].class_name;
  QString caption = QString::fromStdString(Text(c, "Caption")).remove(QLatin1Char('&'));
  // The kind's caption is used only when the form stores none. A caption stored as empty stays
  // empty.
  if (caption.isEmpty() && !model_.Find(c, "Caption") && ClassIs(cls, "TBitBtn")) {
    caption = KindCaption(Ident(c, "Kind"));
  }
  const QColor face(192, 192, 192);
  auto is = [cls](std::initializer_list<std::string_view> names) {
    for (const std::string_view n : names) {
      if (ClassIs(cls, n)) return true;
    }
    return false;
  };
  // Set before the branches because several measure the text, such as the group box and the tabs,
  // and must do so in the control's own font.
  SetFont(c);
  if (is({"TButton", "TBitBtn", "TSpeedButton", "TToolButton"})) {
    const bool flat = Bool(c, "Flat", false) || ClassIs(cls, "TToolButton");
    p_.fillRect(r, face);
    if (!flat) Raised(r);
    // The black outline of a default button is drawn over the outer lines of its raised edge.
    if (Bool(c, "Default", false)) {
      p_.setPen(Qt::black);
      p_.drawRect(r.adjusted(0, 0, -1, -1));
    }
    QImage glyph = Picture(c, "Glyph.Data", false);
    if (ClassIs(cls, "TToolButton")) {
      // The button's own glyph comes first; the tool bar's image list is asked only when there is
      // none.
      if (glyph.isNull()) glyph = ToolImage(c);
      // A tool bar shows its buttons' captions only when told to.
      const std::int32_t bar = layout_.items[c].parent;
      if (bar < 0 || !Bool(static_cast<std::size_t>(bar), "ShowCaptions", false)) caption.clear();
      if (Ident(c, "Style") == "tbsSeparator" || Ident(c, "Style") == "tbsDivider") {
        // Separators and dividers are blank gaps: the fill removes anything drawn so far, and the
        // return skips glyph and caption.
        p_.fillRect(r, face);
        return;
      }
    }
    int text_left = r.left();
    int text_width = r.width();
    // Pictures from an image list already have an alpha channel, so they skip this step. Cutting
    // such a picture by NumGlyphs or masking it again would spoil it.
    if (!glyph.isNull() && !glyph.hasAlphaChannel()) {
      // A glyph may hold up to four states side by side. The lower bound also keeps the division
      // below from dividing by zero.
      const int count = static_cast<int>(std::clamp<std::int64_t>(Int(c, "NumGlyphs", 1), 1, 4));
      // Only the first state is drawn: a picture 32 wide with NumGlyphs 2 is cut to its left 16
      // pixels.
      glyph = glyph.copy(0, 0, glyph.width() / count, glyph.height());
      // The bottom-left pixel is the transparent colour.
      const QImage mask =
          glyph.createMaskFromColor(glyph.pixel(0, glyph.height() - 1), Qt::MaskOutColor);
      // The mask is clear where the colour matches, so those pixels let the button's face show
      // through.
      glyph.setAlphaChannel(mask);
    }
    if (!glyph.isNull()) {
      // Glyph, gap and caption are centred as one block. In a button 100 wide with a glyph of 16
      // and a text of 30, tw is 34, the glyph starts at 25 and the text at 45.
      const int tw = caption.isEmpty() ? 0 : p_.fontMetrics().horizontalAdvance(caption) + 4;
      const int gx = r.left() + (r.width() - glyph.width() - tw) / 2;
      p_.drawImage(gx, r.top() + (r.height() - glyph.height()) / 2, glyph);
      text_left = gx + glyph.width() + 4;
      text_width = tw;
      SetFont(c);
      p_.drawText(QRect(text_left, r.top(), text_width, r.height()),
                  Qt::AlignLeft | Qt::AlignVCenter, caption);
    } else {
      SetFont(c);
      p_.drawText(r, Qt::AlignCenter, caption);
    }
  } else if (is({"TLabel", "TStaticText", "TDBText"})) {
    // Without a colour of its own a label is not filled, so what its parent painted stays visible
    // behind the text.
    if (!Bool(c, "Transparent", false) && model_.Find(c, "Color")) p_.fillRect(r, Color(c, face));
    const std::string_view align = Ident(c, "Alignment");
    const int h = align == "taRightJustify" ? Qt::AlignRight
                  : align == "taCenter"     ? Qt::AlignHCenter
                                            : Qt::AlignLeft;
    SetFont(c);
    p_.drawText(r, h | Qt::AlignTop | (Bool(c, "WordWrap", false) ? Qt::TextWordWrap : 0), caption);
  } else if (is({"TEdit", "TMaskEdit", "TSpinEdit", "TLabeledEdit", "TDBEdit"})) {
    Box(r, Color(c, Qt::white));
    SetFont(c);
    p_.drawText(r.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                QString::fromStdString(Text(c, "Text")));
  } else if (is({"TMemo", "TRichEdit", "TDBMemo", "TListBox", "TCheckListBox", "TDBListBox"})) {
    Box(r, Color(c, Qt::white));
    SetFont(c);
    const QStringList lines = Items(
        c, ClassIs(cls, "TMemo") || ClassIs(cls, "TRichEdit") ? "Lines.Strings" : "Items.Strings");
    const int line = p_.fontMetrics().height();
    const bool checks = ClassIs(cls, "TCheckListBox");
    // Stops at the first line that would start below the bottom edge: with lines of 13 in a box 40
    // high, those at 2, 15 and 28 draw and the one at 41 does not.
    for (int i = 0; i < lines.size() && 2 + i * line < r.height(); ++i) {
      QRect at(r.left() + 3, r.top() + 2 + i * line, r.width() - 5, line);
      if (checks) {
        Box(QRect(at.left(), at.top(), 12, 12), Qt::white);
        at.adjust(16, 0, 0, 0);
        // Box left the pen in an edge colour.
        SetFont(c);
      }
      p_.drawText(at, Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
    }
  } else if (is({"TComboBox", "TDBComboBox", "TColorBox"})) {
    Box(r, Color(c, Qt::white));
    const QRect button(r.right() - 17, r.top() + 2, 16, r.height() - 4);
    p_.fillRect(button, face);
    Raised(button);
    p_.setPen(Qt::NoPen);
    p_.setBrush(Qt::black);
    const QPoint m = button.center();
    p_.drawPolygon(QPolygon({m + QPoint(-3, -1), m + QPoint(3, -1), m + QPoint(0, 2)}));
    p_.setBrush(Qt::NoBrush);
    SetFont(c);
    QString text = QString::fromStdString(Text(c, "Text"));
    const QStringList items = Items(c, "Items.Strings");
    const std::int64_t index = Int(c, "ItemIndex", -1);
    // A valid ItemIndex wins over the stored Text. With -1, or an index past the items, the Text
    // is shown.
    if (index >= 0 && index < items.size()) text = items[static_cast<int>(index)];
    p_.drawText(r.adjusted(4, 0, -20, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
  } else if (is({"TCheckBox", "TDBCheckBox"})) {
    Check(r, c, false);
  } else if (is({"TRadioButton"})) {
    Check(r, c, true);
  } else if (is({"TGroupBox", "TRadioGroup", "TDBRadioGroup", "TCheckGroup"})) {
    p_.fillRect(r, Color(c, face));
    // The frame starts half a text line down, so its upper edge runs through the middle of the
    // caption.
    const int half = p_.fontMetrics().height() / 2;
    const QRect frame = r.adjusted(0, half, -1, -1);
    p_.setPen(QColor(128, 128, 128));
    p_.drawRect(frame);
    p_.setPen(Qt::white);
    // A white copy one pixel down and right of the grey frame gives it an etched look.
    p_.drawRect(frame.translated(1, 1));
    if (!caption.isEmpty()) {
      const QRect text(r.left() + 8, r.top(), p_.fontMetrics().horizontalAdvance(caption) + 4,
                       2 * half);
      // Wipes the stretch of frame behind the caption, so it must come after the frame and before
      // the text.
      p_.fillRect(text, Color(c, face));
      SetFont(c);
      p_.drawText(text, Qt::AlignCenter, caption);
    }
    const QStringList items = Items(c, "Items.Strings");
    if (!items.isEmpty()) {
      const int columns = static_cast<int>(std::clamp<std::int64_t>(Int(c, "Columns", 1), 1, 16));
      // Rounded up, and filled column by column: 5 items in 2 columns make 3 rows, so items 0 to 2
      // stand in the first column and 3 and 4 in the second.
      const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
      const QRect area = r.adjusted(8, 2 * half + 2, -4, -4);
      // At least one pixel, even when the frame is too low for its rows.
      const int row_height = std::max(area.height() / std::max(rows, 1), 1);
      const std::int64_t index = Int(c, "ItemIndex", -1);
      for (int i = 0; i < items.size(); ++i) {
        // Multiplied before it is divided, so the remainder is not lost at each column: with an
        // area 101 wide in 3 columns, the third starts at 67, not at 66.
        const QRect at(area.left() + (i / rows) * area.width() / columns,
                       area.top() + (i % rows) * row_height, area.width() / columns, row_height);
        const bool radio = !ClassIs(cls, "TCheckGroup");
        const QRect mark(at.left(), at.top() + (at.height() - 13) / 2, 13, 13);
        if (radio) {
          p_.setRenderHint(QPainter::Antialiasing, true);
          p_.setPen(QColor(128, 128, 128));
          p_.setBrush(Qt::white);
          p_.drawEllipse(mark.adjusted(0, 0, -1, -1));
          // The default index of -1 equals no item, so nothing is marked.
          if (i == index) {
            p_.setBrush(Qt::black);
            p_.drawEllipse(mark.center() + QPoint(1, 1), 2, 2);
          }
          p_.setBrush(Qt::NoBrush);
          // The next item's text and the boxes of other controls need plain edges again.
          p_.setRenderHint(QPainter::Antialiasing, false);
        } else {
          Box(mark, Qt::white);
        }
        SetFont(c);
        p_.drawText(at.adjusted(18, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, items[i]);
      }
    }
  } else if (is({"TPanel", "TDBCtrlPanel"})) {
    p_.fillRect(r, Color(c, face));
    const std::string_view outer = Ident(c, "BevelOuter");
    // A panel that stores no BevelOuter gives an empty text here and so is drawn raised, by the
    // last branch.
    if (outer != "bvNone") {
      if (outer == "bvLowered") {
        Sunken(r);
      } else {
        Raised(r, false);
      }
    }
    SetFont(c);
    p_.drawText(r, Qt::AlignCenter, caption);
  } else if (is({"TBevel"})) {
    const std::string_view shape = Ident(c, "Shape");
    const bool raised = Ident(c, "Style") == "bsRaised";
    // The two colours of an engraved line: `a` is used for the upper or left line and `b` for the
    // one beside it. Exchanging them turns a lowered bevel into a raised one.
    const QColor a = raised ? QColor(Qt::white) : QColor(128, 128, 128);
    const QColor b = raised ? QColor(128, 128, 128) : QColor(Qt::white);
    if (shape == "bsTopLine" || shape == "bsBottomLine") {
      // One above the bottom, so that the second line, at y + 1, falls on the last row of the
      // control.
      const int y = shape == "bsTopLine" ? r.top() : r.bottom() - 1;
      p_.setPen(a);
      p_.drawLine(r.left(), y, r.right(), y);
      p_.setPen(b);
      p_.drawLine(r.left(), y + 1, r.right(), y + 1);
    } else if (shape == "bsLeftLine" || shape == "bsRightLine") {
      const int x = shape == "bsLeftLine" ? r.left() : r.right() - 1;
      p_.setPen(a);
      p_.drawLine(x, r.top(), x, r.bottom());
      p_.setPen(b);
      p_.drawLine(x + 1, r.top(), x + 1, r.bottom());
    } else if (shape != "bsSpacer") {
      // An unset or other shape draws a box of two outlines, the second one pixel down and right
      // of the first. The differing adjustments keep both within `r`.
      p_.setPen(a);
      p_.drawRect(r.adjusted(0, 0, -2, -2));
      p_.setPen(b);
      p_.drawRect(r.adjusted(1, 1, -1, -1));
    }
  } else if (is({"TShape"})) {
    QColor brush = Qt::white, pen = Qt::black;
    if (const FormProperty* prop = model_.Find(c, "Brush.Color")) {
      brush = ToQColor(ColorValue(prop->value).value_or(0xFFFFFF));
    }
    if (const FormProperty* prop = model_.Find(c, "Pen.Color")) {
      pen = ToQColor(ColorValue(prop->value).value_or(0));
    }
    p_.setPen(pen);
    p_.setBrush(Ident(c, "Brush.Style") == "bsClear" ? QBrush(Qt::NoBrush) : QBrush(brush));
    const std::string_view shape = Ident(c, "Shape");
    // Leaves room for the outline, which reaches one pixel further at the right and bottom.
    QRect s = r.adjusted(0, 0, -1, -1);
    if (shape == "stSquare" || shape == "stCircle" || shape == "stRoundSquare") {
      // The square shapes take the shorter side and are centred: a space of 59 by 39 gives a side
      // of 39, moved 10 to the right.
      const int side = std::min(s.width(), s.height());
      s = QRect(s.left() + (s.width() - side) / 2, s.top() + (s.height() - side) / 2, side, side);
    }
    if (shape == "stEllipse" || shape == "stCircle") {
      p_.drawEllipse(s);
    } else if (shape == "stRoundRect" || shape == "stRoundSquare") {
      p_.drawRoundedRect(s, 8, 8);
    } else {
      p_.drawRect(s);
    }
    p_.setBrush(Qt::NoBrush);
  } else if (is({"TImage", "TDBImage"})) {
    // This property starts with the name of the picture's class, which the glyph and the icon do
    // not have; hence true here and false for those.
    QImage image = Picture(c, "Picture.Data", true);
    if (!image.isNull() && Bool(c, "Transparent", false) && !image.hasAlphaChannel()) {
      // A bitmap's transparent colour is its bottom-left pixel.
      image = image.convertToFormat(QImage::Format_ARGB32);
      image.setAlphaChannel(
          image.createMaskFromColor(image.pixel(0, image.height() - 1), Qt::MaskOutColor));
    }
    if (!image.isNull()) {
      // Stretch is tested first, so Center has no effect on a stretched picture.
      if (Bool(c, "Stretch", false)) {
        p_.drawImage(r, image);
      } else if (Bool(c, "Center", false)) {
        p_.drawImage(r.left() + (r.width() - image.width()) / 2,
                     r.top() + (r.height() - image.height()) / 2, image);
      } else {
        p_.drawImage(r.topLeft(), image);
      }
    }
  } else if (is({"TStringGrid", "TDrawGrid", "TDBGrid"})) {
    Box(r, Color(c, Qt::white));
    // Limits a grid to 1000 columns and 1000 rows; the loops below also stop at the control's
    // edge, so the cells out of view cost nothing.
    const int cols = static_cast<int>(std::clamp<std::int64_t>(Int(c, "ColCount", 5), 0, 1000));
    const int rows = static_cast<int>(std::clamp<std::int64_t>(Int(c, "RowCount", 5), 0, 1000));
    const int fixed_cols = static_cast<int>(Int(c, "FixedCols", 1));
    const int fixed_rows = static_cast<int>(Int(c, "FixedRows", 1));
    // At least one pixel, or the loops would not move towards the edge.
    const int cw =
        static_cast<int>(std::clamp<std::int64_t>(Int(c, "DefaultColWidth", 64), 1, 4096));
    const int rh =
        static_cast<int>(std::clamp<std::int64_t>(Int(c, "DefaultRowHeight", 24), 1, 4096));
    for (int y = 0; y < rows && 2 + y * rh < r.height(); ++y) {
      for (int x = 0; x < cols && 2 + x * cw < r.width(); ++x) {
        const QRect cell(r.left() + 2 + x * cw, r.top() + 2 + y * rh, cw, rh);
        // A cell is a header when it lies in a fixed column or a fixed row, so the corner counts
        // as well.
        if (x < fixed_cols || y < fixed_rows) {
          p_.fillRect(cell, face);
          Raised(cell.adjusted(0, 0, -1, -1), false);
        }
        p_.setPen(QColor(128, 128, 128));
        // Each cell draws only its bottom and right lines. Its neighbours supply the others, which
        // keeps the grid lines one pixel wide.
        p_.drawLine(cell.bottomLeft(), cell.bottomRight());
        p_.drawLine(cell.topRight(), cell.bottomRight());
      }
    }
  } else if (is({"TTabSet"})) {
    // Tabs hang from the line at the top; the selected one is of the face colour.
    p_.fillRect(r, face);
    p_.setPen(Qt::black);
    p_.drawLine(r.topLeft(), r.topRight());
    const QStringList tabs = Items(c, "Tabs.Strings");
    const int active = static_cast<int>(Int(c, "TabIndex", 0));
    // The tab widths are measured with this font, and the line at the top has changed the pen.
    SetFont(c);
    int x = r.left() + 8;
    for (int i = 0; i < tabs.size() && x < r.right(); ++i) {
      const int width = p_.fontMetrics().horizontalAdvance(tabs[i]) + 16;
      const QRect tab(x, r.top() + (i == active ? 0 : 1), width, r.height() - 4);
      p_.fillRect(tab, i == active ? face : QColor(Qt::white));
      p_.setPen(Qt::black);
      p_.drawLine(tab.bottomLeft(), tab.bottomRight());
      p_.drawLine(tab.topLeft(), tab.bottomLeft());
      p_.drawLine(tab.topRight(), tab.bottomRight());
      SetFont(c);
      p_.drawText(tab, Qt::AlignCenter, tabs[i]);
      // One less than the width, so neighbouring tabs share a border line.
      x += width - 1;
    }
  } else if (is({"TPageControl", "TTabbedNotebook", "TTabControl"})) {
    p_.fillRect(r, face);
    QStringList captions;
    int active = 0;
    if (ClassIs(cls, "TTabControl")) {
      captions = Items(c, "Tabs.Strings");
      active = static_cast<int>(Int(c, "TabIndex", 0));
    } else {
      for (const std::uint32_t* k = model_.ChildrenBegin(c); k != model_.ChildrenEnd(c); ++k) {
        if (layout_.items[*k].kind == ControlKind::Component) continue;
        // The number of captions so far is the place this page is about to take. Components are
        // skipped above and do not count: with a component, page A and a showing page B as
        // children, active becomes 1.
        if (layout_.items[*k].showing) active = static_cast<int>(captions.size());
        captions << QString::fromStdString(Text(*k, "Caption")).remove(QLatin1Char('&'));
      }
    }
    SetFont(c);
    Tabs(r, captions, active);
  } else if (is({"TStatusBar"})) {
    p_.fillRect(r, face);
    const FormProperty* panels = model_.Find(c, "Panels");
    const auto items =
        panels ? model_.CollectionItems(*panels) : std::vector<std::vector<FormProperty>>();
    // Without panels, or when told to be simple, the bar shows one field with SimpleText.
    if (items.empty() || Bool(c, "SimplePanel", false)) {
      Sunken(r.adjusted(2, 2, -2, -2));
      SetFont(c);
      p_.drawText(r.adjusted(5, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                  QString::fromStdString(Text(c, "SimpleText")));
    } else {
      int x = r.left() + 2;
      for (const auto& item : items) {
        int width = 50;
        std::string text;
        for (const FormProperty& prop : item) {
          if (ClassIs(prop.name, "Width"))
            width = static_cast<int>(IntegerValue(prop.value).value_or(50));
          if (ClassIs(prop.name, "Text")) text = StringValue(prop.value).value_or(std::string());
        }
        // Two pixels narrower than the stored width, which leaves a gap before the next panel; at
        // least 1, so the rectangle stays valid.
        const QRect panel(x, r.top() + 2, std::max(width - 2, 1), r.height() - 3);
        Sunken(panel);
        SetFont(c);
        p_.drawText(panel.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    QString::fromStdString(text));
        x += width;
      }
    }
  } else if (is({"THeaderControl"})) {
    p_.fillRect(r, face);
    const FormProperty* sections = model_.Find(c, "Sections");
    int x = r.left();
    if (sections) {
      for (const auto& item : model_.CollectionItems(*sections)) {
        int width = 50;
        std::string text;
        for (const FormProperty& prop : item) {
          if (ClassIs(prop.name, "Width")) {
            width = static_cast<int>(IntegerValue(prop.value).value_or(50));
          }
          if (ClassIs(prop.name, "Text")) text = StringValue(prop.value).value_or(std::string());
        }
        const QRect head(x, r.top(), std::max(width, 1), r.height());
        Raised(head);
        SetFont(c);
        p_.drawText(head.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    QString::fromStdString(text));
        x += width;
        if (x > r.right()) break;
      }
    }
    // The rest of the bar looks like one more, empty section: after 100 pixels of sections in a
    // bar 300 wide it covers the remaining 200.
    if (x <= r.right()) Raised(QRect(x, r.top(), r.right() - x + 1, r.height()), false);
  } else if (is({"TToolBar", "TCoolBar", "TControlBar"})) {
    p_.fillRect(r, Color(c, face));
    p_.setPen(Qt::white);
    p_.drawLine(r.topLeft(), r.topRight());
  } else if (is({"TTrackBar"})) {
    p_.fillRect(r, Color(c, face));
    const std::int64_t min = Int(c, "Min", 0), max = Int(c, "Max", 10);
    // std::clamp requires its lower bound not to exceed the upper, which a form with Min above Max
    // would break; the inner max prevents that.
    const std::int64_t pos = std::clamp(Int(c, "Position", 0), min, std::max(min, max));
    const QRect groove(r.left() + 8, r.top() + r.height() / 2 - 2, r.width() - 16, 4);
    Sunken(groove);
    // The thumb's place along the groove: position 5 of 0 to 10 on a groove 184 wide gives 92. If
    // Max does not exceed Min the thumb stays at the left, and nothing is divided by zero.
    const int x = groove.left() +
                  static_cast<int>(max > min ? (pos - min) * groove.width() / (max - min) : 0);
    const QRect thumb(x - 5, r.top() + r.height() / 2 - 10, 11, 20);
    p_.fillRect(thumb, face);
    Raised(thumb);
  } else if (is({"TProgressBar", "TGauge"})) {
    Box(r, Color(c, face));
    const std::int64_t min = Int(c, "Min", 0), max = Int(c, "Max", 100);
    // Position is looked for first and Progress only in its absence, so both properties can drive
    // the bar.
    const std::int64_t pos =
        std::clamp(Int(c, "Position", Int(c, "Progress", 0)), min, std::max(min, max));
    // The filled part of the width within the border: in a bar 104 wide, 25 of 0 to 100 fills 25
    // of the 100 pixels inside. An empty or reversed range fills none.
    const int width = max > min ? static_cast<int>((pos - min) * (r.width() - 4) / (max - min)) : 0;
    p_.fillRect(QRect(r.left() + 2, r.top() + 2, width, r.height() - 4), QColor(0, 0, 128));
  } else if (is({"TTreeView", "TListView", "TOutline", "TDBLookupListBox", "TFileListBox",
                 "TDirectoryListBox"})) {
    Box(r, Color(c, Qt::white));
    SetFont(c);
    // The other classes of this branch draw as an empty box, as they have no item drawing here.
    if (ClassIs(cls, "TTreeView")) {
      TreeItems(c, r.adjusted(2, 2, -2, -2));
    } else if (ClassIs(cls, "TListView")) {
      ListViewItems(c, r.adjusted(2, 2, -2, -2));
    }
  } else if (is({"TScrollBox", "TNotebook", "TTabSheet", "TTabPage", "TPage", "TFrame"})) {
    p_.fillRect(r, Color(c, face));
    if (ClassIs(cls, "TScrollBox") && Ident(c, "BorderStyle") != "bsNone") Sunken(r);
  } else if (is({"TSplitter", "TPaintBox"})) {
    p_.fillRect(r, Color(c, face));
  } else {
    // A class of no family: its outline, name and class.
    p_.fillRect(r, Color(c, face));
    p_.setPen(QPen(QColor(0, 0, 160), 1, Qt::DashLine));
    p_.drawRect(r.adjusted(0, 0, -1, -1));
    SetFont(c);
    // SetFont has put the pen back to the font's colour, so the blue is set again for the text.
    p_.setPen(QColor(0, 0, 160));
    p_.drawText(r.adjusted(2, 1, -2, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                QString::fromStdString(std::string(model_[c].name) + ": " + std::string(cls)));
  }
}

}  // namespace

// Takes off what the form stores before the picture file, then lets QImage recognise the format
// from the bytes. Bytes it cannot read give a null image, not an exception, and Picture turns that
// into a warning.
QImage DecodePicture(std::string_view bytes, bool with_class_name) {
  std::string_view data = bytes;
  std::string class_name;
  if (with_class_name) {
    if (data.empty()) return {};
    const auto length = static_cast<unsigned char>(data[0]);
    // The name is stored as a length byte and its characters: 7 and "TBitmap" take 8 bytes. A
    // length that runs past the data means the value is damaged.
    if (data.size() < 1u + length) return {};
    class_name.assign(data.substr(1, length));
    data.remove_prefix(1u + length);
  }
  // A bitmap's data: its size, then the bitmap file.
  // A bitmap's or a JPEG's data: its size, then the file.
  if (data.size() >= 8 && Le32(data, 0) <= data.size() - 4 &&
      ((data[4] == 'B' && data[5] == 'M') || Le32(data, 0) == data.size() - 4)) {
    // The four size bytes are taken off only when the size fits the data and either a bitmap's BM
    // follows or the size is exactly the rest, as with 1000 in front of 1000 bytes. Other data,
    // such as a bare icon, is left whole. The fit also keeps substr in range.
    data = data.substr(4, Le32(data, 0));
  }
  QImage image;
  image.loadFromData(reinterpret_cast<const uchar*>(data.data()), static_cast<int>(data.size()));
  return image;
}

// Reads a header of 28 bytes, a bitmap with the pictures laid out as tiles and, if present, a
// second bitmap that masks them. An empty result means that the list could not be read. It can
// hold fewer pictures than the header counts.
std::vector<QImage> DecodeImageList(std::string_view bytes) {
  constexpr std::size_t kHeader = 28;  // "IL", version, counts, image size, colour, flags
  // Besides the header there must be room for a bitmap's own headers of 54 bytes, so the reads up
  // to there need no further check.
  if (bytes.size() < kHeader + 54 || bytes[0] != 'I' || bytes[1] != 'L') return {};
  auto le16 = [&](std::size_t at) {
    return static_cast<int>(static_cast<unsigned char>(bytes[at]) |
                            static_cast<unsigned char>(bytes[at + 1]) << 8);
  };
  const int count = le16(4), cx = le16(10), cy = le16(12);
  // Refuses sizes that are zero or negative, or above 256, before they are used to divide and to
  // cut tiles.
  if (count <= 0 || cx <= 0 || cy <= 0 || cx > 256 || cy > 256) return {};
  // The bitmap's length from its own header: the file header's size field is not kept.
  auto bitmap_length = [&](std::size_t at) -> std::size_t {
    // 0 stands for no usable bitmap here. Asking at the very end of the data, where no mask
    // follows, lands in this check too.
    if (at + 54 > bytes.size() || bytes[at] != 'B' || bytes[at + 1] != 'M') return 0;
    const std::uint32_t offset = Le32(bytes, at + 10);
    const auto width = static_cast<std::int32_t>(Le32(bytes, at + 18));
    const auto height = static_cast<std::int32_t>(Le32(bytes, at + 22));
    const int bits = le16(at + 28);
    // The limits keep the products below small enough for 64 bits.
    if (width <= 0 || width > 4096 || bits <= 0 || bits > 32) return 0;
    // Rows are padded to four bytes: 10 pixels of 24 bits are 240 bits, which gives 8 words or 32
    // bytes, not 30.
    const std::uint64_t row =
        (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bits) + 31) / 32 * 4;
    // The height may be negative, which marks a bitmap stored from the top down; only its size
    // matters here. With pixels at offset 54 and 16 rows of 32 bytes the length is 566.
    const std::uint64_t length =
        offset + row * static_cast<std::uint64_t>(height < 0 ? -height : height);
    // `at` is within the data by the first check, so the subtraction cannot wrap.
    return length <= bytes.size() - at ? static_cast<std::size_t>(length) : 0;
  };
  const std::size_t image_length = bitmap_length(kHeader);
  if (image_length == 0) return {};
  std::string image_file(bytes.substr(kHeader, image_length));
  // Writes the computed length into the file header, lowest byte first, in a copy since `bytes` is
  // only a view.
  for (std::size_t i = 0; i < 4; ++i)
    image_file[2 + i] = static_cast<char>(image_length >> (8 * i));
  QImage sheet;
  if (!sheet.loadFromData(reinterpret_cast<const uchar*>(image_file.data()),
                          static_cast<int>(image_file.size()), "BMP")) {
    return {};
  }
  // Gives the pixels an alpha value and the 32-bit layout that the mask loop relies on when it
  // writes whole scan lines.
  sheet = sheet.convertToFormat(QImage::Format_ARGB32);
  const std::size_t mask_at = kHeader + image_length;
  // Without a usable mask of the same size the pictures stay as they are, and the list is still
  // returned.
  if (const std::size_t mask_length = bitmap_length(mask_at)) {
    std::string mask_file(bytes.substr(mask_at, mask_length));
    for (std::size_t i = 0; i < 4; ++i)
      mask_file[2 + i] = static_cast<char>(mask_length >> (8 * i));
    QImage mask;
    if (mask.loadFromData(reinterpret_cast<const uchar*>(mask_file.data()),
                          static_cast<int>(mask_file.size()), "BMP") &&
        mask.size() == sheet.size()) {
      // Set bits of the mask are the transparent pixels.
      for (int y = 0; y < sheet.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(sheet.scanLine(y));
        for (int x = 0; x < sheet.width(); ++x) {
          // A light mask pixel, above 127, clears the picture's pixel altogether, colour and
          // alpha.
          if (qGray(mask.pixel(x, y)) > 127) line[x] = qRgba(0, 0, 0, 0);
        }
      }
    }
  }
  std::vector<QImage> images;
  // Tiles run left to right, then down: a sheet 64 wide with tiles of 16 holds 4 in a row, so tile
  // 5 is cut at (16, 16).
  const int per_row = std::max(sheet.width() / cx, 1);
  for (int i = 0; i < count; ++i) {
    const QRect tile((i % per_row) * cx, (i / per_row) * cy, cx, cy);
    // The header may count more tiles than the sheet has. Later tiles would lie outside as well,
    // so the list just ends here.
    if (!sheet.rect().contains(tile)) break;
    images.push_back(sheet.copy(tile));
  }
  return images;
}

// The model and the layout must describe the same components, with the form itself as item 0.
// Warnings are added to those already in the list. The order of painting matters: frame and menu
// first, then the controls from the back forwards, and the tiles of components without a window on
// top.
QImage DrawForm(const FormModel& model, const FormLayout& layout, const DrawOptions& options,
                std::vector<DrawWarning>& warnings) {
  const int scale = std::clamp(options.scale, 1, 8);
  // A picture of at most 4096 by 4096 client pixels, whatever the form says.
  const int client_w = std::clamp(layout.items[0].client.width, 0, 4096);
  const int client_h = std::clamp(layout.items[0].client.height, 0, 4096);
  // The frame counts twice each way: a client area of 100 by 50 without a menu gives a picture of
  // 108 by 77.
  const int width = client_w + 2 * kFrame;
  const int height = client_h + 2 * kFrame + kCaption + layout.menu_height;
  QImage image(width * scale, height * scale, QImage::Format_RGB32);
  image.fill(QColor(192, 192, 192));
  QPainter painter(&image);
  // From here on coordinates are in form pixels, and the painter enlarges them; no drawing code
  // needs to know the scale.
  painter.scale(scale, scale);
  Drawer drawer(model, layout, painter, warnings);
  // The frame, the caption bar and the menu bar.
  painter.setPen(Qt::black);
  painter.drawRect(0, 0, width - 1, height - 1);
  painter.setPen(Qt::white);
  painter.drawRect(1, 1, width - 3, height - 3);
  const QRect caption(kFrame, kFrame, client_w, kCaption - 1);
  painter.fillRect(caption, QColor(0, 0, 128));
  QFont bold = QtFont(ClassicDefaultFont(), ClassicDefaultFont());
  bold.setBold(true);
  painter.setFont(bold);
  painter.setPen(Qt::white);
  // The form's icon at the left of its caption bar.
  int caption_left = 4;
  const QImage icon = drawer.Picture(0, "Icon.Data", false);
  if (!icon.isNull()) {
    painter.drawImage(QRect(caption.left() + 2, caption.top() + 1, 16, 16), icon);
    caption_left = 22;
  }
  painter.drawText(caption.adjusted(caption_left, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(drawer.Text(0, "Caption")));
  // The top left of the client area in the picture. The places of controls and component tiles are
  // reckoned from it.
  const QPoint origin(kFrame, kFrame + kCaption + layout.menu_height);
  if (layout.menu_height > 0) {
    const std::int64_t menu = model.FindByName(drawer.Ident(0, "Menu"));
    painter.setFont(QtFont(ClassicDefaultFont(), ClassicDefaultFont()));
    painter.setPen(Qt::black);
    int x = kFrame + 6;
    // Not `>= 0`: number 0 is the form itself, and a negative one means that the named menu was
    // not found.
    if (menu > 0) {
      const auto m = static_cast<std::size_t>(menu);
      for (const std::uint32_t* k = model.ChildrenBegin(m); k != model.ChildrenEnd(m); ++k) {
        const QString text =
            QString::fromStdString(drawer.Text(*k, "Caption")).remove(QLatin1Char('&'));
        const int w = painter.fontMetrics().horizontalAdvance(text);
        painter.drawText(QRect(x, kFrame + kCaption, w + 2, layout.menu_height), Qt::AlignCenter,
                         text);
        // The step to the next entry is its text plus 14 pixels.
        x += w + 14;
      }
    }
  }
  painter.fillRect(QRect(origin, QSize(client_w, client_h)),
                   drawer.Color(0, QColor(192, 192, 192)));

  // Each control after its parent, clipped to the parent's client area.
  std::vector<QPoint> at(model.size());
  // Entries of controls that are skipped keep an empty rectangle. As a child's clip is cut by its
  // parent's, the children of a hidden control are not drawn either.
  std::vector<QRect> clip(model.size());
  constexpr std::int64_t kPixelBudget = 256;
  // Small forms are reckoned as 640 by 480, so they get no less than 256 * 307200 = 78643200
  // pixels before the drawing is cut off.
  const std::int64_t budget =
      kPixelBudget *
      std::max<std::int64_t>(std::int64_t{client_w} * client_h, std::int64_t{640} * 480);
  std::int64_t drawn_pixels = 0;
  at[0] = origin;
  clip[0] = QRect(origin, QSize(client_w, client_h));
  for (std::size_t c = 1; c < model.size(); ++c) {
    const LaidOut& item = layout.items[c];
    if (item.kind == ControlKind::Component || !item.showing || item.parent < 0) continue;
    const auto parent = static_cast<std::size_t>(item.parent);
    // Children are placed from the parent's client area, which may start inside its bounds, not
    // from its outer corner.
    const QPoint client_origin =
        at[parent] + QPoint(layout.items[parent].client.left, layout.items[parent].client.top);
    const QRect r(client_origin + QPoint(item.bounds.left, item.bounds.top),
                  QSize(item.bounds.width, item.bounds.height));
    at[c] = r.topLeft();
    const QRect parent_client(client_origin, QSize(layout.items[parent].client.width,
                                                   layout.items[parent].client.height));
    // Cut by the parent's clip as well as its client area, so the limits of all ancestors apply. A
    // parent without a valid client area shows none of its children.
    clip[c] =
        r.intersected(clip[parent].intersected(parent_client.isValid() ? parent_client : QRect()));
    // The place and the empty clip are already stored, so children that come later find them and
    // end here too.
    if (clip[c].isEmpty()) continue;
    // Controls piled on each other could cost minutes: past a budget of pixels the rest of the
    // form is left out, and said so.
    drawn_pixels += static_cast<std::int64_t>(clip[c].width()) * clip[c].height();
    if (drawn_pixels > budget) {
      warnings.push_back(
          {model[c].line + 1u, "the form holds more to draw than " + std::to_string(kPixelBudget) +
                                   " pictures of its size; " + std::string(model[c].name) +
                                   " and the controls after it are left out"});
      break;
    }
    // Keeps the clip, the pen and brush, and the antialiasing of one control from reaching the
    // next.
    painter.save();
    painter.setClipRect(clip[c]);
    drawer.Control(c, r);
    painter.restore();
  }
  if (options.non_visual) {
    painter.setFont(QtFont(ClassicDefaultFont(), ClassicDefaultFont()));
    for (std::size_t c = 1; c < model.size(); ++c) {
      const LaidOut& item = layout.items[c];
      // Only components that the form owns directly get a tile; those that belong to another
      // component, such as the entries of a menu, do not.
      if (item.kind != ControlKind::Component || model[c].owner != 0) continue;
      // Drawn without a clip and after the controls, so a tile is visible even where it lies on
      // one.
      const QRect tile(origin + QPoint(item.bounds.left, item.bounds.top), QSize(28, 28));
      painter.fillRect(tile, QColor(192, 192, 192));
      painter.setPen(Qt::white);
      painter.drawLine(tile.topLeft(), tile.topRight());
      painter.drawLine(tile.topLeft(), tile.bottomLeft());
      painter.setPen(Qt::black);
      painter.drawLine(tile.bottomLeft(), tile.bottomRight());
      painter.drawLine(tile.topRight(), tile.bottomRight());
      const std::string_view cls = model[c].class_name;
      // The tile is labelled with three letters after the first one: "TTimer" becomes "Tim". A
      // name of a single letter is kept as it is.
      painter.drawText(tile, Qt::AlignCenter,
                       QString::fromStdString(std::string(cls.substr(cls.size() > 1 ? 1 : 0, 3))));
    }
  }
  // The painter refers to the image, so it must finish before the image is returned.
  painter.end();
  return image;
}

}  // namespace lumivex
