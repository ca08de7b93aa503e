// Loading big form files: a generated binary form of many components and
// large binary data, as the bytes of a file and as its text form.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "base/text_lines.h"
#include "formfile/form_file.h"

namespace {

// Builds binary forms in memory and times turning them, or their text form, into lines. Short,
// Int32 and Property encode the pieces that BinaryForm strings together; its bytes go to
// FormTextFromBytes directly, after a round through text, or by way of a temporary file to
// LoadFormFile. Forms named in an environment variable are registered as further benchmarks during
// static initialisation. Inputs are prepared outside the timed loops.
std::string Short(std::string_view s) {
  return static_cast<char>(s.size()) + std::string(s);
}

// Low byte first: 262144 (0x40000) becomes 00 00 04 00.
std::string Int32(uint32_t v) {
  std::string out;
  for (int i = 0; i < 4; ++i, v >>= 8) out += static_cast<char>(v & 0xFF);
  return out;
}

// The value has to start with its own type byte, as nothing is added between name and value.
std::string Property(std::string_view name, std::string_view value) {
  return Short(name) + std::string(value);
}

// A form of about `size` bytes: half of it pictures of 256 KB, half buttons
// with the properties a designer stores for them.
std::string BinaryForm(size_t size) {
  std::string form = "TPF0" + Short("TForm1") + Short("Form1");
  form += Property("Caption", "\x06" + Short("Generated form"));
  form += Property("Font.Style", "\x0B" + Short("fsBold") + Short("fsItalic") + '\0');
  form += Property("Scaled", "\x08");
  form += '\0';
  std::string picture(std::size_t{256} * 1024, '\0');
  // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, byte 256 is 1.
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i * 7 + i / 251);
  // The size is tested before a picture is added, so this half can overshoot by one: for 1 MB two
  // pictures are written, the second passing 524288.
  for (int i = 0; form.size() < size / 2; ++i) {
    form += Short("TImage") + Short("Image" + std::to_string(i));
    form +=
        Property("Picture.Data", "\x0A" + Int32(static_cast<uint32_t>(picture.size())) + picture);
    // One zero ends the properties, the other the empty list of children.
    form += std::string(2, '\0');
  }
  for (int i = 0; form.size() < size; ++i) {
    const std::string name = "Button" + std::to_string(i);
    form += Short("TButton") + Short(name);
    // Two-byte value, low byte first: 0x0210, so Left is 528.
    form += Property("Left", "\x03" + std::string("\x10\x02", 2));
    form += Property("Top", "\x02\x40");
    form += Property("Width", "\x02\x4B");
    form += Property("Height", "\x02\x19");
    form += Property("Caption", "\x06" + Short("Don't press " + name));
    form += Property("Font.Name", "\x06" + Short("MS Sans Serif"));
    // The length 11 is needed because the literal holds zeros. After the type byte come a mantissa
    // of 0xC000000000000000 and an exponent of 0x3FFF, which make 1.5.
    form += Property("Zoom", std::string("\x05\x00\x00\x00\x00\x00\x00\x00\xC0\xFF\x3F", 11));
    form += Property("OnClick", "\x07" + Short(name + "Click"));
    form += Property("Hints", "\x01\x06" + Short("first") + "\x06" + Short("second") + '\0');
    // The mask keeps the order within 0 to 127, the positive range of a signed byte; button 128
    // starts again at 0.
    form += Property("TabOrder", "\x02" + std::string(1, static_cast<char>(i & 0x7F)));
    form += std::string(2, '\0');
  }
  form += '\0';
  return form;
}

void BM_BinaryForm(benchmark::State& state) {
  const std::string form = BinaryForm(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(lumivex::FormTextFromBytes(form));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(form.size()));
  state.SetComplexityN(static_cast<int64_t>(form.size()));
}
BENCHMARK(BM_BinaryForm)
    ->Arg(1 << 20)
    ->Arg(8 << 20)
    ->Arg(50 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_TextForm(benchmark::State& state) {
  // The text is made once from the binary form; rates and complexity use its own length, not the
  // size asked for.
  const std::string text = lumivex::CrLfText(
      lumivex::FormTextFromBytes(BinaryForm(static_cast<size_t>(state.range(0)))));
  for (auto _ : state) benchmark::DoNotOptimize(lumivex::FormTextFromBytes(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  state.SetComplexityN(static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TextForm)
    ->Arg(1 << 20)
    ->Arg(8 << 20)
    ->Arg(50 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A form of nothing but 80-bit floats of every magnitude: the dearest value
// to write, one line each.
void BM_ExtendedValues(benchmark::State& state) {
  std::string form = "TPF0" + Short("TForm1") + Short("Form1") + Short("Values") + "\x01";
  uint64_t seed = 88172645463325252u;
  while (form.size() < static_cast<size_t>(state.range(0))) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    form += '\x05';
    // The top bit is set because the 80-bit format stores its leading 1 explicitly; bytes go out
    // low first.
    for (int i = 0; i < 8; ++i) form += static_cast<char>((seed | uint64_t{1} << 63) >> (8 * i));
    // The remainder is at most 0x7FFE, so the sign stays clear and the exponent never reaches
    // 0x7FFF, which marks infinities and NaNs.
    const auto sign_exponent = static_cast<uint16_t>(seed % 0x7FFF);
    form += static_cast<char>(sign_exponent & 0xFF);
    form += static_cast<char>(sign_exponent >> 8);
  }
  // Closes the list of values, the property list and the list of children, in that order.
  form += std::string(3, '\0');
  for (auto _ : state) benchmark::DoNotOptimize(lumivex::FormTextFromBytes(form));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(form.size()));
}
BENCHMARK(BM_ExtendedValues)->Arg(8 << 20)->Unit(benchmark::kMillisecond);

// The whole load of a 50 MB file, reading included.
void BM_LoadFormFile50MB(benchmark::State& state) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "lumivex_bench_form_file.dfm";
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the first load.
  std::ofstream(file, std::ios::binary) << BinaryForm(50 << 20);
  lumivex::Lines lines;
  for (auto _ : state) lumivex::LoadFormFile(file.string(), lines);
  state.counters["lines"] = static_cast<double>(lines.size());
  std::filesystem::remove(file);
}
BENCHMARK(BM_LoadFormFile50MB)->Unit(benchmark::kMillisecond);

// The forms named in LUMIVEX_BENCH_FORMS (paths separated by ":"), read into
// their text as the converter reads them (FormTextLinesFromBytes), e.g. the
// shapes of bench/gen_form, binary and text:
//   build/bin/gen_form dense --items 100000 /tmp/ff/dense
//   build/bin/gen_form corpus --bytes 40000000 /tmp/ff/real
//   export LUMIVEX_BENCH_FORMS=/tmp/ff/dense.dfm:/tmp/ff/dense.txt:/tmp/ff/real.txt
//   build/bin/bench_form_file --benchmark_filter=FormFile/
// Each is one benchmark, FormFile/NAME; none without the variable.
void BM_FormFile(benchmark::State& state, const std::shared_ptr<const std::string>& bytes) {
  std::size_t lines = 0;
  for (auto _ : state) {
    const lumivex::TextLines text = lumivex::FormTextLinesFromBytes(*bytes);
    lines = text.size();
    benchmark::DoNotOptimize(text.Text().data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes->size()));
  state.counters["lines"] = static_cast<double>(lines);
}

const bool kFormFilesRegistered = [] {
  const char* const list = std::getenv("LUMIVEX_BENCH_FORMS");
  if (list == nullptr) return false;
  std::string_view rest(list);
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    // Without a colon substr takes the whole rest, and the next line then empties it to end the
    // loop.
    const std::string path(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (path.empty()) continue;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "bench_form_file: cannot read %s\n", path.c_str());
      continue;
    }
    // Shared, because the registered benchmark runs after this function has returned.
    auto bytes = std::make_shared<const std::string>(std::istreambuf_iterator<char>(file),
                                                     std::istreambuf_iterator<char>());
    const std::string name = "FormFile/" + std::filesystem::path(path).filename().string();
    benchmark::RegisterBenchmark(name.c_str(), BM_FormFile, bytes)->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
