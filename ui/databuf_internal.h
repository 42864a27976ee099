// Error context of the data buffer, shared by its source files: what the
// operation that reports next was working on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace korvel {

struct BfErrorContext {
  std::optional<std::string> key;
  std::optional<std::string> text;
  std::string expected;  // the type name the operation wanted
  std::string actual;    // the type name the key has
  int32_t truncated = 0;
  int32_t index = 0;
  int32_t length = 0;
};

BfErrorContext& BfContext();

}  // namespace korvel
