// The administration table "ADM" of a model file: one record for each
// program run that created or opened the file.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// Defines table ADM in the current directory; IERR 0.
void HBDADM(int& IERR);

// ACTION "INIT" (first record from the arguments), "CHANGE" (next record
// from the arguments), "ENTER" (the last record's APN, APV, DBV and TTL
// returned, then the next record made with them), "LAST" (the last record's
// values returned), "EXIT" (the exit date of the last record written).
// Works on the current directory. IERR -1 no ADM, -2 INIT on a table with
// records, -3 the others on an empty table, -4 another ACTION.
void HBCADM(std::string_view ACTION, std::span<char> APN, std::span<char> APV, int32_t& DBV, std::span<char> TTL,
            int& IERR);

// Version texts of the settings store module.
void VERSION_6(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> spare1,
               std::span<char> spare2, std::span<char> date);

}  // namespace korvel
