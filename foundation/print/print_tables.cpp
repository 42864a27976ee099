// Print tables: the table, field, name and text stores, the definition
// calls with their checks, and the record layout in its four modes.
#include <algorithm>
#include <array>

#include "foundation/print/print.h"
#include "foundation/print/print_state.h"
#include "foundation/print/print_status.h"

namespace korvel {
namespace print {

// Builds printed tables in one shared state, S(), where tables, fields, names and text pieces sit
// in slots numbered from 1 and 0 means none. PTBTAB opens a definition, PTTHDR adds heading texts,
// and PTBREC opens the record. PTRLIN, PTDFLD, PTFWID and PTFPOS then describe its lines and
// fields, PTEREC works out each field's column, and PTETAB closes the definition. One table at a
// time can be under definition, and these calls refuse any other number. Each call reports through
// its status, with 0 for success.
int StoreText(std::string_view text) {
  State& s = S();
  // Rounds up, so a text one character longer than a piece takes two slots. An empty text needs
  // none and returns 0, the same answer as a full store, so callers pass at least one character.
  const int pieces = static_cast<int>((text.size() + kTextPiece - 1) / kTextPiece);
  // Count free slots first, so that a full store leaves nothing half stored.
  int available = kTexts - s.ntexts;
  for (int k = 0; k < s.ntexts && available < pieces; ++k) {
    if (!s.texts[static_cast<std::size_t>(k)].used) ++available;
  }
  if (available < pieces) return 0;
  int first = 0;
  int previous = 0;
  for (int p = 0; p < pieces; ++p) {
    int slot = 0;
    for (int k = 1; k <= s.ntexts; ++k) {
      if (!s.texts[static_cast<std::size_t>(k - 1)].used) {
        slot = k;
        break;
      }
    }
    if (slot == 0) {
      slot = ++s.ntexts;
      s.texts.resize(static_cast<std::size_t>(s.ntexts));
    }
    // The reference is taken after the resize, which may move the whole store. For the same reason
    // the chain is linked by slot number and not by pointer.
    TextSlot& t = s.texts[static_cast<std::size_t>(slot - 1)];
    t.text = text.substr(static_cast<std::size_t>(p) * kTextPiece, kTextPiece);
    t.next = 0;
    // Marked before the next round, or the search for a free slot would find this one again and
    // overwrite the piece.
    t.used = true;
    if (previous != 0) s.texts[static_cast<std::size_t>(previous - 1)].next = slot;
    if (first == 0) first = slot;
    previous = slot;
  }
  return first;
}

// Walks the chain from the first slot and joins the pieces in out, which is blank beyond them. If
// a later piece does not fit, the pieces before it stay in out and length counts them, so the
// result is complete only when the return is 0.
int ReadText(int first, std::span<char> out, int& length) {
  const State& s = S();
  length = 0;
  std::fill(out.begin(), out.end(), ' ');
  if (first < 1 || first > s.ntexts || !s.texts[static_cast<std::size_t>(first - 1)].used)
    return Code(PrintStatus::kTextNotStored);
  int slot = first;
  int guard = 0;
  while (slot != 0) {
    // A chain can't hold more pieces than the store has slots, so the guard ends a chain that
    // loops back on itself.
    if (slot < 1 || slot > s.ntexts || ++guard > kTexts) return Code(PrintStatus::kTextNotStored);
    const TextSlot& t = s.texts[static_cast<std::size_t>(slot - 1)];
    // The last piece counts without its trailing blanks, the others whole.
    const std::string_view piece = t.next == 0 ? t.text.trimmed() : t.text.view();
    if (static_cast<std::size_t>(length) + piece.size() > out.size()) return Code(PrintStatus::kTextTooLongForCaller);
    std::copy(piece.begin(), piece.end(), out.begin() + length);
    length += static_cast<int>(piece.size());
    slot = t.next;
  }
  return 0;
}

// Accepts 0 or a number outside the store and then does nothing, so DeleteTable can pass a field's
// text number without asking whether the field has a text.
void FreeText(int first) {
  State& s = S();
  int slot = first;
  int guard = 0;
  while (slot >= 1 && slot <= s.ntexts && ++guard <= kTexts) {
    TextSlot& t = s.texts[static_cast<std::size_t>(slot - 1)];
    // Read before the slot is cleared, since clearing wipes the link to the rest of the chain.
    const int next = t.next;
    t = TextSlot{};
    slot = next;
  }
}

std::string_view FieldName(int field) {
  const int name = Prop(field, kPropName);
  if (name < 1 || name > kNames) return {};
  return S().names[static_cast<std::size_t>(name - 1)].trimmed();
}

int NameLength(int field) { return static_cast<int>(FieldName(field).size()); }

int EffectiveWidth(int table, int field) { return PTGFPR(table, field, kPropWidth); }

// A printed column must hold both the values and the field's name above them. With width 8 and a
// name of 12 characters the column takes 12, and LayOut later places the narrower value inside it.
int ColumnWidth(int table, int field) { return std::max(EffectiveWidth(table, field), NameLength(field)); }

// Gives back what the table holds in the shared stores, then blanks its own slot. The table count
// stays as it is, because other tables keep their numbers; PTBTAB finds the blank name and reuses
// the slot.
void DeleteTable(int number) {
  State& s = S();
  Table& t = TableAt(number);
  if (s.active == number) s.active = 0;
  if (s.defining == number) {
    s.defining = 0;
    s.recordDefining = false;
  }
  for (int l = 0; l < kRecordLines; ++l) {
    for (int q = 0; q < t.nfields[static_cast<std::size_t>(l)]; ++q) {
      const int f = t.fields[static_cast<std::size_t>(l)][static_cast<std::size_t>(q)];
      if (f < 1 || f > s.nfields) continue;
      // Name and text numbers live in the field itself, so both must be released before the field
      // is reset. A blank name is what PTDFLD takes as a free name slot.
      const int name = Prop(f, kPropName);
      if (name >= 1 && name <= kNames) s.names[static_cast<std::size_t>(name - 1)] = "";
      FreeText(Prop(f, kPropText));
      FieldAt(f) = Field{};
      // The -1 in the first property marks the slot as free for NewField.
      FieldAt(f).props[0] = -1;
    }
  }
  for (const int f : t.defaults) {
    if (f < 1 || f > s.nfields) continue;
    FieldAt(f) = Field{};
    FieldAt(f).props[0] = -1;
  }
  for (int h = 0; h < t.nheadings; ++h) FreeText(t.headings[static_cast<std::size_t>(h)]);
  t = Table{};
}

}  // namespace print

using namespace print;

namespace {

// Once this returns 0, table equals the number under definition, so callers can use TableAt
// without a range check of their own.
int CommonCheck(int table) {
  const State& s = S();
  if (s.defining == 0) return Code(PrintStatus::kTableNotDefining);
  if (table != s.defining) return Code(PrintStatus::kNotTableBeingDefined);
  return 0;
}

int RecordCheck(int table, bool needLines) {
  if (const int c = CommonCheck(table); c != 0) return c;
  if (!S().recordDefining) return Code(PrintStatus::kRecordNotDefining);
  if (needLines && TableAt(table).lines < 1) return Code(PrintStatus::kRecordLinesNotSet);
  return 0;
}

int LineCheck(const Table& t, int line) { return line < 1 || line > t.lines ? Code(PrintStatus::kNoSuchLine) : 0; }

// Indexes by line, so LineCheck has to pass first; the callers chain the two in that order.
int SeqCheck(const Table& t, int line, int seq) {
  return seq < 1 || seq > t.nfields[static_cast<std::size_t>(line - 1)] ? Code(PrintStatus::kNoSuchField) : 0;
}

// The first free field slot, else a new one; 0 when the store is full.
int NewField() {
  State& s = S();
  for (int k = 1; k <= s.nfields; ++k) {
    if (FieldAt(k).props[0] == -1) {
      FieldAt(k) = Field{};
      return k;
    }
  }
  if (s.nfields == kFields) return 0;
  ++s.nfields;
  FieldAt(s.nfields) = Field{};
  return s.nfields;
}

// Compares the whole ten character keys, not trimmed names. Deleted tables keep a blank key within
// the searched range, which is why PTBTAB refuses a blank name before it looks here.
int FindTable(const Chars<10>& key) {
  const State& s = S();
  for (int k = 1; k <= s.ntables; ++k) {
    if (s.tables[static_cast<std::size_t>(k - 1)].name.view() == key.view()) return k;
  }
  return 0;
}

struct DefaultSpec {
  int type, width, format, decimals, exponent, scale;
};
// One row for each field type, in the member order of DefaultSpec. PTBTAB turns the rows into four
// fields of the new table and keeps their numbers in the same order in its defaults, so a type
// without a width of its own still has a row to go by.
constexpr std::array<DefaultSpec, 4> kDefaults = {{
    {kTypeInt, 8, 0, 0, 2, 0},
    {kTypeReal, 10, kFormatE, 3, 2, 1},
    {kTypeChar, 8, 0, 0, 2, 0},
    {kTypeDouble, 10, kFormatE, 3, 2, 1},
}};

// ---- record layout ------------------------------------------------------

struct Layout {
  // The first column of each field's box and, in cw, the width of that box. Both are working
  // values: until LayOut has normalised them, a start may be zero or negative.
  std::array<std::array<int, kLineFields>, kRecordLines> start{};
  std::array<std::array<int, kLineFields>, kRecordLines> cw{};
};

int& At(std::array<std::array<int, kLineFields>, kRecordLines>& a, int line, int seq) {
  return a[static_cast<std::size_t>(line - 1)][static_cast<std::size_t>(seq - 1)];
}

int Count(const Table& t, int line) { return t.nfields[static_cast<std::size_t>(line - 1)]; }

// Sets the fields of each line side by side with one blank between them, then shifts the shorter
// lines right so that all lines end in the same column. Widths 5 and 3 give starts 1 and 7 and end
// at 9; a line with a single field of width 4 ends at 4, is shifted by 5 and starts at 6.
void Sequential(int table, Layout& g) {
  Table& t = TableAt(table);
  int longest = 0;
  std::array<int, kRecordLines> end{};
  for (int l = 1; l <= t.lines; ++l) {
    int next = 1;
    for (int q = 1; q <= Count(t, l); ++q) {
      At(g.start, l, q) = next;
      next += At(g.cw, l, q) + 1;
    }
    end[static_cast<std::size_t>(l - 1)] = next - 2;
    longest = std::max(longest, next - 2);
  }
  for (int l = 1; l <= t.lines; ++l) {
    const int shift = longest - end[static_cast<std::size_t>(l - 1)];
    for (int q = 1; q <= Count(t, l); ++q) At(g.start, l, q) += shift;
  }
}

void Relative(int table, Layout& g) {
  Table& t = TableAt(table);
  Sequential(table, g);
  for (int pass = 0; pass < 1000; ++pass) {
    bool moved = false;
    for (int l = 1; l <= t.lines; ++l) {
      for (int q = 1; q <= Count(t, l); ++q) {
        if (l == 1 && q == 1) continue;
        const int f = FieldOf(t, l, q);
        const int method = Prop(f, kPropMethod);
        if (method < 1 || method > 5) continue;
        // Methods 4 and 5 refer to a neighbour on the field's own line, so the stored reference
        // line is not consulted for them.
        const int refLine = method >= 4 ? l : Prop(f, kPropRefLine);
        const int refSeq = Prop(f, kPropRefSeq);
        if (refLine < 1 || refLine > t.lines || refSeq < 1 || refSeq > Count(t, refLine)) continue;
        const int r = At(g.start, refLine, refSeq);
        const int rw = At(g.cw, refLine, refSeq);
        const int w = At(g.cw, l, q);
        int target = r;
        // With a reference at column 10 of width 8 and a field of width 4, methods 1 to 5 give 10
        // (left edges level), 12 (centred), 14 (right edges level), 5 (in front, one blank
        // between) and 19 (behind, one blank between). A field wider than its reference gets a
        // start to the left of it under methods 2 and 3.
        switch (method) {
          case 1: target = r; break;
          case 2: target = r + (rw - w) / 2; break;
          case 3: target = r + rw - w; break;
          case 4: target = r - w - 1; break;
          case 5: target = r + rw + 1; break;
          default: break;
        }
        if (target != At(g.start, l, q)) {
          At(g.start, l, q) = target;
          moved = true;
        }
      }
    }
    if (!moved) return;
  }
}

// Treats the lines as rows of a grid whose columns are as wide as their widest box. Shorter lines
// fill the last columns: when the longest line has 4 fields, the two fields of another line go to
// columns 3 and 4.
void Columns(int table, Layout& g) {
  Table& t = TableAt(table);
  int m = 0;
  for (int l = 1; l <= t.lines; ++l) m = std::max(m, Count(t, l));
  std::array<int, kLineFields> colWidth{};
  for (int l = 1; l <= t.lines; ++l) {
    const int n = Count(t, l);
    for (int q = 1; q <= n; ++q) {
      int& cw = colWidth[static_cast<std::size_t>(q + m - n - 1)];
      cw = std::max(cw, At(g.cw, l, q));
    }
  }
  std::array<int, kLineFields> colStart{};
  int next = 1;
  for (int c = 0; c < m; ++c) {
    colStart[static_cast<std::size_t>(c)] = next;
    next += colWidth[static_cast<std::size_t>(c)] + 1;
  }
  for (int l = 1; l <= t.lines; ++l) {
    const int n = Count(t, l);
    for (int q = 1; q <= n; ++q) {
      const auto c = static_cast<std::size_t>(q + m - n - 1);
      const int method = Prop(FieldOf(t, l, q), kPropMethod);
      const int w = At(g.cw, l, q);
      if (method == 1) At(g.start, l, q) = colStart[c];
      else if (method == 3) At(g.start, l, q) = colStart[c] + colWidth[c] - w;
      else At(g.start, l, q) = colStart[c] + (colWidth[c] - w) / 2;
    }
  }
}

// Chains fields without a method to their neighbours (mode 2).
void ChainRelative(Table& t) {
  for (int l = 1; l <= t.lines; ++l) {
    const int n = Count(t, l);
    // The anchor is the first field on the line that has a method. Those before it are placed in
    // front of their right neighbour, those after it without a method behind their left one. With
    // 4 fields and a method on the third, fields 1 and 2 refer to 2 and 3, and field 4 refers to
    // 3. Without any method, field 1 is the anchor and keeps its sequential start.
    int anchor = 0;
    for (int q = 1; q <= n && anchor == 0; ++q) {
      if (Prop(FieldOf(t, l, q), kPropMethod) != 0) anchor = q;
    }
    if (anchor == 0) anchor = 1;
    for (int q = 1; q <= n; ++q) {
      const int f = FieldOf(t, l, q);
      if (l == 1 && q == 1) continue;
      if (q < anchor) {
        Prop(f, kPropMethod) = kPlaceInFront;
        Prop(f, kPropRefSeq) = q + 1;
        Prop(f, kPropRefLine) = l;
      } else if (q > anchor && Prop(f, kPropMethod) == 0) {
        Prop(f, kPropMethod) = kPlaceBehind;
        Prop(f, kPropRefSeq) = q - 1;
        Prop(f, kPropRefLine) = l;
      }
    }
  }
}

// Records for each field its counterpart on the line with the most fields, the first such line on
// a tie. If that line has 5 fields, the two of a shorter line refer to its fields 4 and 5. Columns
// itself goes by the method alone, so what matters for the layout is that anything but 1 or 3
// becomes centred here.
void ChainColumns(Table& t) {
  int refLine = 1;
  for (int l = 1; l <= t.lines; ++l) {
    if (Count(t, l) > Count(t, refLine)) refLine = l;
  }
  const int m = Count(t, refLine);
  for (int l = 1; l <= t.lines; ++l) {
    const int n = Count(t, l);
    for (int q = 1; q <= n; ++q) {
      const int f = FieldOf(t, l, q);
      Prop(f, kPropRefLine) = refLine;
      Prop(f, kPropRefSeq) = q + m - n;
      if (Prop(f, kPropMethod) != 1 && Prop(f, kPropMethod) != 3) Prop(f, kPropMethod) = kPlaceCentred;
    }
  }
}

// Overwrites placements set earlier through PTFPOS, since this mode has one fixed arrangement:
// each field behind the one to its left, the first with no reference.
void ChainSequential(Table& t) {
  for (int l = 1; l <= t.lines; ++l) {
    for (int q = 1; q <= Count(t, l); ++q) {
      const int f = FieldOf(t, l, q);
      if (q == 1) {
        Prop(f, kPropMethod) = 0;
        Prop(f, kPropRefSeq) = 0;
        Prop(f, kPropRefLine) = 0;
      } else {
        Prop(f, kPropMethod) = kPlaceBehind;
        Prop(f, kPropRefSeq) = q - 1;
        Prop(f, kPropRefLine) = l;
      }
    }
  }
}

// Computes boxes first and value columns last. PTEREC must have checked that every line has a
// field and must have chained the references before this runs.
int LayOut(int table) {
  Table& t = TableAt(table);
  Layout g;
  for (int l = 1; l <= t.lines; ++l) {
    for (int q = 1; q <= Count(t, l); ++q) {
      const int f = FieldOf(t, l, q);
      // Fixes the width in the field, because the last step below reads the property directly and
      // needs a real number there.
      if (Prop(f, kPropWidth) == 0) Prop(f, kPropWidth) = EffectiveWidth(table, f);
      At(g.cw, l, q) = ColumnWidth(table, f);
    }
  }
  switch (t.mode) {
    case 1:
      for (int l = 1; l <= t.lines; ++l) {
        int previousEnd = 0;
        for (int q = 1; q <= Count(t, l); ++q) {
          const int column = PTGFPR(table, FieldOf(t, l, q), kPropColumn);
          // previousEnd is the position just after the previous box, which must stay blank. A box
          // of width 5 at column 1 sets it to 6, so the next field may start at 7 but not at 6.
          if (column <= previousEnd || column < 1) return Code(PrintStatus::kFieldsOverlap);
          At(g.start, l, q) = column;
          previousEnd = column + At(g.cw, l, q);
        }
      }
      break;
    case 2: Relative(table, g); break;
    case 3: Columns(table, g); break;
    default: Sequential(table, g); break;
  }
  if (t.mode != 1) {
    // Relative placement can push a field left of column 1. The whole record is moved by one
    // amount so that its leftmost box starts at 1: a smallest start of -3 moves everything by 4.
    int smallest = 1 << 30;
    for (int l = 1; l <= t.lines; ++l) {
      for (int q = 1; q <= Count(t, l); ++q) smallest = std::min(smallest, At(g.start, l, q));
    }
    for (int l = 1; l <= t.lines; ++l) {
      for (int q = 1; q <= Count(t, l); ++q) At(g.start, l, q) += 1 - smallest;
    }
  }
  t.width = 0;
  for (int l = 1; l <= t.lines; ++l) {
    const int n = Count(t, l);
    t.width = std::max(t.width, At(g.start, l, n) + At(g.cw, l, n) - 1);
  }
  // In mode 1 the columns are the caller's own and stay as given.
  if (t.mode == 1) return 0;
  for (int l = 1; l <= t.lines; ++l) {
    for (int q = 1; q <= Count(t, l); ++q) {
      const int f = FieldOf(t, l, q);
      const int w = Prop(f, kPropWidth);
      const int cw = At(g.cw, l, q);
      int column = At(g.start, l, q);
      // Where the name is wider than the value, the value is centred in the box or set to its
      // right edge. A box of width 10 at column 11 with a value of width 4 gives column 14 when
      // centred, otherwise 17. The stored column is therefore the value's, not the box's.
      if (w < cw) column += Prop(f, kPropMethod) == kPlaceCentred ? (cw - w) / 2 : cw - w;
      Prop(f, kPropColumn) = column;
    }
  }
  return 0;
}

}  // namespace

// Opens a new table, or finds the one that already has this name. In the second case exists is
// true, the mode argument has no effect on the table, and no definition is opened, so the defining
// calls would be refused.
void PTBTAB(std::string_view name, int mode, int& table, bool& exists, int& status) {
  State& s = S();
  if (s.defining != 0) {
    status = Code(PrintStatus::kAnotherTableDefining);
    return;
  }
  if (name.empty() || name.size() > 10) {
    status = Code(PrintStatus::kTableNameLength);
    return;
  }
  if (mode < 1 || mode > 4) {
    status = Code(PrintStatus::kUndefinedTableMode);
    return;
  }
  if (PaddedLength(name) == 0) {
    status = Code(PrintStatus::kBlankTableName);
    return;
  }
  const Chars<10> key(name);
  if (const int found = FindTable(key); found != 0) {
    table = found;
    exists = true;
    s.defining = 0;
    status = 0;
    return;
  }
  int slot = 0;
  if (s.ntables == 0) {
    slot = 1;
    s.lastFilled = 1;
  } else {
    for (int k = 1; k <= s.ntables && slot == 0; ++k) {
      if (PaddedLength(TableAt(k).name.view()) == 0) slot = k;
    }
    if (slot != 0) {
      s.lastFilled = s.ntables;
    } else if (s.ntables == kTables) {
      // With every slot taken, the tables are replaced in turn: the slot after the last one
      // filled, going from the last slot back to 1. The old table is deleted first so that its
      // fields, names and texts return to the stores.
      slot = s.lastFilled % kTables + 1;
      DeleteTable(slot);
      s.lastFilled = slot;
    } else {
      slot = s.ntables + 1;
      s.lastFilled = slot;
    }
  }
  // Lookups stop at this count, so it must cover the new slot; reusing an earlier slot must not
  // lower it.
  s.ntables = std::max(s.ntables, slot);
  Table& t = TableAt(slot);
  t = Table{};
  t.name = key.view();
  t.mode = mode;
  exists = false;
  table = slot;
  s.defining = slot;
  s.recordDefining = false;
  for (std::size_t k = 0; k < kDefaults.size(); ++k) {
    const int f = NewField();
    if (f == 0) {
      status = Code(PrintStatus::kFieldsFull);
      return;
    }
    const DefaultSpec& d = kDefaults[k];
    Prop(f, kPropType) = d.type;
    Prop(f, kPropWidth) = d.width;
    Prop(f, kPropRealFormat) = d.format;
    Prop(f, kPropDecimals) = d.decimals;
    Prop(f, kPropExponent) = d.exponent;
    Prop(f, kPropScale) = d.scale;
    t.defaults[k] = f;
  }
  status = 0;
}

void PTDTAB(std::string_view name, int& status) {
  if (S().ntables == 0) {
    status = Code(PrintStatus::kNoTableNamed);
    return;
  }
  const int found = FindTable(Chars<10>(name));
  if (found == 0) {
    status = Code(PrintStatus::kNoTableNamed);
    return;
  }
  DeleteTable(found);
  status = 0;
}

// The check stores 0 in status when it passes, and that value stands if nothing below refuses the
// text. Trailing blanks are dropped before the length is judged.
void PTTHDR(int table, std::string_view text, int& status) {
  if ((status = CommonCheck(table)) != 0) return;
  Table& t = TableAt(table);
  if (t.nheadings == kHeadingTexts) {
    status = Code(PrintStatus::kHeaderLinesFull);
    return;
  }
  const std::size_t n = PaddedLength(text);
  if (n == 0) {
    status = Code(PrintStatus::kBlankTableName);
    return;
  }
  if (n > kTextMax) {
    status = Code(PrintStatus::kTextTooLong);
    return;
  }
  const int first = StoreText(text.substr(0, n));
  if (first == 0) {
    status = Code(PrintStatus::kTextBufferFull);
    return;
  }
  t.headings[static_cast<std::size_t>(t.nheadings++)] = first;
}

void PTBREC(int table, int& status) {
  if ((status = CommonCheck(table)) != 0) return;
  State& s = S();
  if (s.recordDefining) {
    status = Code(PrintStatus::kRecordDefining);
    return;
  }
  Table& t = TableAt(table);
  // PTBREC sets the line count to 1, so a count above 0 shows that this table already had its
  // record opened. A table has one record.
  if (t.lines > 0) {
    status = Code(PrintStatus::kRecordDefined);
    return;
  }
  s.recordDefining = true;
  t.lines = 1;
}

void PTRLIN(int table, int lines, int& status) {
  if ((status = RecordCheck(table, false)) != 0) return;
  if (lines < 1 || lines > kRecordLines) {
    status = Code(PrintStatus::kRecordLinesOutOfRange);
    return;
  }
  TableAt(table).lines = lines;
}

// Fields of a line are defined strictly from left to right: with 2 defined, 3 is the one number
// accepted. The format code is compared in capitals, after trimming.
void PTDFLD(int table, int line, int seq, std::string_view name, std::string_view text, std::string_view format,
            int& status) {
  if ((status = RecordCheck(table, true)) != 0) return;
  Table& t = TableAt(table);
  if ((status = LineCheck(t, line)) != 0) return;
  const int defined = Count(t, line);
  if (seq > kLineFields) status = Code(PrintStatus::kSequenceTooLarge);
  else if (seq < 1) status = Code(PrintStatus::kSequenceBelowOne);
  else if (seq <= defined) status = Code(PrintStatus::kSequenceDefined);
  else if (seq != defined + 1) status = Code(PrintStatus::kSequenceNotNext);
  if (status != 0) return;
  const std::string_view code = PaddedTrim(format);
  int type = 0;
  int realFormat = 0;
  if (code == "I") type = kTypeInt;
  else if (code == "F") type = kTypeReal, realFormat = kFormatF;
  else if (code == "E") type = kTypeReal, realFormat = kFormatE;
  else if (code == "A") type = kTypeChar;
  else if (code == "DF") type = kTypeDouble, realFormat = kFormatF;
  else if (code == "DE") type = kTypeDouble, realFormat = kFormatE;
  if (type == 0) {
    status = Code(PrintStatus::kUnknownFieldType);
    return;
  }
  const int f = NewField();
  if (f == 0) {
    status = Code(PrintStatus::kFieldsFull);
    return;
  }
  // From here the field belongs to the table, so DeleteTable gives its slot back even if the name
  // or text below is refused.
  t.fields[static_cast<std::size_t>(line - 1)][static_cast<std::size_t>(seq - 1)] = f;
  t.nfields[static_cast<std::size_t>(line - 1)] = seq;
  Prop(f, kPropType) = type;
  Prop(f, kPropRealFormat) = realFormat;
  State& s = S();
  const std::size_t nameLength = PaddedLength(name);
  if (nameLength > 60) {
    status = Code(PrintStatus::kFieldNameLength);
    return;
  }
  if (nameLength > 0) {
    int slot = 0;
    for (int k = 1; k <= kNames && slot == 0; ++k) {
      if (PaddedLength(s.names[static_cast<std::size_t>(k - 1)].view()) == 0) slot = k;
    }
    if (slot == 0) {
      status = Code(PrintStatus::kNamesFull);
      return;
    }
    s.names[static_cast<std::size_t>(slot - 1)] = name.substr(0, nameLength);
    s.nnames = std::max(s.nnames, slot);
    Prop(f, kPropName) = slot;
  }
  const std::size_t textLength = PaddedLength(text);
  if (textLength == 0) return;
  if (textLength > kTextMax) {
    status = Code(PrintStatus::kExplanationTooLong);
    return;
  }
  const int first = StoreText(text.substr(0, textLength));
  if (first == 0) {
    status = Code(PrintStatus::kTextBufferFull);
    return;
  }
  Prop(f, kPropText) = first;
}

// The field's type selects the limits, so PTDFLD must have defined it first. Integer and character
// fields take no notice of decimals.
void PTFWID(int table, int line, int seq, int width, int decimals, int& status) {
  if ((status = RecordCheck(table, true)) != 0) return;
  Table& t = TableAt(table);
  if ((status = LineCheck(t, line)) != 0 || (status = SeqCheck(t, line, seq)) != 0) return;
  const int f = FieldOf(t, line, seq);
  switch (Prop(f, kPropType)) {
    case kTypeInt:
      if (width < 1 || width > 20) {
        status = Code(PrintStatus::kIntegerWidthOutOfRange);
        return;
      }
      Prop(f, kPropWidth) = width;
      return;
    case kTypeChar:
      if (width < 1 || width > 72) {
        status = Code(PrintStatus::kCharacterWidthOutOfRange);
        return;
      }
      Prop(f, kPropWidth) = width;
      return;
    default: break;
  }
  if (Prop(f, kPropRealFormat) == kFormatF) {
    if (width < 3 || width > 20) {
      status = Code(PrintStatus::kRealWidthOutOfRange);
      return;
    }
    // Room for the decimals, the point, one digit and a sign: F6.3 is the
    // narrowest field with three decimals.
    if (width <= decimals + 2) {
      status = Code(PrintStatus::kTooManyDecimals);
      return;
    }
  } else {
    if (width < 7 || width > 20) {
      status = Code(PrintStatus::kRealWidthOutOfRange);
      return;
    }
    Prop(f, kPropExponent) = 2;
  }
  Prop(f, kPropWidth) = width;
  Prop(f, kPropDecimals) = decimals;
}

// Methods 1 to 3 align a field with one on another line; 4 and 5 set it directly before or after
// its neighbour on the same line. Nothing is stored until all checks pass, so a refused call
// leaves the earlier placement intact.
void PTFPOS(int table, int line, int seq, int method, int refLine, int refSeq, int& status) {
  if ((status = RecordCheck(table, false)) != 0) return;
  Table& t = TableAt(table);
  if (t.mode == 1) {
    status = Code(PrintStatus::kRelativeNotModeOne);
    return;
  }
  if (t.lines < 1) {
    status = Code(PrintStatus::kRecordLinesNotSet);
    return;
  }
  if ((status = LineCheck(t, line)) != 0 || (status = SeqCheck(t, line, seq)) != 0) return;
  if (line == 1 && seq == 1) {
    status = Code(PrintStatus::kFirstFieldRelative);
    return;
  }
  if (method < 1 || method > 5) {
    status = Code(PrintStatus::kNoSuchPlacement);
    return;
  }
  int lookupLine = refLine;
  if (method >= 4) {
    lookupLine = line;
    if (refSeq < 1 || refSeq > Count(t, line)) status = Code(PrintStatus::kNoSuchField);
    else if (method == 4 && refSeq != seq + 1) status = Code(PrintStatus::kInFrontOfItself);
    else if (method == 5 && refSeq != seq - 1) status = Code(PrintStatus::kBehindItself);
  } else {
    if (refLine < 1 || refLine > t.lines) status = Code(PrintStatus::kNoSuchLine);
    else if (refSeq < 1 || refSeq > Count(t, refLine)) status = Code(PrintStatus::kNoSuchField);
    else if (refLine == line) status = Code(PrintStatus::kReferenceOnSameLine);
  }
  if (status != 0) return;
  // Follow the chain of references from the reference field.
  const int self = FieldOf(t, line, seq);
  int l = lookupLine;
  int q = refSeq;
  // Reaching the field itself means that the new reference would close a circle, for instance two
  // fields each aligned with the other, and Relative would have no fixed start to work from. The
  // walk ends at a field without a method.
  for (int guard = 0; guard <= kFields; ++guard) {
    const int f = FieldOf(t, l, q);
    if (f == self) {
      status = Code(PrintStatus::kDependencyChain);
      return;
    }
    const int m = Prop(f, kPropMethod);
    if (m < 1 || m > 5) break;
    const int nextLine = m >= 4 ? l : Prop(f, kPropRefLine);
    const int nextSeq = Prop(f, kPropRefSeq);
    if (nextLine < 1 || nextLine > t.lines || nextSeq < 1 || nextSeq > Count(t, nextLine)) break;
    l = nextLine;
    q = nextSeq;
  }
  Prop(self, kPropMethod) = method;
  Prop(self, kPropRefSeq) = refSeq;
  Prop(self, kPropRefLine) = refLine;
}

// Completes missing references, then lays the record out; the layout reads the methods that the
// chaining sets, so the order matters. The record is closed only on success, so after a refusal it
// is still open for further calls.
void PTEREC(int table, int& status) {
  if ((status = RecordCheck(table, true)) != 0) return;
  Table& t = TableAt(table);
  for (int l = 1; l <= t.lines; ++l) {
    // LayOut takes the table width from the last field of each line and would index before the
    // first field on an empty one.
    if (Count(t, l) == 0) {
      status = Code(PrintStatus::kLineWithoutFields);
      return;
    }
  }
  switch (t.mode) {
    case 1:
      for (int l = 1; l <= t.lines; ++l) {
        for (int q = 1; q <= Count(t, l); ++q) {
          if (PTGFPR(table, FieldOf(t, l, q), kPropColumn) == 0) {
            status = Code(PrintStatus::kNotAbsolute);
            return;
          }
        }
      }
      break;
    case 2: ChainRelative(t); break;
    case 3: ChainColumns(t); break;
    default: ChainSequential(t); break;
  }
  if ((status = LayOut(table)) != 0) return;
  S().recordDefining = false;
}

void PTETAB(int table, int& status) {
  if ((status = CommonCheck(table)) != 0) return;
  // A table can be closed only once its record has been opened and then ended by PTEREC.
  if (S().recordDefining || TableAt(table).lines == 0) {
    status = Code(PrintStatus::kRecordNotReady);
    return;
  }
  S().defining = 0;
}

// Goes by the table number alone, so the flag can be changed during the definition or after it.
void PTSFLG(int table, bool flag, int& status) {
  const State& s = S();
  if (s.ntables == 0 || table < 1 || table > s.ntables) {
    status = Code(PrintStatus::kNoSuchTable);
    return;
  }
  status = 0;
  TableAt(table).pageHeading = flag;
}

void PTSHMO(int mode) { S().startMode = mode; }

}  // namespace korvel
