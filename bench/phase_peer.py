"""The peer of the phase-search benchmark: the search for the largest
principal stress over the phase of complex stress vectors, as vectorised
array code over chunks of vectors (the engine's five levels of 5, 3, 3, 4
and 1 steps, each level's phases evaluated together for all vectors of a
chunk), in the engine's precision.

Plane stresses (no Szz, Szx, Syz parts) go through the fatigue benchmark's
peer search (fatigue_peer.phase_search); three-dimensional ones through the
same search whose instants are solved as the engine solves them: a plane
instant (out-of-plane parts below 1e-8 of the largest) by the roots of its
2x2 part, any other by the trigonometric solution of the cubic of its
scaled copy.

Arguments: folder, number of stress vectors, 1 for three-dimensional
stresses (0 plane). Reads stress.f32 (twelve float32 words per vector: six
(real, imaginary) pairs in the order Sxx, Syy, Szz, Sxy, Szx, Syz) from the
folder, writes amp.f32 (the amplitude of every vector) and the seconds of
the search to seconds.txt (reading and writing the files not counted): the
elapsed seconds, then the processor seconds.
"""
import os
import sys
import time

# One thread, as the program has.
for _name in ("OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ.setdefault(_name, "1")

import numpy as np  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fatigue_peer import F32, SCALE_FLOOR, SMALL_COMPONENT, phase_search, search_phases  # noqa: E402

# Vectors per chunk: those of the fatigue peer's chunk (64 check points at
# 12 headings and 20 frequencies).
CHUNK_VECTORS = 64 * 12 * 20
PI_SIXTH = 0.5235987755982988
PI_THIRD = 1.0471975511965976
TWO_OVER_27 = 0.07407407407407407


def cubic_largest(s):
    """The largest root of the characteristic cubic of the scaled tensors S
    (six arrays), by the engine's trigonometric solution."""
    sxx, syy, szz, sxy, szx, syz = s
    i1 = sxx + syy + szz
    i2 = sxx * syy + sxx * szz + syy * szz - sxy * sxy - szx * szx - syz * syz
    i3 = sxx * (syy * szz - syz * syz) - syy * szx * szx - szz * sxy * sxy + 2.0 * sxy * szx * syz
    a = -i1
    p = (i2 - i1 * i1 / 3.0) / 3.0
    q = 0.5 * (a * a * a * TWO_OVER_27 - a * i2 / 3.0 - i3)
    minus_p3 = -(p * p * p)
    with np.errstate(invalid="ignore", divide="ignore"):
        phi = np.where(minus_p3 < SCALE_FLOOR, PI_SIXTH,
                       np.arccos(np.clip(-q / np.sqrt(minus_p3), -1.0, 1.0)) / 3.0)
        r = np.where(-p >= 1.0e-30, 2.0 * np.sqrt(np.maximum(-p, 0.0)), 0.0)
    mean = i1 / 3.0
    la = r * np.cos(phi) + mean
    lb = -r * np.cos(phi + PI_THIRD) + mean
    lc = -r * np.cos(phi - PI_THIRD) + mean
    return np.maximum(np.maximum(la, lb), lc)


def scaled(t):
    """The copies of the tensors T (six arrays) scaled by their largest
    component, components below 1e-8 set to 0, and the scales."""
    scale = np.abs(t[0])
    for v in t[1:]:
        scale = np.maximum(scale, np.abs(v))
    scale = np.where(scale < SCALE_FLOOR, 1.0, scale)
    return [np.where(np.abs(v / scale) < SMALL_COMPONENT, 0.0, v / scale) for v in t], scale


def largest3(parts, c, s):
    """The largest principal stress magnitude of general stresses at the
    phases (columns of c, s) for every vector (rows)."""
    t = [re * c - im * s for re, im in parts]
    scale = np.abs(t[0])
    for v in t[1:]:
        scale = np.maximum(scale, np.abs(v))
    small = SMALL_COMPONENT * np.where(scale < SCALE_FLOOR, 1.0, scale)
    plane = (np.abs(t[2]) < small) & (np.abs(t[4]) < small) & (np.abs(t[5]) < small)
    sx, sy, sq = (np.where(np.abs(v) < small, 0.0, v) for v in (t[0], t[1], t[3]))
    half = 0.5 * (sx - sy)
    top = np.maximum(0.5 * (sx + sy) + np.sqrt(half * half + sq * sq), 0.0)
    sc, sscale = scaled(t)
    return np.abs(np.where(plane, top, cubic_largest(sc) * sscale))


def instant_amplitude3(parts, c, s):
    """The single-precision largest principal stress of the chosen instants
    (one phase per vector), from their scaled copies as the engine stores
    it."""
    t = [re * c - im * s for re, im in parts]
    sc, scale = scaled(t)
    plane = (sc[2] == 0.0) & (sc[4] == 0.0) & (sc[5] == 0.0)
    half = 0.5 * (sc[0] - sc[1])
    hi = np.maximum(0.5 * (sc[0] + sc[1]) + np.sqrt(half * half + sc[3] * sc[3]), 0.0)
    top = np.where(plane, hi, cubic_largest(sc))
    return np.abs((top * scale).astype(F32))


def phase_search3(st):
    """phase_search for three-dimensional stresses (rows of st, twelve
    words each)."""
    parts = [(st[:, 2 * k][:, None], st[:, 2 * k + 1][:, None]) for k in range(6)]
    one = [(re[:, 0], im[:, 0]) for re, im in parts]
    return search_phases(st.shape[0], lambda c, s: largest3(parts, c, s),
                         lambda c, s: instant_amplitude3(one, c, s))


def main():
    folder = sys.argv[1]
    n = int(sys.argv[2])
    three_d = sys.argv[3] != "0"
    stress = np.fromfile(f"{folder}/stress.f32", dtype=np.float32).reshape(n, 12)
    search = phase_search3 if three_d else phase_search
    amp = np.empty(n, dtype=F32)
    start = time.perf_counter()
    start_cpu = time.process_time()
    for a in range(0, n, CHUNK_VECTORS):
        b = min(a + CHUNK_VECTORS, n)
        amp[a:b] = search(stress[a:b].astype(np.float64))
    seconds = time.perf_counter() - start
    seconds_cpu = time.process_time() - start_cpu
    amp.tofile(f"{folder}/amp.f32")
    with open(f"{folder}/seconds.txt", "w") as out:
        out.write(f"{seconds:.6f} {seconds_cpu:.6f}\n")


if __name__ == "__main__":
    main()
