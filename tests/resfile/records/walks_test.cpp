// The superelement-tree walks and the stress-point decoding over records
// held in memory.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "captured_fixture.h"
#include "resfile/records/toolkit_walks.h"

namespace korvel::records2test {
namespace {

// "HIERARCH" records: reference, listed flag, parent, sub-element references.
struct Node {
  // Nonzero puts the reference in the walk's list. A node with 0 is left out itself, but the walk
  // still goes down to its sub-elements.
  int listed;
  // 0 marks the top of the tree, as node 1 has it.
  int parent;
  std::vector<int> subs;
};

// Builds each record on demand. Word 1 is the length, word 2 the reference, word 5 the listed
// flag, word 7 the parent, word 8 the number of sub-elements, and their references follow from
// word 9. Node 1 of kTree gives 11 words: 8 + 3.
HierarchySource SourceOf(const std::map<int, Node>& tree) {
  // The tree is captured by value, so the source stays valid after a temporary map is gone and
  // does not see later edits. Tests that change a tree call SourceOf again.
  return [tree](int ref, std::vector<float>& record) {
    const auto it = tree.find(ref);
    if (it == tree.end()) return 7306;
    const Node& n = it->second;
    record = {0,
              static_cast<float>(ref),
              0,
              0,
              static_cast<float>(n.listed),
              0,
              static_cast<float>(n.parent),
              static_cast<float>(n.subs.size())};
    for (int s : n.subs) record.push_back(static_cast<float>(s));
    // Set last, since the length is known only once the sub-elements are appended.
    record[0] = static_cast<float>(record.size());
    return 0;
  };
}

// 1 -> (2, 0, 3); 2 -> (4); 3 -> (5, 6). Listed: 1, 4, 5, 6 (2 and 3 are not).
const std::map<int, Node> kTree = {{1, {1, 0, {2, 0, 3}}}, {2, {0, 1, {4}}}, {3, {0, 1, {5, 6}}},
                                   {4, {1, 2, {}}},        {5, {1, 3, {}}},  {6, {1, 3, {}}}};

class Walks : public Records2Test {};

// Node 1 holds a 0 among its sub-elements and the tree has no record 0, so status 0 also shows
// that the walk passes over empty places instead of asking for them.
TEST_F(Walks, DepthFirstListOfSuperelements) {
  std::vector<int> list(10, 0);
  int n = -1;
  EXPECT_EQ(WalkSuperelements(SourceOf(kTree), 1, list, n), 0);
  EXPECT_EQ(std::vector<int>(list.begin(), list.begin() + n), (std::vector<int>{1, 4, 5, 6}));
  EXPECT_EQ(WalkSuperelements(SourceOf(kTree), 3, list, n), 0);
  EXPECT_EQ(std::vector<int>(list.begin(), list.begin() + n), (std::vector<int>{5, 6}));
}

TEST_F(Walks, FullListCycleAndBrokenRecordsEndWithAStatus) {
  // Room for three where the walk from node 1 finds four; n then comes back as 0, not as the part
  // that fitted.
  std::vector<int> small(3, 0);
  int n = -1;
  EXPECT_EQ(WalkSuperelements(SourceOf(kTree), 1, small, n), kWalkListFull);
  EXPECT_EQ(n, 0);
  std::map<int, Node> cyclic = kTree;
  cyclic[5].subs = {3};  // 3 lies below itself
  // Much more room than the tree needs, so the status comes from the cycle and not from a full
  // list.
  std::vector<int> list(50, 0);
  EXPECT_EQ(WalkSuperelements(SourceOf(cyclic), 1, list, n), kWalkCycle);
  EXPECT_EQ(n, 0);
  std::map<int, Node> missing = kTree;
  // Reference 9 has no record. The source's own 7306 must come through unchanged, and the
  // references found before it are dropped from the count.
  missing[3].subs = {5, 9};
  EXPECT_EQ(WalkSuperelements(SourceOf(missing), 1, list, n), 7306);
  EXPECT_EQ(n, 0);
  // A record claiming more sub-elements than it holds.
  const HierarchySource damaged = [](int ref, std::vector<float>& record) {
    // Word 8 claims 40 sub-elements, but the nine words have room for one, so the count has to be
    // checked against the record's length.
    record = {9, static_cast<float>(ref), 0, 0, 1, 0, 0, 40, 2};
    return 0;
  };
  EXPECT_EQ(WalkSuperelements(damaged, 1, list, n), kWalkDamagedRecord);
}

TEST_F(Walks, DeeperThanTheStackIsRefused) {
  std::map<int, Node> chain;
  for (int r = 1; r <= 150; ++r) chain[r] = Node{1, r - 1, r < 150 ? std::vector<int>{r + 1} : std::vector<int>{}};
  std::vector<int> list(200, 0);
  int n = 0;
  EXPECT_EQ(WalkSuperelements(SourceOf(chain), 1, list, n), kWalkTooDeep);
  // Cuts the chain after 100 levels. Nodes 101 to 150 stay in the map but can no longer be
  // reached, and 100 levels are accepted where 150 were refused.
  chain[100].subs.clear();
  EXPECT_EQ(WalkSuperelements(SourceOf(chain), 1, list, n), 0);
  EXPECT_EQ(n, 100);
}

TEST_F(Walks, PathFromTheTopByPositionOrReference) {
  std::vector<int> list(10, 0);
  int n = 0;
  // Going up from 6 gives 3 and then 1. Seen from the top, 3 is the third sub-element of 1, its
  // empty second place counted, and 6 is the second of 3, hence {3, 2}. The top itself is not
  // listed.
  EXPECT_EQ(WalkHierarchyPath(SourceOf(kTree), 6, 0, list, n), 0);
  EXPECT_EQ(std::vector<int>(list.begin(), list.begin() + n), (std::vector<int>{3, 2}));
  EXPECT_EQ(WalkHierarchyPath(SourceOf(kTree), 6, 1, list, n), 0);
  EXPECT_EQ(std::vector<int>(list.begin(), list.begin() + n), (std::vector<int>{3, 6}));
  // Nodes 2 and 3 name each other as parent, so the way up never meets parent 0 and ends when the
  // ten places are used.
  std::map<int, Node> cyclic = {{2, {1, 3, {3}}}, {3, {1, 2, {2}}}};
  EXPECT_EQ(WalkHierarchyPath(SourceOf(cyclic), 2, 0, list, n), kWalkListFull);
  EXPECT_EQ(n, 0);
}

// An "RDPOINTS" record: length, refs, V4..V6, packed counts, ref, V9, points.
std::vector<float> PointRecord(float packed, const std::vector<float>& points) {
  std::vector<float> r = {0, 1, 7, 4.4f, 5, 6, packed, 2, 9};
  r.insert(r.end(), points.begin(), points.end());
  r[0] = static_cast<float>(r.size());
  return r;
}

TEST(StressPoints, DecodesPointsAndSkippedPositions) {
  // C1 = 1, C2 = 2, C3 = 1: two positions, the second without a point.
  const std::vector<float> rec = PointRecord(10201, {17, 0.5f, 1.5f, 2.5f, -1});
  float v4 = 0, v5 = 0, v6 = 0, v9 = 0;
  // On entry n1 and n2 are the dimensions of the caller's IPT; on return they hold the record's
  // counts.
  int n1 = 2, n2 = 2, n3 = 0;
  std::vector<int> ipt(8, 0);
  std::vector<float> coord(6, 0);
  EXPECT_EQ(DecodeStressPoints(rec, v4, v5, v6, v9, n1, n2, n3, ipt, coord), 0);
  EXPECT_EQ(v4, 4.0f);
  EXPECT_EQ(v9, 9.0f);
  EXPECT_EQ(n1, 1);
  EXPECT_EQ(n2, 2);
  EXPECT_EQ(n3, 1);
  EXPECT_EQ(ipt[0], 17);  // IPT(1,1,1)
  // The first dimension runs fastest: (1,2,1) is at 0 + 2 x 1 = 2. The skipped position took a
  // single word of the record, where a point takes four.
  EXPECT_EQ(ipt[2], -1);  // IPT(1,2,1) with first dimension 2
  EXPECT_EQ(coord[2], 2.5f);
  // C2 beyond the given N2 with C1 = 1: the counts are turned.
  n1 = 3;
  n2 = 1;
  EXPECT_EQ(DecodeStressPoints(PointRecord(10301, {-1, -1, -1}), v4, v5, v6, v9, n1, n2, n3, ipt, coord), 0);
  EXPECT_EQ(n1, 3);
  EXPECT_EQ(n2, 1);
}

TEST(StressPoints, CountsBeyondTheCallersArraysOrTheRecordAreRefused) {
  float v4, v5, v6, v9;
  std::vector<int> ipt(4, 0);
  std::vector<float> coord(3, 0);
  // IPT's 4 words divided by 2 x 2 leave one plane. The record below carries no points at all, yet
  // the answer is -2 and not -3, so the room is checked before the points are read.
  int n1 = 2, n2 = 2, n3 = 0;
  // Three positions in the third dimension where IPT holds one plane.
  EXPECT_EQ(DecodeStressPoints(PointRecord(10203, {}), v4, v5, v6, v9, n1, n2, n3, ipt, coord), -2);
  n1 = 2, n2 = 2;
  // Two points where COORD holds one column.
  EXPECT_EQ(DecodeStressPoints(PointRecord(10201, {1, 0, 0, 0, 2, 0, 0, 0}), v4, v5, v6, v9, n1, n2, n3, ipt, coord),
            -2);
  n1 = 2, n2 = 2;
  // The record ends inside the second point.
  EXPECT_EQ(DecodeStressPoints(PointRecord(10201, {-1, 2, 0}), v4, v5, v6, v9, n1, n2, n3, ipt, coord), -3);
  n1 = 2, n2 = 2;
  // Five words do not even fill the nine that come before the points.
  EXPECT_EQ(DecodeStressPoints(std::vector<float>{5, 1, 1, 1, 1}, v4, v5, v6, v9, n1, n2, n3, ipt, coord), -3);
}

}  // namespace
}  // namespace korvel::records2test
