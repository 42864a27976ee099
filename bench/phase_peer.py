"""The peer of the phase-search benchmark: the search for the largest
principal stress over the phase of complex stress vectors, the fastest
plain way in numpy: vectorised over chunks of vectors, the engine's five
levels of 5, 4, 4, 5 and 2 phases, each level's phases evaluated together
for all vectors of a chunk as one array and the best kept (the engine's
rounding not copied).

Plane stresses (no Szz, Szx, Syz parts) by the roots of the 2x2 tensor at
every phase tried, in single precision (the fatigue benchmark's peer
search); three-dimensional ones by the trigonometric solution of the
characteristic cubic, in double precision.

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
from fatigue_peer import F32, phase_search, search_phases  # noqa: E402

# Vectors per chunk: small enough that the arrays of a level stay in the
# processor's cache (the fastest on this machine).
CHUNK_VECTORS = 4096


def phase_search3(st):
    """The amplitude of every three-dimensional stress vector (rows of st,
    twelve words each): the largest principal stress magnitude over the
    phase, the largest root of the characteristic cubic at every phase
    tried."""
    parts = [(st[:, 2 * k][:, None], st[:, 2 * k + 1][:, None]) for k in range(6)]

    def values(c, s):
        sxx, syy, szz, sxy, szx, syz = (re * c - im * s for re, im in parts)
        mean = (sxx + syy + szz) / 3.0
        dx, dy, dz = sxx - mean, syy - mean, szz - mean
        # The deviator's invariants: J2 = -p, J3 = det.
        j2 = (dx * dx + dy * dy + dz * dz) / 6.0 + (sxy * sxy + szx * szx + syz * syz) / 3.0
        j3 = dx * (dy * dz - syz * syz) - sxy * (sxy * dz - syz * szx) + szx * (sxy * syz - dy * szx)
        r = np.sqrt(j2)
        with np.errstate(invalid="ignore", divide="ignore"):
            cos3 = np.clip(np.where(j2 > 0.0, 0.5 * j3 / (j2 * r), 0.0), -1.0, 1.0)
        top = mean + 2.0 * r * np.cos(np.arccos(cos3) / 3.0)
        return np.abs(np.maximum(top, 0.0))

    return search_phases(st.shape[0], values)


def main():
    folder = sys.argv[1]
    n = int(sys.argv[2])
    three_d = sys.argv[3] != "0"
    # Plane stresses are searched in single precision, the cubic of
    # three-dimensional ones in double precision.
    stress = np.fromfile(f"{folder}/stress.f32", dtype=np.float32).reshape(n, 12)
    if three_d:
        stress = stress.astype(np.float64)
    search = phase_search3 if three_d else phase_search
    amp = np.empty(n, dtype=F32)
    start = time.perf_counter()
    start_cpu = time.process_time()
    for a in range(0, n, CHUNK_VECTORS):
        b = min(a + CHUNK_VECTORS, n)
        amp[a:b] = search(stress[a:b])
    seconds = time.perf_counter() - start
    seconds_cpu = time.process_time() - start_cpu
    amp.tofile(f"{folder}/amp.f32")
    with open(f"{folder}/seconds.txt", "w") as out:
        out.write(f"{seconds:.6f} {seconds_cpu:.6f}\n")


if __name__ == "__main__":
    main()
