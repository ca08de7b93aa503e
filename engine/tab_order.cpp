// Tab-order statements, sorted ascending and stable after the walk.

#include "engine/conversion_run.h"

namespace lumivex {

void ConversionRun::EmitTabOrders() {
  auto* data = static_cast<const TabOrderEntry*>(TabOrderList.Sort(0, kSortLongInt));
  for (std::int32_t i = 0; i < TabOrderList.Count(); ++i) {
    const TabOrderEntry& e = data[i];
    unit_.Append({"  ", TabOrderNames[static_cast<std::size_t>(e.NameIndex)],
                  ".taborder:= ", std::to_string(e.Order), ";"});
  }
}

}  // namespace lumivex
