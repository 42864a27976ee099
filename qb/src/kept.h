// The one door for answers kept in place of reading the database again.
//
// The model file keeps, table by table, how many accessor calls were made
// (the record access table, check level 4 and above). A reader that keeps
// what some reads found (a list of names, the rows of a table, a matrix)
// and uses it again in place of reading must therefore count again the
// accesses of the reading it stands for, and must forget what it kept as
// soon as a record it rests on is written, made or deleted. Both rules live
// here, on the database's notes of the blocks it wrote (QbWrittenSince), so
// that no reader outside the database keeps them by hand.
//
// QbKept holds the facts of one kept answer: a QbKept::Reading taken about
// its reading notes the write count and the accesses counted; the answer
// rests on the records named with From, on whole tables (OnTable, or every
// table the reading read with OnTablesRead) and on the directories it was
// read in (one opened or closed forgets it; for an answer read in every
// directory, any directory opened or closed). Holds() says whether nothing
// it rests on has changed since; Use() then counts the reading's accesses
// again. QbKeptReads holds many answers under keys of the reader's own,
// each resting on the records it was read from.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace korvel {

class QbKept {
 public:
  // What a reading counted, table by table, in one directory slot.
  struct Counts {
    int slot = 0;
    std::vector<std::pair<int, int32_t>> tables;
  };
  // The directories a reading is watched in: the current one (a reader
  // that reads where it stands), or every open one (a list filled by a
  // routine that selects a directory of its own).
  enum class Scope { kCurrentDirectory, kEveryDirectory };

  // While it stands, the answer is being read: the old one is forgotten;
  // when it ends the accesses counted are kept for Use, and the answer is
  // kept unless something it rests on was written during the reading
  // itself (a write of the index's leaves changes no record and does not
  // count).
  class Reading {
   public:
    // A reading that is not COUNTED leaves the access counts as they were
    // when it began (what it read is still known, for OnTablesRead): for a
    // reading again that a session keeping its answer would not have made.
    explicit Reading(QbKept& kept, Scope scope = Scope::kCurrentDirectory, bool counted = true);
    ~Reading();
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

   private:
    QbKept& kept_;
    Scope scope_;
    bool counted_;
    uint64_t start_ = 0;
    std::vector<std::pair<int, std::vector<int32_t>>> before_;  // slot, access counts
  };

  // The answer rests on record IAREC of the current directory (its fields
  // and dynamic arrays).
  void From(int IAREC);
  // The answer rests on table IDTAB of the current directory: any record
  // of it written, made or deleted changes it.
  void OnTable(int IDTAB);
  // The answer rests on every table its reading read (known by the
  // accesses it counted; where none are counted, below check level 4, on
  // every record of the directories it read in).
  void OnTablesRead();

  // Whether an answer is kept and nothing it rests on has been written,
  // made or deleted since it was read (checked on the database's notes;
  // notes that no longer reach back forget it).
  bool Holds();
  // Counts again the accesses the reading counted: a use in place of
  // reading, so the counts the model file keeps are those of reading.
  void Use() const;
  // The records of the answer's directory noted as written since it was
  // read (or last brought up to date with Caught), each once: for a reader
  // that reads again only what changed. False when that cannot be known
  // (nothing kept, its directory opened or closed, the notes no longer
  // reaching back).
  bool Written(std::vector<int>& ADDRESSES) const;
  // The answer was brought up to date with what Written gave: it holds
  // from the write count Written saw (a fresh answer, from the start of
  // its reading).
  void Caught();
  void Forget();
  bool kept() const { return kept_; }

  // Counts N more accessor calls to table IDTAB of the current directory:
  // for a caller whose one call, or whose rows held in memory, stand for N
  // calls of the accessors, so that the table's access count stays the
  // count of the calls stood for.
  static void CountCalls(int IDTAB, int N);

  // While it stands, the accessor calls made leave the access count of
  // table IDTAB of the current directory as it was: for a reader that gets
  // rows some of which it kept and counts, with CountCalls, the calls of
  // reading them all.
  class Uncounted {
   public:
    explicit Uncounted(int IDTAB);
    ~Uncounted();
    Uncounted(const Uncounted&) = delete;
    Uncounted& operator=(const Uncounted&) = delete;

   private:
    int idtab_ = 0;
    int slot_ = 0;
    int32_t count_ = 0;
  };

 private:
  struct Table {
    int slot = 0, idtab = 0;
    int32_t rows = 0;  // its record count when read
  };
  bool Touches(int slot, int address);
  bool Unchanged() const;
  bool kept_ = false;
  bool everyRecord_ = false;     // rests on every record of its slots
  bool everyDirectory_ = false;  // any directory opened or closed changes it
  uint64_t writes_ = 0;          // the write count it holds from
  mutable uint64_t seen_ = 0;    // the write count Written saw
  std::vector<int> slots_;       // the directories it was read in
  std::vector<Counts> counts_;
  std::vector<std::pair<int, int>> records_;  // (slot, address), sorted
  std::vector<Table> tables_;
};

// Many answers kept under keys of a reader's own, each resting on the
// records of the current directory it was read from.
class QbKeptReads {
 public:
  // What is kept under KEY was read from record ADDRESS of the current
  // directory (its fields and its dynamic arrays).
  void From(const std::string& key, int32_t address);
  // Calls FORGET(key) for each key a record written since the last check
  // was read from, or once with an empty key when everything is to be
  // forgotten. A reader checks before it uses what it keeps.
  void Check(const std::function<void(const std::string&)>& FORGET);

  // What a reading counted in the current directory, taken from when it is
  // made to when Counted is asked; Use counts it again.
  class Tally {
   public:
    Tally();
    QbKept::Counts Counted() const;

   private:
    int slot_ = 0;
    std::vector<int32_t> counts_;
  };
  static void Use(const QbKept::Counts& COUNTS);

 private:
  std::unordered_map<uint64_t, std::vector<std::string>> readers_;
  uint64_t writes_ = 0;  // the write count of the last check
  bool checked_ = false;
};

}  // namespace korvel
