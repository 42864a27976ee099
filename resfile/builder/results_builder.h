// A results-file builder for the tests and the example generator: writes
// through the storage engine a
// direct-access results file (.VKB) of one superelement from a small
// description, the way a finite-element program leaves it: the GRAMEK,
// RESULTS and IEND control sections, the PTAB directory, a pointer-table
// header (compatible or expanded form) and table per data group, and the
// records. Variants: 64-bit or 32-bit integer words, native or as a
// big-endian machine writes it (read back swapped, read only).
//
//   ResultsFileSpec spec;
//   spec.superelement = 5;
//   spec.groups = {{"GNODE", 31, {{1, 1, 0, 0}, {2, 2, 0, 0}}},   // words 2.. of each record
//                  {"GCOORD", 21, {{0, 1, 0.0f, 0.0f, 0.0f}}}};
//   BuildResultsFile(spec, RunFolderText() + "PLATE.VKB");
//
// Chained records (class x5) carry a link before each record; records with
// the same keys are chained in the order given. A group of class 40/41 gets
// its text items through `texts`.
//
// The builder runs the engine on its own and leaves it reset: build the
// files first, then start the engine for the test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel {

enum class HeaderForm { Automatic, Compatible, Expanded };

struct ResultsDataGroup {
  std::string name;
  // Class code: tens digit IREC, units digit NREF (reference values). A
  // hundreds digit 2 writes the records in double-precision words; IREC 5
  // chains the records of equal reference values (a link word before each).
  std::int32_t classCode = 0;
  // Each record's words from word 2 on; word 1 (the length) is added. The
  // reference values stand where the class code puts them.
  std::vector<std::vector<float>> records;
  HeaderForm form = HeaderForm::Automatic;
  // Double-precision records: `doubles` in place of `records` (word 1, the
  // length, added), each word an 8-byte word; the class code gets the
  // precision digit 2. Their addresses are engine-word (8-byte) addresses.
  // Native byte order only (the engine reads doubles of a swapped file as
  // they lie); chained double records on 64-bit-integer files only.
  bool doublePrecision = false;
  std::vector<std::vector<double>> doubles{};
  // Text items appended to record i after its words (texts[i], may be
  // shorter than the records): header word and characters four to a word
  // natively; on a big-endian file in 8-byte words, two singles each.
  std::vector<std::vector<std::string>> texts{};
  // Chained records (class tens digit 5) need nothing more: records with
  // equal keys are chained in their order, each behind its link word.
};

struct ResultsFileSpec {
  std::int32_t superelement = 1;
  std::vector<ResultsDataGroup> groups;
  bool integers32 = false;  // 32-bit integer words (else 64-bit)
  bool bigEndian = false;
  // Sections written before RESULTS (names only, each with a length word of
  // 3 and two zero words), e.g. {"SCRATCH"}; `results` false leaves RESULTS
  // out.
  std::vector<std::string> extraSections;
  bool results = true;
};

// The file as bytes (what BuildResultsFile writes).
std::vector<unsigned char> ResultsFileImage(const ResultsFileSpec& spec);

// Writes the file through the storage engine (MD-file 1 of an engine of its
// own) and resets the engine afterwards. False when the engine failed.
bool BuildResultsFile(const ResultsFileSpec& spec, const std::string& path);

}  // namespace korvel
