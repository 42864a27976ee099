"""The peer of the fatigue benchmark: the same check as the engine's, from
the same complex stresses to the closed-form usage factor of every check
point of a one-slope curve, as vectorised array code, element by element.

Per element (8 check points x headings x frequencies of complex stresses):
the phase search of the largest principal stress of the plane stress (the
engine's five levels of 5, 3, 3, 4 and 1 steps, each level's phases
evaluated together for all stress vectors), the fatigue-stress transfer
functions linearly interpolated onto the spectrum grid, the moments of
every heading and spectrum class by one matrix product with the kernels of
the classes, then the moments of every sea state by one product with the
folded sea-state matrix (the spreading weights times Hs**2 of each sea
state, in the row of its class and heading: the moments of a class are
shared by all its sea states), and the closed-form damage. No temporary is
larger than one element's arrays; the kernels and the sea-state matrix
depend on the environment only and are made once.

Arguments: folder, number of check points, headings, frequencies, grid
points, spectrum classes, design life (years), inverse slope m, log10 A,
check points per element. Reads the engine's arrays from the folder
(float32 / int32, first index fastest; stress.f32 holds twelve words per
check point, heading and frequency: six (real, imaginary) pairs in the
order Sxx, Syy, Szz, Sxy, Szx, Syz), writes usage.f64 and the seconds of
the computation to seconds.txt (reading and writing the files not counted):
the elapsed seconds, then the processor seconds.
"""
import math
import os
import sys
import time

# One thread, as the program has.
for _name in ("OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ.setdefault(_name, "1")

import numpy as np  # noqa: E402

SINGLE_PI = float(np.float32(3.1415927))
COUNTS = (5, 3, 3, 4, 1)


def steps():
    s = [np.float32(2.0) * np.float32(SINGLE_PI) / np.float32(5.0)]
    for k in range(1, 4):
        s.append(np.float32(s[k - 1] / np.float32(COUNTS[k])))
    s.append(np.float32(s[3] / np.float32(1.0)))
    return [float(v) for v in s]


STEPS = steps()


def largest(xr, xi, yr, yi, qr, qi, c, s):
    """Largest principal stress magnitude of the plane stresses at the
    phases (columns of c, s) for every vector (rows)."""
    sx = xr * c - xi * s
    sy = yr * c - yi * s
    sq = qr * c - qi * s
    half = 0.5 * (sx - sy)
    top = 0.5 * (sx + sy) + np.sqrt(half * half + sq * sq)
    return np.abs(np.maximum(top, 0.0))


def phase_search(st):
    """The transfer-function amplitude of every stress vector (rows of st,
    twelve words each): the largest value over the phase levels, the first
    of equal maxima kept against its single-precision value."""
    xr, xi, yr, yi, qr, qi = (st[:, k:k + 1] for k in (0, 1, 2, 3, 6, 7))
    n = st.shape[0]
    smax = np.zeros(n, dtype=np.float32)
    best = np.zeros(n, dtype=np.float32)
    for level, count in enumerate(COUNTS):
        if level == 0:
            phis = (np.arange(count, dtype=np.float32) * np.float32(STEPS[0])).astype(np.float64)[None, :]
        else:
            start = best.astype(np.float64) - 0.5 * STEPS[level - 1]
            phis = start[:, None] + STEPS[level] * np.arange(count + 1)[None, :]
        values = largest(xr, xi, yr, yi, qr, qi, np.cos(phis), np.sin(phis))
        for i in range(values.shape[1]):
            v = values[:, i]
            take = smax.astype(np.float64) < v
            smax = np.where(take, v.astype(np.float32), smax)
            column = phis[:, i] if phis.shape[0] > 1 else np.full(n, phis[0, i])
            best = np.where(take, column.astype(np.float32), best)
    return smax.astype(np.float64)


def main():
    folder = sys.argv[1]
    npt, nd, nf, ng, nk = (int(a) for a in sys.argv[2:7])
    life, m, loga = (float(a) for a in sys.argv[7:10])
    per = int(sys.argv[10])

    def load(name, dtype):
        return np.fromfile(f"{folder}/{name}", dtype=dtype)

    stress = load("stress.f32", np.float32).reshape(npt, nd, nf, 12)
    omega = load("omega.f32", np.float32).astype(np.float64)
    grid = load("grid.f32", np.float32).astype(np.float64)
    spordn = load("spordn.f32", np.float32).astype(np.float64).reshape(nk, ng)
    sprwgt = load("sprwgt.f32", np.float32).astype(np.float64).reshape(nd, nd)  # [pair, direction]
    hss = load("hss.f32", np.float32).astype(np.float64)
    prs = load("prs.f32", np.float32).astype(np.float64)
    ktz = load("ktz.i32", np.int32) - 1
    kdi = load("kdi.i32", np.int32) - 1
    nsea = prs.size

    start = time.perf_counter()
    start_cpu = time.process_time()
    # Linear interpolation of the amplitudes onto the grid as a matrix.
    interp = np.zeros((ng, nf))
    j = np.clip(np.searchsorted(omega, grid, side="right") - 1, 0, nf - 2)
    t = (grid - omega[j]) / (omega[j + 1] - omega[j])
    interp[np.arange(ng), j] = 1.0 - t
    interp[np.arange(ng), j + 1] = t
    # Trapezoid weights of the grid; the kernels of m0 and m2 of every class.
    dw = np.diff(grid) * 0.5
    trap = np.zeros(ng)
    trap[:-1] += dw
    trap[1:] += dw
    kern = np.concatenate([(spordn * trap).T, (spordn * trap * grid**2).T], axis=1)  # (ng, 2 nk)
    # The folded sea-state matrix: row (heading d, class k), column s.
    fold = np.zeros((nd * nk, nsea))
    rows = np.arange(nd)[:, None] * nk + ktz[None, :]
    fold[rows, np.arange(nsea)[None, :]] = (sprwgt[kdi, :] * (hss**2)[:, None]).T
    const = 3.1536e7 * life * (2.0 * math.sqrt(2.0)) ** m * math.gamma(1.0 + m / 2.0) / 10.0**loga / (2.0 * math.pi)
    tiny = 10.0 * float(np.finfo(np.float32).eps)
    usage = np.empty(npt)
    for a in range(0, npt, per):
        b = min(a + per, npt)
        amp = phase_search(stress[a:b].reshape(-1, 12).astype(np.float64))
        amp = amp.astype(np.float32).astype(np.float64).reshape(b - a, nd, nf)
        h = amp @ interp.T                        # (points, nd, ng)
        mom = (h * h) @ kern                      # (points, nd, 2 nk)
        m0 = mom[:, :, :nk].reshape(b - a, nd * nk) @ fold
        m2 = mom[:, :, nk:].reshape(b - a, nd * nk) @ fold
        ok = m0 > tiny
        safe = np.where(ok, m0, 1.0)
        dmg = np.where(ok, const * np.sqrt(m2 / safe) * safe ** (m / 2.0), 0.0)
        usage[a:b] = dmg @ prs
    seconds = time.perf_counter() - start
    seconds_cpu = time.process_time() - start_cpu
    usage.tofile(f"{folder}/usage.f64")
    with open(f"{folder}/seconds.txt", "w") as out:
        out.write(f"{seconds:.6f} {seconds_cpu:.6f}\n")


if __name__ == "__main__":
    main()
