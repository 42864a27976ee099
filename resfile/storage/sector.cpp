// Sector transfers of direct-access units and record transfers of
// sequential units, with the unit's physical length and transfer counter
// kept in its catalogue entry.
//
// A write that is not a whole number of sectors is rounded up; the words
// after the caller's data are written as zeros from a sector of our own, so
// the transfer never reads past the caller's buffer.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include "foundation/print/pages.h"
#include "foundation/text/chars.h"
#include "foundation/utility/files.h"
#include "foundation/utility/units.h"
#include "resfile/storage/cio.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/lines.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

// Routes IOUT00 and IINP00 through one checked body, SectorTransfer, while SectorWriteZeros first
// tries to extend the file and falls back on IOUT00. The sequential routines move one record of
// kE4 words at a time and keep a position in kE2 that counts from 1. Both sides share the entry's
// conventions: kE1 is the length when not negative and the negated furthest word reached when
// negative, and kE6 counts words unless it is negative, which turns counting off. An entry's
// length, position and counter change after the transfer has succeeded, so a failed one leaves
// them as they were.
std::string SystemErrorText(std::int64_t err) {
  std::array<char, 256> text{};
  ERRTXT(static_cast<int>(err), text);
  std::string_view view(text.data(), text.size());
  // The buffer starts as zeros, so the text ends at the first NUL; when there is none, find gives
  // npos and min falls back to the full 256 characters.
  view = view.substr(0, std::min(view.find('\0'), view.size()));
  return " " + std::string(PaddedTrim(view));
}

std::string IoStatusText(int iostat) {
  Chars<72> text;
  IOSTXT(iostat, text);
  return " " + std::string(text.trimmed());
}

// The line to the message log as it is, and to the print unit with its
// first five characters replaced by " *** ".
void LogAndPrint(const std::string& line) {
  MLGW00(line, static_cast<std::int64_t>(line.size()));
  std::string printed = line;
  // The messages start with five blanks for this: "     INDU equal 0" prints as " *** INDU equal
  // 0", with the columns after the mark unchanged.
  printed.replace(0, std::min<std::size_t>(5, printed.size()), " *** ");
  PrintErrorLine(printed);
}

// The error print of the argument checks.
std::int64_t ArgumentError(bool write, const std::string& line, std::int64_t result) {
  PrintIW(write ? " ** ERROR ** : Error detected in IOUT00 "
                : " ** ERROR ** : Error detected in IOUT00( module IINP00) ");
  LogAndPrint(line);
  // Handing the result back lets a check report and return in one statement: -1 for a refusal, 0
  // for the zero-word warning.
  return result;
}

// Reports a failed transfer in two lines, the call's figures and then the system's text for err.
// The caller gets its own status back, except when the disk is full.
std::int64_t TransferError(bool write, std::int64_t status, std::int64_t handle, std::int64_t address,
                           std::int64_t count, std::int64_t err) {
  EngineLine line("     ");
  if (write) {
    line.T("Error status from direct access CIO write:").I(status, 5).T(" File").I(handle, 10);
  } else {
    line.T("Error status from direct access CIO read:").I(status, 5).T(" File").I(handle, 5);
  }
  line.T(" Pointer").I(address, 15).T(" Length").I(count, 10).T(" Errno:").I(err, 10);
  PrintIW(write ? " *** ERROR ***  Error detected in IOUT00 "
                : " *** ERROR ***  Error detected in IOUT00( module IINP00) ");
  LogAndPrint(line.str());
  const std::string reason = SystemErrorText(err);
  MLGW00(reason, static_cast<std::int64_t>(reason.size()));
  PrintErrorLine(reason);
  // A full disk gets its own code, -7, which is also left in the engine's IERR; other failures do
  // not touch IERR here.
  if (err == ENOSPC) {
    EngineState().IERR() = -7;
    return -7;
  }
  return status;
}

// The shared body of IOUT00 and IINP00.
std::int64_t SectorTransfer(bool write, std::int64_t IUIDNT, std::int64_t NW, std::span<std::int64_t> readInto,
                            std::span<const std::int64_t> writeFrom, std::int64_t IADR, std::int64_t IUCNT) {
  StorageEngine& e = EngineState();
  // The sign of the identifier plays no part in choosing the entry: -12 and 12 address the same
  // one. The messages still show it as passed.
  const std::int64_t iu = IUIDNT < 0 ? -IUIDNT : IUIDNT;
  if (iu == 0) return ArgumentError(write, EngineLine("     INDU equal 0 ").I(IUIDNT, 10).str(), -1);
  // Must come before the first read of the entry. An IUCNT of 0 or less means that no entry is to
  // count this transfer.
  if (!e.HoldsEntry(iu) || (IUCNT > 0 && !e.HoldsEntry(IUCNT))) {
    return ArgumentError(write, EngineLine("     INDU beyond the work area ").I(IUIDNT, 10).str(), -1);
  }
  const std::int64_t sector = e.E(iu, kE4);
  // The sector size is tested first so that the remainder is never taken with a divisor of zero.
  if (sector <= 0 || IADR < 0 || IADR % sector != 0) {
    return ArgumentError(write, EngineLine("     Transfer address not at start of sector : ").I(IADR, 10).str(), -1);
  }
  if (NW == 0) return ArgumentError(write, "     Warning: Called with zero words", 0);
  const std::size_t given = write ? writeFrom.size() : readInto.size();
  if (NW < 0 || NW > static_cast<std::int64_t>(given)) {
    return ArgumentError(write, EngineLine("     Word count outside the buffer : ").I(NW, 10).str(), -1);
  }
  const std::int64_t handle = e.E(iu, kE7);
  std::int64_t err = 0, done = 0, count = NW;
  if (write) {
    // With sectors of 128 words, NW = 200 gives (200 / 128 + 1) * 128 = 256, so 56 zero words
    // follow the data. The result of a write can therefore exceed NW.
    if (NW % sector != 0) count = (NW / sector + 1) * sector;
    // A whole number of sectors goes out straight from the caller's buffer; the copy is made just
    // for a rounded write.
    if (count == NW) {
      CioWriteWords(handle, IADR, writeFrom.first(static_cast<std::size_t>(NW)), err, done);
    } else {
      std::vector<std::int64_t> padded(static_cast<std::size_t>(count), 0);
      std::copy_n(writeFrom.begin(), NW, padded.begin());
      CioWriteWords(handle, IADR, padded, err, done);
    }
    // A write that moved nothing is a failure, and -100 keeps its status from being the 0 that
    // callers get for a zero-word call.
    if (done == 0) done = -100;
    if (done <= 0) return TransferError(true, done, handle, IADR, count, err);
  } else {
    const std::int64_t length = e.E(iu, kE1);
    // A read is cut at the known end: with length 1000, IADR 896 and NW 256, count becomes 104.
    // Nothing left gives -3, the end-of-data result. A negative length is no limit, since it
    // records just how far transfers have reached so far.
    if (length >= 0 && IADR + NW > length) {
      count = length - IADR;
      if (count <= 0) return -3;
    }
    CIOTRF(handle, 2, IADR, count, readInto, err, done);
    // Zero words from a read means end of data, not an error, so nothing is printed.
    if (done == 0) return -3;
    if (done < 0) return TransferError(false, done, handle, IADR, count, err);
  }
  // The words are charged to entry IUCNT, which may differ from the unit's own, and include any
  // zeros added by rounding.
  if (IUCNT > 0 && e.E(IUCNT, kE6) >= 0) e.E(IUCNT, kE6) += done;
  std::int64_t& length = e.E(iu, kE1);
  // While the length is negative, reads push the mark out as well as writes: from -500, a transfer
  // of 128 words at 512 makes it -640. A length that is not negative grows by writes alone, as a
  // read cannot go past it.
  if (length < 0 && IADR + done > -length) {
    length = -(IADR + done);
  } else if (length >= 0 && write && IADR + done > length) {
    length = IADR + done;
  }
  return done;
}

// Prints and logs the failure with the text for iostat, then returns it as a negative number
// whatever its sign, so that callers can tell it from a word count.
std::int64_t SequentialFailure(std::string_view action, std::string_view statusText, std::int64_t unit, int iostat,
                               std::string_view errorLine) {
  const std::string line = EngineLine("     ").T(action).I(unit, 10).T(statusText).I(iostat, 10).str();
  PrintIW(errorLine);
  LogAndPrint(line);
  const std::string reason = IoStatusText(iostat);
  MLGW00(reason, static_cast<std::int64_t>(reason.size()));
  PrintErrorLine(reason);
  return iostat > 0 ? -iostat : iostat;
}

}  // namespace

std::int64_t IOUT00(std::int64_t IUIDNT, std::int64_t NW, std::span<const std::int64_t> BUF, std::int64_t IADR,
                    std::int64_t IUCNT) {
  return SectorTransfer(true, IUIDNT, NW, {}, BUF, IADR, IUCNT);
}

std::int64_t SectorWriteZeros(std::int64_t IUIDNT, std::int64_t NW, std::int64_t IADR) {
  StorageEngine& e = EngineState();
  const std::int64_t iu = IUIDNT < 0 ? -IUIDNT : IUIDNT;
  const std::int64_t sector = iu != 0 && e.HoldsEntry(iu) ? e.E(iu, kE4) : 0;
  if (sector > 0 && NW > 0 && IADR >= 0 && IADR % sector == 0 && e.E(iu, kE5) != kOrgSequential) {
    // Rounds up to whole sectors as the write path does: 200 words with sectors of 128 give 327 /
    // 128 * 128 = 256.
    const std::int64_t count = (NW + sector - 1) / sector * sector;
    const std::int64_t handle = e.E(iu, kE7);
    std::int64_t err = 0;
    // On success no zeros are passed from here, but the length must still be advanced just as
    // SectorTransfer would. False with err 0 means the shortcut did not apply, and the ordinary
    // write below does the work.
    if (CioZeroPastEnd(handle, IADR, count, err)) {
      std::int64_t& length = e.E(iu, kE1);
      if (length < 0 && IADR + count > -length) {
        length = -(IADR + count);
      } else if (length >= 0 && IADR + count > length) {
        length = IADR + count;
      }
      return count;
    }
    if (err != 0) return TransferError(true, -1, handle, IADR, count, err);
  }
  // Words inside the file, and every refusal of the arguments, as IOUT00.
  const std::vector<std::int64_t> zeros(static_cast<std::size_t>(std::max<std::int64_t>(NW, 0)), 0);
  return IOUT00(IUIDNT, NW, zeros, IADR, 0);
}

std::int64_t IINP00(std::int64_t IUIDNT, std::int64_t NW, std::span<std::int64_t> BUF, std::int64_t IADR,
                    std::int64_t IUCNT) {
  return SectorTransfer(false, IUIDNT, NW, BUF, {}, IADR, IUCNT);
}

std::int64_t ITPI00(std::int64_t IUIDNT, std::span<std::int64_t> BUF) {
  StorageEngine& e = EngineState();
  if (!e.HoldsEntry(IUIDNT)) return -1;
  const std::int64_t nws = e.E(IUIDNT, kE4);
  const std::int64_t unit = e.E(IUIDNT, kE3);
  // Reads at most one record and no more than BUF holds; a negative record size is taken as 0
  // before the conversion to an unsigned size.
  const auto words = std::min<std::size_t>(static_cast<std::size_t>(std::max<std::int64_t>(nws, 0)), BUF.size());
  const int iostat = UnitReadRecord(static_cast<std::int32_t>(unit), std::as_writable_bytes(BUF.first(words)));
  if (iostat != 0) {
    return SequentialFailure("Error reading on unit:", ". Status is:", unit, iostat,
                             " *** ERROR ***  Error detected in ITPI00");
  }
  if (e.E(IUIDNT, kE6) >= 0) e.E(IUIDNT, kE6) += nws;
  std::int64_t& length = e.E(IUIDNT, kE1);
  std::int64_t& position = e.E(IUIDNT, kE2);
  // The position is that of the next word, so the last word read is position + nws - 1: from 1
  // with 80-word records that is 80, and the position then moves to 81.
  if (length < 0 && position + nws - 1 > -length) length = -(position + nws - 1);
  position += nws;
  return nws;
}

std::int64_t ITPO00(std::int64_t IUIDNT, std::span<const std::int64_t> BUF) {
  StorageEngine& e = EngineState();
  if (!e.HoldsEntry(IUIDNT)) return -1;
  const std::int64_t nws = e.E(IUIDNT, kE4);
  const std::int64_t unit = e.E(IUIDNT, kE3);
  // Checked before first() is called, because a span must not be asked for more words than it has.
  // The refusal takes the same reporting path as a failed write.
  if (nws < 0 || nws > static_cast<std::int64_t>(BUF.size())) {
    return SequentialFailure("Error writing on unit : ", ". Status is :", unit, kIoOutputOverflowsRecord,
                             " *** ERROR ***  Error detected in ITPO00");
  }
  const int iostat =
      UnitWriteRecord(static_cast<std::int32_t>(unit), std::as_bytes(BUF.first(static_cast<std::size_t>(nws))));
  if (iostat != 0) {
    return SequentialFailure("Error writing on unit : ", ". Status is :", unit, iostat,
                             " *** ERROR ***  Error detected in ITPO00");
  }
  if (e.E(IUIDNT, kE6) >= 0) e.E(IUIDNT, kE6) += nws;
  std::int64_t& position = e.E(IUIDNT, kE2);
  position += nws;
  // The record just written becomes the last one, even when longer data was known before. Writing
  // 80 words at position 81 leaves position 161 and length 160, no longer negative.
  e.E(IUIDNT, kE1) = position - 1;
  return nws;
}

std::int64_t ITPR00(std::int64_t IUIDNT) {
  StorageEngine& e = EngineState();
  if (!e.HoldsEntry(IUIDNT)) return -1;
  const std::int64_t unit = e.E(IUIDNT, kE3);
  const int iostat = UnitRewind(static_cast<std::int32_t>(unit));
  if (iostat != 0) {
    return SequentialFailure("Error rewinding unit:", ". Status is:", unit, iostat,
                             "  ** ERROR **   Error detected in ITPR00");
  }
  // Back to the first word; the length stays, as rewinding does not change the data.
  e.E(IUIDNT, kE2) = 1;
  return 0;
}

std::int64_t ITPB00(std::int64_t IUIDNT) {
  StorageEngine& e = EngineState();
  if (!e.HoldsEntry(IUIDNT)) return -1;
  const std::int64_t unit = e.E(IUIDNT, kE3);
  const int iostat = UnitBackspace(static_cast<std::int32_t>(unit));
  if (iostat != 0) {
    return SequentialFailure("Error backspaceing unit:", ". Status is:", unit, iostat,
                             "  ** ERROR **  Error detected in ITPB00");
  }
  std::int64_t& position = e.E(IUIDNT, kE2);
  position -= e.E(IUIDNT, kE4);
  // Backspacing at the start leaves the position at 1: 1 - 80 would otherwise give -79.
  if (position <= 0) position = 1;
  return 0;
}

std::int64_t IBEG00(std::int64_t IUIDNT) {
  if (!EngineState().HoldsEntry(IUIDNT)) return -1;
  // Zero both clears the counter and turns counting on, as the transfers add to any counter that
  // is not negative.
  EngineState().E(IUIDNT, kE6) = 0;
  return 0;
}

std::int64_t IWAT00(std::int64_t IUIDNT) {
  if (!EngineState().HoldsEntry(IUIDNT)) return -1;
  // A negative counter stops the transfers from adding to it until IBEG00 sets it to 0 again.
  EngineState().E(IUIDNT, kE6) = -1;
  return 0;
}

std::int64_t ICHK00(std::int64_t IUIDNT, std::int64_t IUCNT) {
  StorageEngine& e = EngineState();
  const std::int64_t iu = IUIDNT < 0 ? -IUIDNT : IUIDNT;
  if (!e.HoldsEntry(iu) || !e.HoldsEntry(IUCNT)) return -1;
  // The unit's own counter decides whether there is anything to report, while the count is taken
  // from IUCNT's entry and reset there, so each call gives the words since the last one.
  if (e.E(iu, kE6) < 0) return 0;
  const std::int64_t count = e.E(IUCNT, kE6);
  e.E(IUCNT, kE6) = 0;
  return count;
}

std::int64_t ICLO00(std::int64_t IUIDNT) {
  StorageEngine& e = EngineState();
  if (!e.HoldsEntry(IUIDNT)) return -1;
  // Sequential units and direct-access files are closed through different layers. The result tells
  // whether the entry was held, not how the close went.
  if (e.E(IUIDNT, kE5) == kOrgSequential) {
    UnitClose(static_cast<std::int32_t>(e.E(IUIDNT, kE7)));
    return 0;
  }
  std::int64_t err = 0, res = 0;
  CIOCLS(e.E(IUIDNT, kE7), err, res);
  return 0;
}

std::int64_t ILNG00(std::int64_t IUIDNT) {
  StorageEngine& e = EngineState();
  if (!e.HoldsEntry(IUIDNT)) return -1;
  // Asking for the length also restarts a running count; a counter that is turned off stays off.
  if (e.E(IUIDNT, kE6) >= 0) e.E(IUIDNT, kE6) = 0;
  const std::int64_t length = e.E(IUIDNT, kE1);
  return length < 0 ? -length : length;
}

std::int64_t IDRW00(std::int64_t MODE, std::int64_t UNIT, std::int64_t IREC, std::span<std::int64_t> BUF,
                    std::int64_t N) {
  // Mode 1 writes and mode 2 reads; the unit is addressed directly, without a catalogue entry, so
  // no length or counter is updated.
  if (MODE != 1 && MODE != 2) return -999;
  if (N < 0 || N > static_cast<std::int64_t>(BUF.size())) return kIoOutputOverflowsRecord;
  const auto words = BUF.first(static_cast<std::size_t>(N));
  const auto unit = static_cast<std::int32_t>(UNIT);
  if (MODE == 1) return UnitWriteDirect(unit, IREC, std::as_bytes(words));
  const int iostat = UnitReadDirect(unit, IREC, std::as_writable_bytes(words));
  // Both statuses become -3, the value IINP00 gives at end of data. Others are returned as they
  // are, positive ones included, unlike in the sequential routines.
  if (iostat == -1 || iostat == 36) return -3;
  return iostat;
}

}  // namespace korvel
