"""The peer of the equation benchmark: the rigid-body motions of one body at
every frequency from the same matrices, as vectorised numpy: the 6 x 6
complex systems -w**2 (M + A(w)) + C + i w B(w) of all the frequencies
built as one array and solved by one batched solve against the exciting
forces of each heading, as the program solves heading by heading.

Arguments: folder, number of frequencies, number of headings. Reads (float32, column by
column as the program stores them) mass.f32 and restoring.f32 (36 words),
added.f32 and damping.f32 (36 words per frequency), force.f32 (6 real and
6 imaginary words per frequency, heading by heading) and omega.f32; writes
motion.f32 (the first heading's: 6 real and 6 imaginary words per
frequency), motion_single.f32 (the same solved by an elimination worked in
single precision throughout, as the program works it, not timed) and to seconds.txt the least elapsed seconds over the repeats of
the build and solve, then of the build and solve with the program's check
of the 1-norm condition number (the unit columns of the inverse solved with
the forces, a system singular in single precision refused), then the median
seconds of the build and solve over the repeats (the statistic the
benchmark takes of the program's rounds); reading and writing the files not
counted.
"""
import os
import statistics
import sys
import time

# One thread, as the program has.
for _name in ("OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ.setdefault(_name, "1")

import numpy as np  # noqa: E402


def main():
    folder = sys.argv[1]
    nf = int(sys.argv[2])
    nh = int(sys.argv[3])

    def load(name):
        return np.fromfile(f"{folder}/{name}", dtype=np.float32).astype(np.float64)

    # Column by column: element (i, j) at i + 6 j, so the transpose of a
    # row-major reshape.
    mass = load("mass.f32").reshape(6, 6).T
    restoring = load("restoring.f32").reshape(6, 6).T
    added = load("added.f32").reshape(nf, 6, 6).transpose(0, 2, 1)
    damping = load("damping.f32").reshape(nf, 6, 6).transpose(0, 2, 1)
    f = load("force.f32").reshape(nh, nf, 2, 6)
    force = f[:, :, 0, :] + 1j * f[:, :, 1, :]
    omega = load("omega.f32")

    def solve(h):
        w = omega[:, None, None]
        system = -w * w * (mass[None, :, :] + added) + restoring[None, :, :] + 1j * w * damping
        return system, np.linalg.solve(system, force[h, :, :, None])[:, :, 0]

    def solve_checked(h):
        # As the program solves: one factorisation per system for the
        # forces and the unit columns of the inverse, whose 1-norm gives the
        # reciprocal condition number; a system singular in single
        # precision is refused.
        w = omega[:, None, None]
        system = -w * w * (mass[None, :, :] + added) + restoring[None, :, :] + 1j * w * damping
        rhs = np.concatenate([force[h, :, :, None], np.broadcast_to(np.eye(6), (nf, 6, 6))], axis=2)
        solved = np.linalg.solve(system, rhs)
        anorm = np.abs(system).sum(axis=1).max(axis=1)
        inorm = np.abs(solved[:, :, 1:]).sum(axis=1).max(axis=1)
        rcond = (1.0 / (anorm * inorm)).astype(np.float32)
        if np.any(np.float32(1.0) + rcond == np.float32(1.0)):
            raise SystemExit("a singular system")
        return system, solved[:, :, 0]

    def timed(step):
        times = []
        motion = None
        for _ in range(20):
            start = time.perf_counter()
            for h in range(nh):
                _, solved = step(h)
                if h == 0:
                    motion = solved
            times.append(time.perf_counter() - start)
        return min(times), statistics.median(times), motion

    def eliminate_single(h):
        # Gaussian elimination with partial pivoting on the modulus, every
        # operation in single precision, as the program eliminates: the
        # measure of how far single precision alone takes the motions from
        # the double-precision solve (not timed).
        w = omega.astype(np.float32)[:, None, None]
        real = -w * w * (mass[None, :, :].astype(np.float32) + added.astype(np.float32)) + restoring[
            None, :, :
        ].astype(np.float32)
        a = (real + 1j * (w * damping.astype(np.float32))).astype(np.complex64)
        b = force[h].astype(np.complex64).copy()
        rows = np.arange(nf)
        for k in range(6):
            p = k + np.argmax(np.abs(a[:, k:, k]), axis=1)
            a[rows, k], a[rows, p] = a[rows, p].copy(), a[rows, k].copy()
            b[rows, k], b[rows, p] = b[rows, p].copy(), b[rows, k].copy()
            for i in range(k + 1, 6):
                m = a[:, i, k] / a[:, k, k]
                a[:, i, k:] -= m[:, None] * a[:, k, k:]
                b[:, i] -= m * b[:, k]
        x = np.zeros_like(b)
        for i in range(5, -1, -1):
            s = b[:, i].copy()
            for j in range(i + 1, 6):
                s -= a[:, i, j] * x[:, j]
            x[:, i] = s / a[:, i, i]
        return x

    best, median, motion = timed(solve)
    single = eliminate_single(0)
    out32 = np.stack([single.real, single.imag], axis=1).astype(np.float32)
    out32.tofile(f"{folder}/motion_single.f32")
    checked, _, _ = timed(solve_checked)
    out = np.stack([motion.real, motion.imag], axis=1).astype(np.float32)
    out.tofile(f"{folder}/motion.f32")
    with open(f"{folder}/seconds.txt", "w") as handle:
        handle.write(f"{best:.9f} {checked:.9f} {median:.9f}\n")


if __name__ == "__main__":
    main()
