/*
 * Passes once the qb header compiles and the test program links.
 */
#include <gtest/gtest.h>
#include "qb/src/qb.h"
TEST(Smoke, Builds) { SUCCEED(); }
