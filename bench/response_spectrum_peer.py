"""The peer of the response-spectrum benchmark: the response spectra the
program makes from one transfer function and one sea, one spectrum at a
time as the program makes them, in numpy: the transfer function's modulus
interpolated on the sea's frequencies (zero outside its range), the
response spectrum |H(w)|^2 S(w) on that grid, its moments of order 0, 1, 2
and 4 by the trapezoidal rule, and the significant height 4 sqrt(m0) and
zero-crossing period 2 pi sqrt(m0 / m2).

Arguments: folder, number of spectra. Reads (float32) sea_w.f32 and
sea_s.f32 (the sea's frequencies and ordinates) and tf_f.f32, tf_re.f32 and
tf_im.f32 (the transfer function's frequencies, real and imaginary parts);
writes spectrum.f32 (the first spectrum's ordinates, then its four moments,
height and period) and the least elapsed seconds of the spectra over the
repeats to seconds.txt (reading and writing the files not counted).
"""
import os
import sys
import time

# One thread, as the program has.
for _name in ("OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ.setdefault(_name, "1")

import numpy as np  # noqa: E402


def main():
    folder = sys.argv[1]
    count = int(sys.argv[2])

    def load(name):
        return np.fromfile(f"{folder}/{name}", dtype=np.float32).astype(np.float64)

    w, s = load("sea_w.f32"), load("sea_s.f32")
    f, re, im = load("tf_f.f32"), load("tf_re.f32"), load("tf_im.f32")
    trap = getattr(np, "trapezoid", None) or np.trapz
    powers = np.array([0, 1, 2, 4])[:, None]

    def spectrum():
        h = np.interp(w, f, np.hypot(re, im), left=0.0, right=0.0)
        sr = h * h * s
        m = trap(w[None, :] ** powers * sr[None, :], w, axis=1)
        return sr, m, 4.0 * np.sqrt(m[0]), 2.0 * np.pi * np.sqrt(m[0] / m[2])

    best = float("inf")
    first = None
    for _ in range(7):
        start = time.perf_counter()
        for k in range(count):
            made = spectrum()
            if k == 0:
                first = made
        best = min(best, time.perf_counter() - start)
    sr, m, hs, tz = first
    np.concatenate([sr, m, [hs, tz]]).astype(np.float32).tofile(f"{folder}/spectrum.f32")
    with open(f"{folder}/seconds.txt", "w") as handle:
        handle.write(f"{best:.9f}\n")


if __name__ == "__main__":
    main()
