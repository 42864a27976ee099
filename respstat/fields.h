// Field handles of the module's tables. Each routine keeps the handles of
// the fields it uses together with the directory they were resolved for, and
// resolves them again by name when another directory is current (a body
// directory's tables have identifiers of their own).
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace korvel::respstat {

struct Fld {
  int tab = 0, fld = 0;
  bool ok = false;
};

// The current directory (0 when none).
int CurrentDir();

// The handles of NAMES for the current directory, resolved again when the
// directory differs from the one ROUTINE resolved them for. Empty when a name
// does not resolve there (no message: callers report the missing table).
std::span<const Fld> Fields(std::string_view routine, std::initializer_list<std::string_view> names);

// The record whose text key field F holds KEY (blank-padded or cut to LEN
// characters); -1 when there is none.
int FindKey(const Fld& f, std::string_view key, int len);

// Text comparison of blank-padded texts: trailing blanks do not count.
bool SameText(std::string_view a, std::string_view b);

}  // namespace korvel::respstat
