// ZURSCT (see scatimport.h). All words of the scatter records are single-
// precision reals; the integers among them are read as their nearest
// integer.
#include "envfat/scatimport.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "envfat/nint.h"
#include "envfat/wavedirs.h"
#include "envfat/wavestat.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "foundation/utility/paths_text.h"
#include "qb/src/accessors.h"
#include "qb/src/fieldname.h"
#include "qb/src/jcon.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "resfile/records/grem.h"
#include "resfile/records/gres.h"
#include "resfile/records/gtxt.h"
#include "resfile/records/status.h"

namespace korvel {

namespace {

// Eight leading words and 625 rows of three words.
constexpr int kHeadWords = 8;
constexpr int kBufferWords = kHeadWords + 3 * kMaxSeaStates;
constexpr int kRefWords = 20;

float Word(const std::vector<float>& buf, int word) { return buf[static_cast<std::size_t>(word - 1)]; }

// The angle of the wave direction of reference R, in radians: the value of
// the last entry of kind 1 (0 when the record has none). False when the
// record cannot be read.
bool DirectionAngle(int32_t R, float& theta) {
  std::array<float, kRefWords> ref{};
  const std::array<int32_t, 1> key{R};
  int32_t nw = 0, ierr = 0;
  GRES73("WDRESREF", nw, key, 1, ref, kRefWords, ierr);
  if (ierr != 0 && ierr != kRecLongerThanBuffer) return false;
  const int words = std::min<int>(nw, kRefWords);
  theta = 0.0f;
  const int entries = words >= 4 ? ZuNint(ref[3]) : 0;
  for (int k = 1; k <= entries; ++k) {
    const int at = 5 + 3 * (k - 1);
    if (at + 2 > words) break;
    if (ZuNint(ref[static_cast<std::size_t>(at - 1)]) == 1) theta = ref[static_cast<std::size_t>(at + 1)];
  }
  return true;
}

// Name and text from the diagram's text record, or made from its number.
void NameAndText(int32_t i, int32_t R, float degrees, Chars<8>& name, Chars<72>& text) {
  const std::array<int32_t, 1> key{i};
  int32_t nname = 0, nline = 0, ierr = 0;
  Chars<8> tname;
  Chars<72> tline;
  GTXT73("TDSCATTE", key, 1, tname.span(), nname, 1, tline.span(), 72, nline, ierr);
  if (ierr == 0) {
    name = tname.view();
    text = tline.view();
    return;
  }
  Chars<4> number;
  int lout = 0;
  ITOCHR(i, "L", number.span(), 4, lout);
  name = "SCAT" + std::string(number.view());
  if (R >= 1) {
    ITOCHR(ZuNint(degrees), "L", number.span(), 4, lout);
    text = "Scatter diagram for global wave direction: " + std::string(number.view());
  } else {
    text = "Omnidirectional scatter diagram for";
  }
}

void ReportColumns(std::string_view name, int32_t q) {
  MSGPUT("The scatter diagram $$$$$$$$ read from the interface");
  MSGCHR(name);
  MSGPUT("file containts $$$ columns. It shall have 3 columns, ");
  MSGINT(q);
  MSGPUT("the first for Hs, second for Tz and third for");
  MSGPUT("probablities or occurencies");
  MSGUSE(2);
}

// The row counts of the first record must describe rows it can hold: at
// least one row in all, no more than a wave statistics keeps, no more in
// this record than in the whole diagram or than the words it delivered.
bool RowCountsHold(std::string_view name, int32_t n, int32_t m, int32_t delivered) {
  if (n == 0) {
    MSGPUT("The scatter diagram $$$$$$$$ read from the interface");
    MSGCHR(name);
    MSGPUT("file has no rows. It is not stored");
    MSGUSE(2);
    return false;
  }
  if (n < 0 || n > kMaxSeaStates) {
    MSGPUT("The scatter diagram $$$$$$$$ read from the interface");
    MSGCHR(name);
    MSGPUT("file has $$$$$$$$ rows, more than the $$$ rows a wave");
    MSGINT(n);
    MSGINT(kMaxSeaStates);
    MSGPUT("statistics can hold. It is not stored");
    MSGUSE(2);
    return false;
  }
  if (m < 0 || m > n || kHeadWords + 3 * m > delivered) {
    MSGPUT("The scatter diagram $$$$$$$$ read from the interface");
    MSGCHR(name);
    MSGPUT("file announces $$$$$$$$ rows in a record that holds $$$$$$$$");
    MSGINT(m);
    MSGINT(std::max(0, (delivered - kHeadWords) / 3));
    MSGPUT("It is not stored");
    MSGUSE(2);
    return false;
  }
  return true;
}

// Appends the rows of the continuation records (i, 2), (i, 3), ... after
// WORDS words of the buffer until the diagram's 3 N row words are there or
// a record cannot be delivered; the row words read in all.
int32_t ReadContinuations(int32_t i, int32_t n, int32_t m, std::vector<float>& buf) {
  int32_t have = 3 * m;
  int32_t remaining = 3 * (n - m);
  for (int32_t part = 2; remaining > 0; ++part) {
    const std::array<int32_t, 2> key{i, part};
    int32_t room = remaining, nwr = 0, ierr = 0;
    std::span<float> into(buf.data() + kHeadWords + have, static_cast<std::size_t>(remaining));
    GREM73("WSCATTER", nwr, key, 2, kHeadWords + 1, into, room, ierr);
    if ((ierr != 0 && ierr != kRecLongerThanBuffer) || nwr <= 0) break;
    const int32_t got = std::min(nwr, remaining);
    have += got;
    remaining -= got;
  }
  return have;
}

// Stores FWD.STA := NAME on the first FWD row (in key order) whose key is KEY.
void AssignToDirection(int32_t key, std::string_view name) {
  int tab = 0, dir = 0, sta = 0, kind = 0, e1 = 0, e2 = 0;
  QBGTID("FWD.DIR", tab, dir, kind, e1);
  QBGTID("FWD.STA", tab, sta, kind, e2);
  if (e1 != 0 || e2 != 0) return;
  int rows = 0;
  QBNREC(tab, rows);
  for (int k = 1; k <= rows; ++k) {
    int iarec = JNOADR;
    QBADIX(tab, dir, JNONE, k, iarec);
    int32_t d = 0;
    QBFI1(JGET, tab, iarec, dir, d);
    if (d != key) continue;
    Chars<8> sname(name);
    int nch = 8;
    QBFC1(JPUT, tab, iarec, sta, sname.span(), nch);
    return;
  }
}

}  // namespace

void ZURSCT(int& STATUS) {
  STATUS = 0;
  float orient = 0.0f;
  settings::kStructOrient.get(orient);
  std::vector<float> buf(kBufferWords);
  for (int32_t i = 1;; ++i) {
    std::fill(buf.begin(), buf.end(), 0.0f);
    const std::array<int32_t, 2> key{i, 1};
    int32_t nwr = 0, room = kBufferWords, ierr = 0;
    GREM73("WSCATTER", nwr, key, 2, 1, buf, room, ierr);
    // A first record longer than the buffer holds more rows than a wave
    // statistics keeps; its counts are refused below.
    if (ierr != 0 && ierr != kRecLongerThanBuffer) return;
    const int32_t delivered = std::min(nwr, kBufferWords);
    if (delivered < kHeadWords) {
      MSGPUT("The scatter diagram number $$$$ of the interface file has no");
      MSGINT(i);
      MSGPUT("leading words. It is not stored");
      MSGUSE(2);
      continue;
    }
    const int32_t R = ZuNint(Word(buf, 4));
    const int32_t K = ZuNint(Word(buf, 5));
    const int32_t n = ZuNint(Word(buf, 6));
    const int32_t m = ZuNint(Word(buf, 7));
    const int32_t q = ZuNint(Word(buf, 8));

    float theta = 0.0f;
    if (R >= 1 && !DirectionAngle(R, theta)) continue;
    const float degrees = theta * 45.0f / 0.7853982f;

    Chars<8> name;
    Chars<72> text;
    NameAndText(i, R, degrees, name, text);
    UPCASE(name.span());

    if (ZuFindWst(name.view()) != JNOADR) {
      MSGPUT("Wave statistics $$$$$$$$$$$$ already exists");
      MSGCHR(name.trimmed());
      MSGUSE(2);
      continue;
    }
    if (q != 3) {
      ReportColumns(name.trimmed(), q);
      continue;
    }
    if (!RowCountsHold(name.trimmed(), n, m, delivered)) continue;

    int32_t rows = n;
    const int32_t words = ReadContinuations(i, n, m, buf);
    if (words < 3 * n) {
      rows = words / 3;
      MSGPUT("Only $$$$ of the $$$$ rows of the scatter diagram $$$$$$$$ were");
      MSGINT(rows);
      MSGINT(n);
      MSGCHR(name.trimmed());
      MSGPUT("found in the interface file. The rows found are stored");
      MSGUSE(1);
    }

    std::vector<float> hs(static_cast<std::size_t>(rows)), tz(hs.size()), prb(hs.size());
    for (int32_t r = 0; r < rows; ++r) {
      const int first = kHeadWords + 1 + 3 * r;
      hs[static_cast<std::size_t>(r)] = Word(buf, first);
      tz[static_cast<std::size_t>(r)] = Word(buf, first + 1);
      prb[static_cast<std::size_t>(r)] = Word(buf, first + 2);
    }
    float total = 0.0f;
    if (K == 2) {
      int32_t count = 0;
      for (float c : prb) count += ZuNint(c);
      MSGPUT("Total number occurencies in the scatter diagram: $$$$$$$$");
      MSGINT(count);
      MSGUSE(0);
      // Counts that add up to nothing give no probabilities.
      if (rows > 0 && count <= 0) {
        MSGPUT("The scatter diagram $$$$$$$$ read from the interface");
        MSGCHR(name.trimmed());
        MSGPUT("file has no occurencies. It is not stored");
        MSGUSE(2);
        continue;
      }
      if (rows > 0) {
        for (float& p : prb) {
          p = p / static_cast<float>(count);
          total += p;
        }
      }
    } else {
      for (float p : prb) total += p;
      MSGPUT("Total probability of the scatter diagram: $$$$$$G$$$");
      MSGREA(total);
      MSGUSE(0);
    }
    int status = 0;
    ZuStoreScatter(name.view(), text.view(), rows, hs, tz, prb, total, status);
    if (status != 0) continue;
    ZuEnsureShape("PDPM1", "WAV-SHA-PM");
    if (R >= 2) AssignToDirection(ZuDirectionKey(degrees, 360.0f - orient, 0), name.view());
  }
}

}  // namespace korvel
