// Run-wide named text values of the utility module and the program-name slot.
//
// The run's start and end exchange a few settings through the store
// (INSTALLATION, OUTNAME, INPNAME, INPFILE); the memory-size lookup reads the
// program name from the slot.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace korvel {

inline constexpr std::size_t kEnvValCapacity = 100;  // entries
inline constexpr std::size_t kEnvValLength = 90;     // characters of a key or value
inline constexpr std::size_t kProgramNameLength = 20;

// operation "PUT": stores value under key (an existing key gets the new
// value, a new key the next free entry; a new key beyond the 100th is dropped
// silently). operation "GET": copies the stored value into value, blanks when
// the key is absent. Any other operation does nothing. Keys and values are
// cut or blank-padded to 90 characters; operation and key are compared as
// blank-padded texts, letter case mattering.
void ENVVAL(std::string_view operation, std::string_view key, std::span<char> value);

// An operation beginning with "P" or "p" stores name in the slot (20
// characters) unless name is blank; any other operation copies the slot into
// name. The slot is blank at the start of the process.
void PRGNAM(std::string_view operation, std::span<char> name);

// Empties the store and blanks the slot (for tests).
void ResetUtilityStoreState();

}  // namespace korvel
