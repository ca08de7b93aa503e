#pragma once
// Statements that cannot stand where the form text has them: held back until
// what they need exists (internal to the engine).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/text_lines.h"
#include "engine/declarations.h"
#include "engine/line_kind.h"
#include "engine/unit_text.h"
#include "engine/value_end.h"

namespace lumivex {

class StatementOrder {
 public:
  StatementOrder(const TextLines& text, ValueEnds& value_ends, const Declarations& declarations)
      : text_(text), value_ends_(value_ends), declarations_(declarations) {}

  // The property that shows the text of a component of `class_name` whose
  // properties begin at `first_line`, when Name fills it and the block stores
  // none: it is emptied again after Name. Else nullptr.
  const char* TextToEmpty(std::string_view class_name, int first_line);
  // Whether Defer may hold back a statement of the property `name`: false
  // says it never does.
  static bool MayWait(std::string_view name);
  // Whether the statement of the property line at `index` (its name, value
  // and statement, of the component `component` of `class_name`, the form
  // itself when `of_form`, standing at `indent`) is held back; when it is, it
  // is kept to be written later.
  bool Defer(int index, std::string_view component, std::string_view class_name, bool of_form,
             std::string_view name, std::string_view value, std::string_view statement,
             const std::string& indent);
  // The property line at `index` is done: the statements that waited for it
  // are appended to `unit`. Asked for every property line: most are awaited
  // by nothing.
  void PropertyWritten(int index, UnitText& unit) {
    if (index == block_kind_ || index == block_last_list_) WriteWaiting(index, unit);
  }
  // The property line at `index` as the last look at a block took it apart,
  // or nullptr when it read no such line: the walker need not read it again.
  // Asked for lines in their order.
  const PropertyLine* ScannedLine(int index) {
    while (next_scanned_ < scanned_.size() && scanned_[next_scanned_].first < index) {
      ++next_scanned_;
    }
    return next_scanned_ < scanned_.size() && scanned_[next_scanned_].first == index
               ? &scanned_[next_scanned_].second
               : nullptr;
  }
  // Every block is written: the statements that waited for it are appended,
  // each with the form text line it comes from.
  void AfterBlocks(UnitText& unit);
  // The tab orders are written too: the form's Visible, last of all.
  void Showing(UnitText& unit);

 private:
  // Reads the property lines of the block from `first_line`.
  void ScanBlock(int first_line);
  // Appends what waited for the line at `index`.
  void WriteWaiting(int index, UnitText& unit);
  int LineCount() const { return static_cast<int>(text_.size()); }
  std::string_view Line(int index) const { return text_[static_cast<std::size_t>(index)]; }

  const TextLines& text_;
  ValueEnds& value_ends_;
  const Declarations& declarations_;
  // The property lines of the block last scanned, [block_first_, block_end_),
  // and the opening line of its last string list (-1: none).
  int block_first_ = 0;
  int block_end_ = 0;
  int block_last_list_ = -1;
  bool block_stores_text_ = false;
  // The property lines read by the last scan, by line, and the next one the
  // walker may ask for.
  std::vector<std::pair<int, PropertyLine>> scanned_;
  std::size_t next_scanned_ = 0;
  std::vector<std::string> waiting_for_list_;  // written after block_last_list_
  int block_kind_ = -1;                        // the line of the block's Kind (-1: none)
  std::vector<std::string> waiting_for_kind_;  // written after block_kind_
  // Written after every block, with the line each comes from.
  std::vector<std::pair<std::string, int>> after_blocks_;
  // The form's Visible, written last of all, and its line (-1: none).
  std::string showing_;
  int showing_origin_ = -1;
};

}  // namespace lumivex
