"""The peer of the response-spectrum benchmark: the response spectra the
program makes from one transfer function and one sea, all of them at once
in numpy (the fastest plain way there): the transfer functions' moduli
interpolated on the sea's frequencies (zero outside their range), the
response spectra |H(w)|^2 S(w) on that grid, their moments of order 0, 1,
2 and 4 by the trapezoidal rule as one matrix product, and the significant
heights 4 sqrt(m0) and zero-crossing periods 2 pi sqrt(m0 / m2).

Arguments: folder, number of spectra and, optionally, of headings (1 when
not given). Reads (float32) sea_w.f32 and sea_s.f32 (the sea's frequencies
and ordinates) and tf_f.f32, tf_re.f32 and tf_im.f32 (the transfer
function's frequencies, and the real and imaginary parts of each heading one
after another); spectrum k is of heading k modulo the number of headings, as
the program's commands take them, and the spectra's transfer functions (one
row a spectrum) are made before the timer. Writes spectrum.f32 (the first spectrum's ordinates, then its four
moments, height and period) and the least processor seconds of the spectra
over the repeats to seconds.txt (reading and writing the files not
counted).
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
    headings = int(sys.argv[3]) if len(sys.argv) > 3 else 1

    def load(name):
        return np.fromfile(f"{folder}/{name}", dtype=np.float32).astype(np.float64)

    w, s = load("sea_w.f32"), load("sea_s.f32")
    f, re, im = load("tf_f.f32"), load("tf_re.f32"), load("tf_im.f32")
    # The inputs: one transfer function a spectrum, the headings in turn.
    rows = np.arange(count) % headings
    res = np.ascontiguousarray(re.reshape(headings, f.size)[rows])
    ims = np.ascontiguousarray(im.reshape(headings, f.size)[rows])
    powers = np.array([0.0, 1.0, 2.0, 4.0])

    def spectra():
        # Linear interpolation of the moduli on the sea's grid: the
        # intervals and weights of the grid's points, zero outside.
        k = np.clip(np.searchsorted(f, w, side="right") - 1, 0, f.size - 2)
        t = (w - f[k]) / (f[k + 1] - f[k])
        outside = (w < f[0]) | (w > f[-1])
        h = np.hypot(res, ims)
        hw = h[:, k] * (1.0 - t) + h[:, k + 1] * t
        hw[:, outside] = 0.0
        sr = hw * hw * s
        # Trapezoid weights times w**p: the moments as one product.
        dw = np.diff(w)
        trap = np.zeros_like(w)
        trap[:-1] += 0.5 * dw
        trap[1:] += 0.5 * dw
        m = sr @ (trap[:, None] * w[:, None] ** powers)
        return sr, m, 4.0 * np.sqrt(m[:, 0]), 2.0 * np.pi * np.sqrt(m[:, 0] / m[:, 2])

    best = float("inf")
    made = None
    for _ in range(7):
        start = time.process_time()
        made = spectra()
        best = min(best, time.process_time() - start)
    sr, m, hs, tz = made
    np.concatenate([sr[0], m[0], [hs[0], tz[0]]]).astype(np.float32).tofile(f"{folder}/spectrum.f32")
    with open(f"{folder}/seconds.txt", "w") as handle:
        handle.write(f"{best:.9f}\n")


if __name__ == "__main__":
    main()
