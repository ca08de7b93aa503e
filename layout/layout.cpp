/*
 * Turns the stored properties of a form into final pixel rectangles, with one pass in creation
 * order and then a walk from the form downwards. The pass gives each component its kind, holding
 * control, font and stored bounds, and notes the client size those bounds imply. The walk pops a
 * container from a stack, sizes its children to their text, shifts them by their anchors, hands
 * out the aligned space and pushes them in turn. A container's client area must be final before
 * its children are placed, because anchors and alignment are worked out from it. Both phases share
 * one item list, addressed by the model's component index.
 */
#include "layout/layout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/ascii.h"
#include "layout/form_values.h"

namespace lumivex {

bool ClassIs(std::string_view class_name, std::string_view wanted) {
  // Equal lengths are established first, so one index is valid in both views below.
  if (class_name.size() != wanted.size()) return false;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (AsciiLower(class_name[i]) != AsciiLower(wanted[i])) return false;
  }
  return true;
}

namespace {

// The size test comes first because the subtraction would wrap around for a name shorter than the
// ending.
bool EndsWithNoCase(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && ClassIs(s.substr(s.size() - end.size()), end);
}

// N is deduced from the array, so a list can grow without a count to keep in step.
template <std::size_t N>
bool ClassIn(std::string_view class_name, const std::string_view (&names)[N]) {
  for (const std::string_view name : names) {
    if (ClassIs(class_name, name)) return true;
  }
  return false;
}

// These lists choose the branch in AutoSize, ClientOf, AlignRectOf and Arrange. A class that is in
// none of them, and not named on its own there, keeps its stored size and has its whole rectangle
// as client area.
constexpr std::string_view kLabels[] = {"TLabel", "TDBText"};
constexpr std::string_view kEdits[] = {"TEdit",         "TMaskEdit",      "TDBEdit",
                                       "TSpinEdit",     "TFloatSpinEdit", "TLabeledEdit",
                                       "TFileNameEdit", "TDirectoryEdit", "TDateEdit"};
constexpr std::string_view kCombos[] = {"TComboBox", "TDBComboBox",    "TDBLookupComboBox",
                                        "TColorBox", "TDriveComboBox", "TFilterComboBox"};
constexpr std::string_view kChecks[] = {"TCheckBox", "TRadioButton", "TDBCheckBox"};
constexpr std::string_view kGroups[] = {"TGroupBox", "TRadioGroup", "TDBRadioGroup", "TCheckGroup"};
constexpr std::string_view kTabbed[] = {"TPageControl", "TTabbedNotebook", "TTabControl"};
// Used twice: Kind makes these classes windowed when the host doesn't know them, and Arrange picks
// a notebook's pages by them.
constexpr std::string_view kPages[] = {"TTabSheet", "TTabPage", "TPage"};
constexpr std::string_view kPanels[] = {"TPanel", "TDBCtrlPanel"};

// A container's client size as its stored properties give it. Arrange subtracts it from the final
// client size to learn how far anchored children must move or grow.
struct Sizes {
  int client_width = 0, client_height = 0;  // design
};

// Good for one run: Run fills the members and moves the result out at the end. The model, class
// lists and metrics are held by reference and must outlive it.
class Layouter {
 public:
  Layouter(const FormModel& model, const ControlClasses& classes, const TextMetrics& metrics)
      : model_(model), classes_(classes), metrics_(metrics) {}

  FormLayout Run(const FontSpec& default_font);

 private:
  // A missing property and one that isn't an integer both give nullopt, so a caller's value_or
  // covers the two cases alike.
  std::optional<std::int64_t> Int(std::size_t c, std::string_view name) const {
    const FormProperty* p = model_.Find(c, name);
    return p ? IntegerValue(p->value) : std::nullopt;
  }
  // The value as written, without decoding; empty when the property is missing. Callers compare it
  // with identifiers such as bsNone, letter case included.
  std::string_view Ident(std::size_t c, std::string_view name) const {
    const FormProperty* p = model_.Find(c, name);
    return p ? p->value : std::string_view();
  }
  // The fallback stands in for a missing property and also for a value that is neither True nor
  // False.
  bool Bool(std::size_t c, std::string_view name, bool fallback) const {
    const FormProperty* p = model_.Find(c, name);
    if (!p) return fallback;
    return BooleanValue(p->value).value_or(fallback);
  }
  // The caption as drawn: "&" marks the next letter, "&&" is one "&".
  std::string Caption(std::size_t c) const {
    std::string text = Text(c, "Caption");
    if (!Bool(c, "ShowAccelChar", true)) return text;
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Skipping the "&" and then copying whatever follows handles both forms: "&File" gives
      // "File" and "R&&D" gives "R&D". A lone "&" at the very end has nothing after it and is
      // kept.
      if (text[i] == '&' && i + 1 < text.size()) ++i;
      shown += text[i];
    }
    return shown;
  }
  std::string Text(std::size_t c, std::string_view name) const {
    const FormProperty* p = model_.Find(c, name);
    if (!p) return {};
    return StringValue(p->value).value_or(std::string());
  }
  ControlKind Kind(std::size_t c) const;
  FontSpec Font(std::size_t c, const FontSpec& parent) const;
  // The children's area from the control's corner for a size, and the
  // rectangle aligned children fill inside it.
  Rect ClientOf(std::size_t c, int width, int height) const;
  Rect AlignRectOf(std::size_t c, const Rect& client) const;
  void AutoSize(std::size_t c);
  void Arrange(std::size_t container, Sizes design);

  const FormModel& model_;
  const ControlClasses& classes_;
  const TextMetrics& metrics_;
  FormLayout layout_;
  std::vector<std::vector<std::uint32_t>> controls_;  // controls held by each control
  // Filled by Run from the stored sizes, before Arrange changes any bounds; same index as the
  // items.
  std::vector<Sizes> design_;
  // Controls whose own bounds and client area are final but whose children are still to be
  // arranged.
  std::vector<std::uint32_t> pending_;
  // Kept for AutoSize, which measures check box captions with it while they aren't showing.
  FontSpec default_font_;
};

ControlKind Layouter::Kind(std::size_t c) const {
  // The root is windowed whatever its class, which also guarantees that the climb to a holding
  // control in Run ends there at the latest.
  if (c == 0) return ControlKind::Windowed;
  // The host's answer comes first; the guesses below serve only classes it doesn't know.
  if (const std::optional<ControlKind> kind = classes_.KindOf(model_[c].class_name)) return *kind;
  // A notebook's pages are controls whether a list names their class or not.
  if (ClassIn(model_[c].class_name, kPages)) return ControlKind::Windowed;
  // A class in no list that has a size or children is taken for a windowed control.
  if (model_.Find(c, "Width") || model_.Find(c, "Height") || model_[c].child_count > 0) {
    return ControlKind::Windowed;
  }
  return ControlKind::Component;
}

FontSpec Layouter::Font(std::size_t c, const FontSpec& parent) const {
  // Starts from the parent's font and overlays what is stored, so a control that stores only
  // Font.Style keeps the parent's name, height and colour. Stored font properties count even where
  // ParentFont is true.
  FontSpec font = parent;
  if (c != 0 && Bool(c, "ParentFont", true) && !model_.Find(c, "Font.Name") &&
      !model_.Find(c, "Font.Height") && !model_.Find(c, "Font.Size") &&
      !model_.Find(c, "Font.Style") && !model_.Find(c, "Font.Color")) {
    return font;
  }
  if (const FormProperty* p = model_.Find(c, "Font.Name")) {
    font.name = StringValue(p->value).value_or(font.name);
  }
  // Points to pixels at 96 dots per inch: size 8 gives 8 * 96 / 72 = 10.67, rounded to 11.
  if (const auto size = Int(c, "Font.Size")) {
    font.height = static_cast<int>(std::lround(std::abs(static_cast<double>(*size)) * 96 / 72));
  }
  // Comes after Font.Size so that the height wins when both are stored. -11 gives 11; 15 gives 15
  // * 4 / 5 = 12.
  if (const auto height = Int(c, "Font.Height")) {
    // A positive height counts the internal leading too.
    font.height = static_cast<int>(*height < 0 ? -*height : *height * 4 / 5);
  }
  // A stored style replaces all four flags, so "[]" clears a bold taken from the parent.
  if (const FormProperty* p = model_.Find(c, "Font.Style")) {
    font.bold = SetHas(p->value, "fsBold");
    font.italic = SetHas(p->value, "fsItalic");
    font.underline = SetHas(p->value, "fsUnderline");
    font.strike_out = SetHas(p->value, "fsStrikeOut");
  }
  if (const FormProperty* p = model_.Find(c, "Font.Color")) {
    font.color = ColorValue(p->value).value_or(font.color);
  }
  return font;
}

// Reads the item's font, which must be set before the call. Run calls it with the stored size for
// the design area, Arrange with the final size.
Rect Layouter::ClientOf(std::size_t c, int width, int height) const {
  const std::string_view cls = model_[c].class_name;
  Rect client{0, 0, width, height};
  if (c == 0) return client;
  // The caption line takes the top and a 2 pixel frame the other sides: 200 by 100 with a line
  // height of 15 leaves 196 by 83 at (2, 15).
  if (ClassIn(cls, kGroups)) {
    const int top = metrics_.LineHeight(layout_.items[c].font);
    client = {2, top, width - 4, height - top - 2};
  } else if (ClassIn(cls, kTabbed)) {
    // The tabbed notebook of the 16-bit library keeps 4 pixels at the sides.
    const int side = ClassIs(cls, "TTabbedNotebook") ? 4 : 2;
    const int top = metrics_.LineHeight(layout_.items[c].font) + 12;
    client = {side, top, width - 2 * side, height - top - 2};
  } else if (ClassIs(cls, "TScrollBox")) {
    if (Ident(c, "BorderStyle") != "bsNone") client = {2, 2, width - 4, height - 4};
  }
  // A control smaller than its frame gets an empty area, not a negative one.
  client.width = std::max(client.width, 0);
  client.height = std::max(client.height, 0);
  return client;
}

Rect Layouter::AlignRectOf(std::size_t c, const Rect& client) const {
  // Starts at (0, 0) because children's bounds count from the client area, not from the control's
  // corner.
  Rect r{0, 0, client.width, client.height};
  if (c != 0 && ClassIs(model_[c].class_name, "TScrollBox")) {
    // Aligned controls fill the scrolled range where it is larger.
    r.width = std::max(r.width, static_cast<int>(Int(c, "HorzScrollBar.Range").value_or(0)));
    r.height = std::max(r.height, static_cast<int>(Int(c, "VertScrollBar.Range").value_or(0)));
    return r;
  }
  if (c == 0 || !ClassIn(model_[c].class_name, kPanels)) return r;
  // BorderWidth 3 with a default outer bevel and no inner one gives an inset of 3 + 1 = 4, so a
  // 100 by 40 panel leaves 92 by 32 at (4, 4).
  int inset = static_cast<int>(Int(c, "BorderWidth").value_or(0));
  const int bevel = static_cast<int>(Int(c, "BevelWidth").value_or(1));
  const std::string_view outer = Ident(c, "BevelOuter");
  const std::string_view inner = Ident(c, "BevelInner");
  // A missing BevelOuter counts as a bevel, while a missing BevelInner counts as none; hence the
  // extra test for empty below.
  if (outer != "bvNone") inset += bevel;
  if (!inner.empty() && inner != "bvNone") inset += bevel;
  return {inset, inset, std::max(r.width - 2 * inset, 0), std::max(r.height - 2 * inset, 0)};
}

// Works on the item's bounds in place and needs its font and showing flag settled. Place is left
// alone; only width or height changes, and which of them depends on the class.
void Layouter::AutoSize(std::size_t c) {
  LaidOut& item = layout_.items[c];
  const std::string_view cls = model_[c].class_name;
  const int line = metrics_.LineHeight(item.font);
  if (ClassIn(cls, kLabels)) {
    if (!Bool(c, "AutoSize", true)) return;
    const std::string caption = Caption(c);
    item.auto_sized = true;
    // An empty caption keeps the stored size, though the label is still marked as auto-sized.
    if (caption.empty()) return;
    int width = 0, lines = 0;
    std::size_t at = 0;
    // The test includes the end of the text, so a caption ending in a line break counts one more,
    // empty line: "ab\n" is two lines high.
    while (at <= caption.size()) {
      std::size_t end = caption.find('\n', at);
      if (end == std::string::npos) end = caption.size();
      std::string_view one(caption.data() + at, end - at);
      // Line breaks may be CR LF; the CR must not be measured as a character.
      if (!one.empty() && one.back() == '\r') one.remove_suffix(1);
      width = std::max(width, metrics_.Measure(item.font, one).width);
      ++lines;
      at = end + 1;
    }
    // The library sizes a word-wrapped label to its longest line too.
    item.bounds.width = width;
    item.bounds.height = lines * line;
  } else if (ClassIn(cls, kEdits)) {
    if (!Bool(c, "AutoSize", true)) return;
    // Only the height follows the font, 23 for a line of 15; the width stays as stored.
    item.bounds.height = line + 8;
    item.auto_sized = true;
  } else if (ClassIn(cls, kCombos) || EndsWithNoCase(cls, "ComboBox")) {
    // With a line of 13 a drop-down list is 22 high, and the other styles are 25, the minimum;
    // with a line of 20 they are 29 and 30.
    item.bounds.height = Ident(c, "Style") == "csDropDownList" ? line + 9 : std::max(line + 10, 25);
    item.auto_sized = true;
  } else if (ClassIn(cls, kChecks)) {
    if (!Bool(c, "AutoSize", true)) return;
    // The library's check mark sets the height; off the page shown, the
    // library measures the caption in its default font.
    item.bounds.width =
        metrics_.Measure(item.showing ? item.font : default_font_, Caption(c)).width + 23;
    item.bounds.height = 21;
    item.auto_sized = true;
  } else if (ClassIs(cls, "TStatusBar")) {
    item.bounds.height = 21;
  } else if (ClassIs(cls, "TToolButton") && item.parent >= 0) {
    const auto bar = static_cast<std::size_t>(item.parent);
    // The bar's button size fills in only what the button doesn't store itself, each dimension on
    // its own.
    if (!model_.Find(c, "Width"))
      item.bounds.width = static_cast<int>(Int(bar, "ButtonWidth").value_or(23));
    if (!model_.Find(c, "Height"))
      item.bounds.height = static_cast<int>(Int(bar, "ButtonHeight").value_or(22));
  }
}

// Expects the container's bounds, client area and flags to be final. The steps build on each
// other: page choice sets flags that text sizing reads, text sizing gives the sizes that anchors
// and alignment start from, and alignment overrides the rest.
void Layouter::Arrange(std::size_t container, Sizes design) {
  LaidOut& holder = layout_.items[container];
  const Rect align = AlignRectOf(container, holder.client);
  const std::string_view cls = model_[container].class_name;
  // How much the client area has grown since design time; negative when it has shrunk.
  const int dx = holder.client.width - design.client_width;
  const int dy = holder.client.height - design.client_height;
  const std::vector<std::uint32_t>& children = controls_[container];
  // Pages fill their notebook; one of them shows.
  if (ClassIn(cls, kTabbed) || ClassIs(cls, "TNotebook")) {
    std::vector<std::uint32_t> pages;
    for (const std::uint32_t c : children) {
      if (ClassIn(model_[c].class_name, kPages)) pages.push_back(c);
    }
    // The first page shows when neither property picks one.
    std::size_t active = 0;
    const std::string_view active_name = Ident(container, "ActivePage");
    // ActivePage is either a quoted caption or the name of a page component. Whether it decodes as
    // a string decides which of the two is compared.
    const std::optional<std::string> active_caption =
        active_name.empty() ? std::nullopt : StringValue(active_name);
    const auto index = Int(container, "PageIndex");
    for (std::size_t i = 0; i < pages.size(); ++i) {
      const std::size_t p = pages[i];
      if ((active_caption && Text(p, "Caption") == *active_caption) ||
          (!active_caption && !active_name.empty() && ClassIs(model_[p].name, active_name))) {
        active = i;
      }
    }
    // A PageIndex within range overrides ActivePage; one outside it is ignored.
    if (index && *index >= 0 && static_cast<std::size_t>(*index) < pages.size()) {
      active = static_cast<std::size_t>(*index);
    }
    // A notebook makes only its active page; a page control makes them all.
    const bool one_made = ClassIs(cls, "TNotebook");
    for (std::size_t i = 0; i < pages.size(); ++i) {
      LaidOut& page = layout_.items[pages[i]];
      page.bounds = {0, 0, holder.client.width, holder.client.height};
      if (i != active) page.showing = false;
      if (i != active && one_made) page.realized = false;
    }
  }

  // Text decides the size of labels, and of windowed controls the library
  // has made.
  for (const std::uint32_t c : children) {
    LaidOut& child = layout_.items[c];
    // Both flags are passed down from the holder, so a page that is off takes everything below it
    // along. They must be set before AutoSize, which reads showing.
    child.realized = child.realized && child.visible && holder.realized;
    child.showing = child.showing && child.visible && holder.showing;
    // Windowed controls that haven't been made keep their stored size; graphic ones are measured
    // regardless.
    if (child.kind != ControlKind::Windowed || child.realized) AutoSize(c);
  }
  // An up-down button sits at the right of the control it is associated with.
  for (const std::uint32_t c : children) {
    // Runs after the sizing loop, so the height copied here is the one the associated control got
    // from its font.
    if (!ClassIs(model_[c].class_name, "TUpDown")) continue;
    const std::int64_t buddy = model_.FindByName(Ident(c, "Associate"));
    // The form itself, index 0, is no candidate, and the two must share a parent because the
    // bounds are copied without converting coordinates.
    if (buddy <= 0 || layout_.items[static_cast<std::size_t>(buddy)].parent !=
                          static_cast<std::int32_t>(container)) {
      continue;
    }
    const Rect& b = layout_.items[static_cast<std::size_t>(buddy)].bounds;
    Rect& up = layout_.items[c].bounds;
    up.top = b.top;
    up.height = b.height;
    // Beside a control at left 50 and 100 wide, a button 16 wide goes to 150, or to 34 with
    // udLeft.
    up.left = Ident(c, "AlignButton") == "udLeft" ? b.left - up.width : b.left + b.width;
  }
  for (const std::uint32_t c : children) {
    LaidOut& child = layout_.items[c];
    const std::string_view how = Ident(c, "Align");
    // Alignment sets the place of aligned controls below, so anchors are left out for them.
    if ((!how.empty() && how != "alNone") || (dx == 0 && dy == 0)) continue;
    const FormProperty* anchors = model_.Find(c, "Anchors");
    if (!anchors) continue;
    const bool left = SetHas(anchors->value, "akLeft"), right = SetHas(anchors->value, "akRight");
    const bool top = SetHas(anchors->value, "akTop"), bottom = SetHas(anchors->value, "akBottom");
    // With dx = 20, a control anchored on both sides becomes 20 wider, and one anchored only at
    // the right moves 20 to the right.
    if (right && left) child.bounds.width += dx;
    if (right && !left) child.bounds.left += dx;
    if (bottom && top) child.bounds.height += dy;
    if (bottom && !top) child.bounds.top += dy;
  }
  // Alignment: top, bottom, left, right, client; within each by place, then
  // by creation order.
  Rect r = align;
  auto aligned = [&](std::string_view value) {
    std::vector<std::uint32_t> list;
    for (const std::uint32_t c : children) {
      // Invisible controls take no space. The control's own flag is tested, not showing, so pages
      // that are off are laid out as well.
      if (!layout_.items[c].visible) continue;
      std::string_view how = Ident(c, "Align");
      // These two classes have an alignment of their own when none is stored.
      if (how.empty()) {
        if (ClassIs(model_[c].class_name, "TStatusBar")) how = "alBottom";
        if (ClassIs(model_[c].class_name, "TToolBar")) how = "alTop";
      }
      if (how == value) list.push_back(c);
    }
    return list;
  };
  auto by = [&](std::vector<std::uint32_t> list, auto key) {
    // A stable sort keeps creation order for controls at the same place.
    std::stable_sort(list.begin(), list.end(), [&](std::uint32_t a, std::uint32_t b) {
      return key(layout_.items[a].bounds) < key(layout_.items[b].bounds);
    });
    return list;
  };
  // Each control takes its strip from r and the next sees what is left. In a 300 by 200 area, a
  // top bar of 26 and a bottom bar of 21 leave 300 by 153 at top 26.
  for (const std::uint32_t c : by(aligned("alTop"), [](const Rect& b) { return b.top; })) {
    Rect& b = layout_.items[c].bounds;
    b = {r.left, r.top, r.width, b.height};
    r.top += b.height;
    r.height = std::max(r.height - b.height, 0);
  }
  for (const std::uint32_t c :
       by(aligned("alBottom"), [](const Rect& b) { return -(b.top + b.height); })) {
    Rect& b = layout_.items[c].bounds;
    b = {r.left, r.top + r.height - b.height, r.width, b.height};
    r.height = std::max(r.height - b.height, 0);
  }
  for (const std::uint32_t c : by(aligned("alLeft"), [](const Rect& b) { return b.left; })) {
    Rect& b = layout_.items[c].bounds;
    b = {r.left, r.top, b.width, r.height};
    r.left += b.width;
    r.width = std::max(r.width - b.width, 0);
  }
  for (const std::uint32_t c :
       by(aligned("alRight"), [](const Rect& b) { return -(b.left + b.width); })) {
    Rect& b = layout_.items[c].bounds;
    b = {r.left + r.width - b.width, r.top, b.width, r.height};
    r.width = std::max(r.width - b.width, 0);
  }
  // Nothing is subtracted here: several client-aligned controls all get the same rectangle.
  for (const std::uint32_t c : aligned("alClient")) layout_.items[c].bounds = r;

  for (const std::uint32_t c : children) {
    LaidOut& child = layout_.items[c];
    if (child.kind == ControlKind::Windowed) {
      // A windowed control is at least one pixel each way; graphic ones may stay at zero.
      child.bounds.width = std::max(child.bounds.width, 1);
      child.bounds.height = std::max(child.bounds.height, 1);
    }
    // Taken from the final bounds, and only then is the child queued, since its own children
    // depend on this area.
    child.client = ClientOf(c, child.bounds.width, child.bounds.height);
    pending_.push_back(c);
  }
}

FormLayout Layouter::Run(const FontSpec& default_font) {
  default_font_ = default_font;
  const std::size_t count = model_.size();
  layout_.items.resize(count);
  controls_.resize(count);
  design_.resize(count);
  // Owners come before what they own, so one pass in creation order sees
  // every parent first.
  for (std::size_t c = 0; c < count; ++c) {
    LaidOut& item = layout_.items[c];
    item.kind = Kind(c);
    std::int32_t owner = model_[c].owner;
    // Steps over owners that aren't controls to the nearest one that is. This relies on the
    // owner's kind being set already.
    while (owner >= 0 &&
           layout_.items[static_cast<std::size_t>(owner)].kind == ControlKind::Component) {
      owner = model_[static_cast<std::size_t>(owner)].owner;
    }
    item.parent = c == 0 ? -1 : owner;
    item.font =
        Font(c, owner >= 0 ? layout_.items[static_cast<std::size_t>(owner)].font : default_font);
    item.visible = c == 0 || Bool(c, "Visible", true);
    item.bounds = {static_cast<int>(Int(c, "Left").value_or(0)),
                   static_cast<int>(Int(c, "Top").value_or(0)),
                   static_cast<int>(Int(c, "Width").value_or(0)),
                   static_cast<int>(Int(c, "Height").value_or(0))};
    // Plain components keep their stored place but join no control's list, so Arrange never visits
    // them.
    if (item.kind == ControlKind::Component) continue;
    if (c != 0 && owner >= 0)
      controls_[static_cast<std::size_t>(owner)].push_back(static_cast<std::uint32_t>(c));
    if (c != 0) {
      // The font set above is needed here, because group boxes and notebooks derive their top edge
      // from it.
      const Rect design = ClientOf(c, item.bounds.width, item.bounds.height);
      design_[c] = {design.width, design.height};
    }
  }
  // The form: its stored size wins over its client size; a main menu takes
  // its bar from the client area.
  LaidOut& form = layout_.items[0];
  const auto width = Int(0, "Width"), height = Int(0, "Height");
  const auto client_width = Int(0, "ClientWidth"), client_height = Int(0, "ClientHeight");
  const std::int64_t menu = model_.FindByName(Ident(0, "Menu"));
  // A menu without entries shows no bar and takes no height.
  if (menu > 0 && model_[static_cast<std::size_t>(menu)].child_count > 0) {
    layout_.menu_height = metrics_.LineHeight(default_font) + 10;
  }
  form.bounds.width = static_cast<int>(width.value_or(client_width.value_or(0)));
  form.bounds.height = static_cast<int>(height.value_or(client_height.value_or(0)));
  // The client size is preferred here, the other way round from the bounds. Width 320 with
  // ClientWidth 312 gives dx = 8, so controls anchored at the right move by 8.
  design_[0] = {static_cast<int>(client_width.value_or(form.bounds.width)),
                static_cast<int>(client_height.value_or(form.bounds.height))};
  // The bar comes off only a stored Height: 300 with a bar of 25 leaves 275. A height taken from
  // ClientHeight already excludes it.
  const int client_h = height ? form.bounds.height - layout_.menu_height : form.bounds.height;
  form.client = {0, 0, std::max(form.bounds.width, 0), std::max(client_h, 0)};
  // Parents are final before their children; a stack, not recursion, so
  // nesting depth costs no stack.
  pending_.push_back(0);
  while (!pending_.empty()) {
    const std::uint32_t c = pending_.back();
    pending_.pop_back();
    Arrange(c, design_[c]);
  }
  // A member isn't moved implicitly on return; without the move the whole item list would be
  // copied.
  return std::move(layout_);
}

}  // namespace

// Makes a new Layouter for each call, so no state carries over from one form to the next.
FormLayout LayOut(const FormModel& model, const ControlClasses& classes, const TextMetrics& metrics,
                  const FontSpec& default_font) {
  return Layouter(model, classes, metrics).Run(default_font);
}

}  // namespace lumivex
