// The access counts (NAREC) the record access table of an open model's
// current directory keeps, table by table, as the database's dump lists
// them (IDTAB NMTAB NOREC IAFST IALST SZREC NDREC NAREC).
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "qb/src/dump.h"

namespace korvel::respstat {

inline std::map<std::string, long> AccessCounts() {
  std::map<std::string, long> counts;
  for (const std::string& line : QbDumpLines(5)) {
    if (line.find("KEY INFORMATION") != std::string::npos) break;
    std::istringstream words(line);
    int idtab = 0;
    std::string table;
    std::vector<long> numbers(6);
    if (!(words >> idtab >> table)) continue;
    for (long& n : numbers) words >> n;
    if (!words.fail()) counts[table] = numbers[5];
  }
  return counts;
}

}  // namespace korvel::respstat
