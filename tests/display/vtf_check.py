#!/usr/bin/env python3
"""Checks a viewer file against the published ASCII VTF format.

Written from the format's description, independently of the program's
writer. Usage: vtf_check.py FILE...; exit status 0 when every file passes,
1 with one line per fault otherwise.
"""
import re
import sys

NODES_PER_KEYWORD = {
    "QUADS": 4, "QUADS_8": 8, "TRIANGLES": 3, "TRIANGLES_6": 6,
    "HEXAHEDRONS": 8, "HEXAHEDRONS_20": 20, "PENTAHEDRONS": 6,
    "PENTAHEDRONS_15": 15, "TETRAHEDRONS": 4, "TETRAHEDRONS_10": 10,
}
HEADER = re.compile(r"^\*([A-Z0-9][A-Z0-9_]*) (\d+)$")
REF = re.compile(r"^%([A-Z_]+) #(\d+)$")


def blocks_of(lines, faults):
    """The blocks of the file: (kind, id, attribute lines, data lines)."""
    blocks = []
    current = None
    for number, raw in enumerate(lines[1:], start=2):
        line = raw.rstrip("\n")
        if line.startswith("#"):
            continue
        if line.startswith("*"):
            m = HEADER.match(line)
            if not m:
                faults.append("line %d: block header not of the form *KEYWORD id: %r" % (number, line))
                current = None
                continue
            current = {"kind": m.group(1), "id": int(m.group(2)), "line": number, "items": []}
            blocks.append(current)
            continue
        if current is None:
            if line.strip():
                faults.append("line %d: text outside any block: %r" % (number, line))
            continue
        current["items"].append((number, line))
    return blocks


def check(path):
    faults = []
    with open(path, "rb") as f:
        raw = f.read()
    if b"\r" in raw:
        faults.append("carriage returns in the file")
    lines = raw.decode("latin-1").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if not lines or lines[0] != "*VTF-1.00":
        return ["the first line is not *VTF-1.00"]
    blocks = blocks_of(lines, faults)
    seen = {}
    for b in blocks:
        key = (b["kind"], b["id"])
        if key in seen and b["kind"] != "INTERNALSTRING":
            faults.append("line %d: second *%s %d (first at line %d)" % (b["line"], b["kind"], b["id"], seen[key]))
        seen.setdefault(key, b["line"])
    nodes = {}      # nodes block id -> set of node ids
    elements = {}   # element block id -> (elements, element nodes)
    results = set()
    pending_results = []
    pending_scalars = []
    pending_geometry = []
    series_seen = {}  # series number -> line of its %SERIES
    for b in blocks:
        kind, items = b["kind"], b["items"]
        if kind == "NODES":
            ids = set()
            with_id = any(l.strip() == "%WITH_ID" for _, l in items)
            for n, l in items:
                if l.startswith("%"):
                    continue
                parts = l.split()
                if len(parts) != (4 if with_id else 3):
                    faults.append("line %d: node line without %s numbers" % (n, 4 if with_id else 3))
                    continue
                try:
                    [float(p) for p in parts]
                except ValueError:
                    faults.append("line %d: node line not numeric" % n)
                    continue
                ids.add(int(parts[0]))
            nodes[b["id"]] = ids
        elif kind == "ELEMENTS":
            ref = None
            keyword = None
            numbers = []
            count = node_count = 0

            def flush(at):
                nonlocal numbers, count, node_count
                if keyword is None:
                    if numbers:
                        faults.append("line %d: element numbers before an element keyword" % at)
                    numbers = []
                    return
                per = NODES_PER_KEYWORD[keyword] + 1
                if len(numbers) % per != 0:
                    faults.append("line %d: %s elements do not hold %d nodes each" % (at, keyword, per - 1))
                for k in range(0, len(numbers) - per + 1, per):
                    count += 1
                    node_count += per - 1
                    for node in numbers[k + 1:k + per]:
                        if ref in nodes and node not in nodes[ref]:
                            faults.append("line %d: element %d names node %d, not in *NODES %d" % (at, numbers[k], node, ref))
                numbers = []

            for n, l in items:
                m = REF.match(l.strip())
                if m and m.group(1) == "NODES":
                    ref = int(m.group(2))
                    if ref not in nodes:
                        faults.append("line %d: %%NODES #%d names no nodes block" % (n, ref))
                    continue
                if l.startswith("%"):
                    word = l.split()[0][1:]
                    if word in NODES_PER_KEYWORD:
                        flush(n)
                        keyword = word
                    elif word not in ("NAME", "DESCRIPTION", "WITH_ID"):
                        faults.append("line %d: unknown element attribute %s" % (n, word))
                    continue
                try:
                    numbers.extend(int(p) for p in l.split())
                except ValueError:
                    faults.append("line %d: element line not integer" % n)
            flush(b["line"])
            if ref is None:
                faults.append("line %d: *ELEMENTS %d without %%NODES" % (b["line"], b["id"]))
            elements[b["id"]] = (count, node_count)
        elif kind == "RESULTS":
            results.add(b["id"])
            per = None
            values = 0
            for n, l in items:
                m = REF.match(l.strip())
                if m and m.group(1) in ("PER_ELEMENT", "PER_ELEMENT_NODE"):
                    per = (m.group(1), int(m.group(2)), n)
                    continue
                if l.startswith("%"):
                    continue
                try:
                    float(l)
                except ValueError:
                    faults.append("line %d: result value not a number: %r" % (n, l))
                values += 1
            if per is None:
                faults.append("line %d: *RESULTS %d without %%PER_ELEMENT[_NODE]" % (b["line"], b["id"]))
            else:
                pending_results.append((b["id"], per, values))
        elif kind == "GLVIEWSCALAR":
            step = False
            for n, l in items:
                if l.strip() == "%STEP 1":
                    step = True
                    continue
                if step and not l.startswith("%"):
                    pending_scalars.append((n, int(l)))
                    step = False
        elif kind == "2DPLOTSERIES":
            # Curves: %SERIES n (unique in the file), a quoted %SERIES_NAME,
            # then lines of two numbers each.
            current_series = None
            for n, l in items:
                t = l.strip()
                if not t:
                    continue
                if t.startswith("%SERIES_NAME"):
                    name = t[len("%SERIES_NAME"):].strip()
                    if len(name) < 2 or not (name.startswith('"') and name.endswith('"')):
                        faults.append("line %d: series name not in double quotes: %r" % (n, t))
                    continue
                if t.startswith("%SERIES "):
                    try:
                        current_series = int(t.split()[1])
                    except (ValueError, IndexError):
                        faults.append("line %d: series number not an integer: %r" % (n, t))
                        continue
                    if current_series in series_seen:
                        faults.append("line %d: second %%SERIES %d (first at line %d)"
                                      % (n, current_series, series_seen[current_series]))
                    series_seen.setdefault(current_series, n)
                    continue
                if t.startswith("%"):
                    word = t.split()[0][1:]
                    if word not in ("NAME", "XAXIS_NAME", "YAXIS_NAME"):
                        faults.append("line %d: unknown series attribute %s" % (n, word))
                    continue
                if current_series is None:
                    faults.append("line %d: series values before any %%SERIES" % n)
                parts = t.split()
                try:
                    ok = len(parts) == 2 and all(abs(float(p)) < float("inf") for p in parts)
                except ValueError:
                    ok = False
                if not ok:
                    faults.append("line %d: series line does not hold two numbers: %r" % (n, l))
        elif kind == "GLVIEWGEOMETRY":
            listing = False
            for n, l in items:
                if l.strip() == "%ELEMENTS":
                    listing = True
                    continue
                if listing:
                    for p in l.replace(",", " ").split():
                        pending_geometry.append((n, int(p)))
    for rid, (word, eid, n), values in pending_results:
        if eid not in elements:
            faults.append("line %d: %%%s #%d names no element block" % (n, word, eid))
            continue
        want = elements[eid][0] if word == "PER_ELEMENT" else elements[eid][1]
        if values != want:
            faults.append("*RESULTS %d: %d values, element block %d needs %d" % (rid, values, eid, want))
    for n, rid in pending_scalars:
        if rid not in results:
            faults.append("line %d: %%STEP 1 names result block %d, which does not exist" % (n, rid))
    for n, eid in pending_geometry:
        if eid not in elements:
            faults.append("line %d: geometry list names element block %d, which does not exist" % (n, eid))
    return faults


def main(argv):
    bad = 0
    for path in argv[1:]:
        for fault in check(path):
            print("%s: %s" % (path, fault))
            bad = 1
    return bad


if __name__ == "__main__":
    sys.exit(main(sys.argv))
