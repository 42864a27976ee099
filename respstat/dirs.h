// Selection of a data set's directory by the data set's name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "modeldir/records.h"

namespace korvel {

// The directories a transferred superelement and its fatigue results take
// in a model file: the superelement's model in directory 2, its result
// directories 3 to 31. A body's data set is given a directory above them,
// so that a superelement can still be transferred after a FILE READ.
constexpr int kRsFatigueFirstDirectory = 2;
constexpr int kRsFatigueLastDirectory = 31;
constexpr int kRsFirstBodyDirectory = kRsFatigueLastDirectory + 1;

// Makes the directory of the body or data set NAME (16 characters compared)
// current: the directory SUP.DDS of its record in the common directory.
// STATUS 0, or 1 when SUP holds no such name (no message; the directory
// current on entry is current again). On success the data set's directory
// stays current: the caller selects its own again later.
void GETBDS(std::string_view NAME, int& STATUS);

// Keeps the current directory for the life of the object, as a
// ScopedDirectory does, and selects it again when it goes only where
// another one is current then; given a directory, selects that one first
// only where it is not current. A selection of the current directory
// changes nothing but makes the database forget what it keeps of its
// look-ups (a key's path, a record's plan), and the dialog's callbacks and
// the computations of a command go in and out of the common directory
// several times a command.
class RsKeptDirectory : public ScopedDirectory {
 public:
  RsKeptDirectory() : ScopedDirectory(Back::kWhereAnotherIsCurrent) {}
  explicit RsKeptDirectory(int dir) : ScopedDirectory(dir, Back::kWhereAnotherIsCurrent) {}
};

// An old model opened again on database unit UNIT: the directories of the
// data sets that SUP names (besides the common one) are opened, and the
// body of the setting "BODY NAME", the one the last session worked on, is
// made current ("Current body is now:" said). A data set whose directory
// cannot be opened is said and left closed. The common directory is
// current on entry.
void RsReopenDataSets(int UNIT);

// A record of SUP, the common directory's table of data sets: the data
// set's name, its directory and its type (-1 for a hydrodynamic body).
struct RsDataSetRow {
  std::string name;
  int32_t directory = 0;
  int32_t type = 0;
};

// The records of SUP in stored order; the common directory is current on
// entry. ROUTINE names the caller in the database's messages. Empty when
// the table cannot be read.
std::vector<RsDataSetRow> RsDataSetRows(std::string_view ROUTINE);

}  // namespace korvel
