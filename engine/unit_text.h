#pragma once
// The generated unit while it is being written: nine segments, one in front of
// each insertion mark and the tail. Every mark only receives lines at its own
// end, so inserting at a mark is appending to its segment. Each segment keeps
// its lines in one buffer; the array lines of a binary value are produced from
// the form text, which the unit is handed whenever its lines are read.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/byte_sink.h"
#include "base/text_lines.h"

namespace lumivex {

enum Mark : int {
  MarkTypes = 0,
  MarkPrivateFields,
  MarkPrivateMethods,
  MarkPublicFields,
  MarkMethodBodies,
  MarkLocalTypes,
  MarkLocalConsts,
  MarkLocalVars,
  MarkCreateCalls,
  kMarkCount
};

// The bytes of a binary value, as the lines of its constant array: 16 bytes a
// line, "    _4C,_6F," ... and ");" after the last. They are read from the hex
// digits of the form text (checked before), from the digit after `skip` ones.
struct HexArrayLines {
  std::size_t first_line = 0;    // the line of the value's "{"
  std::size_t first_column = 0;  // where its digits begin on that line
  std::int64_t skip = 0;         // digits of the framing, left out
  std::int64_t digits = 0;       // digits in the array, even and > 0

  std::size_t LineCount() const { return static_cast<std::size_t>((digits + 31) / 32); }
  // Hands the lines, each followed by CR LF, to `sink` in pieces of whole
  // lines; `form_text` is the text the digits were found in.
  void Write(const TextLines& form_text, const std::function<void(std::string_view)>& sink) const;
};

// The form text line a unit line was written for: an index into the form
// text, kNoOrigin for the skeleton, kCompanionOrigin for the companion unit's
// uses clause.
constexpr std::int32_t kNoOrigin = -1;
constexpr std::int32_t kCompanionOrigin = -2;

// Where the lines behind a large unit's last mark wait, out of memory, until
// the unit is written: bytes kept in order and handed back in order. Put
// raises when the bytes cannot be kept.
class UnitStore {
 public:
  virtual ~UnitStore() = default;
  virtual void Put(std::string_view bytes) = 0;
  virtual void Replay(const ByteSink& sink) const = 0;
};

class UnitText {
 public:
  // Lines about to leave memory: the first `origins.size()` lines of `lines`,
  // with their origins.
  using LinesCheck =
      std::function<void(const TextLines& lines, std::span<const std::int32_t> origins)>;

  // The origin of the lines appended or inserted from now on.
  void SetOrigin(std::int32_t origin) { origin_ = origin; }
  std::int32_t Origin() const { return origin_; }

  // Appends at the end of the unit; moves no mark.
  void Append(std::string_view line);
  // Appends the line made of `parts` (strings, views, string literals): copied
  // with the lengths of literals known where it is called.
  template <typename... Parts>
  void AppendParts(const Parts&... parts) {
    Segment& segment = segments_[recorded_];
    segment.lines.PushParts(parts...);
    segment.origins.push_back(origin_);
    AfterTailAppend();
  }
  // Records `mark` at the current end of the unit. Marks are recorded in order.
  void RecordMark(Mark mark);
  // Inserts lines at `mark`, in order; the mark and every later mark move down.
  void InsertAtMark(Mark mark, std::string_view line);
  template <typename... Parts>
  void InsertPartsAtMark(Mark mark, const Parts&... parts) {
    Segment& segment = At(mark);
    segment.lines.PushParts(parts...);
    segment.origins.push_back(origin_);
  }
  void InsertAtMark(Mark mark, const HexArrayLines& array);
  // Removes the last line appended or inserted (the walker's statement for a
  // value); array lines are no such line and stay.
  void RemoveLast();
  // Replaces the first line appended (the host completes "unit" to "unit NAME;").
  void ReplaceFirst(std::string_view line);
  std::size_t LineCount() const;
  // Room for `bytes` at the end of the unit, taken only as it fills.
  void Reserve(std::size_t bytes);

  // Once the lines behind the last mark pass `start_bytes`, they leave memory:
  // `open_store` is asked once for a store (nullptr: they stay), and from then
  // on, whenever they pass `hold_bytes`, all but the last (which RemoveLast
  // may take back) are handed to `check` at once and then put in the store.
  // Lines and VisitLines cannot read a unit with lines in its store; Write can.
  void SpillTail(std::function<UnitStore*()> open_store, LinesCheck check, std::size_t start_bytes,
                 std::size_t hold_bytes);
  // No more lines leave memory (the run that set SpillTail ends).
  void EndSpill();
  bool Spilled() const { return spilled_lines_ > 0; }

  // The readers below take the form text that the unit was made from: its
  // binary values' array lines are read from it.
  // The whole unit, concatenated once.
  std::vector<std::string> Lines(const TextLines& form_text) const;
  // The whole unit, every line followed by CR LF, handed to `sink` in pieces.
  void Write(const TextLines& form_text, const ByteSink& sink) const;
  // Every line of the unit in order, with its origin, to `visit(line,
  // origin)`; the array lines of a binary value go to `arrays(lines, origin)`
  // in pieces of whole lines, each followed by CR LF, where it is given, else
  // to `visit` one by one.
  template <typename Visit, typename Arrays>
  void VisitLines(const TextLines& form_text, const Visit& visit, const Arrays& arrays) const {
    RefuseSpilled();
    for (const Segment& s : segments_) VisitSegment(s, form_text, visit, arrays);
  }
  template <typename Visit>
  void VisitLines(const TextLines& form_text, const Visit& visit) const {
    VisitLines(form_text, visit, EachArrayLine(visit));
  }
  // The lines in front of the last mark, and those behind it still held.
  template <typename Visit, typename Arrays>
  void VisitHead(const TextLines& form_text, const Visit& visit, const Arrays& arrays) const {
    for (std::size_t k = 0; k < kMarkCount; ++k) {
      VisitSegment(segments_[k], form_text, visit, arrays);
    }
  }
  // The lines in front of the last mark without the array lines among them,
  // which are not made.
  template <typename Visit>
  void VisitHeadWithoutArrays(const Visit& visit) const {
    for (std::size_t k = 0; k < kMarkCount; ++k) {
      const Segment& s = segments_[k];
      for (std::size_t i = 0; i < s.lines.size(); ++i) visit(s.lines[i], s.origins[i]);
    }
  }
  template <typename Visit, typename Arrays>
  void VisitTail(const TextLines& form_text, const Visit& visit, const Arrays& arrays) const {
    VisitSegment(segments_[kMarkCount], form_text, visit, arrays);
  }
  template <typename Visit>
  void VisitTail(const TextLines& form_text, const Visit& visit) const {
    VisitTail(form_text, visit, EachArrayLine(visit));
  }

 private:
  struct Segment {
    TextLines lines;
    std::vector<std::int32_t> origins;  // one per line of `lines`
    // Arrays standing before the line of the given index (lines.size(): at the end).
    std::vector<std::pair<std::size_t, HexArrayLines>> arrays;
  };
  template <typename Visit, typename Arrays>
  static void VisitSegment(const Segment& s, const TextLines& form_text, const Visit& visit,
                           const Arrays& arrays) {
    std::size_t next = 0;
    for (const auto& [before, array] : s.arrays) {
      for (; next < before; ++next) visit(s.lines[next], s.origins[next]);
      const auto origin = static_cast<std::int32_t>(array.first_line);
      array.Write(form_text, [&arrays, origin](std::string_view piece) { arrays(piece, origin); });
    }
    for (; next < s.lines.size(); ++next) visit(s.lines[next], s.origins[next]);
  }
  // Array lines handed to `visit` one by one.
  template <typename Visit>
  static auto EachArrayLine(const Visit& visit) {
    return [&visit](std::string_view lines, std::int32_t origin) {
      while (!lines.empty()) {
        const std::size_t end = std::min(lines.find(TextLines::kLineEnd), lines.size());
        visit(lines.substr(0, end), origin);
        lines.remove_prefix(std::min(lines.size(), end + TextLines::kLineEnd.size()));
      }
    };
  }
  void RefuseSpilled() const;
  // Appends to the tail move its lines to the store once it is large.
  void AfterTailAppend() {
    if (check_ && recorded_ == kMarkCount &&
        segments_[kMarkCount].lines.Bytes() >= (store_ ? hold_bytes_ : start_bytes_)) {
      MoveTailToStore();
    }
  }
  void MoveTailToStore();
  // The segment in front of `mark` (marks count from 0).
  Segment& At(Mark mark) { return segments_[static_cast<std::size_t>(mark)]; }

  // segments_[k] holds the lines in front of mark k; segments_[kMarkCount] the tail.
  std::array<Segment, kMarkCount + 1> segments_;
  std::size_t recorded_ = 0;  // marks recorded so far: appends go to segments_[recorded_]
  std::int32_t origin_ = kNoOrigin;

  std::function<UnitStore*()> open_store_;
  LinesCheck check_;  // set while lines may leave memory
  UnitStore* store_ = nullptr;
  std::size_t start_bytes_ = 0;
  std::size_t hold_bytes_ = 0;
  std::size_t spilled_lines_ = 0;
};

}  // namespace lumivex
