// Texts of the print module's status numbers: entries 1 to 126 for the
// refusals, 127 to 135 for the statuses -1 to -9. Empty entries are blank.
#pragma once

#include <array>
#include <string_view>

#include "foundation/print/print_status.h"

namespace korvel::print {

// Turns a status number into readable text by position alone: nothing in an entry names its
// number, so the order of the strings is the mapping. TextIndex supplies the position; status 26
// reads index 25, "Unknown field type", and status -1 reads index 126, the first entry after the
// refusals. Blank entries hold places, and taking one out would move every later text to the wrong
// status. The checks after the table run while compiling and tie it to the named statuses, so a
// program that builds has a non-empty text for each of them.
inline constexpr std::array<std::string_view, 135> kMessageTexts = {
    "Number of logical devices req. exceed number of available",     // 1
    "Requested logical device does not exist",                       // 2
    "There are too many text lines specified for program heading",   // 3
    "Table name length is out of range",                             // 4
    "Table mode is undefined",                                       // 5
    "Table name is a blank line",                                    // 6
    "Another table is under definition already",                     // 7
    "Table is not being defined",                                    // 8
    "No more lines available in table header",                       // 9
    "Text line is too long for text buffer",                         // 10
    "No more lines available in table leading text",                 // 11
    "Table can not be defined when another is in change status",     // 12
    "Table is not in change status",                                 // 13
    "No more lines available in nomenclature text",                  // 14
    "No such logical table number exists",                           // 15
    "No more text lines available in text buffer",                   // 16
    "Logical table number is not the one being defined",             // 17
    "Specified line does not exist in record for current table",     // 18
    "There is not room for another group definition",                // 19
    "No group exists with specified logical number",                 // 20
    "New group member is not on the same line as previous members",  // 21
    "Field sequential number is out of range",                       // 22
    "Fields are not in sequential order",                            // 23
    "One of the fields is already a member in a group",              // 24
    "Group name length is out of range",                             // 25
    "Unknown field type",                                            // 26
    "Group with specified name already exists",                      // 27
    "Record is already under definition",                            // 28
    "Record for current table has already been defined",             // 29
    "Specified number of lines in record is out of range",           // 30
    "Width of integer field is out of range",                        // 31
    "Unknown format specification for real value",                   // 32
    "Width of real field is out of range",                           // 33
    "Width of character field is out of range",                      // 34
    "Record is not under definition",                                // 35
    "Illegal wrap mode specified for lines in table record",         // 36
    "Specified line number is out of range",                         // 37
    "Number of lines for record has not been specified",             // 38
    "Specified line number does not exist in record",                // 39
    "Sequential field number is too large",                          // 40
    "A field can not have a sequential number less than one",        // 41
    "Specified sequential field number is already defined",          // 42
    "Specified sequential field is not the next in sequence",        // 43
    "No more fields available in buffer",                            // 44
    "Specified sequential field does not exist on specified line",   // 45
    "Field name has been specified previously",                      // 46
    "Field name length is out of range",                             // 47
    "",                                                              // 48
    "No more name fields available in buffer",                       // 49
    "",                                                              // 50
    "",                                                              // 51
    "",                                                              // 52
    "Field explanatory text is to long",                             // 53
    "Specified field adjustment method does not exist",              // 54
    "There is at least one line specified without any fields on",    // 55
    "Left adjustment within field can only be used for characters",  // 56
    "Centering of string can only be used for a character field",    // 57
    "Right adjustment within field can only be used for character",  // 58
    "Adjusted field can not be on the same line is ref. field",      // 59
    "Field can not be put in front of field in front of itself",     // 60
    "Field can not be put behind a field that is behind itself",     // 61
    "Device type is not screen (1) or file (0)",                     // 62
    "Invalid mode specification for table",                          // 63
    "All fields must have an absolute location for table mode 1",    // 64
    "Fields are overlapping each other for mode 1 table",            // 65
    "The 1:st field on the first line can not have a relative loc",  // 66
    "Too many decimals for field width",                             // 67
    "A chain of field dependencies can not be handled/positioned",   // 68
    "The absolute position for field is outside the table width",    // 69
    "Absolute field positioning can only be used for mode 1 table",  // 70
    "Relative positioning can only be used for a mode 1 table",      // 71
    "Logical table number is not the one being defined or changed",  // 72
    "No more logical dependencies can be specified (full buffer)",   // 73
    "Record has not been defined or is under definition",            // 74
    "Field is already member in a group",                            // 75
    "New group member is not a neighbour of an old group member",    // 76
    "Field is union member and can not be a member in a group",      // 77
    "Field is already a union member",                               // 78
    "Field is group member and can not be a member in a union",      // 79
    "A field can not make a union with itself",                      // 80
    "Field to build union with already has a previous field",        // 81
    "Field to build union with already has a next field",            // 82
    "Additional text lines in nomenclature can not have length 0",   // 83
    "Additional text lines in nomenclature can not be blank lines",  // 84
    "The table leading text line can not have the length zero",      // 85
    "The table leading text line can not be a blank line",           // 86
    "The table name text line can not be a blank line",              // 87
    "Specified table does not exist",                                // 88
    "Specified logical device does not exist",                       // 89
    "Field in selected table is wider than output device width",     // 90
    "Field could not be found on line in internal routine GLINE!!",  // 91
    "Logical device name can not be of length zero",                 // 92
    "Logical device name is too long",                               // 93
    "Logical device name can not be a blank line",                   // 94
    "Logical device already exists",                                 // 95
    "Requested text line is not stored in text buffer",              // 96
    "Text string in buffer is longer than supplied char. variable",  // 97
    "Call back function name length is out of range",                // 98
    "Call back function name is a blank line",                       // 99
    "Action argument in call to PTSEND is out of range",             // 100
    "Specified logical table has not been activated",                // 101
    "Text line 1 in call to PTWTXT is longer than output device",    // 102
    "Text line could not be wrapped",                                // 103
    "Line indentation can not be more than half the device width",   // 104
    "Routine PTPTXW can not be called with two blank lines",         // 105
    "A wrap position less or equal to zero can not be used",         // 106
    "Specified field is not of type integer",                        // 107
    "Number of transferred integers to PTPIAR is less than one",     // 108
    "Number of transf. integers to PTPIAR is more than nr. int.f.",  // 109
    "Number of transferred reals to PTPRAR is less than one",        // 110
    "Number of transf. reals to PTPRAR is more than nr.of real f.",  // 111
    "Number of transf. char. strings to PTPCAR is less than one",    // 112
    "Specified field is not of type real",                           // 113
    "Specified field is not of type character",                      // 114
    "Numb of tran. char. strings to PTPCAR is more than nr.chr.f.",  // 115
    "No device has been activated",                                  // 116
    "Device file name length is equal to zero",                      // 117
    "Selected device is not directed to a file",                     // 118
    "Error during close of old print file",                          // 119
    "Error during open of print file",                               // 120
    "No table defined with specified name",                          // 121
    "Error during output of VANTO header page to print file",        // 122
    "Line exists in table where no fields has been defined",         // 123
    "Logical dep. is allowed for integer & character fields only",   // 124
    "Logical device name does not exist",                            // 125
    "No logical device names exist",                                 // 126
    "Data base application is not implemented.",                     // 127
    "ZEPHAX module ERROR detected in routine PTPIVA",                // 128
    "ZEPHAX module ERROR detected in routine PTPIAR",                // 129
    "ZEPHAX module ERROR detected in routine PTPRVA",                // 130
    "ZEPHAX module ERROR detected in routine PTPRAR",                // 131
    "ZEPHAX module ERROR detected in routine PTPCVA",                // 132
    "ZEPHAX module ERROR detected in routine PTPCAR",                // 133
    "PTPEND has not been called since last output of data",          // 134
    "ZEPHAX module ERROR detected in routine PTPFTX",                // 135
};

// Holds the two ranges side by side: 126 refusals and 9 failures make 135. The size compared is
// the one in the array's type, not the number of strings written between the braces. With too few
// strings the compiler fills the end with empty views and this line still passes; it is the check
// of each named status further down that notices the empty last entry. Too many strings do not
// compile at all. A new status at the end of either range changes this sum and the array size
// together.
static_assert(kMessageTexts.size() == 126 + 9);

// The table ends at the text of the last failure, and every named status
// finds a text of its own at its entry (the blank entries belong to no name).
static_assert(kMessageTexts.size() == TextIndex(kLastFailure) + 1);
// Goes through the named statuses and stops at the first one that lies outside both number ranges
// or whose entry is empty. It can show that a text is present, not that it is the right one: two
// texts that have changed places would still pass, so the order has to be compared by eye with the
// numbers when the table is edited. Being constexpr, it can be evaluated by the assertion below
// and costs nothing at run time there.
constexpr bool EveryStatusHasItsText() {
  // The list comes from the same definition file as the enumeration, so a newly named status is
  // checked here without any change to this function. Numbers without a name are not visited,
  // which is what allows the blank entries, such as 48 and 50 to 52, to remain in the table.
  for (const PrintStatus status : kPrintStatuses) {
    // The range test has to come first, because TextIndex gives an answer for numbers that have no
    // text. Status 0 takes its second branch and yields 126 - 0 - 1 = 125, the entry that belongs
    // to refusal 126, so without HasText a status of 0 would seem to have a text. For a number
    // beyond the ranges the index could fall outside the array. The || skips the lookup once
    // HasText has failed.
    if (!HasText(Code(status)) || kMessageTexts[TextIndex(Code(status))].empty()) return false;
  }
  return true;
}
// Stops the build of any source that includes this header when a name in the definition file has
// no text. To add a status, give it its number there and put its text at the matching entry here.
// A number past the end of a range also moves kLastRefusal or kLastFailure, which are taken from
// particular names, and a longer refusal range shifts the entries of all the negative statuses.
static_assert(EveryStatusHasItsText(), "each status of print_status.def has a text in kMessageTexts");

}  // namespace korvel::print
