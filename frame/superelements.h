// Superelements of a results file and of the model database: the list of a
// file's superelements for the FILE OPEN and FILE TRANSFER dialogs and its
// print, the store of a transferred superelement in SUP (directory 1), the
// directory that holds a superelement's model, and whether one is current.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// Lists the superelements of the current results file for the FILE OPEN
// and FILE TRANSFER dialogs. NSUP 0 on entry (a file without a hierarchy):
// one entry, "First level superelement", of the type in the "IDENT" record,
// index and hierarchy reference 0. Otherwise, for the NSUP hierarchy
// references HREFS: running number, type, index and reference from the
// "HIERARCH" record, and a text line (LTEXT characters an entry) holding the
// route, three characters a level, whose first character is "+" when the
// superelement can be selected on the file and "-" when not. The record
// layer's default superelement is left selected. STATUS 0, or the status of
// the failing read, which is also reported.
void SUPLST(int& NSUP, std::span<const int32_t> HREFS, std::span<int32_t> KEYS, std::span<int32_t> TYPES,
            std::span<int32_t> INDICES, std::span<int32_t> HIE, std::span<char> TEXTS, int& STATUS, int LTEXT);

// Prints the superelement list as a boxed table of severity-0 messages: per
// entry k its running number, type, index ("N/A" for 0), text and
// hierarchy reference. TEXTS holds NSUP entries of LTEXT characters; every
// entry of FILES (LFILE characters each) becomes "Unknown".
void SUPPRI(int NSUP, std::span<const int32_t> TYPES, std::span<const int32_t> INDICES, std::span<const int32_t> HIE,
            std::span<const char> TEXTS, std::span<char> FILES, int LTEXT, int LFILE);

// Stores one superelement in SUP of the current directory (directory 1):
// NAME (16), TEXT and DATE (72) stored without trailing blanks, and the type,
// index, hierarchy reference, database directory and results file index.
// STATUS 0, the record creation's status (nothing stored), or -1 when the
// table is not defined here.
void SUPPUT(std::string_view NAME, int TYP, int IDX, std::string_view TEXT, int HIE, int DDS, std::string_view DATE,
            int RIF, int& STATUS);

// The database directory DDS of superelement NAME (16). ACTION "SET" also
// stores NAME under the settings key "SUPERELEMENT" and leaves directory DDS
// current; "GET" leaves the current directory as it was. STATUS 1 with a
// message when NAME is not stored. Any other ACTION is a programming error
// that stops the program.
void SUPDIR(std::string_view ACTION, std::string_view NAME, int& DDS, int& STATUS);

// Selects superelement NAME (16; blank: the one named by the settings key
// "SUPERELEMENT") on the current results file by its stored hierarchy
// reference HIE. STATUS 1 when it is not stored or cannot be selected, else
// 0; no message. The current directory is the same afterwards.
void SUPHIE(std::string_view NAME, int& HIE, int& STATUS);

// STATUS 1 with a warning when no superelement is current (directory 1 is
// the current directory), else 0.
void YXNSUP(int& STATUS);

}  // namespace korvel
