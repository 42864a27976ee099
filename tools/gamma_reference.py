#!/usr/bin/env python3
"""Prints the reference values of the gamma tests in 40-digit arithmetic
(mpmath), as C++ table rows for tests/foundation/gamma_test.cpp.

Arguments are chosen to pass through every branch of the routines: the
recurrence below 1 and above 2, the Chebyshev interval itself, Stirling's
form beyond 10 in both signs, the limits near the over- and underflow
points, and for the incomplete function the continued fractions, the
Tricomi series and the series about the negative integers.
"""
import mpmath as mp

mp.mp.dps = 40

GAMMA_ARGS = ["1e-300", "1e-5", "0.25", "0.5", "0.999999", "1", "1.5", "1.75", "2.25", "3.7",
              "7.5", "9.99", "10", "10.5", "25.75", "50.3", "100", "150.5", "171.6",
              "-1e-5", "-0.5", "-1.5", "-2.3", "-5.75", "-9.7", "-10.5", "-20.2", "-55.55",
              "-99.25", "-170.5"]
LNGAM_ARGS = ["1e-200", "0.5", "2.25", "8", "-2.3", "-9.5", "10.5", "100", "1e6", "1e100",
              "1e305", "-20.2", "-100.75", "-999999.5"]
GAMIC_ARGS = [
    # X = 0, A > 0: gamma(A)
    ("0.5", "0"), ("2.5", "0"), ("1e-3", "0"),
    # X >= 1, A < X: continued fraction of the complementary function
    ("1", "1"), ("1", "3"), ("0.5", "4"), ("3", "5"), ("10", "12"), ("-1.7", "3"), ("0", "2"),
    ("-4.5", "1.5"), ("0.25", "30"), ("50", "60"), ("-30.5", "100"),
    # X >= 1, A >= X: Tricomi continued fraction
    ("3", "2"), ("5", "1"), ("10", "3"), ("2", "2"), ("50", "40"), ("120", "100"),
    # X < 1, A >= -0.5: Tricomi Taylor series
    ("0.5", "0.3"), ("3", "0.2"), ("0.3", "0.999"), ("7.5", "0.99"), ("30", "0.5"), ("0.5", "1e-8"),
    ("2", "1e-10"), ("-0.5", "0.3"), ("-0.25", "1e-3"),
    # X < 1, A < -0.5: series in the fractional part carried by recurrence
    ("-1.7", "0.4"), ("-3.2", "0.5"), ("-3.2", "0.01"), ("-2.5", "0.9"), ("-10.3", "0.5"),
    ("-1.2", "0.5"), ("-3.2", "1e-6"), ("-7.6", "0.05"),
    # X < 1, A at a negative integer or zero: series about the integer
    ("0", "0.5"), ("0", "1e-5"), ("-1", "0.5"), ("-2", "0.5"), ("-3", "0.1"), ("-5", "0.7"),
    ("-12", "0.9"),
]
# Near an integer, but not near enough for the series about it: the factor
# 1 - X**A gstar cancels, and the result keeps about 13 digits.
GAMIC_NEAR_ARGS = [("1e-3", "0.5"), ("-0.999", "0.2"), ("-1.0005", "0.5"), ("-4.0003", "0.3")]


def exact(text):
    # The double the test's literal denotes, so that the reference is taken
    # at the very argument the code receives.
    return mp.mpf(float(text))


def row(args, value):
    return "    {" + ", ".join(args) + ", " + mp.nstr(value, 20, min_fixed=0, max_fixed=0) + "},"


def main():
    print("// gamma")
    for x in GAMMA_ARGS:
        print(row([x], mp.gamma(exact(x))))
    print("// ln abs gamma")
    for x in LNGAM_ARGS:
        print(row([x], mp.re(mp.loggamma(exact(x)))))
    print("// complementary incomplete gamma")
    for a, x in GAMIC_ARGS:
        print(row([a, x], mp.gammainc(exact(a), exact(x))))
    print("// complementary incomplete gamma near an integer")
    for a, x in GAMIC_NEAR_ARGS:
        print(row([a, x], mp.gammainc(exact(a), exact(x))))


if __name__ == "__main__":
    main()
