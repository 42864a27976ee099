"""The peer of the fatigue benchmark: the same check as the engine's, from
the same complex stresses to the closed-form usage factor of every check
point of a one-slope curve, as vectorised array code over chunks of check
points (no loop per element or sea state), the fastest plain way in
numpy: the phase search in single precision without copying the engine's
rounding (the amplitudes are single-precision values), the later steps in
the precision the engine takes them in.

Per chunk (the check points of whole elements x headings x frequencies of
complex stresses):
the phase search of the largest principal stress of the plane stress (the
engine's five levels of 5, 4, 4, 5 and 2 phases, each level's phases
evaluated together for all stress vectors as one array, the best kept,
the largest principal stress at a phase from coefficients made once per
vector);
the single-precision amplitudes linearly interpolated onto the
spectrum grid and squared, in single precision; the moments m0 and m2 of
every heading and spectrum class as one single-precision matrix product
over the grid (the library's order of summation) with single-precision
kernels (the class's ordinates times the trapezoid weights times 1 or
w**2); the moments of every sea state as
single-precision sums over the headings of the heading's moments times its
spreading weight times Hs**2 (one matrix product per spectrum class); and the closed-form damage of every sea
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
# Stress vectors per chunk of the phase search, check points per chunk of
# the later steps: the arrays of a chunk stay in the processor's cache (the
# fastest on this machine).
PHASE_CHUNK = 4096
CHUNK_POINTS = 128


def steps():
    s = [np.float32(2.0) * np.float32(SINGLE_PI) / np.float32(5.0)]
    for k in range(1, 4):
        s.append(np.float32(s[k - 1] / np.float32(COUNTS[k])))
    s.append(np.float32(s[3] / np.float32(1.0)))
    return [float(v) for v in s]


STEPS = steps()


F32 = np.float32


def level_offsets():
    """The phases of each level of the search relative to the best phase of
    the level before (the first level's absolute): 5 steps over the full
    turn, then count + 1 steps over the step before, centred on its best."""
    out = [np.arange(COUNTS[0]) * STEPS[0]]
    for level in range(1, len(COUNTS)):
        out.append(-0.5 * STEPS[level - 1] + np.arange(COUNTS[level] + 1) * STEPS[level])
    return out


# The cosines and sines of every level's phases (offsets).
OFFSETS = [(np.cos(o), np.sin(o)) for o in level_offsets()]


def search_phases(n, values_at, dtype=np.float64):
    """The phase search of n stress vectors in precision DTYPE: VALUES_AT(c, s) gives every
    vector's (rows) largest principal stress magnitude at the phases whose
    cosines and sines are the columns of c and s (arrays that broadcast to
    n rows). Each level's phases are evaluated together for all vectors and
    the best kept; a later level's phases are the best one's turned by the
    level's offsets (no sine or cosine taken per vector). Returned the
    largest value found, in single precision."""
    smax = np.zeros(n, dtype=dtype)
    cb = np.ones(n, dtype=dtype)
    sb = np.zeros(n, dtype=dtype)
    rows = np.arange(n)
    for level, (co, so) in enumerate(OFFSETS):
        co, so = co.astype(dtype), so.astype(dtype)
        if level == 0:
            c, s = co[None, :], so[None, :]
        else:
            c = cb[:, None] * co - sb[:, None] * so
            s = sb[:, None] * co + cb[:, None] * so
        values = values_at(c, s)
        j = np.argmax(values, axis=1)
        v = values[rows, j]
        take = v > smax
        smax = np.where(take, v, smax)
        cb = np.where(take, np.broadcast_to(c, values.shape)[rows, j], cb)
        sb = np.where(take, np.broadcast_to(s, values.shape)[rows, j], sb)
    return smax.astype(F32)


def phase_search(st):
    """The transfer-function amplitude of every plane stress vector (rows of
    st, twelve words each): the largest principal stress magnitude over the
    phase. At phase (c, s) the largest principal stress is the mean stress
    plus the root of a quadratic form in (c, s), whose coefficients are
    made once per vector."""
    xr, xi, yr, yi, qr, qi = (st[:, k] for k in (0, 1, 2, 3, 6, 7))
    half = F32(0.5)
    mr, mi = (half * (xr + yr))[:, None], (half * (xi + yi))[:, None]
    hr, hi = half * (xr - yr), half * (xi - yi)
    p = (hr * hr + qr * qr)[:, None]
    q = (hi * hi + qi * qi)[:, None]
    r = (F32(-2.0) * (hr * hi + qr * qi))[:, None]

    def values(c, s):
        radius = np.sqrt(np.maximum(p * (c * c) + q * (s * s) + r * (c * s), F32(0.0)))
        return np.maximum(mr * c - mi * s + radius, F32(0.0))

    return search_phases(st.shape[0], values, st.dtype)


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
    # The sea states of every spectrum class, for the sums over the
    # headings as one matrix product a class.
    classes = [(k, np.nonzero(ktz == k)[0]) for k in range(nk)]
    classes = [(k, idx, np.ascontiguousarray(weight[:, idx])) for k, idx in classes if idx.size > 0]
    usage = np.empty(npt)
    vectors = stress.reshape(-1, 12)
    amps = np.empty(vectors.shape[0], dtype=F32)
    start = time.perf_counter()
    start_cpu = time.process_time()
    # The phase search, in single precision, in chunks of vectors that stay
    # in the processor's cache.
    for a in range(0, vectors.shape[0], PHASE_CHUNK):
        b = min(a + PHASE_CHUNK, vectors.shape[0])
        amps[a:b] = phase_search(vectors[a:b])
    amps = amps.reshape(npt, nd, nf)
    for a in range(0, npt, CHUNK_POINTS):
        b = min(a + CHUNK_POINTS, npt)
        amp = amps[a:b]
        # |H|**2 on the grid.
        h2 = np.zeros((b - a, nd, ng), dtype=F32)
        if np.any(kind == -1):
            h2[:, :, kind == -1] = (amp[:, :, :1] * amp[:, :, :1])
        y0, y1 = amp[:, :, k_in], amp[:, :, k_in + 1]
        yi = y0 + ((y1 - y0) * dx[inside]) / span[inside]
        h2[:, :, inside] = yi * yi
        # The moments of every heading and class: one single-precision
        # matrix product over the grid.
        mom = np.maximum(h2.reshape(-1, ng) @ kern, F32(0.0)).reshape(b - a, nd, 2 * nk)
        # The moments of every sea state: the headings' moments of its class
        # times its weights, summed over the headings (one product a class).
        m0 = np.empty((b - a, nsea), dtype=F32)
        m2 = np.empty((b - a, nsea), dtype=F32)
        for k, idx, w in classes:
            m0[:, idx] = mom[:, :, k] @ w
            m2[:, idx] = mom[:, :, nk + k] @ w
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
