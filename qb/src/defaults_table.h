// The default keys of a new model, in the order they are defined.
#pragma once

#include <span>
#include <string_view>

namespace korvel {

// What a default is: a value of the table, or one of the start-up's texts
// and numbers.
enum class DefaultSource {
  kValue,        // ivalue / rvalue / text below
  kPrefix,       // the model file's prefix
  kName,         // the model's name
  kProgram,      // the program name
  kVersion,      // the program version
  kVersionDate,  // the program's version date
  kDbUnit,       // the unit of the model file
  kDumpUnit,     // the standard punch unit of the machine constants
  kDisplay,      // the display device (only when the key is absent)
  kHardcopy,     // the hardcopy device (only when the key is absent)
};

struct DefaultKey {
  std::string_view key;
  char kind;  // 'I' integer, 'R' real, 'D' double precision, 'T' text, 'A' integer array
  DefaultSource source;
  double value;            // number of a value default; array: the value of every element
  std::string_view text;   // text default
  std::string_view reset;  // reset word; arrays: none
  int count = 0;           // array: number of elements
};

// The table, in definition order.
std::span<const DefaultKey> DefaultKeys();

}  // namespace korvel
