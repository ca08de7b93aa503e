#pragma once
// The generated unit while it is being written: nine segments, one in front of
// each insertion mark and the tail. Every mark only receives lines at its own
// end, so inserting at a mark is appending to its segment.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace lumivex {

enum Mark : int {
  MarkTypes = 0,
  MarkPrivateFields,
  MarkPrivateMethods,
  MarkPublicFields,
  MarkMethodBodies,
  MarkLocalTypes,
  MarkLocalConsts,
  MarkCreateCalls,
  kMarkCount
};

class UnitText {
 public:
  // Appends at the end of the unit; moves no mark.
  void Append(std::string line);
  // Records `mark` at the current end of the unit. Marks are recorded in order.
  void RecordMark(Mark mark);
  // Inserts lines at `mark`, in order; the mark and every later mark move down.
  void InsertAtMark(Mark mark, std::string line);
  // Removes the last line of the unit (the walker's statement for a value).
  void RemoveLast();
  std::size_t LineCount() const;
  // The whole unit, concatenated once.
  std::vector<std::string> Lines() const;

 private:
  // segments_[k] holds the lines in front of mark k; segments_[kMarkCount] the tail.
  std::array<std::vector<std::string>, kMarkCount + 1> segments_;
  int recorded_ = 0;  // marks recorded so far: appends go to segments_[recorded_]
};

}  // namespace lumivex
