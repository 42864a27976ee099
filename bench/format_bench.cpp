// Formatting speed of the edit-descriptor engine: one million values per
// iteration through a compiled format into a fixed buffer; the items-per-
// second column is values per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "foundation/text/format.h"

namespace korvel {
namespace {

constexpr int kValues = 1000000;

// Xorshift from a fixed nonzero seed (zero would stay zero), so that each case and each run
// formats the same values.
std::vector<double> Doubles() {
  std::vector<double> v(kValues);
  std::uint64_t s = 88172645463325252ull;
  for (double& x : v) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    // The remainder is 0 to 1999999, so x runs from about -1003.009 to 1003.008: at most nine
    // characters with three decimals, which fits F10.3.
    x = (static_cast<double>(s % 2000000) - 1000000.0) / 997.0;
  }
  return v;
}

template <class T>
void FormatMany(benchmark::State& state, const char* text, const std::vector<T>& values) {
  // Compiled once, outside the timed loop, so that the figure is the writing alone.
  const Format f = Format::Compile(text);
  char buf[64];
  std::size_t length = 0;
  for (auto _ : state) {
    for (const T& x : values) {
      const FormatValue v[] = {FormatValue(x)};
      FormatWrite(f, buf, v, length);
      // Makes the compiler treat the buffer as used; without it the writes could be dropped.
      benchmark::DoNotOptimize(buf);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void BM_F10_3(benchmark::State& state) {
  static const std::vector<double> v = Doubles();
  FormatMany(state, "(F10.3)", v);
}
void BM_1PE12_4(benchmark::State& state) {
  static const std::vector<double> v = Doubles();
  FormatMany(state, "(1PE12.4)", v);
}
void BM_1PE12_4_Real(benchmark::State& state) {
  static const std::vector<float> v = [] {
    std::vector<float> f;
    for (double d : Doubles()) f.push_back(static_cast<float>(d));
    return f;
  }();
  FormatMany(state, "(1PE12.4)", v);
}
void BM_I8(benchmark::State& state) {
  static const std::vector<std::int32_t> v = [] {
    std::vector<std::int32_t> i;
    // The cast cuts toward zero: -1003.009 * 10 becomes -10030, six characters in a field of
    // eight.
    for (double d : Doubles()) i.push_back(static_cast<std::int32_t>(d * 10));
    return i;
  }();
  FormatMany(state, "(I8)", v);
}
void BM_FieldHelperF10_3(benchmark::State& state) {
  static const std::vector<double> v = Doubles();
  // Ten characters, the width of F10.3, for comparison with BM_F10_3; the call below names only
  // the letter and the decimals.
  char field[10];
  for (auto _ : state) {
    for (double x : v) {
      WriteRealField(field, x, {'F', 3});
      benchmark::DoNotOptimize(field);
    }
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}

BENCHMARK(BM_F10_3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_1PE12_4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_1PE12_4_Real)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_I8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldHelperF10_3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvel
