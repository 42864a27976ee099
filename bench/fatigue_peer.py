"""The peer of the fatigue benchmark: the same check as the engine's, from
the same complex stresses to the closed-form usage factor of every check
point of a one-slope curve, as vectorised array code over chunks of check
points (no loop per element or sea state), in the precision the engine
takes each step in, so that the two agree to the rounding of the library
functions.

Per chunk (the check points of whole elements x headings x frequencies of
complex stresses):
the phase search of the largest principal stress of the plane stress (the
engine's five levels of 5, 3, 3, 4 and 1 steps, each level's phases
evaluated together for all stress vectors, their cosines and sines
advanced by the rotation of one step as the engine forms them, and the
amplitude of the chosen instant by the principal stresses of its scaled
copy); the single-precision amplitudes linearly interpolated onto the
spectrum grid and squared, in single precision; the moments m0 and m2 of
every heading and spectrum class as one single-precision matrix product
over the grid (the library's order of summation) with single-precision
kernels (the class's ordinates times the trapezoid weights times 1 or
w**2); the moments of every sea state as
single-precision sums over the headings of the heading's moments times its
spreading weight times Hs**2; and the closed-form damage of every sea
state, whose stress scale 2 sqrt(2 m0) is a single-precision value as the
engine's, weighted by the sea state's probability in single precision and
summed in double precision. The grid's interpolation, the kernels and the
sea-state weights depend on the environment only and are made once,
before the timer starts, as the engine's are made before its timed pass.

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
# Check points per chunk of the vectorised pass.
CHUNK_POINTS = 64


def steps():
    s = [np.float32(2.0) * np.float32(SINGLE_PI) / np.float32(5.0)]
    for k in range(1, 4):
        s.append(np.float32(s[k - 1] / np.float32(COUNTS[k])))
    s.append(np.float32(s[3] / np.float32(1.0)))
    return [float(v) for v in s]


STEPS = steps()


F32 = np.float32
SCALE_FLOOR = float(F32(1.0e-30))
SMALL_COMPONENT = float(F32(1.0e-8))


def largest(xr, xi, yr, yi, qr, qi, c, s):
    """Largest principal stress magnitude of the plane stresses at the
    phases (columns of c, s) for every vector (rows): components below
    1e-8 of the largest count as 0, as in the engine."""
    sx = xr * c - xi * s
    sy = yr * c - yi * s
    sq = qr * c - qi * s
    scale = np.maximum(np.maximum(np.abs(sx), np.abs(sy)), np.abs(sq))
    small = SMALL_COMPONENT * np.where(scale < SCALE_FLOOR, 1.0, scale)
    sx = np.where(np.abs(sx) < small, 0.0, sx)
    sy = np.where(np.abs(sy) < small, 0.0, sy)
    sq = np.where(np.abs(sq) < small, 0.0, sq)
    half = 0.5 * (sx - sy)
    top = 0.5 * (sx + sy) + np.sqrt(half * half + sq * sq)
    return np.abs(np.maximum(top, 0.0))


def instant_amplitude(xr, xi, yr, yi, qr, qi, c, s):
    """The single-precision largest principal stress of the chosen instants
    (one phase per vector) from their copies scaled by the largest
    component, as the engine stores it."""
    t = (xr * c - xi * s, yr * c - yi * s, qr * c - qi * s)
    scale = np.maximum(np.maximum(np.abs(t[0]), np.abs(t[1])), np.abs(t[2]))
    scale = np.where(scale < SCALE_FLOOR, 1.0, scale)
    sx, sy, sq = (np.where(np.abs(v / scale) < SMALL_COMPONENT, 0.0, v / scale) for v in t)
    half = 0.5 * (sx - sy)
    hi = 0.5 * (sx + sy) + np.sqrt(half * half + sq * sq)
    return np.abs((np.where(hi >= 0.0, hi, 0.0) * scale).astype(F32))


def search_phases(n, values_at, amplitude_at):
    """The phase search of n stress vectors: VALUES_AT(c, s) gives every
    vector's (rows) largest principal stress at the phases of the columns of
    c and s, AMPLITUDE_AT(c, s) the single-precision amplitude at one phase
    per vector. The largest value over the phase levels, the first of equal
    maxima kept against its single-precision value; each further level's
    cosines and sines advanced by the rotation of one step from those of its
    start, as the engine forms them."""
    smax = np.zeros(n, dtype=F32)
    best = np.zeros(n, dtype=F32)
    c_best = np.zeros(n)
    s_best = np.zeros(n)
    for level, count in enumerate(COUNTS):
        if level == 0:
            phis = [np.full(n, float(F32(i) * F32(STEPS[0]))) for i in range(count)]
            cs = [np.cos(phi) for phi in phis]
            ss = [np.sin(phi) for phi in phis]
        else:
            phi = best.astype(np.float64) - 0.5 * STEPS[level - 1]
            cstep, sstep = math.cos(STEPS[level]), math.sin(STEPS[level])
            c, s = np.cos(phi), np.sin(phi)
            phis, cs, ss = [], [], []
            for _ in range(count + 1):
                phis.append(phi)
                cs.append(c)
                ss.append(s)
                phi = phi + STEPS[level]
                c, s = c * cstep - s * sstep, s * cstep + c * sstep
        values = values_at(np.stack(cs, axis=1), np.stack(ss, axis=1))
        for i in range(values.shape[1]):
            v = values[:, i]
            take = smax.astype(np.float64) < v
            smax = np.where(take, v.astype(F32), smax)
            best = np.where(take, phis[i].astype(F32), best)
            c_best = np.where(take, cs[i], c_best)
            s_best = np.where(take, ss[i], s_best)
    found = smax > 0.0
    return np.where(found, amplitude_at(c_best, s_best), F32(0.0))


def phase_search(st):
    """The transfer-function amplitude of every plane stress vector (rows of
    st, twelve words each)."""
    xr, xi, yr, yi, qr, qi = (st[:, k] for k in (0, 1, 2, 3, 6, 7))
    return search_phases(
        st.shape[0],
        lambda c, s: largest(xr[:, None], xi[:, None], yr[:, None], yi[:, None], qr[:, None], qi[:, None], c, s),
        lambda c, s: instant_amplitude(xr, xi, yr, yi, qr, qi, c, s))


def grid_transfer(omega, grid):
    """How the engine carries the amplitudes onto the grid: for every grid
    point, the source interval (k, with g - x(k) and x(k+1) - x(k)) whose
    linear interpolation gives it, the first amplitude itself (k -1), or
    nothing (k -2); all in single precision."""
    nx, ng = omega.size, grid.size
    eps = F32(2.0**-23)
    h = F32((grid[ng - 1] - grid[0]) / F32(ng - 1)) if ng > 1 else F32(1.0)
    kind = np.full(ng, -2)
    dx = np.zeros(ng, dtype=F32)
    span = np.ones(ng, dtype=F32)
    j = 0
    while j < ng and not ((omega[0] - grid[j]) * h <= eps):
        j += 1
    if j == ng:
        return kind, dx, span
    kind[j] = -1

    def interval(r, k):
        kind[r] = k
        dx[r] = grid[r] - omega[k]
        span[r] = omega[k + 1] - omega[k]

    r = j + 1
    first = 0
    if j == 0:
        k = 0
        while k < nx and not ((omega[k] - grid[0]) * h > F32(0.0)):
            k += 1
        if k == nx:
            return kind, dx, span
        k = max(k, 1)
        if k >= nx:
            return kind, dx, span
        interval(0, k - 1)
        first = k - 1
    for k in range(first, nx - 1):
        while r < ng and (grid[r] - omega[k + 1]) * h <= eps:
            interval(r, k)
            r += 1
    return kind, dx, span


def main():
    folder = sys.argv[1]
    npt, nd, nf, ng, nk = (int(a) for a in sys.argv[2:7])
    life, m, loga = (float(a) for a in sys.argv[7:10])
    per = int(sys.argv[10])

    def load(name, dtype):
        return np.fromfile(f"{folder}/{name}", dtype=dtype)

    stress = load("stress.f32", np.float32).reshape(npt, nd, nf, 12)
    omega = load("omega.f32", np.float32)
    grid = load("grid.f32", np.float32)
    spordn = load("spordn.f32", np.float32).reshape(nk, ng)
    sprwgt = load("sprwgt.f32", np.float32).reshape(nd, nd)  # [pair, direction]
    hss = load("hss.f32", np.float32)
    prs = load("prs.f32", np.float32)
    ktz = load("ktz.i32", np.int32) - 1
    kdi = load("kdi.i32", np.int32) - 1
    nsea = prs.size

    # The grid transfer: the intervals of the grid points and the points
    # the amplitudes give directly.
    kind, dx, span = grid_transfer(omega, grid)
    inside = np.nonzero(kind >= 0)[0]
    k_in = kind[inside]
    # The kernels of m0 and m2 of every class, (ng, 2 nk), single precision:
    # the trapezoid weights summed interval by interval.
    trap = np.zeros(ng, dtype=F32)
    for g in range(ng - 1):
        d = F32(abs(grid[g + 1] - grid[g]) * F32(0.5))
        trap[g] += d
        trap[g + 1] += d
    base = spordn.T * trap[:, None]
    kern = np.concatenate([base, base * (grid * grid)[:, None]], axis=1)
    # The sea states' weights by heading, (nd, nsea): the spreading weight
    # times Hs**2, single precision.
    weight = (sprwgt[kdi, :] * (hss * hss)[:, None]).T
    # The closed form of the one-slope damage: q**m / A and the gamma
    # function of 1 + m/2; the seconds of the life.
    m_f = F32(m)
    power = int(m_f)
    inv_a = math.exp(-2.302585092994046 * float(F32(loga)))
    gam = math.gamma(1.0 + 0.5 * float(m_f))
    ts = 3.1536e7 * float(F32(life))
    tiny = F32(10.0) * F32(2.0**-23)
    usage = np.empty(npt)
    # Chunks of whole elements' check points (some fifteen thousand stress
    # vectors each), so that every step runs on arrays and none loops per
    # element.
    chunk = max(per, (CHUNK_POINTS // per) * per)
    start = time.perf_counter()
    start_cpu = time.process_time()
    for a in range(0, npt, chunk):
        b = min(a + chunk, npt)
        amp = phase_search(stress[a:b].reshape(-1, 12).astype(np.float64)).reshape(b - a, nd, nf)
        # |H|**2 on the grid.
        h2 = np.zeros((b - a, nd, ng), dtype=F32)
        if np.any(kind == -1):
            h2[:, :, kind == -1] = (amp[:, :, :1] * amp[:, :, :1])
        y0, y1 = amp[:, :, k_in], amp[:, :, k_in + 1]
        yi = y0 + ((y1 - y0) * dx[inside]) / span[inside]
        h2[:, :, inside] = yi * yi
        # The moments of every heading and class: one single-precision
        # matrix product over the grid.
        mom = np.maximum(h2 @ kern, F32(0.0))
        # The moments of every sea state, summed over the headings in order.
        m0 = np.zeros((b - a, nsea), dtype=F32)
        m2 = np.zeros((b - a, nsea), dtype=F32)
        for d in range(nd):
            m0 += mom[:, d, ktz] * weight[d]
            m2 += mom[:, d, nk + ktz] * weight[d]
        # The damage of every sea state.
        ok = m0 > tiny
        safe = np.where(ok, m0, F32(1.0))
        q = (F32(2.0) * np.sqrt(F32(2.0) * safe)).astype(np.float64)
        qm = q
        for _ in range(1, power):
            qm = qm * q
        nu0 = np.sqrt(m2.astype(np.float64) / safe.astype(np.float64)) * 0.15915494309189535
        dmg = np.where(ok, (nu0 * ts * (inv_a * qm * gam)).astype(F32), F32(0.0))
        usage[a:b] = (dmg * prs).astype(np.float64).sum(axis=1).astype(F32)
    seconds = time.perf_counter() - start
    seconds_cpu = time.process_time() - start_cpu
    usage.tofile(f"{folder}/usage.f64")
    with open(f"{folder}/seconds.txt", "w") as out:
        out.write(f"{seconds:.6f} {seconds_cpu:.6f}\n")


if __name__ == "__main__":
    main()
