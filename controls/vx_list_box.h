#pragma once
// TvxListBox: a list of byte lines drawn by the control itself at a fixed item height, with
// check boxes, glyphs, style codes, tab columns and a horizontal scroll range that follows the
// widest item.

#include <QAbstractScrollArea>
#include <QColor>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "containers/dyn_array.h"
#include "controls/canvas.h"
#include "controls/custom_header.h"
#include "controls/glyph_list.h"
#include "controls/item_text.h"
#include "controls/qt_text_measurer.h"
#include "controls/system_colors.h"

namespace lumivex {

class TvxListHeader;

enum class TCheckStyle { csCheckbox = 0, csStandard = 1 };
enum class TBorderStyle { bsNone = 0, bsSingle = 1 };

class TvxListBox : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TvxListBox(QWidget* parent = nullptr);
  ~TvxListBox() override;

  // Items, held as bytes and shown as Windows-1252.
  int AddItem(std::string_view text);  // returns the new item's index
  // Index -1 or Count() appends. Throws Exception outside -1..Count().
  void InsertItem(int index, std::string_view text);
  void DeleteItem(int index);  // throws Exception outside 0..Count() - 1
  void ClearItems();
  const std::string& Item(int index) const;  // throws Exception outside 0..Count() - 1
  int Count() const { return static_cast<int>(items_.size()); }

  int ItemIndex() const { return item_index_; }
  void SetItemIndex(int index);  // -1 or an index out of range selects nothing
  int TopIndex() const { return top_index_; }
  void SetTopIndex(int index);

  // Check states: items without a flag are not checked.
  bool IsChecked(int index) const;
  const TvxDynArray& CheckFlags() const { return *check_flags_; }

  bool HorzScrollBar() const { return horz_scroll_bar_; }
  void SetHorzScrollBar(bool value);
  bool TabStops() const { return tab_stops_; }
  void SetTabStops(bool value);
  const std::vector<std::string>& TabList() const { return tab_list_; }
  void SetTabList(const std::vector<std::string>& lines);
  bool Check3D() const { return check_3d_; }
  void SetCheck3D(bool value);
  TCheckStyle CheckStyle() const { return check_style_; }
  void SetCheckStyle(TCheckStyle value);
  int CheckMargin() const { return check_margin_; }
  void SetCheckMargin(int value);
  bool MultiCheck() const { return multi_check_; }
  void SetMultiCheck(bool value) { multi_check_ = value; }
  bool AutoCheck() const { return auto_check_; }
  void SetAutoCheck(bool value) { auto_check_ = value; }
  bool AutoClip() const { return settings_.auto_clip; }
  void SetAutoClip(bool value) { settings_.auto_clip = value; }
  bool AutosizeTabs() const { return autosize_tabs_; }
  void SetAutosizeTabs(bool value) { autosize_tabs_ = value; }
  char GlyphIdent() const { return settings_.glyph_ident; }
  void SetGlyphIdent(char value) { settings_.glyph_ident = value; }
  char StyleIdent() const { return settings_.style_ident; }
  void SetStyleIdent(char value) { settings_.style_ident = value; }
  TGlyphList& Glyphs() { return glyphs_; }
  const TGlyphList& Glyphs() const { return glyphs_; }
  TvxCustomHeader* VexListHeader() const { return header_; }
  // Links a header; throws Exception "Invalid class typecast", after storing it, for a header
  // that is not a TvxListHeader.
  void SetVexListHeader(TvxCustomHeader* header);

  int ItemHeight() const { return item_height_; }
  void SetItemHeight(int value);
  // The palette's window colour until set.
  QColor Color() const { return color_.value_or(SystemColor(SysColor::Window, palette())); }
  void SetColor(const QColor& value);
  TBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle value);
  bool Ctl3D() const { return ctl_3d_; }
  void SetCtl3D(bool value);

  int TabCount() const { return settings_.tab_count; }
  std::int16_t TabPos(int k) const { return settings_.tab_pos.at(static_cast<std::size_t>(k)); }
  int LastWidth() const { return last_width_; }
  int MaxExtent() const { return max_extent_; }
  // The horizontal scroll range: the widest item plus the check margin while that is wider than
  // the control, else 0.
  int HorizontalExtent() const { return horizontal_extent_; }
  // Each bar is shown exactly while it is needed: the horizontal one while the extent is wider
  // than the room beside the vertical bar, the vertical one while more items are there than rows
  // fit above the horizontal bar.
  bool HorzScrollBarShown() const { return horz_bar_shown_; }
  bool VertScrollBarShown() const { return vert_bar_shown_; }

  // Reading from a form description: between the two calls the item hooks do nothing; Loaded
  // then applies the tab stops, measures all items, clears all checks and records the width.
  void BeginLoad() { loading_ = true; }
  void Loaded();
  bool IsLoading() const { return loading_; }

  void UpdateExtent(std::string_view text);
  void RecomputeExtent();
  void RebuildCheckFlags();
  void ApplyTabStops();
  void ToggleCheck();
  // Repaints the list and the linked header.
  void Invalidate();

  // Measures through measurer instead of the control's font metrics (null restores them). The
  // measurer must outlive its use.
  void SetTextMeasurer(TextMeasurer* measurer) { external_measurer_ = measurer; }
  // Runs for every typed character before the list acts on it; may change or clear it.
  void SetOnKeyPress(std::function<void(char& key)> handler) { on_key_press_ = std::move(handler); }

 signals:
  void Click();
  void DblClick();
  // After each change of the item list: an item added, inserted or deleted, or all cleared.
  void ItemsChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool viewportEvent(QEvent* event) override;

  virtual void DrawItem(QPainter& painter, int index, const Bounds& r, bool selected);

 private:
  friend class TvxListHeader;

  // Own work after each change of the item list.
  void ItemAdded(std::string_view text);
  void ItemInserted(int index, std::string_view text);
  void ItemDeleted(int index);
  void ItemsReset();

  // Qt keeps no window to re-create: the items are taken out and put back one by one.
  void RecreateWnd();
  void CreateWnd();
  void ApplyExtent();
  // A range of 0 hides the bar, as a platform scroll range of 0 does.
  void SetHorizontalExtent(int extent);
  // Shows or hides both bars for the items, the extent and the size now; each bar takes room
  // from the other.
  void LayoutBars();
  void ShowHorzBar(bool show);
  void ShowVertBar(bool show);
  void UpdateHorizontalRange();
  // The vertical bar's range follows the item count once per event loop pass, not once per item.
  void UpdateVerticalRange();
  void ScheduleScrollSync();
  void SyncVerticalBar();
  int MaxTopIndex() const;
  void UpdateFrame();
  void ScaleTabs(int new_width);

  int Margin() const { return check_style_ == TCheckStyle::csCheckbox ? check_margin_ : 0; }
  int VisibleRows() const;
  int ItemAt(int y) const;
  QRect ItemRect(int index) const;  // in viewport coordinates
  void UpdateItem(int index);
  // The whole viewport to be painted; until it is, UpdateItem has nothing to add.
  void UpdateAll();
  void SelectByUser(int index);
  void ScrollIntoView(int index);
  TextMeasurer& Measurer() {
    return external_measurer_ ? *external_measurer_ : static_cast<TextMeasurer&>(measurer_);
  }
  TextFont ControlTextFont() const;

  void DrawItemText(Canvas& canvas, int index, const Bounds& r, bool selected, int margin);
  void DrawCheckBox(Canvas& canvas, int index, const Bounds& r, bool selected);
  void DrawGlyphs(Canvas& canvas, std::string_view text, const Bounds& r, int margin,
                  const QColor& background, TextFont& font);

  std::vector<std::string> items_;
  int item_index_ = -1;
  int top_index_ = 0;
  bool scroll_sync_pending_ = false;
  bool all_dirty_ = false;  // UpdateAll since the last paint

  bool horz_scroll_bar_ = true;
  TCheckStyle check_style_ = TCheckStyle::csStandard;
  bool check_3d_ = true;
  bool multi_check_ = true;
  bool auto_check_ = false;
  int last_width_ = 0;
  bool autosize_tabs_ = false;
  int max_extent_ = 0;
  QPointer<TvxCustomHeader> header_;
  bool tab_stops_ = true;
  std::vector<std::string> tab_list_;
  ItemTextSettings settings_;
  TGlyphList glyphs_;
  int check_margin_ = 20;
  std::unique_ptr<TvxDynArray> check_flags_;

  int item_height_ = 16;
  std::optional<QColor> color_;
  TBorderStyle border_style_ = TBorderStyle::bsSingle;
  bool ctl_3d_ = true;

  bool loading_ = false;
  int horizontal_extent_ = 0;
  bool horz_bar_shown_ = false;
  bool vert_bar_shown_ = false;
  QSize bar_sizes_;  // the vertical bar's width, the horizontal bar's height; invalid: not asked

  QtTextMeasurer measurer_;
  TextMeasurer* external_measurer_ = nullptr;
  // The drawing surface's font as the last drawing or measuring left it.
  TextFont drawing_font_;
  std::function<void(char&)> on_key_press_;
};

}  // namespace lumivex
