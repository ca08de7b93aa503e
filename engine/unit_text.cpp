#include "engine/unit_text.h"

namespace lumivex {

void UnitText::Append(std::string line) {
  segments_[recorded_].push_back(std::move(line));
}

void UnitText::RecordMark(Mark mark) {
  // Lines appended from now on stand behind this mark (and every earlier one).
  recorded_ = mark + 1;
}

void UnitText::InsertAtMark(Mark mark, std::string line) {
  segments_[mark].push_back(std::move(line));
}

void UnitText::RemoveLast() {
  for (int k = kMarkCount; k >= 0; --k) {
    if (!segments_[k].empty()) {
      segments_[k].pop_back();
      return;
    }
  }
}

std::size_t UnitText::LineCount() const {
  std::size_t n = 0;
  for (const auto& s : segments_) n += s.size();
  return n;
}

std::vector<std::string> UnitText::Lines() const {
  std::vector<std::string> out;
  out.reserve(LineCount());
  for (const auto& s : segments_) out.insert(out.end(), s.begin(), s.end());
  return out;
}

}  // namespace lumivex
