// Conversion cost against the size of the form: components and binary data.

#include <benchmark/benchmark.h>

#include "engine/convert.h"
#include "quiet_host.h"

namespace lumivex {
namespace {

// Times ConvertAndWrite on forms generated in memory, once against the number of buttons and once
// against the bytes of one picture. Components and Picture each build a ConversionInput from form
// text; the benchmarks do this before the timed loop and reuse the input and one host for every
// iteration. SetComplexityN passes the size on, so that Complexity can fit a growth curve.
ConversionInput Components(int n) {
  ConversionInput in;
  in.source_file_name = "bench.dfm";
  Lines text = {"object Form1: TForm1", "  Caption = 'bench'"};
  for (int i = 0; i < n; ++i) {
    const std::string name = "Button" + std::to_string(i);
    // Tab orders run backwards against the order of the objects: with n = 3 the buttons get 3, 2,
    // 1.
    text.insert(text.end(), {"  object " + name + ": TButton", "    Left = 8", "    Top = 8",
                             "    Caption = 'B'", "    TabOrder = " + std::to_string(n - i),
                             "    OnClick = ButtonClick", "  end"});
  }
  text.push_back("end");
  in.form_text = text;
  return in;
}

ConversionInput Picture(int bytes) {
  ConversionInput in;
  in.source_file_name = "bench.dfm";
  Lines text = {"object Form1: TForm1", "  object Image1: TImage", "    Picture.Data = {"};
  const std::string line(64, 'A');
  for (int i = 0; i < bytes / 32; ++i) text.push_back("      " + line);
  // The brace joins the last digit line: 16384 bytes give 512 lines, the last ending in }.
  text.back() += "}";
  text.insert(text.end(), {"  end", "end"});
  in.form_text = text;
  return in;
}

void BM_ConvertComponents(benchmark::State& state) {
  const ConversionInput input = Components(static_cast<int>(state.range(0)));
  QuietHost host;
  for (auto _ : state) benchmark::DoNotOptimize(ConvertAndWrite(input, host));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ConvertComponents)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_ConvertPicture(benchmark::State& state) {
  const ConversionInput input = Picture(static_cast<int>(state.range(0)));
  QuietHost host;
  for (auto _ : state) benchmark::DoNotOptimize(ConvertAndWrite(input, host));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ConvertPicture)
    ->RangeMultiplier(4)
    ->Range(1 << 14, 1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
}  // namespace lumivex
