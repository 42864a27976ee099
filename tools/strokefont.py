#!/usr/bin/env python3
"""Writes the stroke fonts of the graphics kernel (graphics/kernel/fontdata.cpp).

Every glyph is drawn once here as polylines on a small design grid: x from
0 to 4, y from -2 (descender) over 4 (small letters) to 6 (capitals), 7 and
8 for the accents of capitals. From these designs come

- font 0, the compact font: stroke bytes with one-nibble coordinates on the
  design grid itself, two bytes in each 16-bit value;
- fonts 1 to 7, the finer fonts: 16-bit vertex words on a 21-unit grid
  (x = 10 + margin + sx * x, y = round(3.5 * y)), each font a variant of the
  same designs (plain, bold, oblique, wide) with proportional widths.

Accented letters call the sequence of their base letter and add the accent.
The twelve national code positions (# $ @ [ \\ ] ^ ` { | } ~) take their
glyph from a table of eleven national variants; variant 2 is the plain
ASCII set that this program uses.

Run it from the top of the tree: python3 tools/strokefont.py
"""

import math
import sys

# ---------------------------------------------------------------------------
# The designs: a list of polylines per character.

G = {}
G[' '] = []
G['!'] = [[(2, 6), (2, 2)], [(2, 1), (2, 0)]]
G['"'] = [[(1, 6), (1, 5)], [(3, 6), (3, 5)]]
G['#'] = [[(1, 0), (1, 6)], [(3, 0), (3, 6)], [(0, 2), (4, 2)], [(0, 4), (4, 4)]]
G['$'] = [[(4, 5), (0, 5), (0, 3), (4, 3), (4, 1), (0, 1)], [(2, 6), (2, 0)]]
G['%'] = [[(0, 0), (4, 6)], [(0, 6), (1, 6), (1, 5), (0, 5), (0, 6)], [(3, 1), (4, 1), (4, 0), (3, 0), (3, 1)]]
G['&'] = [[(4, 0), (1, 4), (1, 5), (2, 6), (3, 5), (0, 2), (0, 1), (1, 0), (2, 0), (4, 2)]]
G["'"] = [[(2, 6), (2, 5)]]
G['('] = [[(3, 6), (2, 5), (2, 1), (3, 0)]]
G[')'] = [[(1, 6), (2, 5), (2, 1), (1, 0)]]
G['*'] = [[(2, 5), (2, 1)], [(0, 4), (4, 2)], [(0, 2), (4, 4)]]
G['+'] = [[(2, 5), (2, 1)], [(0, 3), (4, 3)]]
G[','] = [[(2, 1), (2, 0), (1, -1)]]
G['-'] = [[(0, 3), (4, 3)]]
G['.'] = [[(2, 1), (2, 0)]]
G['/'] = [[(0, 0), (4, 6)]]
G['0'] = [[(0, 0), (0, 6), (4, 6), (4, 0), (0, 0)], [(0, 0), (4, 6)]]
G['1'] = [[(1, 5), (2, 6), (2, 0)], [(1, 0), (3, 0)]]
G['2'] = [[(0, 6), (4, 6), (4, 3), (0, 3), (0, 0), (4, 0)]]
G['3'] = [[(0, 6), (4, 6), (4, 0), (0, 0)], [(1, 3), (4, 3)]]
G['4'] = [[(0, 6), (0, 3), (4, 3)], [(3, 6), (3, 0)]]
G['5'] = [[(4, 6), (0, 6), (0, 3), (4, 3), (4, 0), (0, 0)]]
G['6'] = [[(4, 6), (0, 6), (0, 0), (4, 0), (4, 3), (0, 3)]]
G['7'] = [[(0, 6), (4, 6), (1, 0)]]
G['8'] = [[(0, 0), (0, 6), (4, 6), (4, 0), (0, 0)], [(0, 3), (4, 3)]]
G['9'] = [[(4, 3), (0, 3), (0, 6), (4, 6), (4, 0), (0, 0)]]
G[':'] = [[(2, 4), (2, 3)], [(2, 1), (2, 0)]]
G[';'] = [[(2, 4), (2, 3)], [(2, 1), (2, 0), (1, -1)]]
G['<'] = [[(4, 6), (0, 3), (4, 0)]]
G['='] = [[(0, 4), (4, 4)], [(0, 2), (4, 2)]]
G['>'] = [[(0, 6), (4, 3), (0, 0)]]
G['?'] = [[(0, 5), (1, 6), (3, 6), (4, 5), (4, 4), (2, 3), (2, 2)], [(2, 1), (2, 0)]]
G['@'] = [[(3, 2), (1, 2), (1, 4), (3, 4), (3, 1), (4, 1), (4, 6), (0, 6), (0, 0), (4, 0)]]
G['A'] = [[(0, 0), (0, 4), (2, 6), (4, 4), (4, 0)], [(0, 3), (4, 3)]]
G['B'] = [[(0, 0), (0, 6), (3, 6), (4, 5), (4, 4), (3, 3), (0, 3)], [(3, 3), (4, 2), (4, 1), (3, 0), (0, 0)]]
G['C'] = [[(4, 6), (0, 6), (0, 0), (4, 0)]]
G['D'] = [[(0, 0), (0, 6), (3, 6), (4, 5), (4, 1), (3, 0), (0, 0)]]
G['E'] = [[(4, 6), (0, 6), (0, 0), (4, 0)], [(0, 3), (3, 3)]]
G['F'] = [[(4, 6), (0, 6), (0, 0)], [(0, 3), (3, 3)]]
G['G'] = [[(4, 6), (0, 6), (0, 0), (4, 0), (4, 3), (2, 3)]]
G['H'] = [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]]
G['I'] = [[(1, 6), (3, 6)], [(2, 6), (2, 0)], [(1, 0), (3, 0)]]
G['J'] = [[(4, 6), (4, 0), (0, 0), (0, 2)]]
G['K'] = [[(0, 0), (0, 6)], [(4, 6), (0, 3), (4, 0)]]
G['L'] = [[(0, 6), (0, 0), (4, 0)]]
G['M'] = [[(0, 0), (0, 6), (2, 3), (4, 6), (4, 0)]]
G['N'] = [[(0, 0), (0, 6), (4, 0), (4, 6)]]
G['O'] = [[(0, 0), (0, 6), (4, 6), (4, 0), (0, 0)]]
G['P'] = [[(0, 0), (0, 6), (4, 6), (4, 3), (0, 3)]]
G['Q'] = [[(0, 0), (0, 6), (4, 6), (4, 0), (0, 0)], [(2, 2), (4, -1)]]
G['R'] = [[(0, 0), (0, 6), (4, 6), (4, 3), (0, 3), (4, 0)]]
G['S'] = [[(4, 6), (0, 6), (0, 3), (4, 3), (4, 0), (0, 0)]]
G['T'] = [[(0, 6), (4, 6)], [(2, 6), (2, 0)]]
G['U'] = [[(0, 6), (0, 0), (4, 0), (4, 6)]]
G['V'] = [[(0, 6), (2, 0), (4, 6)]]
G['W'] = [[(0, 6), (1, 0), (2, 3), (3, 0), (4, 6)]]
G['X'] = [[(0, 0), (4, 6)], [(0, 6), (4, 0)]]
G['Y'] = [[(0, 6), (2, 3), (4, 6)], [(2, 3), (2, 0)]]
G['Z'] = [[(0, 6), (4, 6), (0, 0), (4, 0)]]
G['['] = [[(3, 6), (1, 6), (1, 0), (3, 0)]]
G['\\'] = [[(0, 6), (4, 0)]]
G[']'] = [[(1, 6), (3, 6), (3, 0), (1, 0)]]
G['^'] = [[(1, 4), (2, 6), (3, 4)]]
G['_'] = [[(0, -1), (4, -1)]]
G['`'] = [[(1, 6), (2, 5)]]
G['a'] = [[(0, 4), (4, 4), (4, 0), (0, 0), (0, 2), (4, 2)]]
G['b'] = [[(0, 6), (0, 0), (4, 0), (4, 4), (0, 4)]]
G['c'] = [[(4, 4), (0, 4), (0, 0), (4, 0)]]
G['d'] = [[(4, 6), (4, 0), (0, 0), (0, 4), (4, 4)]]
G['e'] = [[(0, 2), (4, 2), (4, 4), (0, 4), (0, 0), (4, 0)]]
G['f'] = [[(2, 0), (2, 5), (3, 6), (4, 6)], [(1, 3), (3, 3)]]
G['g'] = [[(4, 0), (0, 0), (0, 4), (4, 4), (4, -2), (0, -2)]]
G['h'] = [[(0, 6), (0, 0)], [(0, 4), (4, 4), (4, 0)]]
G['i'] = [[(2, 4), (2, 0)], [(2, 6), (2, 5)]]
G['j'] = [[(3, 4), (3, -2), (1, -2)], [(3, 6), (3, 5)]]
G['k'] = [[(0, 6), (0, 0)], [(3, 4), (0, 2), (3, 0)]]
G['l'] = [[(2, 6), (2, 0)]]
G['m'] = [[(0, 0), (0, 4), (4, 4), (4, 0)], [(2, 4), (2, 0)]]
G['n'] = [[(0, 0), (0, 4), (4, 4), (4, 0)]]
G['o'] = [[(0, 0), (0, 4), (4, 4), (4, 0), (0, 0)]]
G['p'] = [[(0, -2), (0, 4), (4, 4), (4, 0), (0, 0)]]
G['q'] = [[(4, -2), (4, 4), (0, 4), (0, 0), (4, 0)]]
G['r'] = [[(0, 0), (0, 4)], [(0, 3), (1, 4), (4, 4)]]
G['s'] = [[(4, 4), (0, 4), (0, 2), (4, 2), (4, 0), (0, 0)]]
G['t'] = [[(2, 6), (2, 0), (4, 0)], [(0, 4), (4, 4)]]
G['u'] = [[(0, 4), (0, 0), (4, 0), (4, 4)]]
G['v'] = [[(0, 4), (2, 0), (4, 4)]]
G['w'] = [[(0, 4), (1, 0), (2, 2), (3, 0), (4, 4)]]
G['x'] = [[(0, 0), (4, 4)], [(0, 4), (4, 0)]]
G['y'] = [[(0, 4), (0, 0), (4, 0)], [(4, 4), (4, -2), (0, -2)]]
G['z'] = [[(0, 4), (4, 4), (0, 0), (4, 0)]]
G['{'] = [[(3, 6), (2, 5), (2, 4), (1, 3), (2, 2), (2, 1), (3, 0)]]
G['|'] = [[(2, 6), (2, -1)]]
G['}'] = [[(1, 6), (2, 5), (2, 4), (3, 3), (2, 2), (2, 1), (1, 0)]]
G['~'] = [[(0, 4), (1, 5), (3, 4), (4, 5)]]

# Accents over a small letter (lifted by 2 over a capital), and the cedilla.
ACCENT = {
    'grave': [[(1, 6), (2, 5)]],
    'acute': [[(2, 5), (3, 6)]],
    'circ': [[(1, 5), (2, 6), (3, 5)]],
    'tilde': [[(0, 5), (1, 6), (3, 5), (4, 6)]],
    'diaer': [[(1, 6), (1, 5)], [(3, 6), (3, 5)]],
    'ring': [[(1, 5), (1, 6), (3, 6), (3, 5), (1, 5)]],
    'cedil': [[(2, 0), (2, -1), (1, -2)]],
}


def lifted(strokes, dy):
    return [[(x, y + dy) for x, y in s] for s in strokes]


# The upper half of ISO 8859-1: own designs, or (base, accent) composites.
U = {}
U[160] = []
U[161] = [[(2, 6), (2, 5)], [(2, 4), (2, 0)]]
U[162] = G['c'] + [[(2, 5), (2, -1)]]
U[163] = [[(4, 5), (3, 6), (2, 6), (1, 5), (1, 0), (4, 0)], [(0, 3), (3, 3)], [(0, 0), (1, 0)]]
U[164] = [[(1, 1), (1, 4), (3, 4), (3, 1), (1, 1)], [(0, 0), (1, 1)], [(4, 0), (3, 1)], [(0, 5), (1, 4)], [(4, 5), (3, 4)]]
U[165] = G['Y'] + [[(0, 2), (4, 2)]]
U[166] = [[(2, 6), (2, 4)], [(2, 2), (2, -1)]]
U[167] = [[(4, 6), (1, 6), (1, 4), (3, 4), (3, 2), (0, 2)], [(1, 4), (0, 3), (1, 2)], [(3, 4), (4, 3), (3, 2)]]
U[168] = ACCENT['diaer']
U[169] = [[(0, 0), (0, 6), (4, 6), (4, 0), (0, 0)], [(3, 4), (1, 4), (1, 2), (3, 2)]]
U[170] = lifted([[(1, 4), (3, 4), (3, 2), (1, 2), (1, 3), (3, 3)], [(1, 1), (3, 1)]], 1)
U[171] = [[(2, 5), (0, 3), (2, 1)], [(4, 5), (2, 3), (4, 1)]]
U[172] = [[(0, 3), (4, 3), (4, 1)]]
U[173] = G['-']
U[174] = [[(0, 0), (0, 6), (4, 6), (4, 0), (0, 0)], [(1, 1), (1, 5), (3, 5), (3, 3), (1, 3), (3, 1)]]
U[175] = [[(0, 6), (4, 6)]]
U[176] = [[(1, 4), (1, 6), (3, 6), (3, 4), (1, 4)]]
U[177] = [[(2, 5), (2, 1)], [(0, 3), (4, 3)], [(0, 0), (4, 0)]]
U[178] = [[(1, 6), (3, 6), (3, 5), (1, 4), (3, 4)]]
U[179] = [[(1, 6), (3, 6), (3, 4), (1, 4)], [(2, 5), (3, 5)]]
U[180] = ACCENT['acute']
U[181] = [[(0, -2), (0, 4)], [(0, 0), (4, 0), (4, 4)]]
U[182] = [[(4, 0), (4, 6), (1, 6), (0, 5), (0, 4), (1, 3), (3, 3)], [(3, 6), (3, 0)]]
U[183] = [[(2, 3), (2, 2)]]
U[184] = ACCENT['cedil']
U[185] = [[(1, 5), (2, 6), (2, 4)]]
U[186] = lifted([[(1, 2), (1, 4), (3, 4), (3, 2), (1, 2)], [(1, 1), (3, 1)]], 1)
U[187] = [[(0, 5), (2, 3), (0, 1)], [(2, 5), (4, 3), (2, 1)]]
U[188] = [[(0, 5), (1, 6), (1, 3)], [(0, 0), (4, 6)], [(3, 0), (3, 3), (2, 1), (4, 1)]]
U[189] = [[(0, 5), (1, 6), (1, 3)], [(0, 0), (4, 6)], [(2, 3), (4, 3), (4, 2), (2, 1), (2, 0), (4, 0)]]
U[190] = [[(0, 6), (1, 6), (1, 3), (0, 3)], [(0, 0), (4, 6)], [(3, 0), (3, 3), (2, 1), (4, 1)]]
U[191] = [[(2, 6), (2, 5)], [(2, 4), (2, 3), (0, 2), (0, 1), (1, 0), (3, 0), (4, 1)]]
for code, (base, accent) in {
        192: ('A', 'grave'), 193: ('A', 'acute'), 194: ('A', 'circ'), 195: ('A', 'tilde'), 196: ('A', 'diaer'),
        197: ('A', 'ring'), 199: ('C', 'cedil'), 200: ('E', 'grave'), 201: ('E', 'acute'), 202: ('E', 'circ'),
        203: ('E', 'diaer'), 204: ('I', 'grave'), 205: ('I', 'acute'), 206: ('I', 'circ'), 207: ('I', 'diaer'),
        209: ('N', 'tilde'), 210: ('O', 'grave'), 211: ('O', 'acute'), 212: ('O', 'circ'), 213: ('O', 'tilde'),
        214: ('O', 'diaer'), 217: ('U', 'grave'), 218: ('U', 'acute'), 219: ('U', 'circ'), 220: ('U', 'diaer'),
        221: ('Y', 'acute'), 224: ('a', 'grave'), 225: ('a', 'acute'), 226: ('a', 'circ'), 227: ('a', 'tilde'),
        228: ('a', 'diaer'), 229: ('a', 'ring'), 231: ('c', 'cedil'), 232: ('e', 'grave'), 233: ('e', 'acute'),
        234: ('e', 'circ'), 235: ('e', 'diaer'), 236: ('\x01', 'grave'), 237: ('\x01', 'acute'),
        238: ('\x01', 'circ'), 239: ('\x01', 'diaer'), 241: ('n', 'tilde'), 242: ('o', 'grave'),
        243: ('o', 'acute'), 244: ('o', 'circ'), 245: ('o', 'tilde'), 246: ('o', 'diaer'), 249: ('u', 'grave'),
        250: ('u', 'acute'), 251: ('u', 'circ'), 252: ('u', 'diaer'), 253: ('y', 'acute'), 255: ('y', 'diaer'),
}.items():
    U[code] = (base, accent)
# The dotless i that carries the accents of i.
G['\x01'] = [[(2, 4), (2, 0)]]
U[198] = [[(0, 0), (0, 4), (2, 6), (4, 6)], [(0, 3), (2, 3)], [(2, 6), (2, 0), (4, 0)], [(2, 3), (3, 3)]]
U[208] = G['D'] + [[(-1, 3), (1, 3)]]
U[215] = [[(1, 4), (3, 2)], [(1, 2), (3, 4)]]
U[216] = G['O'] + [[(-1, -1), (5, 7)]]
U[222] = [[(0, 6), (0, 0)], [(0, 5), (3, 5), (4, 4), (4, 2), (3, 1), (0, 1)]]
U[223] = [[(0, 0), (0, 5), (1, 6), (3, 6), (3, 4), (2, 3), (4, 2), (4, 0), (2, 0)]]
U[230] = [[(0, 4), (2, 4), (2, 0), (0, 0), (0, 2), (2, 2)], [(2, 2), (4, 2), (4, 4), (2, 4)], [(2, 0), (4, 0)]]
U[240] = [[(1, 5), (3, 6)], [(1, 6), (4, 3), (4, 0), (0, 0), (0, 3), (4, 3)]]
U[247] = [[(0, 3), (4, 3)], [(2, 5), (2, 4)], [(2, 2), (2, 1)]]
U[248] = G['o'] + [[(-1, -1), (5, 5)]]
U[254] = [[(0, 6), (0, -2)], [(0, 4), (4, 4), (4, 0), (0, 0)]]

NATIONAL_CODES = [35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126]
# Eleven variants of the twelve positions (codes whose glyph each takes);
# variant 2 is ASCII.
ASCII_ROW = NATIONAL_CODES
NATIONAL_ROWS = [
    [163, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126],     # 1 British
    ASCII_ROW,                                                # 2 ASCII
    [35, 36, 167, 196, 214, 220, 94, 96, 228, 246, 252, 223],  # 3 German
    [35, 164, 201, 196, 214, 197, 220, 233, 228, 246, 229, 252],  # 4 Swedish
    [35, 164, 64, 198, 216, 197, 94, 96, 230, 248, 229, 126],  # 5 Danish and Norwegian
    [163, 36, 224, 176, 231, 167, 94, 96, 233, 249, 232, 168],  # 6 French
    [163, 36, 167, 176, 231, 233, 94, 249, 224, 242, 232, 236],  # 7 Italian
    [35, 36, 167, 161, 209, 191, 94, 96, 176, 241, 231, 126],  # 8 Spanish
    [35, 36, 64, 195, 199, 213, 94, 96, 227, 231, 245, 126],  # 9 Portuguese
    [35, 164, 201, 196, 214, 197, 220, 233, 228, 246, 229, 252],  # 10 Finnish
    [35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126],  # 11 another ASCII row
]

# ---------------------------------------------------------------------------
# Glyph lookup shared by both families.


def design(code):
    """The design of CODE: ('strokes', list) or ('composite', base code, accent)."""
    if 32 <= code < 127:
        return ('strokes', G[chr(code)])
    if code == 127:
        return ('strokes', [])
    entry = U.get(code, [])
    if isinstance(entry, tuple):
        base, accent = entry
        base_code = 1 if base == '\x01' else ord(base)
        strokes = ACCENT[accent]
        if accent != 'cedil' and base.isupper():
            strokes = lifted(strokes, 2)
        return ('composite', base_code, strokes)
    return ('strokes', entry)


def base_strokes(code):
    return G['\x01'] if code == 1 else G[chr(code)]


def all_strokes(code):
    kind = design(code)
    if kind[0] == 'strokes':
        return kind[1]
    return base_strokes(kind[1]) + kind[2]


# ---------------------------------------------------------------------------
# Font 0: stroke bytes.


def nibble(v):
    assert -5 <= v <= 10, v
    return v if v >= 0 else 10 - v


def font0_bytes(strokes):
    out = []
    x, y = 0, 0
    for stroke in strokes:
        for i, (px, py) in enumerate(stroke):
            pen = 16 if i > 0 else 0
            # A stroke starts with both coordinates: a composite's accent
            # follows wherever its base letter left the pen.
            if i == 0:
                out.append(96 + pen + nibble(py))
                out.append(nibble(px))
            elif px == x and py != y:
                out.append(64 + pen + nibble(py))
            elif py == y and px != x:
                out.append(32 + pen + nibble(px))
            else:
                out.append(96 + pen + nibble(py))
                out.append(nibble(px))
            x, y = px, py
    return out


def build_font0():
    data = [0]  # byte 1: an empty sequence (never used as a start)
    start = {}

    def place(seq):
        k = len(data) + 1
        data.extend(seq)
        return k

    def sequence_of(code):
        kind = design(code)
        if kind[0] == 'strokes':
            return font0_bytes(kind[1]) + [0]
        base = kind[1]
        address = start[base]
        assert address < 4096
        return [128 + address // 256, address % 256] + font0_bytes(kind[2]) + [0]

    for code in [1] + list(range(32, 128)):
        start[code] = place(sequence_of(code) if code != 1 else font0_bytes(G['\x01']) + [0])
    for code in range(160, 256):
        start[code] = place(sequence_of(code))
    if len(data) % 2:
        data.append(0)
    words = [data[i] + 256 * data[i + 1] for i in range(0, len(data), 2)]
    table = []
    for code in range(32, 256):
        c = code - 32 if 128 <= code < 160 else code
        if c in NATIONAL_CODES:
            table.append(-(NATIONAL_CODES.index(c) + 1))
        else:
            table.append(start[c])
    national = [[start[c] for c in row] for row in NATIONAL_ROWS]
    return table, national, words


# ---------------------------------------------------------------------------
# Fonts 1 to 7: vertex words on the 21-unit grid.

VARIANTS = {  # font: (x scale, bold, oblique, codes)
    1: (3, False, False, 'latin'),
    2: (3, True, False, 'latin'),
    3: (3, False, True, 'latin'),
    4: (4, False, False, 'latin'),
    5: (3, False, False, 'ascii'),
    6: (3, False, False, 'symbol'),
    7: (3, True, True, 'ascii'),
}
MARGIN = 2


def fine_point(x, y, sx, oblique, shift):
    fy = int(math.floor(3.5 * y + 0.5))
    fx = 10 + MARGIN + sx * (x - shift) + (int(math.floor(fy / 4.0 + 0.5)) if oblique else 0)
    assert 0 <= fx < 64 and -11 <= fy < 53, (x, y, fx, fy)
    return fx, fy


def fine_words(strokes, sx, bold, oblique, shift):
    out = []
    passes = [0, 1] if bold else [0]
    for dx in passes:
        for stroke in strokes:
            for i, (px, py) in enumerate(stroke):
                fx, fy = fine_point(px, py, sx, oblique, shift)
                op = 2 if i > 0 else 3
                out.append(op * 4096 + (fx + dx) * 64 + (fy + 11))
    return out


def shift_of(code):
    """Proportional glyphs start at the margin: the design's leftmost x (of
    the base letter for a composite, whose accent goes along)."""
    kind = design(code)
    strokes = base_strokes(kind[1]) if kind[0] == 'composite' else kind[1]
    xs = [x for s in strokes for x, _ in s]
    return max(0, min(xs)) if xs else 0


def fine_width(code, sx, bold, oblique):
    strokes = all_strokes(code)
    if not strokes:
        return 4 * sx + 2 * MARGIN
    shift = shift_of(code)
    right = max(fine_point(x, y, sx, oblique, shift)[0] for s in strokes for x, y in s) + (1 if bold else 0)
    return max(right - 10 + MARGIN, 2 * MARGIN + sx)


def font_codes(kind):
    if kind == 'latin':
        return list(range(32, 128)) + list(range(160, 256))
    if kind == 'ascii':
        return list(range(32, 128))
    return list(range(32, 176)) + list(range(224, 242))


def symbol_source(code):
    """Font 6 draws codes 128 to 175 with the Latin glyphs 160 to 207."""
    return code + 32 if 128 <= code < 176 else code


def build_fine():
    fonts = []
    glyphs = []
    vertices = []
    national = {}
    for font in range(1, 8):
        sx, bold, oblique, kind = VARIANTS[font]
        offset = len(vertices)
        local = []
        start = {}

        def place(seq):
            k = len(local) + 1
            local.extend(seq)
            return k

        codes = font_codes(kind)
        sources = sorted(set([1] + [symbol_source(c) if kind == 'symbol' else c for c in codes] +
                             (NATIONAL_ROWS[0] + sum(NATIONAL_ROWS, []) if kind == 'latin' else [])))
        # Base letters first, so that composites can call them.
        for code in sources:
            if code == 1 or design(code)[0] == 'strokes':
                strokes = G['\x01'] if code == 1 else design(code)[1]
                shift = 2 if code == 1 else shift_of(code)
                start[code] = place(fine_words(strokes, sx, bold, oblique, shift) + [0])
        for code in sources:
            if code != 1 and design(code)[0] == 'composite':
                kind_ = design(code)
                base = kind_[1]
                assert start[base] < 4096
                shift = shift_of(code)
                start[code] = place([4096 + start[base]] + fine_words(kind_[2], sx, bold, oblique, shift) + [0])
        assert len(local) < 4096 * 16
        first = len(glyphs) + 1
        nset = font if kind == 'latin' else 0
        for code in codes:
            src = symbol_source(code) if kind == 'symbol' else code
            if nset and src in NATIONAL_CODES:
                p = -(NATIONAL_CODES.index(src) + 1)
                glyphs.append((p, p))
            else:
                glyphs.append((start[src], fine_width(src, sx, bold, oblique)))
        if nset:
            national[nset] = [[(start[c], fine_width(c, sx, bold, oblique)) for c in row]
                              for row in [ASCII_ROW] + NATIONAL_ROWS[:10]]
        highest = max(codes)
        fonts.append((nset, highest, offset, first))
        vertices.extend(local)
    assert len(glyphs) == 1122, len(glyphs)
    return fonts, glyphs, vertices, national


# ---------------------------------------------------------------------------
# Output.


def rows(values, per_line, fmt):
    items = [fmt(v) for v in values]
    return '\n'.join('    ' + ', '.join(items[i:i + per_line]) + ',' for i in range(0, len(items), per_line))


def main(path):
    table, national0, words0 = build_font0()
    fonts, glyphs, vertices, national = build_fine()
    out = []
    out.append('// Stroke fonts of the graphics kernel: made by tools/strokefont.py from its')
    out.append('// glyph designs; do not edit by hand.')
    out.append('#include "graphics/kernel/fontdata.h"')
    out.append('')
    out.append('namespace korvel {')
    out.append('')
    out.append('// clang-format off')
    out.append('const int16_t kFont0Start[224] = {')
    out.append(rows(table, 16, str))
    out.append('};')
    out.append('')
    out.append('const int16_t kFont0National[11][12] = {')
    for row in national0:
        out.append('    {' + ', '.join(str(v) for v in row) + '},')
    out.append('};')
    out.append('')
    out.append('const int kFont0Values = %d;' % len(words0))
    out.append('const uint16_t kFont0Strokes[%d] = {' % len(words0))
    out.append(rows(words0, 12, lambda v: '0x%04x' % v))
    out.append('};')
    out.append('')
    out.append('const FineFontInfo kFineFonts[7] = {')
    for nset, highest, offset, first in fonts:
        out.append('    {%d, %d, %d, %d},' % (nset, highest, offset, first))
    out.append('};')
    out.append('')
    out.append('const FineGlyph kFineGlyphs[1122] = {')
    out.append(rows(glyphs, 8, lambda g: '{%d, %d}' % g))
    out.append('};')
    out.append('')
    out.append('const FineGlyph kFineNational[4][11][12] = {')
    for nset in range(1, 5):
        out.append('    {')
        for row in national[nset]:
            out.append('        {' + ', '.join('{%d, %d}' % g for g in row) + '},')
        out.append('    },')
    out.append('};')
    out.append('')
    out.append('const int kFineVertexCount = %d;' % len(vertices))
    out.append('const uint16_t kFineVertices[%d] = {' % len(vertices))
    out.append(rows(vertices, 12, lambda v: '0x%04x' % v))
    out.append('};')
    out.append('// clang-format on')
    out.append('')
    out.append('}  // namespace korvel')
    with open(path, 'w') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'graphics/kernel/fontdata.cpp')
