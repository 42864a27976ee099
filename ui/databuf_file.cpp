// Listings of the current data buffer: the commented text file (written for
// inspection, never read back) and the plain dump.
#include <cstdio>
#include <string>

#include "foundation/text/chars.h"
#include "foundation/text/printf.h"
#include "foundation/text/str.h"
#include "foundation/utility/dates.h"
#include "foundation/utility/units.h"
#include "platform/textfile.h"
#include "ui/databuf.h"
#include "ui/databuf_internal.h"
#include "ui/ui_msg.h"

namespace korvel {
namespace {

// Current date and time for the file heading, each read into a field of
// 19 characters and trimmed.
std::string DateText() {
  Chars<19> text;
  DATTXT(text);
  return text.str();
}

std::string TimeText() {
  Chars<19> text;
  TIMTXT(text);
  return text.str();
}

// StrQuoteIfBlank may give no value; the text then goes out as it is.
std::string QuoteIfBlank(const std::string& text) { return StrQuoteIfBlank(text, '"').value_or(text); }

// A listing is made as one text and written at once: into the named file
// through the file layer, or to standard output for no file.
bool WriteListing(StrArg file, const std::string& text, bool append) {
  // Standard output ends with true here, so the failure branches of the callers run only with a
  // file name present and may use file.view().
  if (!file) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return true;
  }
  platform::TextFile out;
  int err = 0;
  const auto mode = append ? platform::TextFile::Mode::kAppend : platform::TextFile::Mode::kReplace;
  // The steps run left to right and stop at the first failure, so nothing is written to a file
  // that did not open. Close counts too: a listing is done only once the file has closed without
  // error.
  return out.Open(NativePath(std::string(file.view())), mode, err) && out.Write(text, err) && out.Close(err);
}

void WriteEntry(std::string& out, const BfEntry& e) {
  const std::string type = BfTypeName(e.type).value_or("???");
  out += StrPrintf("%4s %s", type.c_str(), QuoteIfBlank(e.key).c_str());
  switch (e.type) {
    case kBfInt: out += StrPrintf(" %d\n", e.ival); return;
    // Ten digits show the stored single-precision value and not the number once put: 0.1 comes out
    // as 0.1000000015.
    case kBfRea: out += StrPrintf(" %.10g\n", static_cast<double>(e.rval)); return;
    case kBfDbl: out += StrPrintf(" %.15g\n", e.dval); return;
    // An absent text is written as a pair of quotes, so the value column is never missing.
    case kBfTxt: out += StrPrintf(" %s\n", e.tval ? QuoteIfBlank(*e.tval).c_str() : "\"\""); return;
    default: break;
  }
  // An IVC under key N with values 3 and 4 gives " IVC N     2", then 3 and 4 on lines of their
  // own. With count 0 this line ends the entry.
  out += StrPrintf("%6d\n", e.count);
  for (int32_t i = 0; i < e.count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    switch (e.type) {
      case kBfIvc: out += StrPrintf("     %d\n", e.ivec[k]); break;
      case kBfRvc: out += StrPrintf("     %.10g\n", static_cast<double>(e.rvec[k])); break;
      case kBfDvc: out += StrPrintf("     %.15g\n", e.dvec[k]); break;
      case kBfTvc: out += StrPrintf("     \"%s\"\n", e.tvec[k].c_str()); break;
      default: break;
    }
  }
}

void DumpEntry(std::string& out, const BfEntry& e) {
  out += StrPrintf("  %s :\n", e.key.c_str());
  // Scalars pass through this loop as well, relying on their count of 1. For vectors count must
  // not exceed the size of the value vector, as the elements are indexed unchecked.
  for (int32_t i = 0; i < e.count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    switch (e.type) {
      case kBfInt: out += StrPrintf("      %d\n", e.ival); break;
      case kBfIvc: out += StrPrintf("      %d\n", e.ivec[k]); break;
      case kBfRea: out += StrPrintf("      %.10g\n", static_cast<double>(e.rval)); break;
      case kBfRvc: out += StrPrintf("      %.10g\n", static_cast<double>(e.rvec[k])); break;
      case kBfDbl: out += StrPrintf("      %.15g\n", e.dval); break;
      case kBfDvc: out += StrPrintf("      %.15g\n", e.dvec[k]); break;
      case kBfTxt: out += StrPrintf("      %s\n", e.tval ? e.tval->c_str() : ""); break;
      case kBfTvc: out += StrPrintf("      %s\n", e.tvec[k].c_str()); break;
      default: break;
    }
  }
}

}  // namespace

void BfBufWrite(StrArg file) {
  // Makes "DEFAULT" current when no buffer is, so a listing can be asked for before any other
  // buffer call.
  BfEnsureDefault();
  const BfBuffer* buffer = BfCurrentBuffer();
  if (buffer == nullptr) {
    uimsg::Put("Cannot write buffer contents. No current buffer.");
    return;
  }
  // The whole listing is built before the file is touched; WriteListing then replaces any earlier
  // contents in one go.
  std::string out;
  out += "% Format:  TYP key value            for INT DBL REA TXT\n";
  out += "%     or:  TYP key nval\n";
  out += "%          one value per line       for IVC DVC RVC TVC\n";
  out += "%     or:  % Comment text, not allowed within xVC data\n";
  out += "%\n";
  out += "% Written " + DateText() + " " + TimeText();
  if (file) out += " to: " + std::string(file.view());
  out += "\n%\n";
  for (const BfEntry& e : buffer->entries) WriteEntry(out, e);
  out += "% End of data\n";
  if (!WriteListing(file, out, false)) {
    uimsg::Put("Cannot open " + std::string(file.view()) + " for write access.");
    uimsg::Put("Cannot write buffer contents.");
    // Clears what an earlier operation left in the shared context, so that the report does not
    // carry its key or type names.
    BfContext() = BfErrorContext{};
    BfError("BfBufWrite", -11);
  }
}

void BfBufDump(StrArg file, int append) {
  BfEnsureDefault();
  const BfBuffer* buffer = BfCurrentBuffer();
  if (buffer == nullptr) {
    uimsg::Put("Cannot dump buffer contents. No current buffer.");
    return;
  }
  std::string out;
  // The entries go out in insertion order, by a loop of its own that leaves the walk cursor of the
  // buffer alone.
  for (const BfEntry& e : buffer->entries) DumpEntry(out, e);
  if (!WriteListing(file, out, append != 0)) {
    uimsg::Put("Cannot dump buffer contents.");
    uimsg::Put("Cannot open " + std::string(file.view()) + " for write access.");
    BfContext() = BfErrorContext{};
    BfError("BfBufDump", -11);
  }
}

}  // namespace korvel
