// Model-record services that the session and the modules below it share:
// the record finder by group and name, and the save and reselection of the
// current database directory.
#pragma once

#include <string_view>

namespace korvel {

// Finds the record of a named object: GROUP "MEM", "SEC", "JNT", "MAT",
// "TYP" or "SNC". IDDIR the directory the record lies in, IAREC the record
// (-1 none); STATUS 0 found, -1 found with its VIS flag 1, -2 not found. An
// unknown group is a programming error and ends the program.
void KVCADR(std::string_view GROUP, std::string_view NAME, int& IDDIR, int& IAREC, int& STATUS);

// The number of the current database directory, 0 when none is current.
void RSCURD(int& IDDIR);

// Makes directory IDDIR of the open model database current. ISTAT 0, or the
// database's error number -67 when that directory is not open: reported as
// an error, and the current directory stays. Routines that
// work in another directory save the current one on entry (RSCURD) and
// select it again on every way out.
void RSSELD(int IDDIR, int& ISTAT);

// Keeps the current directory for the life of the object and selects it
// again when the object goes, on every way out. Given a directory, selects
// that one first (ok() false when it could not be selected). With
// kWhereAnotherIsCurrent the kept directory is selected again only where
// another one is current then.
class ScopedDirectory {
 public:
  enum class Back { kAlways, kWhereAnotherIsCurrent };
  explicit ScopedDirectory(Back back = Back::kAlways) : back_(back) { RSCURD(saved_); }
  explicit ScopedDirectory(int dir, Back back = Back::kAlways) : ScopedDirectory(back) {
    if (saved_ != dir) RSSELD(dir, status_);
  }
  ~ScopedDirectory() {
    if (saved_ <= 0) return;
    int now = 0, st = 0;
    if (back_ == Back::kWhereAnotherIsCurrent) RSCURD(now);
    if (now != saved_) RSSELD(saved_, st);
  }
  ScopedDirectory(const ScopedDirectory&) = delete;
  ScopedDirectory& operator=(const ScopedDirectory&) = delete;
  bool ok() const { return status_ == 0; }
  int saved() const { return saved_; }

 private:
  Back back_ = Back::kAlways;
  int saved_ = 0, status_ = 0;
};

}  // namespace korvel
