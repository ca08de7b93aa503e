/*
 * Keeps a list of byte strings with a selection and check flags, and lays out, scrolls and paints
 * the rows itself. A change of items stores the text, adjusts the selection, marks the view for
 * painting, runs a hook that updates the extent and flags, and then lays out the bars and emits
 * ItemsChanged. The scroll position lives in top_index_, and the vertical bar is a copy brought up
 * to date by a queued call. The drawing font is shared scratch state, reset before an item is
 * measured or drawn.
 */
#include "controls/vx_list_box.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>

#include "base/exception.h"
#include "controls/list_header.h"
#include "controls/qt_windows1252.h"
#include "controls/tab_list.h"

namespace lumivex {

namespace {

// The flag array takes elements by address, so the cleared flag needs an object of its own.
constexpr unsigned char kClear = 0;

[[noreturn]] void ThrowIndex(int index) {
  throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

TvxListBox::TvxListBox(QWidget* parent)
    : QAbstractScrollArea(parent),
      check_flags_(std::make_unique<TvxDynArray>(1)),
      measurer_(font()) {
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Both bars are shown and hidden by the list itself (LayoutBars), never by the scroll area.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The vertical bar counts items and the horizontal bar counts pixels, so one step is a row or 8
  // pixels.
  verticalScrollBar()->setSingleStep(1);
  horizontalScrollBar()->setSingleStep(8);
  // paintEvent covers the whole viewport, including the area below the last row, so Qt need not
  // erase it.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAutoFillBackground(false);
  UpdateFrame();
  drawing_font_ = ControlTextFont();
  CreateWnd();
}

TvxListBox::~TvxListBox() = default;

// ---- Items ----

int TvxListBox::AddItem(std::string_view text) {
  items_.emplace_back(text);
  const int index = Count() - 1;
  // The other rows keep their places, so only the new one needs painting.
  UpdateItem(index);
  ItemAdded(items_.back());
  LayoutBars();
  emit ItemsChanged();
  return index;
}

void TvxListBox::InsertItem(int index, std::string_view text) {
  // An index of -1 appends, and Count() is accepted as the position after the last item.
  if (index < -1 || index > Count()) ThrowIndex(index);
  const int at = index == -1 ? Count() : index;
  items_.emplace(items_.begin() + at, text);
  // The selection stays on the same text: inserting at 2 while item 2 is selected moves the
  // selection to 3.
  if (item_index_ >= at) ++item_index_;
  UpdateAll();
  ItemInserted(index, items_[static_cast<std::size_t>(at)]);
  LayoutBars();
  emit ItemsChanged();
}

void TvxListBox::DeleteItem(int index) {
  if (index < 0 || index >= Count()) ThrowIndex(index);
  items_.erase(items_.begin() + index);
  // Deleting the selected item leaves nothing selected; a selection further down moves up with its
  // text.
  if (item_index_ == index) {
    item_index_ = -1;
  } else if (item_index_ > index) {
    --item_index_;
  }
  UpdateAll();
  ItemDeleted(index);
  LayoutBars();
  emit ItemsChanged();
}

void TvxListBox::ClearItems() {
  items_.clear();
  item_index_ = -1;
  UpdateAll();
  ItemsReset();
  LayoutBars();
  emit ItemsChanged();
}

const std::string& TvxListBox::Item(int index) const {
  if (index < 0 || index >= Count()) ThrowIndex(index);
  return items_[static_cast<std::size_t>(index)];
}

// An index out of range clears the selection instead of throwing. No Click is emitted here; that
// is left to SelectByUser.
void TvxListBox::SetItemIndex(int index) {
  if (index < 0 || index >= Count()) index = -1;
  if (index == item_index_) return;
  // Both the row that loses the highlight and the row that gains it have to be painted.
  UpdateItem(item_index_);
  item_index_ = index;
  UpdateItem(item_index_);
  ScrollIntoView(item_index_);
}

void TvxListBox::SetTopIndex(int index) {
  index = std::clamp(index, 0, MaxTopIndex());
  if (index == top_index_) return;
  top_index_ = index;
  UpdateAll();
  // The bar follows later through the queued sync; top_index_ already holds the new position.
  ScheduleScrollSync();
}

bool TvxListBox::IsChecked(int index) const {
  // There can be fewer flags than items, for instance while loading, and an item without a flag
  // counts as unchecked.
  if (index < 0 || index >= Count() || index >= check_flags_->Count()) return false;
  return static_cast<const unsigned char*>(check_flags_->Data())[index] != 0;
}

// ---- Hooks ----

void TvxListBox::ItemAdded(std::string_view text) {
  // While loading, the hooks leave extent and flags alone; Loaded() then works both out over all
  // items at once.
  if (loading_) return;
  UpdateExtent(text);
  check_flags_->Add(&kClear);
}

void TvxListBox::ItemInserted(int index, std::string_view text) {
  if (loading_) return;
  UpdateExtent(text);
  // The index is taken as unsigned: -1 (append) lies beyond every flag.
  if (index >= 0 && index < check_flags_->Count()) {
    check_flags_->Insert(index, &kClear);
  } else {
    // A rebuild clears every mark, so an insert that has no flag at its index unchecks the whole
    // list, whereas AddItem keeps the marks.
    RebuildCheckFlags();
  }
}

void TvxListBox::ItemDeleted(int index) {
  // Deletions carry no text, so the extent is left as it was.
  if (loading_) return;
  if (index < check_flags_->Count()) {
    check_flags_->Delete(index);
  } else {
    RebuildCheckFlags();
  }
}

void TvxListBox::ItemsReset() {
  if (loading_) return;
  RecomputeExtent();
  RebuildCheckFlags();
}

// ---- Extent, flags, tab stops ----

void TvxListBox::UpdateExtent(std::string_view text) {
  if (loading_ || !horz_scroll_bar_) return;
  // ItemTextWidth leaves an item's style codes applied to the font, so it starts afresh; otherwise
  // a bold item would widen the next one measured.
  drawing_font_ = ControlTextFont();
  const int w = ItemTextWidth(text, settings_, drawing_font_, Measurer());
  // Adding an item can only raise the maximum. Lowering it takes RecomputeExtent, which measures
  // all items.
  if (max_extent_ < 0 || w > max_extent_) max_extent_ = w;
  ApplyExtent();
}

void TvxListBox::RecomputeExtent() {
  if (loading_ || !horz_scroll_bar_) return;
  max_extent_ = 0;
  for (const std::string& item : items_) {
    drawing_font_ = ControlTextFont();
    max_extent_ = std::max(max_extent_, ItemTextWidth(item, settings_, drawing_font_, Measurer()));
  }
  ApplyExtent();
}

void TvxListBox::ApplyExtent() {
  // With a margin of 20 in a control 200 wide, a widest item of 190 gives an extent of 210, while
  // one of 150 gives 170, which fits and is passed on as 0, so no bar is asked for.
  const int extent = max_extent_ + Margin();
  SetHorizontalExtent(extent > width() ? extent : 0);
}

void TvxListBox::RebuildCheckFlags() {
  // Afterwards there is exactly one flag for each item, all of them clear.
  check_flags_->Clear();
  for (std::size_t i = 0; i < items_.size(); ++i) check_flags_->Add(&kClear);
}

void TvxListBox::ApplyTabStops() {
  ApplyTabList(tab_list_, settings_);
  Invalidate();
}

void TvxListBox::ScaleTabs(int new_width) {
  // Without a positive old width there is no ratio to scale by, so the lines stay as they are.
  if (last_width_ < 1 || new_width < 1 || new_width == last_width_ || !autosize_tabs_) return;
  // From a width of 200 to 300 a line "10" becomes "15", which moves its stop from 40 to 60
  // pixels. The rounded lines are kept, so the next resize scales from them.
  ScaleTabList(tab_list_, settings_.tab_count, last_width_, new_width);
  ApplyTabStops();
  last_width_ = new_width;
}

void TvxListBox::Loaded() {
  // Cleared first, because RecomputeExtent returns at once while it is set. The tab stops come
  // before the extent, since item widths depend on them.
  loading_ = false;
  ApplyTabStops();
  RecomputeExtent();
  RebuildCheckFlags();
  LayoutBars();
  // The width that the first later ScaleTabs measures its ratio against.
  last_width_ = width();
}

void TvxListBox::ToggleCheck() {
  if (item_index_ < 0) return;
  const int i = item_index_;
  // Makes sure that the selected item has a flag before it is fetched below.
  if (i >= check_flags_->Count()) RebuildCheckFlags();
  // With single checks all marks are cleared first and the flag then flips from 0, so toggling an
  // item that is already checked leaves it checked.
  if (!multi_check_) {
    RebuildCheckFlags();
    Invalidate();
  }
  // Fetched only after the rebuilds above, which empty and refill the array.
  auto* flag = static_cast<unsigned char*>(check_flags_->Get(i));
  *flag = *flag != 0 ? 0 : 1;
  // Redrawn at once, from the list's left edge.
  horizontalScrollBar()->setValue(0);
  viewport()->repaint(ItemRect(i));
}

void TvxListBox::Invalidate() {
  // The header is painted from this list's font, margin and tab stops, so a change to them has to
  // reach both.
  UpdateAll();
  if (header_) header_->update();
}

// ---- Window and scroll bars ----

void TvxListBox::CreateWnd() {
  horizontal_extent_ = 0;
  LayoutBars();
}

void TvxListBox::RecreateWnd() {
  const int saved_index = item_index_;
  const int saved_top = TopIndex();
  std::vector<std::string> saved;
  saved.swap(items_);
  item_index_ = -1;
  items_.reserve(saved.size());
  for (std::string& item : saved) {
    items_.push_back(std::move(item));
    ItemAdded(items_.back());
  }
  CreateWnd();
  // Selecting may scroll the item into view, so the saved top index is restored after it.
  SetItemIndex(saved_index);
  SetTopIndex(saved_top);
}

void TvxListBox::SetHorizontalExtent(int extent) {
  if (extent == horizontal_extent_) return;
  horizontal_extent_ = extent;
  LayoutBars();
}

void TvxListBox::LayoutBars() {
  // The room inside the frame, and what each bar takes of it.
  const QRect inside = contentsRect();
  // The bars' sizes as the scroll area takes them, asked once per style: this runs for each item.
  if (!bar_sizes_.isValid()) {
    bar_sizes_ =
        QSize(verticalScrollBar()->sizeHint().width(), horizontalScrollBar()->sizeHint().height());
  }
  const int bar_width = bar_sizes_.width();
  const int bar_height = bar_sizes_.height();
  // From no bars on: a bar shown only takes room, so the other is needed at least as much as
  // before, and the third pass changes nothing.
  bool horz = false;
  bool vert = false;
  // Each bar can make the other necessary. With 200 x 100 inside, bars of 16, rows of 20, 6 items
  // and an extent of 190, the first pass needs only the vertical bar (6 > 5). That leaves 184
  // pixels, so the second pass adds the horizontal one, and the third finds 4 rows and no change.
  for (int pass = 0; pass < 3; ++pass) {
    const int room_width = inside.width() - (vert ? bar_width : 0);
    const int rows = std::max(1, (inside.height() - (horz ? bar_height : 0)) / item_height_);
    const bool need_horz = horz_scroll_bar_ && horizontal_extent_ > room_width;
    const bool need_vert = Count() > rows;
    if (need_horz == horz && need_vert == vert) break;
    horz = need_horz;
    vert = need_vert;
  }
  // Showing or hiding a bar can resize the viewport, so the ranges are set after both.
  ShowHorzBar(horz);
  ShowVertBar(vert);
  UpdateHorizontalRange();
  UpdateVerticalRange();
}

void TvxListBox::ShowHorzBar(bool show) {
  // LayoutBars runs for each added item; the early return spares the scroll area a policy change
  // when nothing differs.
  if (show == horz_bar_shown_) return;
  horz_bar_shown_ = show;
  setHorizontalScrollBarPolicy(show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TvxListBox::ShowVertBar(bool show) {
  if (show == vert_bar_shown_) return;
  vert_bar_shown_ = show;
  setVerticalScrollBarPolicy(show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TvxListBox::UpdateHorizontalRange() {
  QScrollBar* bar = horizontalScrollBar();
  // An extent of 260 in a viewport 200 wide scrolls from 0 to 60; an extent that fits gives an
  // empty range.
  bar->setRange(0, std::max(0, horizontal_extent_ - viewport()->width()));
  bar->setPageStep(std::max(1, viewport()->width()));
}

int TvxListBox::VisibleRows() const {
  // From the control's own size, which holds before the viewport is laid out:
  // maximumViewportSize(), without asking the bar for its size hint each time
  // (this runs for each item added) once LayoutBars has asked it.
  if (!bar_sizes_.isValid()) return std::max(1, maximumViewportSize().height() / item_height_);
  const QMargins margins = viewportMargins();
  int rows_height = height() - 2 * frameWidth() - margins.top() - margins.bottom();
  if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) rows_height -= bar_sizes_.height();
  // A partly visible last row does not count. At least one row is reported, so paging and
  // scrolling still work in a control lower than one item.
  return std::max(1, rows_height / item_height_);
}

int TvxListBox::MaxTopIndex() const {
  // The last page stays full: 10 items with 4 visible rows give 6. A list that fits gives 0.
  return std::max(0, Count() - VisibleRows());
}

void TvxListBox::UpdateVerticalRange() {
  // Only lowers the position, as after deletions or when more rows fit.
  top_index_ = std::min(top_index_, MaxTopIndex());
  ScheduleScrollSync();
}

void TvxListBox::ScheduleScrollSync() {
  // Many changes before the event loop runs again share one queued sync. The flag also tells
  // scrollContentsBy that the bar's value is out of date.
  if (scroll_sync_pending_) return;
  scroll_sync_pending_ = true;
  QMetaObject::invokeMethod(this, &TvxListBox::SyncVerticalBar, Qt::QueuedConnection);
}

void TvxListBox::SyncVerticalBar() {
  scroll_sync_pending_ = false;
  QScrollBar* bar = verticalScrollBar();
  // With signals on, setRange could clamp the old value and report it through scrollContentsBy,
  // which would overwrite top_index_.
  const QSignalBlocker blocker(bar);
  bar->setRange(0, MaxTopIndex());
  bar->setPageStep(VisibleRows());
  bar->setValue(top_index_);
}

void TvxListBox::UpdateFrame() {
  // ctl_3d_ matters only while there is a border; without one no frame is drawn.
  if (border_style_ == TBorderStyle::bsNone) {
    setFrameStyle(QFrame::NoFrame);
  } else if (ctl_3d_) {
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  } else {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
  }
}

int TvxListBox::ItemAt(int y) const {
  if (items_.empty()) return -1;
  // With top index 3 and rows of 16, y = 40 gives 3 + 2 = 5. A point below the last row counts as
  // the last item.
  return std::clamp(TopIndex() + y / item_height_, 0, Count() - 1);
}

QRect TvxListBox::ItemRect(int index) const {
  // In viewport coordinates: a row above the top index gets a negative y, and UpdateItem leaves
  // out rows outside the view.
  return QRect(0, (index - TopIndex()) * item_height_, viewport()->width(), item_height_);
}

void TvxListBox::UpdateAll() {
  // The flag stays set until paintEvent clears it, so repeated calls in between cost nothing.
  if (all_dirty_) return;
  viewport()->update();
  all_dirty_ = true;
}

void TvxListBox::UpdateItem(int index) {
  // Within a whole viewport that is to be painted anyway (filling a list adds,
  // selects and scrolls for each item).
  if (index < 0 || all_dirty_) return;
  const QRect r = ItemRect(index);
  if (r.bottom() >= 0 && r.top() < viewport()->height()) viewport()->update(r);
}

void TvxListBox::ScrollIntoView(int index) {
  if (index < 0) return;
  const int top = TopIndex();
  const int rows = VisibleRows();
  if (index < top) {
    SetTopIndex(index);
  } else if (index >= top + rows) {
    // Scrolls just far enough to make the item the last full row: with 5 rows, item 9 gives a top
    // index of 5.
    SetTopIndex(index - rows + 1);
  }
}

void TvxListBox::SelectByUser(int index) {
  if (index < 0) return;
  SetItemIndex(index);
  // Emitted even when the index was already selected, so pressing the selected row again still
  // reports a click.
  emit Click();
}

// ---- Properties ----

void TvxListBox::SetHorzScrollBar(bool value) {
  if (value == horz_scroll_bar_) return;
  // Set before RecomputeExtent, which does nothing while the bar is switched off.
  horz_scroll_bar_ = value;
  if (value) {
    RecomputeExtent();
    return;
  }
  // Without the bar the items are drawn from the left edge again.
  horizontalScrollBar()->setValue(0);
  horizontal_extent_ = 0;
  LayoutBars();
}

void TvxListBox::SetTabStops(bool value) {
  if (value == tab_stops_) return;
  tab_stops_ = value;
  RecreateWnd();
  // RecreateWnd ends with an extent of 0, so the items have to be measured again.
  RecomputeExtent();
  Invalidate();
}

void TvxListBox::SetTabList(const std::vector<std::string>& lines) {
  tab_list_ = lines;
  ApplyTabStops();
}

void TvxListBox::SetCheck3D(bool value) {
  if (value == check_3d_) return;
  check_3d_ = value;
  RecomputeExtent();
  Invalidate();
}

void TvxListBox::SetCheckStyle(TCheckStyle value) {
  if (value == check_style_) return;
  check_style_ = value;
  RecomputeExtent();
  Invalidate();
}

void TvxListBox::SetCheckMargin(int value) {
  if (value == check_margin_) return;
  check_margin_ = value;
  RecomputeExtent();
  Invalidate();
}

void TvxListBox::SetVexListHeader(TvxCustomHeader* header) {
  if (header == header_) return;
  header_ = header;
  if (header == nullptr) return;
  // The cast gives null for any other kind of header; only a TvxListHeader has the back link set
  // below.
  auto* list_header = qobject_cast<TvxListHeader*>(header);
  if (list_header == nullptr) throw Exception("Invalid class typecast");
  // The header reads its columns and font through this link, while header_ is the list's way to
  // have it repainted.
  list_header->list_box_ = this;
  list_header->update();
}

void TvxListBox::SetItemHeight(int value) {
  // The lower bound of 1 keeps the divisions by item_height_ from dividing by zero.
  value = std::clamp(value, 1, 255);
  if (value == item_height_) return;
  item_height_ = value;
  LayoutBars();
  Invalidate();
}

void TvxListBox::SetColor(const QColor& value) {
  color_ = value;
  Invalidate();
}

void TvxListBox::SetBorderStyle(TBorderStyle value) {
  border_style_ = value;
  // The frame takes part of the room inside the control, so the bars are laid out after it.
  UpdateFrame();
  LayoutBars();
}

void TvxListBox::SetCtl3D(bool value) {
  ctl_3d_ = value;
  UpdateFrame();
  LayoutBars();
}

TextFont TvxListBox::ControlTextFont() const {
  // The starting point for each item: the control font's own styles and the window text colour,
  // before any style codes.
  return measurer_.BaseTextFont(SystemColor(SysColor::WindowText, palette()));
}

// ---- Events ----

void TvxListBox::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  ScaleTabs(width());
  // Whether the items are wider than the control depends on its width.
  if (horz_scroll_bar_ && !loading_) ApplyExtent();
  LayoutBars();
}

void TvxListBox::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  // A scroll area places its bars only while visible: bars changed while hidden are placed now.
  QEvent layout(QEvent::LayoutRequest);
  QCoreApplication::sendEvent(this, &layout);
}

bool TvxListBox::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Resize) {
    UpdateVerticalRange();
    // The direct call updates the bar at once and clears the pending flag; the sync queued by
    // UpdateVerticalRange later only repeats it.
    SyncVerticalBar();
    UpdateHorizontalRange();
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void TvxListBox::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    // This also drops the cached character advances, so it has to come before the widths are
    // measured again.
    measurer_.SetBaseFont(font());
    RecomputeExtent();
    Invalidate();
  }
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
    // An invalid size makes LayoutBars ask the bars for their size hints again.
    bar_sizes_ = QSize();
    LayoutBars();
  }
}

void TvxListBox::scrollContentsBy(int, int) {
  // The list's own moves keep the bar's signals blocked, so a vertical move is the user's; while a
  // sync is pending the bar is stale.
  if (!scroll_sync_pending_) top_index_ = verticalScrollBar()->value();
  UpdateAll();
}

void TvxListBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  setFocus(Qt::MouseFocusReason);
  SelectByUser(ItemAt(event->position().toPoint().y()));
  // The check box is as wide as the row is high, and 4 pixels are added: with rows of 16, a press
  // at x up to 20 toggles. On an empty list nothing is selected and ToggleCheck returns.
  if (auto_check_ || event->position().toPoint().x() <= item_height_ + 4) ToggleCheck();
}

void TvxListBox::mouseMoveEvent(QMouseEvent* event) {
  if ((event->buttons() & Qt::LeftButton) == 0) return;
  const int index =
      ItemAt(std::clamp(event->position().toPoint().y(), 0, std::max(0, viewport()->height() - 1)));
  // Moving within the same row does not select again, so a drag emits one Click for each row it
  // enters.
  if (index != item_index_) SelectByUser(index);
}

void TvxListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click is a press too.
  mousePressEvent(event);
  if (event->button() == Qt::LeftButton) emit DblClick();
}

void TvxListBox::keyPressEvent(QKeyEvent* event) {
  const int last = Count() - 1;
  const int rows = VisibleRows();
  const int current = item_index_;
  // -2 stands for a key that does not move the selection. -1 would not do, since Down and End give
  // it on an empty list.
  int target = -2;
  switch (event->key()) {
    case Qt::Key_Up:
      target = std::max(0, current - 1);
      break;
    case Qt::Key_Down:
      target = std::min(last, current + 1);
      break;
    case Qt::Key_PageUp:
      // Moves one row less than a page, so a row of the old page stays in view: 10 rows move by 9,
      // and at least by 1.
      target = std::max(0, current - std::max(1, rows - 1));
      break;
    case Qt::Key_PageDown:
      // No selection counts as item 0 here, so with 10 visible rows the first Page Down goes to
      // item 9.
      target = std::min(last, std::max(0, current) + std::max(1, rows - 1));
      break;
    case Qt::Key_Home:
      target = 0;
      break;
    case Qt::Key_End:
      target = last;
      break;
    default:
      break;
  }
  if (target != -2) {
    // On an empty list nothing is selected, but the key still counts as handled.
    if (last >= 0) SelectByUser(target);
    event->accept();
    return;
  }
  const std::string typed = ToWindows1252(event->text());
  // Keys that type nothing, or more than one byte, are left to the base class.
  if (typed.size() != 1) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  char key = typed[0];
  // The handler runs before the space key toggles the check mark.
  if (on_key_press_) on_key_press_(key);
  if (key == ' ' && item_index_ >= 0) ToggleCheck();
  event->accept();
}

// ---- Drawing ----

void TvxListBox::paintEvent(QPaintEvent* event) {
  // Cleared first, so that a change made during painting can ask for another paint.
  all_dirty_ = false;
  QPainter painter(viewport());
  Canvas canvas(painter);
  const int hpos = horizontalScrollBar()->value();
  const int view_width = viewport()->width();
  const int view_height = viewport()->height();
  const QRect dirty = event->rect();
  // Items are drawn on a surface that scrolls with them; tab stops count from its x = 0.
  painter.translate(-hpos, 0);
  // Rows reach to the end of the scrolled surface: a view of 200 scrolled by 50 with an extent of
  // 300 gives 300.
  const int right = std::max(view_width + hpos, horizontal_extent_);
  int y = 0;
  for (int i = TopIndex(); i < Count() && y < view_height; ++i, y += item_height_) {
    // Rows outside the dirty area are skipped, but y still advances, so the rows after them keep
    // their places.
    if (y + item_height_ <= dirty.top() || y > dirty.bottom()) continue;
    const Bounds r{0, y, right, y + item_height_};
    const bool selected = i == item_index_;
    DrawItem(painter, i, r, selected);
    if (selected && hasFocus()) {
      QStyleOptionFocusRect option;
      option.initFrom(this);
      option.rect = r.ToQRect();
      option.backgroundColor = SystemColor(SysColor::Highlight, palette());
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
  }
  // y is now just below the last row drawn or skipped; the rest of the opaque viewport has to be
  // filled here.
  if (y < view_height) canvas.FillRect({0, y, right, view_height}, Color());
}

void TvxListBox::DrawItem(QPainter& painter, int index, const Bounds& r, bool selected) {
  Canvas canvas(painter);
  const int margin = Margin();
  // Goes first because it fills the whole row; the check box and glyphs are drawn on top.
  DrawItemText(canvas, index, r, selected, margin);
  if (check_style_ == TCheckStyle::csCheckbox) DrawCheckBox(canvas, index, r, selected);
  const QColor background = selected ? SystemColor(SysColor::Highlight, palette()) : Color();
  // DrawItemText leaves the item's codes and the highlight colour in the font, so it is reset
  // before the glyph positions are measured. The raw text is passed on because the drawn text has
  // lost its glyph codes.
  drawing_font_ = ControlTextFont();
  DrawGlyphs(canvas, items_[static_cast<std::size_t>(index)], r, margin, background, drawing_font_);
}

void TvxListBox::DrawItemText(Canvas& canvas, int index, const Bounds& r, bool selected,
                              int margin) {
  drawing_font_ = ControlTextFont();
  canvas.FillRect(r, Color());
  if (selected) {
    // Set before the style codes are applied, so a colour code in the item wins over the highlight
    // text colour.
    drawing_font_.color = ToRgb(SystemColor(SysColor::HighlightText, palette()));
    canvas.FillRect(r, SystemColor(SysColor::Highlight, palette()));
  }
  TextMeasurer& measurer = Measurer();
  const std::string shown =
      PrepareItemText(items_[static_cast<std::size_t>(index)], settings_, drawing_font_, measurer);
  const std::vector<TabSegment> segments =
      LayoutTabbedText(shown, r.left + margin, settings_.Stops(), drawing_font_, measurer);
  canvas.DrawSegments(segments, r.top, measurer_.StyledFont(drawing_font_),
                      ToQColor(drawing_font_.color));
}

void TvxListBox::DrawCheckBox(Canvas& canvas, int index, const Bounds& r, bool selected) {
  const int h = item_height_;
  // Flat boxes keep the brush of the item text.
  QColor brush = selected ? SystemColor(SysColor::Highlight, palette()) : Color();
  if (check_3d_) brush = QColor(255, 255, 255);
  const Bounds o{r.left, r.top, r.left + h, r.top + h};
  canvas.FillRect(o, brush);
  canvas.FrameRect(o, brush);
  const Bounds i1 = o.Shrunk(1);
  canvas.FillRect(i1, SystemColor(SysColor::BtnHighlight, palette()));
  const Bounds i2 = i1.Shrunk(1);
  const QColor black(0, 0, 0);
  if (check_3d_) {
    canvas.Edges(i1, SystemColor(SysColor::BtnShadow, palette()),
                 SystemColor(SysColor::BtnHighlight, palette()));
    canvas.Edges(i2, black, SystemColor(SysColor::BtnFace, palette()));
  } else {
    canvas.FrameRect(i1, black);
  }
  if (IsChecked(index)) {
    canvas.MoveTo(i2.left, i2.top);
    canvas.LineTo(i2.right, i2.bottom, black);
    canvas.MoveTo(i2.left, i2.bottom);
    canvas.LineTo(i2.right, i2.top, black);
  }
}

void TvxListBox::DrawGlyphs(Canvas& canvas, std::string_view text, const Bounds& r, int margin,
                            const QColor& background, TextFont& font) {
  std::size_t pos = 0;
  for (;;) {
    const char c = NextCode(settings_.glyph_ident, text, pos);
    const int n = c >= '0' && c <= '9' ? c - '0' : 0;
    // Only the codes 1 to 9 pick a glyph. A 0, another character or the end of the text stops the
    // scan, so glyph codes after it are not drawn.
    if (n == 0) return;
    const QImage* glyph = glyphs_.Slot(n);
    // A glyph without an image is skipped and the scan goes on from pos, which NextCode has
    // already moved forward.
    if (glyph == nullptr || glyph->isNull()) continue;
    // The glyph goes where the text before its marker ends: in "ab^1cd" with marker '^', pos is 3,
    // so the width of "ab" is measured. Style codes in that part stay applied to font for the next
    // glyph.
    const int x = margin + ItemTextWidth(text.substr(0, pos - 1), settings_, font, Measurer());
    canvas.BrushCopy(r.left + x, r.top, *glyph, background);
  }
}

}  // namespace lumivex
