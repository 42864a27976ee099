#include <gtest/gtest.h>
#include "envfat/rainflow.h"
TEST(Rainflow, Placeholder) {}
