// Named rows of the library's tables, reached without repeating the
// database plumbing: an existence test by name and type, the list of the
// names of a table (optionally of one type family), the control data of a
// function and its tabulated abscissae and ordinates. All work in the
// database directory that is current when they are called (the module's
// callbacks select the module's first; the response-statistics module has a
// FUN table in every body directory).
//
// A type filter is a prefix: a row matches when the first L characters of
// its type equal the filter, L the filter's length without trailing blanks
// ("WAV-SPC" selects every wave spectrum); a blank filter selects every
// row. The type field of a table is the name field's table with "TYP"
// ("FUN.NAM" -> "FUN.TYP").
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace korvel {

// True when the table of the name field FIELD has a row with key NAME (any
// row when NAME is blank) whose type matches TYPE (compared on at most 16
// characters). False also when FIELD, or for a nonblank TYPE the type
// field, is not in the schema. No message.
bool ZUEXIS(std::string_view FIELD, std::string_view TYPE, std::string_view NAME);

// The names of the rows that match TYPE, in the order of the key FIELD:
// NAMES holds MAXN texts of LEN characters one after another; N out the
// number returned. More matching rows than MAXN: a message (severity 2) and
// the first MAXN. Wave spectra ("FUN.NAM" with "WAV-SPC") come in the
// numeric ordering of ZUJUST.
void ZUFLNA(std::string_view FIELD, std::string_view TYPE, int MAXN, int& N, std::span<char> NAMES, int LEN);

// ZUFLNA of one field for several types in turn, the field found and its
// rows read once: for a caller that lists several types one after another
// and writes nothing to the database meanwhile.
class ZuTypedNames {
 public:
  explicit ZuTypedNames(std::string_view FIELD);
  // As ZUFLNA(FIELD, TYPE, MAXN, N, NAMES, LEN).
  void List(std::string_view TYPE, int MAXN, int& N, std::span<char> NAMES, int LEN);

 private:
  std::string field_;
  int keyTab_ = 0, keyFld_ = 0, typeTab_ = 0, typeFld_ = 0;
  bool keyOk_ = false, typeOk_ = false;
  const void* rows_ = nullptr;  // the rows read, once a type asked for them
};

// Reorders N names of LEN characters in place so that a name ending in a
// number comes in the order of that number: PM2 before PM10.
void ZUJUST(int N, std::span<char> NAMES, int LEN);

// Control data of function NAME: OPER "PUT" stores (creating the row with
// room for NPAR parameters when NAME is new), any other text reads. TYP is
// the type word (at most 16 characters stored), TXT three lines of
// TXT.size() / 3 characters (at most 72 stored), SCL two integers, PAR
// NPAR reals; NPAR comes back as the smaller of NPAR and the number of
// parameters the row holds. STATUS 0; -1 when a function to be read does
// not exist (message, severity 2, NPAR 0); the database status when a new
// row cannot be created (nothing is written).
void ZUAFUN(std::string_view OPER, std::string_view NAME, std::span<char> TYP, std::span<char> TXT,
            std::span<int32_t> SCL, int& NPAR, std::span<float> PAR, int& STATUS);

// Reads at most 201 tabulated abscissae into FRQ and ordinates into AMP; N
// out the number of abscissae read. STATUS 0, or -1 when NAME does not
// exist (nothing read).
void ZUGFUA(std::string_view NAME, int& N, std::span<float> FRQ, std::span<float> AMP, int& STATUS);

// The address of the record of function NAME in the current directory, as
// ZUAFUN and ZUGFUA find it; JNOADR when there is none. For a reader that
// keeps what it read of a function while that record is not written.
int ZuFunctionRecord(std::string_view NAME);

// Stores N abscissae and ordinates of the existing function NAME in place
// of those it holds. STATUS 0, or -1 when NAME does not exist (nothing
// stored).
void ZUPFUA(std::string_view NAME, int N, std::span<const float> FRQ, std::span<const float> AMP, int& STATUS);

}  // namespace korvel
