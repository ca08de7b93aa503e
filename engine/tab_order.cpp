// Tab-order statements, sorted ascending and stable after the walk.

#include <algorithm>
#include <cstring>

#include "engine/conversion_run.h"

namespace lumivex {

void TabOrderEntry::SetName(std::string_view name) {
  NameLength = static_cast<unsigned char>(std::min(name.size(), kNameMax));
  std::memset(Name, 0, sizeof Name);
  std::memcpy(Name, name.data(), NameLength);
}

void ConversionRun::EmitTabOrders() {
  auto* data = static_cast<const TabOrderEntry*>(TabOrderList.Sort(0, kSortLongInt));
  for (std::int32_t i = 0; i < TabOrderList.Count(); ++i) {
    const TabOrderEntry& e = data[i];
    unit_.Append({"  ", std::string_view(e.Name, e.NameLength),
                  ".taborder:= ", std::to_string(e.Order), ";"});
  }
}

}  // namespace lumivex
