#pragma once
// Tab-order statements, written after the walk sorted ascending and stable
// (internal to the engine).

#include <cstdint>
#include <string>
#include <vector>

#include "containers/dyn_array.h"
#include "engine/unit_text.h"

namespace lumivex {

// One element of the tab-order list: a signed 32-bit order (the sort key)
// and where the component's whole name stands in TabOrderNames.
struct TabOrderEntry {
  std::int32_t Order = 0;
  std::int32_t NameIndex = 0;
};
static_assert(sizeof(TabOrderEntry) == 8);

class TabOrders {
 public:
  // The component `name` (as statements reach it) has the tab order `order`.
  void Add(std::int32_t order, const std::string& name);
  // Appends the statements, in the order of the tab orders.
  void Write(UnitText& unit);

 private:
  TvxDynArray TabOrderList{static_cast<std::int32_t>(sizeof(TabOrderEntry))};
  TabOrderEntry CurrentTabOrder;
  std::vector<std::string> TabOrderNames;
};

}  // namespace lumivex
