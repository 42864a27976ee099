// PRES73 on formatted and unformatted outputs: the record appended in the
// sequential layout (the type name with the first values, then continuation
// lines or records). At value width 24 every line and record of the record
// takes the 24-column layout and double-precision values, so that the
// reader takes the file back whole.
#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "foundation/utility/units.h"
#include "resfile/records/records.h"
#include "resfile/records/toolkit_lines.h"
#include "resfile/records/writer.h"
#include "resfile/records/writer_internal.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

bool StartsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

struct Out {
  std::int32_t unit = 0;
  bool formatted = true;
  std::int64_t width = 16;
  std::int32_t& IERR;
  bool failed = false;

  void Failure(int status) {
    failed = true;
    IERR = formatted ? -kRecFormattedWriteFailed : -kRecUnformattedWriteFailed;
    WriterLine(formatted ? "     Error writing to formatted results file."
                         : "     Error writing to unformatted results file.");
    WriterLine(IWLine().I(status, 6).str());
    WriterLine(IWLine(" *** ERROR RETURN FROM PRES73, ERROR FLAG =").I(IERR, 6).str());
  }
  bool Line(const std::string& line) {
    if (failed) return false;
    const int st = UnitWriteLine(unit, line);
    if (st != 0) Failure(st);
    return st == 0;
  }
  bool Record(const std::string* name, std::span<const double> values) {
    if (failed) return false;
    const int st = WriteValueRecord(unit, name, values, width == 24);
    if (st != 0) Failure(st);
    return st == 0;
  }
  bool Text(std::string_view text) {
    if (failed) return false;
    const int st = UnitWriteRecord(unit, std::as_bytes(std::span<const char>(text.data(), text.size())));
    if (st != 0) Failure(st);
    return st == 0;
  }
  // Values a line in continuation form (8 blanks), four a line.
  bool Lines(std::span<const double> values) {
    for (std::size_t k = 0; k < values.size(); k += 4) {
      if (!Line(ValueLine("", values.subspan(k, std::min<std::size_t>(4, values.size() - k)), width))) return false;
    }
    return true;
  }
};

std::vector<double> Values(std::span<const float> RECORD, std::int64_t from, std::int64_t to) {
  std::vector<double> v;
  for (std::int64_t k = from; k <= to; ++k) {
    v.push_back(k >= 1 && static_cast<std::size_t>(k) <= RECORD.size() ? RECORD[static_cast<std::size_t>(k - 1)] : 0.0);
  }
  return v;
}

// The text item at word P (1-based) of RECORD: its characters and words.
std::string TextItem(std::span<const float> RECORD, std::int64_t P, std::int64_t& nw) {
  nw = 0;
  if (P < 1 || static_cast<std::size_t>(P) > RECORD.size()) return {};
  const std::int32_t header = std::bit_cast<std::int32_t>(RECORD[static_cast<std::size_t>(P - 1)]);
  const std::int64_t words = header % 256;
  if (words < 1 || P + words - 1 > static_cast<std::int64_t>(RECORD.size())) {
    nw = 1;
    return {};
  }
  std::vector<std::int32_t> item(static_cast<std::size_t>(words));
  for (std::int64_t k = 0; k < words; ++k)
    item[static_cast<std::size_t>(k)] = std::bit_cast<std::int32_t>(RECORD[static_cast<std::size_t>(P - 1 + k)]);
  std::array<char, 88> text{};
  text.fill(' ');
  std::int64_t nchar = 0, n = words;
  CNVT02(text, nchar, item, n, 2);
  nw = words;
  return std::string(text.data(), static_cast<std::size_t>(std::clamp<std::int64_t>(nchar, 0, 80)));
}

std::string Fit(std::string text, std::size_t length) {
  text.resize(length, ' ');
  return text;
}

}  // namespace

namespace {

// One PRES73 call: the output and the record, and the words of it the
// buffer holds (LREC) and the record says it has (NWR).
struct SequentialWrite {
  RecordLayerState& s;
  FileSlot& slot;
  Out& out;
  const std::string& name;
  std::string_view trimmed;
  std::int32_t NW;
  std::span<float> RECORD;
  std::int32_t& LREC;
  std::int32_t& IERR;
  const std::int64_t lrec;
  std::int64_t& nwr;  // the record's words; four for the special records of an unformatted file

  void TextBlocks(std::int64_t P, const std::array<std::int64_t, 2>& codes, std::size_t cap, bool stopRule, bool wide);
  bool Unformatted();
  bool Formatted();
  bool TextRecord(std::int32_t nref);
  bool DataRecord();
};

// The text lines of a record from word P: two blocks of lines, each code
// lines * 100 + characters, at most CAP characters a line; WIDE lines take
// 72 columns. With STOPRULE a record cut by the buffer stops at a whole
// line and leaves where it stopped for the next call.
void SequentialWrite::TextBlocks(std::int64_t P, const std::array<std::int64_t, 2>& codes, std::size_t cap,
                                 bool stopRule, bool wide) {
  for (std::size_t b = 0; b < 2; ++b) {
    const std::int64_t lines = codes[b] / 100;
    const std::size_t chars =
        std::min<std::size_t>(static_cast<std::size_t>(std::max<std::int64_t>(0, codes[b] % 100)), cap);
    for (std::int64_t L = 1; L <= lines; ++L) {
      std::int64_t nw = 0;
      const std::string text = TextItem(RECORD, P, nw);
      if (nw <= 0) return;
      const std::string line = wide ? Fit(text, 72) : Fit(text, chars);
      if (out.formatted ? !out.Line(wide ? line : "        " + line) : !out.Text(line)) return;
      if (s.IPRSW > 2) WriterLine("     " + line);
      P += nw;
      if (stopRule && L < lines && P + nw - 1 > lrec) {
        LREC = static_cast<std::int32_t>(P - 1);
        IERR = kRecLongerThanBuffer;
        if (s.IINP > 0) {
          s.Slot(s.IINP).pendingValues[2] = static_cast<float>(L + 1);
          s.Slot(s.IINP).pendingValues[3] = static_cast<float>(lines);
        }
        return;
      }
    }
  }
}

// The first records of an unformatted file and records without
// reference numbers: the name with four values, then blocks of the
// record size; false when a write failed.
bool SequentialWrite::Unformatted() {
  const std::vector<double> first = Values(RECORD, 1, 4);
  if (!out.Record(&name, first)) return false;
  std::int64_t n = std::min<std::int64_t>(nwr, lrec);
  const std::int64_t block = slot.IRECSZ > 0 ? slot.IRECSZ : 4;
  const std::string blank(8, ' ');
  std::int64_t p = 5;
  while (p <= n) {
    std::int64_t k = std::min(block, n - p + 1);
    if (n < nwr && k < block) {
      // Cut: only whole blocks, the rest follows through PREM73.
      break;
    }
    const std::vector<double> v = Values(RECORD, p, p + (slot.IRECSZ > 0 ? k : 4) - 1);
    if (!out.Record(slot.IRECSZ > 0 ? nullptr : &blank, v)) return false;
    p += k;
  }
  if (p - 1 < nwr) {
    IERR = kRecLongerThanBuffer;
    LREC = static_cast<std::int32_t>(p - 1);
  }
  return true;
}

// The same records on a formatted file: the name line with up to four
// values, then four values a line; false when a write failed.
bool SequentialWrite::Formatted() {
  std::int64_t m = std::min<std::int64_t>(NW, lrec);
  if (nwr > lrec) {
    m = 4 * (m / 4);
    IERR = kRecLongerThanBuffer;
    LREC = static_cast<std::int32_t>(m);
  }
  if (m <= 4) {
    const std::vector<double> v = Values(RECORD, 1, std::max<std::int64_t>(m, 0));
    if (trimmed == "IEND" || StartsWith(trimmed, "FORMAT")) {
      if (!out.Line(FixedLine(name, v))) return false;
    } else if (!out.Line(ValueLine(name, v, out.width))) {
      return false;
    }
  } else {
    if (!out.Line(ValueLine(name, Values(RECORD, 1, 4), out.width))) return false;
    if (!out.Lines(Values(RECORD, 5, m))) return false;
  }
  return true;
}

// A text record: TEXT and DATE (no reference numbers) with words 2 to 5
// and their lines, the others with four header words and two blocks of
// lines; false when a write failed.
bool SequentialWrite::TextRecord(std::int32_t nref) {
  if (nref == 0) {
    // TEXT and DATE: words 2 to 5, then the lines from word 6.
    const std::vector<double> head = Values(RECORD, 2, 5);
    if (out.formatted ? !out.Line(ValueLine(name, head, out.width)) : !out.Record(&name, head)) return false;
    const std::int64_t lines = RECORD.size() > 3 ? RoundWord(RECORD[3]) : 0;
    TextBlocks(6, {lines * 100 + 72, 0}, 72, true, true);
  } else {
    if (out.formatted && !RECORD.empty()) RECORD[0] = 4.0f;
    const std::vector<double> head = Values(RECORD, 1, 4);
    if (out.formatted ? !out.Line(ValueLine(name, head, out.width)) : !out.Record(&name, head)) return false;
    const std::array<std::int64_t, 2> codes{RECORD.size() > 2 ? RoundWord(RECORD[2]) : 0,
                                            RECORD.size() > 3 ? RoundWord(RECORD[3]) : 0};
    // Lines longer than the 64-character work line are cut to it.
    TextBlocks(5, codes, 64, !out.formatted, false);
  }
  return true;
}

// A data record: the name with the words after the length, then four
// values a line or record, the last group filled up with zeros; false when
// a write failed.
bool SequentialWrite::DataRecord() {
  std::int64_t m = std::min<std::int64_t>(NW, lrec);
  if (nwr > lrec) {
    m = 4 * (m / 4) + 1;
    IERR = kRecLongerThanBuffer;
    LREC = static_cast<std::int32_t>(m);
  }
  const std::vector<double> head = Values(RECORD, 2, std::min<std::int64_t>(5, std::max<std::int64_t>(m, 1)));
  std::vector<double> head4 = head;
  head4.resize(4, 0.0);
  if (out.formatted) {
    if (!out.Line(ValueLine(name, m <= 5 ? head : head4, out.width))) return false;
    if (m > 5 && !out.Lines(Values(RECORD, 6, m))) return false;
  } else {
    if (!out.Record(&name, head4)) return false;
    slot.PNDTYP = "";
    const std::string blank(8, ' ');
    if (trimmed == "BNWALO" || trimmed == "BEWALO1") {
      // The body of a wave-load record is one record, as it is read.
      if (m >= 6 && !out.Record(nullptr, Values(RECORD, 6, m))) return false;
      m = 0;
    }
    for (std::int64_t p = 6; p <= m; p += 4) {
      // The last group is filled up with zeros.
      const std::vector<double> v = Values(RECORD, p, p + 3);
      std::vector<double> g = v;
      for (std::int64_t k = 0; k < 4; ++k)
        if (p + k > m) g[static_cast<std::size_t>(k)] = 0.0;
      if (!out.Record(&blank, g)) return false;
    }
  }
  return true;
}

}  // namespace

void PutSequential(std::string_view TYPNAM, std::int32_t NW, std::span<float> RECORD, std::int32_t& LREC,
                   std::int32_t& IERR) {
  RecordLayerState& s = RecordsState();
  FileSlot& slot = s.Slot(s.IOUT);
  Out out{static_cast<std::int32_t>(slot.IFILE), PaddedTrim(slot.FTYPE.view()) == "FORMATTED", SlotWidth(slot), IERR};
  const std::string name = TypeName8(TYPNAM);
  const std::string_view trimmed = PaddedTrim(name);
  if (out.width != 16 && out.width != 24) return;  // no layout for such a width
  if (s.IPRSW > 2) WriterLine(IWLine("     PRES73, IDGR: ").T(name).I(NW, 8).str());
  const std::int64_t room = static_cast<std::int64_t>(RECORD.size());
  const std::int64_t lrec = std::min<std::int64_t>(LREC, room);
  std::int64_t nwr = RECORD.empty() ? 0 : RoundWord(RECORD[0]);
  std::int32_t idgr = 0, nref = 0, irec = 0, st = 0;
  const bool special = trimmed == "IRECSIZE" || trimmed == "IEND" || StartsWith(trimmed, "FORMAT");
  if (!special) LKDG73(name, idgr, nref, irec, st);
  slot.PNDTYP = name;
  SequentialWrite w{s, slot, out, name, trimmed, NW, RECORD, LREC, IERR, lrec, nwr};
  if (special || irec <= 1) {
    if (trimmed == "IRECSIZE") slot.IRECSZ = RoundWord(RECORD.size() > 1 ? RECORD[1] : 0.0f);
    if (!out.formatted && (trimmed == "IEND" || StartsWith(trimmed, "FORMAT"))) nwr = 4;
    if (!out.formatted) {
      if (!w.Unformatted()) return;
    } else if (!w.Formatted()) {
      return;
    }
  } else if (irec == 4) {
    if (!w.TextRecord(nref)) return;
  } else if (!w.DataRecord()) {
    return;
  }
  if (StartsWith(trimmed, "FORMAT") && RECORD.size() > 1) slot.valueWidth = RoundWord(RECORD[1]);
}

void StartUnformattedOutput(std::int64_t slotIndex) {
  RecordLayerState& s = RecordsState();
  FileSlot& slot = s.Slot(slotIndex);
  if (!UnitIsOpen(static_cast<std::int32_t>(slot.IFILE))) return;
  const std::string name = "IRECSIZE";
  const std::array<double, 4> v{4.0, static_cast<double>(slot.IRECSZ), 0.0, 0.0};
  WriteValueRecord(static_cast<std::int32_t>(slot.IFILE), &name, v, SlotWidth(slot) == 24);
}

}  // namespace korvel
