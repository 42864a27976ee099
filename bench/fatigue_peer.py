"""The peer of the fatigue benchmark: the closed-form usage factors of every
check point from the same fatigue-stress transfer functions, as vectorised
array code.

Arguments: folder, number of check points, headings, frequencies, grid
points, spectrum classes, design life (years), inverse slope m, log10 A.
Reads the engine's arrays from the folder (float32 / int32, first index
fastest), writes usage.f64 and the seconds of the computation to
seconds.txt (reading and writing the files not counted): the elapsed
seconds, then the processor seconds of every thread of the process (the
array library may use several).
"""
import math
import sys
import time

import numpy as np


def main():
    folder = sys.argv[1]
    npt, nd, nf, ng, nk = (int(a) for a in sys.argv[2:7])
    life, m, loga = (float(a) for a in sys.argv[7:10])

    def load(name, dtype):
        return np.fromfile(f"{folder}/{name}", dtype=dtype)

    tf = load("tf.f32", np.float32).astype(np.float64).reshape(npt, nd, nf)
    omega = load("omega.f32", np.float32).astype(np.float64)
    grid = load("grid.f32", np.float32).astype(np.float64)
    spordn = load("spordn.f32", np.float32).astype(np.float64).reshape(nk, ng)
    sprwgt = load("sprwgt.f32", np.float32).astype(np.float64).reshape(nd, nd)  # [pair, direction]
    hss = load("hss.f32", np.float32).astype(np.float64)
    prs = load("prs.f32", np.float32).astype(np.float64)
    ktz = load("ktz.i32", np.int32) - 1
    kdi = load("kdi.i32", np.int32) - 1

    start = time.perf_counter()
    start_cpu = time.process_time()
    # Linear interpolation of the amplitudes onto the grid as a matrix.
    interp = np.zeros((ng, nf))
    j = np.clip(np.searchsorted(omega, grid, side="right") - 1, 0, nf - 2)
    t = (grid - omega[j]) / (omega[j + 1] - omega[j])
    interp[np.arange(ng), j] = 1.0 - t
    interp[np.arange(ng), j + 1] = t
    # Trapezoid weights of the grid.
    dw = np.diff(grid) * 0.5
    trap = np.zeros(ng)
    trap[:-1] += dw
    trap[1:] += dw
    kern0 = (spordn * trap).T              # (ng, nk)
    kern2 = (spordn * trap * grid**2).T
    # Per sea state: Hs**2 times the spreading weights of its pair.
    weights = sprwgt[kdi, :] * (hss**2)[:, None]  # (nsea, nd)
    const = 3.1536e7 * life * (2.0 * math.sqrt(2.0)) ** m * math.gamma(1.0 + m / 2.0) / 10.0**loga / (2.0 * math.pi)
    tiny = 10.0 * float(np.finfo(np.float32).eps)
    usage = np.empty(npt)
    chunk = 1000
    for a in range(0, npt, chunk):
        h = tf[a:a + chunk] @ interp.T           # (c, nd, ng)
        h2 = h * h
        m0d = h2 @ kern0                          # (c, nd, nk)
        m2d = h2 @ kern2
        m0 = np.einsum("csd,sd->cs", m0d[:, :, ktz].transpose(0, 2, 1), weights)
        m2 = np.einsum("csd,sd->cs", m2d[:, :, ktz].transpose(0, 2, 1), weights)
        ok = m0 > tiny
        safe = np.where(ok, m0, 1.0)
        dmg = np.where(ok, const * np.sqrt(m2 / safe) * safe ** (m / 2.0), 0.0)
        usage[a:a + chunk] = dmg @ prs
    seconds = time.perf_counter() - start
    seconds_cpu = time.process_time() - start_cpu
    usage.tofile(f"{folder}/usage.f64")
    with open(f"{folder}/seconds.txt", "w") as out:
        out.write(f"{seconds:.6f} {seconds_cpu:.6f}\n")


if __name__ == "__main__":
    main()
