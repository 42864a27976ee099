// The conversion road: a formatted or unformatted results file brought into
// a direct-access file record by record. A record longer than the work array
// is delivered by GREC73 in part; its rest is read with GREM73 and written
// with PREM73 into the same record, so that every record arrives whole.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "resfile/records/gres_core.h"
#include "resfile/records/grec.h"
#include "resfile/records/grem.h"
#include "resfile/records/records.h"
#include "resfile/records/toolkit_lines.h"
#include "resfile/records/writer.h"
#include "resfile/records/writer_internal.h"

namespace korvel {

namespace {

// The words one GREM73 call delivered of the rest of a record.
std::int64_t Delivered(SequentialForm form, std::int32_t status, std::int32_t NWR, std::int32_t NREC,
                       std::int32_t IPREC) {
  if (form != SequentialForm::Lines) return NWR;
  if (status == kRecLongerThanBuffer) return NREC;
  if (status == kRecPointerOutsideRecord) return 0;  // the record had no further line
  return std::max<std::int64_t>(0, NWR - (IPREC - 1));
}

// Reads the next stretch of the cut record into `work`; the words read
// (0 when the record is done), or a negative status.
std::int64_t ReadRest(const std::string& name, SequentialForm form, std::int32_t IPREC, std::span<float> work,
                      bool& more) {
  std::int32_t nwr = 0, nrec = static_cast<std::int32_t>(work.size()), st = 0;
  GREM73(name, nwr, {}, 0, IPREC, work, nrec, st);
  if (st < 0) return st;
  more = st == kRecLongerThanBuffer;
  return Delivered(form, st, nwr, nrec, IPREC);
}

// The rest of a record GREC73 delivered in part (`delivered` words in
// RECORD), put into the output: the status (0, or negative).
std::int32_t ContinueRecord(const std::string& name, std::span<float> RECORD, std::int32_t delivered) {
  std::int32_t idgr = 0, nref = 0, irec = 0, look = 0;
  LKDG73(name, idgr, nref, irec, look);
  const SequentialForm form = ContinuationForm(name, irec);
  const std::int64_t room = static_cast<std::int64_t>(RECORD.size());
  if (form == SequentialForm::Description || delivered <= 0) {
    // GREC73 reads a text description whole: the lines beyond the array are
    // gone, so the record is refused rather than put in part.
    WriterLine(IWLine("     Record is too long to fit in record array. IDGR: ").T(name).I(room, 8).str());
    return -kRecLongerThanBuffer;
  }
  // The pieces that follow in the file: an unformatted file's blocks of
  // IRECSZ values (a wave-load body is one record) must fit the work array.
  const FileSlot& in = RecordsState().Slot(RecordsState().IINP);
  std::int64_t piece = in.IRECSZ;
  const std::string_view trimmed = PaddedTrim(name);
  if (trimmed == "BNWALO" || trimmed == "BEWALO1") piece = RoundWord(in.pendingValues[0]);
  std::vector<float> larger;
  std::span<float> work = RECORD;
  if (PaddedTrim(in.FTYPE.view()) == "UNFORMATTED" && piece > room) {
    // A piece beyond any sensible record is damage, not a record.
    if (piece > kLargestRecord) {
      WriterLine(IWLine("     Record is too long to fit in record array. IDGR: ").T(name).I(piece, 12).str());
      return -kRecLongerThanBuffer;
    }
    larger.assign(static_cast<std::size_t>(piece), 0.0f);
    work = larger;
  }
  if (irec == 5) {
    // A chained record is placed in its chain once, whole: PREM73 could
    // only reach the chain's first record.
    std::vector<float> whole(RECORD.begin(), RECORD.begin() + delivered);
    for (bool more = true; more;) {
      more = false;
      const std::int64_t got = ReadRest(name, form, static_cast<std::int32_t>(whole.size()) + 1, work, more);
      if (got < 0) return static_cast<std::int32_t>(got);
      whole.insert(whole.end(), work.begin(), work.begin() + got);
      if (got == 0) break;
    }
    whole[0] = static_cast<float>(whole.size());
    std::int32_t nw = static_cast<std::int32_t>(whole.size()), lrec = nw, put = 0;
    PRES73(name, nw, whole, lrec, put);
    return std::min(put, 0);
  }
  // The reference values, taken before the work array is reused.
  int words[3] = {0, 0, 0};
  ReferenceWords(nref, irec, words);
  std::vector<std::int32_t> refs;
  for (int k = 0; k < nref && k < 3; ++k) {
    const std::int64_t w = words[k];
    refs.push_back(
        w >= 1 && w <= delivered ? static_cast<std::int32_t>(RoundWord(RECORD[static_cast<std::size_t>(w - 1)])) : 0);
  }
  // Counted and text records announce their length in word 1: the record
  // gets its whole area now. Line records grow as their lines come.
  const std::int32_t length = form == SequentialForm::Lines
                                  ? delivered
                                  : static_cast<std::int32_t>(std::max<std::int64_t>(RoundWord(RECORD[0]), delivered));
  std::int32_t lrec = delivered, put = 0;
  PRES73(name, length, RECORD, lrec, put);
  if (put < 0) return put;
  const bool skip = put == kRecAlreadyEstablished;  // already in the output: the rest is read past
  std::int32_t next = delivered + 1;
  for (bool more = true; more;) {
    more = false;
    const std::int64_t got = ReadRest(name, form, next, work, more);
    if (got < 0) return static_cast<std::int32_t>(got);
    if (got == 0) break;
    if (!skip) {
      std::int32_t nrec = static_cast<std::int32_t>(got), st = 0;
      PREM73(name, next + nrec - 1, refs, nref, next, work, nrec, st);
      if (st < 0) return st;
    }
    next += static_cast<std::int32_t>(got);
  }
  return 0;
}

}  // namespace

void CopyResultsRecords(std::span<float> RECORD, std::int64_t& NCOPY, std::int32_t& IERR) {
  CopyResultsRecords(RECORD, NCOPY, IERR, {}, 0);
}

void CopyResultsRecords(std::span<float> RECORD, std::int64_t& NCOPY, std::int32_t& IERR,
                        const std::function<void(std::int64_t)>& progress, std::int64_t every) {
  struct Final {
    const std::function<void(std::int64_t)>& progress;
    const std::int64_t& count;
    ~Final() {
      if (progress) progress(count);
    }
  } atEnd{progress, NCOPY};
  auto copied = [&] {
    ++NCOPY;
    if (progress && every > 0 && NCOPY % every == 0) progress(NCOPY);
  };
  NCOPY = 0;
  IERR = 0;
  const std::string in(InputKind()), out(OutputKind());
  if ((in != "FORMATTED" && in != "UNFORMATTED") || out != "GRAMEK") {
    IERR = -kRecImpossibleFileType;
    WriterLine("     Impossible file type for operation. " + in + " " + out);
    return;
  }
  const std::int32_t room = static_cast<std::int32_t>(RECORD.size());
  for (;;) {
    Chars<8> name;
    std::int32_t nwg = 0, lrec = room, st = 0;
    GREC73(name.span(), nwg, RECORD, lrec, st);
    if (st == kRecEndOfFile || st == kRecEndOfSuperelement || st == -kRecEndOfFile) return;
    if (st == kRecPrecisionChanged) continue;
    if (st == kRecLongerThanBuffer) {
      // GREC73 gave back the words that fit; the rest follows.
      const std::int32_t done = ContinueRecord(std::string(TypeName8(name.view())), RECORD, lrec);
      if (done < 0) {
        IERR = done;
        return;
      }
      copied();
      continue;
    }
    if (st < 0) {
      IERR = st;
      return;
    }
    std::int32_t put = 0;
    std::int32_t given = nwg;
    PRES73(name.view(), nwg, RECORD, given, put);
    if (put < 0) {
      IERR = put;
      return;
    }
    copied();
  }
}

ConversionOutcome ConvertResultsFile(const ResultsConversion& c) {
  ConversionOutcome outcome;
  const char* kind = c.formatted ? "FORMATTED" : "UNFORMATTED";
  auto failed = [&](std::int32_t status) {
    outcome.status = status;
    Chars<60> text;
    GERR73(status, text.span());
    outcome.message = std::string(text.trimmed());
    return outcome;
  };
  if (c.inputUnit <= 0 || c.scratchFile <= 0) return failed(-kRecImpossibleFileType);
  std::int32_t in = c.inputUnit, out = c.scratchFile, ierr = 0;
  FDEF73(in, kind, out, "GRAMEK", c.printSwitch, ierr);
  if (ierr < 0 || ierr == kRecUntextedFault) return failed(ierr < 0 ? ierr : -kRecUntextedFault);
  std::vector<float> work(static_cast<std::size_t>(std::max<std::int64_t>(c.workWords, 256)));
  CopyResultsRecords(work, outcome.records, ierr, c.progress, c.progressEvery);
  // The input's slot is given back whatever the outcome.
  std::int32_t gone = -c.inputUnit, keep = c.scratchFile, released = 0;
  FDEF73(gone, kind, keep, "GRAMEK", c.printSwitch, released);
  if (ierr < 0) return failed(ierr);
  in = c.scratchFile;
  out = c.scratchFile;
  FDEF73(in, "GRAMEK", out, "GRAMEK", c.printSwitch, ierr);
  if (ierr < 0) return failed(ierr);
  return outcome;
}

}  // namespace korvel
