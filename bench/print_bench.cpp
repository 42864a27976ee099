// Speed of report output through the table print module: 100,000 records
// of a ten-column table (integers, a text, fixed-point and exponent reals)
// to a print file and to a CSV file per iteration; the items-per-second
// column is rows per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "foundation/messages/hooks.h"
#include "foundation/print/print.h"
#include "foundation/utility/run.h"

namespace korvel {
namespace {

constexpr int kRows = 100000;
// Shared by the FILE and CSVFILE devices; each run selects just one of them by name in PTSDEV.
constexpr int kUnit = 61;

// Starts from a reset print state, so the second benchmark can define the same devices and the
// same BENCH table again. The name in device has to be one of the three defined below.
void SetUp(const char* device) {
  ResetPrintState();
  int status = 0;
  PTINIT(0, status);
  PTPROG("KORVEL", "KORVEL", "Print benchmark", "1.0-00", " ", " ", "15-DEC-2026", 0, {}, status);
  int number = 0;
  PTDDEV("FILE", kUnit, 0, number, status);
  PTDDEV("SCREEN", 6, 1, number, status);
  PTDDEV("CSVFILE", kUnit, 2, number, status);
  PTSDEV(device, number, status);

  int table = 0;
  bool exists = false;
  PTBTAB("BENCH", 3, table, exists, status);
  PTTHDR(table, "Ten columns of fatigue results", status);
  PTBREC(table, status);
  // The order of the rows sets the field numbers: seq counts from 1, so Damage is field 3.
  // PrintRows fills the fields by these numbers, so a row moved or added here needs the same
  // change there.
  struct F {
    const char* name;
    const char* format;
    int width, decimals;
  } fields[] = {{"Element", "I", 8, 0}, {"Point", "A", 12, 0}, {"Damage", "E", 11, 4}, {"Usage", "F", 10, 3},
                {"Stress", "E", 11, 4}, {"Period", "F", 8, 2}, {"Height", "F", 8, 2},  {"Direction", "F", 9, 1},
                {"Cycles", "E", 11, 4}, {"Count", "I", 6, 0}};
  int seq = 0;
  for (const F& f : fields) {
    ++seq;
    PTDFLD(table, 1, seq, f.name, "", f.format, status);
    PTFWID(table, 1, seq, f.width, f.decimals, status);
  }
  PTEREC(table, status);
  PTETAB(table, status);
}

// The table is defined once, outside the timed loop; opening the file, looking up the table and
// closing are timed with the rows.
void PrintRows(benchmark::State& state, const char* device, const char* extension) {
  SetUp(device);
  // Joining an empty name leaves a trailing separator (/tmp becomes /tmp/), which the plain string
  // joins below rely on.
  const std::string dir = (std::filesystem::temp_directory_path() / "").string();
  int status = 0;
  for (auto _ : state) {
    PTDFIL(device, dir, "korvel_print_bench", status);
    PTBEGN();
    int table = 0;
    PTATAB("BENCH", table, status);
    for (int k = 0; k < kRows; ++k) {
      // Values stay small enough for their columns: at the last row, k = 99999, Usage is 99.999 in
      // a width of 10.
      const float x = static_cast<float>(k);
      PTPIVA(table, 1, 1, k, status);
      PTPCVA(table, 1, 2, (k & 1) != 0 ? "TOP" : "BOTTOM", status);
      PTPRVA(table, 1, 3, 1.0e-4f * x, status);
      PTPRVA(table, 1, 4, 0.001f * x, status);
      PTPRVA(table, 1, 5, 12.5f + x, status);
      PTPRVA(table, 1, 6, 4.0f + 0.0001f * x, status);
      PTPRVA(table, 1, 7, 0.25f * static_cast<float>(k % 64), status);
      PTPRVA(table, 1, 8, static_cast<float>(k % 360), status);
      PTPRVA(table, 1, 9, 1.0e6f + 3.0f * x, status);
      PTPIVA(table, 1, 10, k % 1000, status);
      PTPEND(table, status);
      // Leaves only the row loop, so PTCLOS still runs.
      if (PTABRT()) break;
    }
    PTCLOS(1, 0, status);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  std::filesystem::remove(dir + "korvel_print_bench" + extension);
  // A missing file is no error for remove, so this holds whether or not a .bak exists.
  std::filesystem::remove(dir + "korvel_print_bench" + extension + ".bak");
  ResetPrintState();
}

// The extension serves only the clean-up, so it must match the file the device writes, letter case
// included.
void BM_PrintFile(benchmark::State& state) { PrintRows(state, "FILE", ".LIS"); }
void BM_CsvFile(benchmark::State& state) { PrintRows(state, "CSVFILE", ".csv"); }

BENCHMARK(BM_PrintFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvel
