// GTXT73 (see gtxt.h). The record is read cut to 1024 words; the text items
// are decoded only from the words actually delivered, so a record cut short
// or a header word claiming more words than there are ends in -kRecReferenceTooLarge rather
// than a read past the buffer.
#include "resfile/records/gtxt.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "resfile/records/gres.h"
#include "resfile/records/records.h"
#include "resfile/records/toolkit_lines.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

// Fetches one text record through GRES73 into a local buffer, asks LKDG73 for the type's layout
// and unpacks the name and text lines into the caller's arrays. The items lie end to end and each
// one's header word gives its length, so Decoder must take them in order, carrying its position
// from one to the next. When an item cannot be decoded, Decoder sets and reports IERR, and GTXT73
// sets the line counts back to zero.
constexpr std::int32_t kTextBuffer = 1024;

void ClosingLine(std::int32_t ierr) { WriteIW(IWLine(" *** ERROR RETURN FROM GTXT73, ERROR FLAG =").I(ierr, 6)); }

// A cursor over the delivered words. The bounds are tested against nwr alone, so nwr must not
// exceed the size of record; ipb moves only when an item was decoded.
struct Decoder {
  std::span<const float> record;  // the words delivered
  std::int32_t nwr = 0;
  std::int64_t ipb = 1;  // word position of the next item
  std::string_view name;
  std::int64_t iprsw = 0;

  // Decodes the next item into `out`; false (with the report) when the
  // record's words do not hold it.
  bool Next(std::span<char> out, std::int32_t line, std::int32_t& IERR) {
    std::array<std::int32_t, 64> words{};
    std::int64_t nw = 0;
    if (ipb >= 1 && ipb <= nwr) {
      const auto header = std::bit_cast<std::int32_t>(record[static_cast<std::size_t>(ipb - 1)]);
      // The item's words are raw integer bits held in a float array, hence the bit cast and no
      // rounding. The remainder is the item's length including this header word: 1283 gives 3. A
      // negative header gives no positive length and fails the next test.
      nw = header % 256;
    }
    // A position past the record leaves nw at 0 and is refused here too. With 1024 words
    // delivered, an item at 1020 may have 5 words but not 6; the last test keeps the copy inside
    // the 64-word array.
    if (nw < 1 || ipb + nw - 1 > nwr || nw > static_cast<std::int64_t>(words.size())) {
      IERR = -kRecReferenceTooLarge;
      WriteIW(IWLine("     Error decoding Text record, IDGR:").T(name));
      WriteIW(IWLine("     IPB").I(ipb, 8).T(" NWR").I(nwr, 8).T(" TNAME"));
      WriteIW(IWLine("     ILINE").I(line, 8));
      ClosingLine(IERR);
      return false;
    }
    for (std::int64_t k = 0; k < nw; ++k)
      words[static_cast<std::size_t>(k)] = std::bit_cast<std::int32_t>(record[static_cast<std::size_t>(ipb - 1 + k)]);
    std::array<char, 80> text;
    text.fill(' ');
    std::int64_t nchar = 0;
    std::int64_t used = 0;
    // Mode 2 turns words into characters, the reverse of the mode 1 with which PHED73 packs a
    // name.
    CNVT02(text, nchar, std::span<std::int32_t>(words.data(), static_cast<std::size_t>(nw)), used, 2);
    std::fill(out.begin(), out.end(), ' ');
    const std::size_t n = std::min<std::size_t>(out.size(), static_cast<std::size_t>(std::max<std::int64_t>(0, nchar)));
    std::copy_n(text.begin(), n, out.begin());
    if (static_cast<std::size_t>(nchar) > out.size() && iprsw > 1) WriteIW("     Data group longer than buffer.");
    if (iprsw > 1)
      WriteIW(
          IWLine("     ").T(std::string_view(text.data(), static_cast<std::size_t>(std::max<std::int64_t>(0, nchar)))));
    // Steps by the header's length rather than by what CNVT02 reports as used, which keeps the
    // position on an item boundary.
    ipb += nw;
    return true;
  }
};

// Counts are stored as float values, unlike the text items. A count word that was not delivered
// reads as 0 and so announces no lines.
int Rounded(const std::array<float, kTextBuffer>& r, std::int32_t nwg, int word) {
  return word <= nwg ? static_cast<int>(std::lround(r[static_cast<std::size_t>(word - 1)])) : 0;
}

}  // namespace

void GTXT73(std::string_view TYPNAM, std::span<const std::int32_t> IREF, std::int32_t NIREF, std::span<char> TNAME,
            std::int32_t& NNAME, std::int32_t MAXLIN, std::span<char> TEXT, std::size_t lineLength, std::int32_t& NLINE,
            std::int32_t& IERR) {
  RecordLayerState& s = RecordsState();
  const std::string_view name = TYPNAM.substr(0, std::min<std::size_t>(8, TYPNAM.size()));
  // Cleared before the first exit, so an early return announces no lines, though TNAME and TEXT
  // keep what they held.
  NNAME = 0;
  NLINE = 0;
  if (PaddedTrim(InputKind()) != "GRAMEK") {
    IERR = -kRecImpossibleFileType;
    WriteIW(IWLine("     Impossible file type for operation.").T(InputKind()));
    ClosingLine(IERR);
    return;
  }
  if (s.IPRSW > 3) {
    IWLine line("     GTXT73, IDGR: ");
    line.T(name);
    for (std::int32_t k = 0; k < std::max(1, NIREF) && static_cast<std::size_t>(k) < IREF.size(); ++k)
      line.I(IREF[static_cast<std::size_t>(k)], 8);
    WriteIW(line);
  }
  std::array<float, kTextBuffer> record{};
  std::int32_t nwg = 0;
  GRES73(name, nwg, IREF, NIREF, record, kTextBuffer, IERR);
  if (IERR < 0) {
    ClosingLine(IERR);
    return;
  }
  // A record that does not exist is an ordinary answer: the positive status goes back without a
  // closing line.
  if (IERR == kRecReferenceOutsideTable || IERR == kRecEmpty || IERR == kRecNoPointerTable) return;
  std::int32_t idgr = 0, nref = 0, irec = 0;
  LKDG73(name, idgr, nref, irec, IERR);
  if (idgr == 0) {
    IERR = kRecNoPointerTable;
    if (s.IPRSW > 0) WriteIW(IWLine("     Pointer table does not exist, IDGR:").T(name));
    return;
  }
  if (irec != 4) {
    IERR = -kRecUnsupportedGroupType;
    WriteIW("     Impossible data group type.");
    ClosingLine(IERR);
    return;
  }
  // Drops what GRES73 and LKDG73 left in IERR, so a record cut to the buffer or a chained one
  // still ends in 0 if its items decode.
  IERR = 0;
  // The room is the smaller of MAXLIN and the whole lines TEXT can hold: 800 characters at 72 a
  // line give 11, even when MAXLIN is 20. Testing lineLength first also avoids a division by zero.
  const std::int32_t lines =
      MAXLIN > 0 && lineLength > 0
          ? static_cast<std::int32_t>(std::min<std::size_t>(static_cast<std::size_t>(MAXLIN), TEXT.size() / lineLength))
          : 0;
  auto element = [&](std::int32_t i) { return TEXT.subspan(static_cast<std::size_t>(i) * lineLength, lineLength); };
  Decoder d{std::span<const float>(record.data(), static_cast<std::size_t>(std::max(0, nwg))), std::max(0, nwg), 1,
            name, s.IPRSW};
  if (nref == 0) {
    const int nl = Rounded(record, nwg, 4);
    NLINE = std::max(0, std::min(nl, lines));
    if (nl > lines && s.IPRSW > 1) WriteIW("     Data group longer than buffer.");
    d.ipb = 6;
    for (std::int32_t i = 0; i < NLINE; ++i) {
      // Lines decoded before the failure stay in TEXT, but the zero count tells the caller not to
      // use them.
      if (!d.Next(element(i), i + 1, IERR)) return NLINE = 0, void();
    }
    return;
  }
  if (nref != 1) return;
  // With one reference value the counts are held in hundreds: 305 means 3 lines, and the remainder
  // is ignored.
  const int nameLines = Rounded(record, nwg, 3) / 100;
  const int textLines = Rounded(record, nwg, 4) / 100;
  NNAME = nameLines >= 1 ? 1 : 0;
  NLINE = std::max(0, std::min(textLines, lines));
  if ((nameLines > 1 || textLines > lines) && s.IPRSW > 1) WriteIW("     Data group longer than buffer.");
  // When there is room but no text line, the first element is blanked so that it does not keep old
  // content.
  if (lines > 0 && NLINE == 0) std::fill(TEXT.begin(), TEXT.begin() + static_cast<std::ptrdiff_t>(lineLength), ' ');
  d.ipb = 5;
  // The name item comes before the text items, so decoding it is also what moves the position to
  // the first text line.
  if (NNAME == 1) {
    std::fill(TNAME.begin(), TNAME.end(), ' ');
    if (!d.Next(TNAME, 0, IERR)) return NNAME = 0, NLINE = 0, void();
  }
  for (std::int32_t i = 0; i < NLINE; ++i) {
    if (!d.Next(element(i), i + 1, IERR)) return NNAME = 0, NLINE = 0, void();
  }
}

}  // namespace korvel
