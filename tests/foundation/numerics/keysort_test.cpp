/*
 * Checks a sort of integer keys that carries a companion array along, and two rankings of float
 * values that return index lists. Each is held against small tables worked by hand and against
 * std::stable_sort on seeded random data. Ties are made common on purpose, because the order of
 * equal entries is what tells a stable sort from an unstable one and the two rankings from each
 * other. In the random sorts the companions are the input positions, so a swapped tie shows even
 * when the sorted keys agree. For the rankings the sign of N picks the direction and indices count
 * from 1.
 */
#include "foundation/numerics/keysort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

namespace korvel {
namespace {

struct Sorted {
  std::vector<int32_t> keys;
  std::vector<int32_t> items;
  int ierr;
};

// Takes both vectors by value, so the sort works on copies and the caller can still compare the
// result with its own input. The count comes from the keys, so items must be at least as long.
Sorted RunKeysrt(std::vector<int32_t> keys, std::vector<int32_t> items) {
  const int n = static_cast<int>(keys.size());
  // The extra entry gives the work arrays real storage even for an empty key list.
  std::vector<int32_t> wk(keys.size() + 1, -77), wi(keys.size() + 1, -77);
  int ierr = 99;
  KEYSRT(n, keys.data(), items.data(), wk.data(), wi.data(), ierr);
  return {keys, items, ierr};
}

// The reference: std::stable_sort of (key, item) pairs by key.
Sorted Reference(const std::vector<int32_t>& keys, const std::vector<int32_t>& items) {
  std::vector<std::pair<int32_t, int32_t>> pairs;
  for (size_t i = 0; i < keys.size(); ++i) pairs.emplace_back(keys[i], items[i]);
  // Only the key is compared. Comparing whole pairs would order ties by item: keys {3, 3} with
  // items {2, 1} must stay 2, 1, not become 1, 2.
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The status here is just a filler; the tests compare the keys and items of the reference and
  // check the status of the sort on its own.
  Sorted out{{}, {}, 0};
  for (const auto& [k, v] : pairs) {
    out.keys.push_back(k);
    out.items.push_back(v);
  }
  return out;
}

TEST(KeySort, HandCases) {
  struct Case {
    const char* what;
    std::vector<int32_t> keys;
    std::vector<int32_t> items;
    std::vector<int32_t> sortedKeys;
    std::vector<int32_t> sortedItems;
  };
  const Case cases[] = {
      {"keys below 16: one pass, copied back", {3, 0, 15, 3}, {1, 2, 3, 4}, {0, 3, 3, 15}, {2, 1, 4, 3}},
      {"16 and 1", {16, 1}, {'a', 'b'}, {1, 16}, {'b', 'a'}},
      {"largest key last after eight passes",
       {2147483647, 0, 268435456, 5},
       {1, 2, 3, 4},
       {0, 5, 268435456, 2147483647},
       {2, 4, 3, 1}},
      {"equal large keys keep their order",
       {0x7654321, 0x7654321, 1, 0x7654321},
       {1, 2, 3, 4},
       {1, 0x7654321, 0x7654321, 0x7654321},
       {3, 1, 2, 4}},
      {"one entry", {42}, {-5}, {42}, {-5}},
  };
  for (const Case& c : cases) {
    const Sorted s = RunKeysrt(c.keys, c.items);
    EXPECT_EQ(s.ierr, 0) << c.what;
    EXPECT_EQ(s.keys, c.sortedKeys) << c.what;
    EXPECT_EQ(s.items, c.sortedItems) << c.what;
  }
}

TEST(KeySort, AgreesWithStableSortOnRandomKeys) {
  std::mt19937 rng(1215);
  // Key ranges giving odd and even numbers of digit passes, many ties, and
  // the boundaries where a further digit starts.
  const int32_t limits[] = {1, 15, 16, 255, 256, 4095, 65536, 1 << 20, (1 << 24) + 3, INT32_MAX};
  for (int32_t limit : limits) {
    for (int n : {2, 3, 17, 1000}) {
      // Both ends are included, so limit itself can be drawn.
      std::uniform_int_distribution<int32_t> key(0, limit);
      std::vector<int32_t> keys(n), items(n);
      for (int i = 0; i < n; ++i) {
        keys[i] = key(rng);
        items[i] = i;  // input positions, so stability is visible
      }
      // Plants the limit so that the longest key of the range is present. For 65536 (0x10000) a
      // handful of random draws would nearly always stay below it and never need the fifth hex
      // digit. Runs with two keys are left purely random.
      if (n > 2) keys[n / 2] = limit;
      const Sorted s = RunKeysrt(keys, items);
      const Sorted r = Reference(keys, items);
      EXPECT_EQ(s.ierr, 0);
      EXPECT_EQ(s.keys, r.keys) << "limit " << limit << " n " << n;
      EXPECT_EQ(s.items, r.items) << "limit " << limit << " n " << n;
    }
  }
}

// The full-size case: a million keys with companions, many of them equal.
TEST(KeySort, AgreesWithStableSortOnAMillionKeys) {
  std::mt19937 rng(20261215);
  // A million draws from about five million values give roughly 100,000 equal pairs, enough to
  // expose a lost input order.
  std::uniform_int_distribution<int32_t> key(0, 5'000'000);
  std::vector<int32_t> keys(1'000'000), items(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    keys[i] = key(rng);
    items[i] = static_cast<int32_t>(i);
  }
  const Sorted s = RunKeysrt(keys, items);
  const Sorted r = Reference(keys, items);
  EXPECT_EQ(s.ierr, 0);
  // A failure here reports only the expression, whereas EXPECT_EQ would also print elements of
  // both vectors.
  EXPECT_TRUE(s.keys == r.keys);
  EXPECT_TRUE(s.items == r.items);
}

TEST(KeySort, NegativeKeysAreRefusedWithArraysUntouched) {
  const std::vector<int32_t> base = {300, 5, 1 << 30, 7, 16};
  const std::vector<int32_t> items = {1, 2, 3, 4, 5};
  // The bad key is tried at every position. With it last, four valid keys come before it, and the
  // arrays must still come back unchanged, so no entry may be left moved when the key is refused.
  for (size_t at = 0; at < base.size(); ++at) {
    for (int32_t bad : {-1, INT32_MIN}) {
      std::vector<int32_t> keys = base;
      keys[at] = bad;
      const Sorted s = RunKeysrt(keys, items);
      EXPECT_EQ(s.ierr, -1) << "at " << at;
      EXPECT_EQ(s.keys, keys) << "at " << at;
      EXPECT_EQ(s.items, items) << "at " << at;
    }
  }
  // Nothing to sort is success with nothing done.
  int32_t k[1] = {-3};
  int32_t i[1] = {9};
  int ierr = 99;
  // The negative key and the null work arrays show that with N = 0 neither is looked at: reading
  // the key would mean a refusal, yet the status must be 0.
  KEYSRT(0, k, i, nullptr, nullptr, ierr);
  EXPECT_EQ(ierr, 0);
  ierr = 99;
  KEYSRT(-4, k, i, nullptr, nullptr, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(k[0], -3);
}

TEST(Ranking, HandCasesAndTies) {
  struct Case {
    int n;
    std::vector<float> x;
    // Entry j is the 1-based index of the value that belongs at place j. {2, 1, 2} gives {2, 1, 3}
    // ascending, and N = -3 gives that list backwards, {3, 1, 2}, so tied values then appear with
    // the highest index first.
    std::vector<int32_t> order;
  };
  const Case cases[] = {
      {3, {2.0f, 1.0f, 2.0f}, {2, 1, 3}},
      {-3, {2.0f, 1.0f, 2.0f}, {3, 1, 2}},
      {1, {4.0f}, {1}},
      {-1, {4.0f}, {1}},
      {4, {0.5f, -1.0f, 0.5f, -1.0f}, {2, 4, 1, 3}},
      {-4, {0.5f, -1.0f, 0.5f, -1.0f}, {3, 1, 4, 2}},
      {2, {0.0f, -0.0f}, {1, 2}},  // equal values, lowest index first
  };
  for (const Case& c : cases) {
    const std::vector<float> x = c.x;
    // Sized from the values, because N may be negative and only its magnitude is a length.
    std::vector<int32_t> order(c.x.size(), 0);
    RVRANK(c.n, x.data(), order.data());
    EXPECT_EQ(order, c.order) << "N " << c.n;
    EXPECT_EQ(x, c.x);
  }
  int32_t untouched[2] = {7, 8};
  const float x[2] = {1, 0};
  RVRANK(0, x, untouched);
  EXPECT_EQ(untouched[0], 7);
  EXPECT_EQ(untouched[1], 8);
}

TEST(Ranking, AgreesWithStableSortOfIndices) {
  std::mt19937 rng(33);
  std::uniform_int_distribution<int> value(-5, 5);  // many ties
  for (int m : {2, 9, 40}) {
    std::vector<float> x(m);
    // Multiples of 0.25 this small are exact in float, so equal draws are truly equal values. With
    // 11 possible values, the run of 40 is certain to hold ties.
    for (float& v : x) v = 0.25f * static_cast<float>(value(rng));
    std::vector<int32_t> ascending(m);
    std::iota(ascending.begin(), ascending.end(), 1);
    // The list holds 1-based indices, hence the -1 on each lookup.
    std::stable_sort(ascending.begin(), ascending.end(), [&](int32_t a, int32_t b) { return x[a - 1] < x[b - 1]; });
    std::vector<int32_t> up(m), down(m);
    RVRANK(m, x.data(), up.data());
    RVRANK(-m, x.data(), down.data());
    EXPECT_EQ(up, ascending);
    // Reversing the whole list also reverses each group of ties, which a stable descending sort
    // would not do.
    std::reverse(ascending.begin(), ascending.end());
    EXPECT_EQ(down, ascending);
  }
}

// RVMAXV keeps equal values in input order in both directions, unlike RVRANK,
// whose descending list is the ascending one reversed.
TEST(Ranking, MaxOrderKeepsTiesInInputOrderBothWays) {
  struct Case {
    int n;
    std::vector<float> x;
    // Ties keep the lowest index first in both directions: {2, 1, 2} with N = -3 gives {1, 3, 2},
    // where RVRANK gives {3, 1, 2}.
    std::vector<int32_t> order;
  };
  const Case cases[] = {
      {3, {2.0f, 1.0f, 2.0f}, {2, 1, 3}},
      {-3, {2.0f, 1.0f, 2.0f}, {1, 3, 2}},
      {-1, {4.0f}, {1}},
      {-4, {0.5f, -1.0f, 0.5f, -1.0f}, {1, 3, 2, 4}},
      {-2, {0.0f, -0.0f}, {1, 2}},
  };
  for (const Case& c : cases) {
    const std::vector<float> x = c.x;
    std::vector<int32_t> order(c.x.size(), 0);
    RVMAXV(c.n, x.data(), order.data());
    EXPECT_EQ(order, c.order) << "N " << c.n;
    EXPECT_EQ(x, c.x);
  }
  int32_t untouched[1] = {7};
  const float x[1] = {1};
  RVMAXV(0, x, untouched);
  EXPECT_EQ(untouched[0], 7);

  std::mt19937 rng(34);
  std::uniform_int_distribution<int> value(-4, 4);
  for (int m : {2, 17, 300}) {
    std::vector<float> v(m);
    for (float& e : v) e = static_cast<float>(value(rng));
    std::vector<int32_t> up(m), down(m), want(m);
    std::iota(want.begin(), want.end(), 1);
    // The indices start in rising order and the sort is stable, so equal values stay lowest index
    // first while the values fall.
    std::stable_sort(want.begin(), want.end(), [&](int32_t a, int32_t b) { return v[a - 1] > v[b - 1]; });
    RVMAXV(-m, v.data(), down.data());
    EXPECT_EQ(down, want) << m;
    RVMAXV(m, v.data(), up.data());
    for (int k = 1; k < m; ++k) {
      const float a = v[up[k - 1] - 1], b = v[up[k] - 1];
      // Each neighbouring pair must rise strictly by value, then by index. Chained along the list,
      // this also rules out a repeated index, so no separate check for a permutation is needed.
      EXPECT_TRUE(a < b || (a == b && up[k - 1] < up[k])) << m << " at " << k;
    }
  }
}

}  // namespace
}  // namespace korvel
