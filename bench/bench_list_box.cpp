// Filling a list box the way the wizard shows a generated unit: one line at a time, each
// selected.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <string>
#include <vector>

#include "controls/vx_list_box.h"

namespace {

// Measures filling a visible TvxListBox with generated lines, with and without moving the
// selection after each one. Both benchmarks go through AddLines, which builds the text once and a
// new list for every iteration. The QApplication in main has to exist before they run, since
// widgets need one.
std::vector<std::string> Lines(int n) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    lines.push_back("    Label" + std::to_string(i) + ".Caption := 'Line " + std::to_string(i) +
                    "';");
  }
  return lines;
}

void AddLines(benchmark::State& state, bool select) {
  const std::vector<std::string> lines = Lines(static_cast<int>(state.range(0)));
  QFont font("Courier New");
  font.setPixelSize(11);
  for (auto _ : state) {
    lumivex::TvxListBox list;
    list.resize(280, 180);
    list.setFont(font);
    list.SetItemHeight(14);
    list.show();
    for (const std::string& line : lines) {
      list.AddItem(line);
      if (select) list.SetItemIndex(list.ItemIndex() + 1);
    }
    // Events queued by the additions are handled inside the timed loop, so their cost counts too.
    QApplication::processEvents();
    benchmark::DoNotOptimize(list.MaxExtent());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AddLines(benchmark::State& state) {
  AddLines(state, false);
}
void BM_AddAndSelectLines(benchmark::State& state) {
  AddLines(state, true);
}

BENCHMARK(BM_AddLines)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddAndSelectLines)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has taken out the benchmark's own flags; an argument left over ends the run.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Qt picks its platform when QApplication is constructed, so the variable has to be set first.
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
