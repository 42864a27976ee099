// Writes the seed inputs of the results-file fuzz targets into
// FOLDER/direct, FOLDER/formatted and FOLDER/unformatted: direct-access files
// made by the test builder, and formatted and unformatted files of the
// record layer's own line and record layouts.
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/utility/units.h"
#include "resfile/records/writer_internal.h"
#include "resfile/builder/results_builder.h"

namespace {

using namespace korvel;

// Truncates on opening, so a rerun into the same folder replaces a seed instead of appending to
// it.
void Bytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The second and third specs are copies of the first with one flag changed, so the same groups are
// written in three encodings; a change to the plate's rows reaches all three.
std::vector<ResultsFileSpec> Specs() {
  ResultsFileSpec plate;
  plate.superelement = 5;
  plate.groups = {{"GNODE", 31, {{1, 1, 6, 1, 1, 0, 1}, {2, 2, 6, 1, 1, 0, 1}}},
                  {"GCOORD", 21, {{1, 0.0f, 0.0f, 0.0f}, {2, 1.0f, 0.0f, 0.0f}}},
                  {"W1PANEL", 32, {{1, 1, 7}, {1, 2, 8}, {2, 1, 9}}}};
  ResultsFileSpec narrow = plate;
  narrow.integers32 = true;
  ResultsFileSpec swapped = plate;
  swapped.bigEndian = true;
  ResultsFileSpec chained;
  // Both rows begin 1, 1 and differ only in their third value, 0.5 against 0.25.
  chained.groups = {{"BNLOAD", 52, {{1, 1, 0.5f, 0, 0, 1}, {1, 1, 0.25f, 0, 0, 1}}}};
  return {plate, narrow, swapped, chained};
}

// Lines of a name and four values, as the formatted reader takes them.
std::string FormattedFile(bool declared) {
  std::string text;
  auto line = [&](std::string_view name, std::vector<double> v) { text += ValueLine(name, v, 16) + "\n"; };
  if (declared) line("MYELEM", {-4.0, 1.0, 4.0, 0.0});
  for (int n = 1; n <= 3; ++n) {
    line("GNODE", {1000.0 + n, static_cast<double>(n), 6.0, 1.0});
    // The blank name carries on the GNODE line above with its values five to eight, so the two
    // must stay adjacent.
    line("", {1.0, 0.0, 1.0, 0.5 * n});
    line("GCOORD", {static_cast<double>(n), 0.25 * n, -1.5 * n, 1.0e-3 * n});
    if (declared) line("MYELEM", {6.0, static_cast<double>(n), 3.0 * n, 4.0});
    // Completes the MYELEM line: six values 6, n, 3n, 4, 5, 6, then two zeros to fill the four
    // places.
    if (declared) line("", {5.0, 6.0, 0.0, 0.0});
  }
  line("TEXT", {0.0, 0.0, 1.0, 72.0});
  text += "        a text line\n";
  text += FixedLine("IEND", std::vector<double>{0.0}) + "\n";
  return text;
}

// Records of a name and four 4-byte values, framed by their lengths.
std::vector<unsigned char> UnformattedFile() {
  std::vector<unsigned char> out;
  auto record = [&](std::string_view name, std::array<float, 4> v) {
    std::array<unsigned char, 24> body{};
    std::string padded(name);
    // Exactly 8 bytes are copied from the name below, so it is padded to that length; an empty
    // name becomes eight blanks.
    padded.resize(8, ' ');
    std::memcpy(body.data(), padded.data(), 8);
    std::memcpy(body.data() + 8, v.data(), 16);
    // The body length, 8 + 4 * 4 = 24, low byte first, written before and after the body. A record
    // thus takes 32 bytes, and the ten made here 320.
    const std::array<unsigned char, 4> frame{24, 0, 0, 0};
    out.insert(out.end(), frame.begin(), frame.end());
    out.insert(out.end(), body.begin(), body.end());
    out.insert(out.end(), frame.begin(), frame.end());
  };
  for (int n = 1; n <= 3; ++n) {
    const float f = static_cast<float>(n);
    record("GCOORD", {f, 0.25f * f, -1.5f * f, 0.001f * f});
    record("GNODE", {1000.0f + f, f, 6.0f, 1.0f});
    record("", {1.0f, 0.0f, 1.0f, 0.5f * f});
  }
  record("IEND", {0.0f, 0.0f, 0.0f, 0.0f});
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path root(argv[1]);
  // The folders must exist before the first write, since an output stream does not create them.
  for (const char* kind : {"direct", "formatted", "unformatted"}) std::filesystem::create_directories(root / kind);
  int k = 0;
  for (const ResultsFileSpec& spec : Specs()) {
    const std::vector<unsigned char> image = ResultsFileImage(spec);
    if (image.empty()) return 1;
    // Numbered in the order of Specs(), builder-1 to builder-4, so reordering the specs changes
    // which file holds which.
    Bytes(root / "direct" / ("builder-" + std::to_string(++k)), image);
  }
  for (bool declared : {false, true}) {
    const std::string text = FormattedFile(declared);
    Bytes(root / "formatted" / (declared ? "declared" : "lines"), std::vector<unsigned char>(text.begin(), text.end()));
  }
  Bytes(root / "unformatted" / "records", UnformattedFile());
  return 0;
}
