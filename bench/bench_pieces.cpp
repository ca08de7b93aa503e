// The pieces a conversion spends its time in: the containers, the line
// classification of the walker, the digits of a 10 MB binary value, the sort
// of 100,000 tab orders, and collections flat and deep.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "containers/dyn_array.h"
#include "containers/dyn_char.h"
#include "engine/conversion_run.h"
#include "engine/convert.h"
#include "engine/line_kind.h"
#include "quiet_host.h"

namespace lumivex {
namespace {

uint64_t NextRandom(uint64_t& state) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

void BM_DynArrayAdd(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    TvxDynArray array(4);
    for (std::int32_t i = 0; i < n; ++i) array.Add(&i);
    benchmark::DoNotOptimize(array.Data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DynArrayAdd)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// The digits of a 10 MB binary value, appended one at a time.
void BM_DynCharAdd(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    TvxDynChar digits;
    for (std::int32_t i = 0; i < n; ++i) digits.Add('A');
    benchmark::DoNotOptimize(digits.Count());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DynCharAdd)->Arg(20 << 20)->Unit(benchmark::kMillisecond);

// Deleting the first element moves all the others: the price of dropping
// the framing bytes in front of a value's digits, per byte dropped.
void BM_DynCharDeleteFirst(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  TvxDynChar digits;
  for (std::int32_t i = 0; i < n + 1000; ++i) digits.Add('A');
  for (auto _ : state) {
    if (digits.Count() <= n) {
      state.PauseTiming();
      for (int i = 0; i < 1000; ++i) digits.Add('A');
      state.ResumeTiming();
    }
    digits.Delete(0);
  }
}
BENCHMARK(BM_DynCharDeleteFirst)->Arg(20 << 20)->Unit(benchmark::kMicrosecond);

// 100,000 tab-order records in shuffled order.
void BM_SortTabOrders(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  std::vector<TabOrderEntry> entries(static_cast<std::size_t>(n));
  uint64_t seed = 88172645463325252u;
  for (std::int32_t i = 0; i < n; ++i) {
    entries[static_cast<std::size_t>(i)].Order = static_cast<std::int32_t>(NextRandom(seed) % 64);
    entries[static_cast<std::size_t>(i)].NameIndex = i;
  }
  for (auto _ : state) {
    state.PauseTiming();
    TvxDynArray list(sizeof(TabOrderEntry));
    for (const TabOrderEntry& e : entries) list.Add(&e);
    state.ResumeTiming();
    benchmark::DoNotOptimize(list.Sort(0, kSortLongInt));
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SortTabOrders)->Arg(100000)->Unit(benchmark::kMillisecond);

// The lines of a designer's form: properties, objects and ends.
void BM_ClassifyLine(benchmark::State& state) {
  std::vector<std::string> lines;
  for (int i = 0; i < 10000; ++i) {
    lines.insert(lines.end(),
                 {"  object Button" + std::to_string(i) + ": TButton", "    Left = 8",
                  "    Caption = 'Open the file'", "    OnClick = ButtonClick", "  end"});
  }
  for (auto _ : state) {
    int properties = 0;
    for (const std::string& line : lines) properties += ClassifyLine(line) == LineKind::Property;
    benchmark::DoNotOptimize(properties);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_ClassifyLine)->Unit(benchmark::kMicrosecond);

ConversionInput OneComponent(std::vector<std::string> body) {
  ConversionInput in;
  in.source_file_name = "bench.dfm";
  Lines text = {"object Form1: TForm1", "  object Image1: TImage"};
  text.insert(text.end(), std::make_move_iterator(body.begin()),
              std::make_move_iterator(body.end()));
  text.insert(text.end(), {"  end", "end"});
  in.form_text = text;
  return in;
}

// A 10 MB picture: its digits are collected, framed and written.
void BM_ConvertBinaryValue(benchmark::State& state) {
  std::vector<std::string> body = {"    Picture.Data = {"};
  uint64_t seed = 88172645463325252u;
  static const char* kHex = "0123456789ABCDEF";
  for (int64_t i = 0; i < state.range(0) / 32; ++i) {
    std::string line(6, ' ');
    for (int j = 0; j < 64; ++j) line += kHex[NextRandom(seed) & 15];
    body.push_back(std::move(line));
  }
  body.back() += "}";
  const ConversionInput input = OneComponent(std::move(body));
  QuietHost host;
  for (auto _ : state) benchmark::DoNotOptimize(ConvertAndWrite(input, host));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConvertBinaryValue)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

// 100,000 buttons in shuffled tab order.
void BM_ConvertTabOrders(benchmark::State& state) {
  ConversionInput in;
  in.source_file_name = "bench.dfm";
  Lines text = {"object Form1: TForm1"};
  uint64_t seed = 88172645463325252u;
  for (int64_t i = 0; i < state.range(0); ++i) {
    text.insert(text.end(),
                {"  object Button" + std::to_string(i) + ": TButton",
                 "    TabOrder = " + std::to_string(NextRandom(seed) % 100000), "  end"});
  }
  text.push_back("end");
  in.form_text = text;
  QuietHost host;
  for (auto _ : state) benchmark::DoNotOptimize(ConvertAndWrite(in, host));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConvertTabOrders)->Arg(100000)->Unit(benchmark::kMillisecond);

// 100,000 empty items in the innermost of `depth` nested collections; the
// cost per item should not depend on the depth.
void BM_ConvertCollections(benchmark::State& state) {
  const auto depth = static_cast<int>(state.range(0));
  const int items = 100000;
  std::vector<std::string> body;
  auto indent = [](int d) { return std::string(static_cast<std::size_t>(4 + 4 * d), ' '); };
  for (int d = 0; d < depth; ++d) {
    body.push_back(indent(d) + "Items = <");
    if (d + 1 < depth) body.push_back(indent(d) + "  item");
  }
  for (int i = 0; i < items; ++i) {
    body.push_back(indent(depth - 1) + "  item");
    body.push_back(indent(depth - 1) + "  end");
  }
  for (int d = depth - 1; d >= 0; --d) {
    body.back() += ">";
    if (d > 0) body.push_back(indent(d - 1) + "  end");
  }
  const ConversionInput input = OneComponent(std::move(body));
  QuietHost host;
  for (auto _ : state) benchmark::DoNotOptimize(ConvertAndWrite(input, host));
  state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(BM_ConvertCollections)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumivex
