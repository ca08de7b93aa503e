/*
 * Keeps each tab order beside an index into a separate list of names, so that what is sorted is
 * plain eight-byte entries, then appends one statement per entry in sorted order.
 */
#include "engine/tab_order.h"

namespace lumivex {

void TabOrders::Add(std::int32_t order, const std::string& name) {
  CurrentTabOrder.Order = order;
  CurrentTabOrder.NameIndex = static_cast<std::int32_t>(TabOrderNames.size());
  TabOrderNames.push_back(name);
  TabOrderList.Add(&CurrentTabOrder);
}

void TabOrders::Write(UnitText& unit) {
  auto* data = static_cast<const TabOrderEntry*>(TabOrderList.Sort(0, kSortLongInt));
  for (std::int32_t i = 0; i < TabOrderList.Count(); ++i) {
    const TabOrderEntry& e = data[i];
    unit.AppendParts("  ", TabOrderNames[static_cast<std::size_t>(e.NameIndex)],
                     ".taborder:= ", std::to_string(e.Order), ";");
  }
}

}  // namespace lumivex
