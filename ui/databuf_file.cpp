// Listings of the current data buffer: the commented text file (written for
// inspection, never read back) and the plain dump.
#include <cstdio>
#include <string>

#include "foundation/text/chars.h"
#include "foundation/text/str.h"
#include "foundation/utility/dates.h"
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

std::string QuoteIfBlank(const std::string& text) { return StrQuoteIfBlank(text, '"').value_or(text); }

// Opens the listing's stream; standard output for no file. Files are
// written in binary mode so that lines end in a line feed on every system.
std::FILE* OpenListing(StrArg file, const char* mode) {
  if (!file) return stdout;
  return std::fopen(std::string(file.view()).c_str(), mode);
}

void CloseListing(StrArg file, std::FILE* stream) {
  if (file) std::fclose(stream);
  else std::fflush(stream);
}

void WriteEntry(std::FILE* out, const BfEntry& e) {
  const std::string type = BfTypeName(e.type).value_or("???");
  std::fprintf(out, "%4s %s", type.c_str(), QuoteIfBlank(e.key).c_str());
  switch (e.type) {
    case kBfInt: std::fprintf(out, " %d\n", e.ival); return;
    case kBfRea: std::fprintf(out, " %.10g\n", static_cast<double>(e.rval)); return;
    case kBfDbl: std::fprintf(out, " %.15g\n", e.dval); return;
    case kBfTxt:
      std::fprintf(out, " %s\n", e.tval ? QuoteIfBlank(*e.tval).c_str() : "\"\"");
      return;
    default: break;
  }
  std::fprintf(out, "%6d\n", e.count);
  for (int32_t i = 0; i < e.count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    switch (e.type) {
      case kBfIvc: std::fprintf(out, "     %d\n", e.ivec[k]); break;
      case kBfRvc: std::fprintf(out, "     %.10g\n", static_cast<double>(e.rvec[k])); break;
      case kBfDvc: std::fprintf(out, "     %.15g\n", e.dvec[k]); break;
      case kBfTvc: std::fprintf(out, "     \"%s\"\n", e.tvec[k].c_str()); break;
      default: break;
    }
  }
}

void DumpEntry(std::FILE* out, const BfEntry& e) {
  std::fprintf(out, "  %s :\n", e.key.c_str());
  for (int32_t i = 0; i < e.count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    switch (e.type) {
      case kBfInt: std::fprintf(out, "      %d\n", e.ival); break;
      case kBfIvc: std::fprintf(out, "      %d\n", e.ivec[k]); break;
      case kBfRea: std::fprintf(out, "      %.10g\n", static_cast<double>(e.rval)); break;
      case kBfRvc: std::fprintf(out, "      %.10g\n", static_cast<double>(e.rvec[k])); break;
      case kBfDbl: std::fprintf(out, "      %.15g\n", e.dval); break;
      case kBfDvc: std::fprintf(out, "      %.15g\n", e.dvec[k]); break;
      case kBfTxt: std::fprintf(out, "      %s\n", e.tval ? e.tval->c_str() : ""); break;
      case kBfTvc: std::fprintf(out, "      %s\n", e.tvec[k].c_str()); break;
      default: break;
    }
  }
}

}  // namespace

void BfBufWrite(StrArg file) {
  BfEnsureDefault();
  const BfBuffer* buffer = BfCurrentBuffer();
  if (buffer == nullptr) {
    uimsg::Put("Cannot write buffer contents. No current buffer.");
    return;
  }
  std::FILE* out = OpenListing(file, "wb");
  if (out == nullptr) {
    char line[600];
    std::snprintf(line, sizeof line, "Cannot open %s for write access.", std::string(file.view()).c_str());
    uimsg::Put(line);
    uimsg::Put("Cannot write buffer contents.");
    BfContext() = BfErrorContext{};
    BfError("BfBufWrite", -11);
    return;
  }
  std::fprintf(out, "%% Format:  TYP key value            for INT DBL REA TXT\n");
  std::fprintf(out, "%%     or:  TYP key nval\n");
  std::fprintf(out, "%%          one value per line       for IVC DVC RVC TVC\n");
  std::fprintf(out, "%%     or:  %% Comment text, not allowed within xVC data\n");
  std::fprintf(out, "%%\n");
  std::fprintf(out, "%% Written %s %s", DateText().c_str(), TimeText().c_str());
  if (file) std::fprintf(out, " to: %s", std::string(file.view()).c_str());
  std::fprintf(out, "\n%%\n");
  for (const BfEntry& e : buffer->entries) WriteEntry(out, e);
  std::fprintf(out, "%% End of data\n");
  CloseListing(file, out);
}

void BfBufDump(StrArg file, int append) {
  BfEnsureDefault();
  const BfBuffer* buffer = BfCurrentBuffer();
  if (buffer == nullptr) {
    uimsg::Put("Cannot dump buffer contents. No current buffer.");
    return;
  }
  std::FILE* out = OpenListing(file, append != 0 ? "a+b" : "wb");
  if (out == nullptr) {
    char line[600];
    std::snprintf(line, sizeof line, "Cannot open %s for write access.", std::string(file.view()).c_str());
    uimsg::Put("Cannot dump buffer contents.");
    uimsg::Put(line);
    BfContext() = BfErrorContext{};
    BfError("BfBufDump", -11);
    return;
  }
  for (const BfEntry& e : buffer->entries) DumpEntry(out, e);
  CloseListing(file, out);
}

}  // namespace korvel
