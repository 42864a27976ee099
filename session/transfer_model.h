// The model part of FILE TRANSFER: the materials, joints, elements and named
// sets of the selected superelement of the current results file, copied
// into the model tables (MAT, JNT, MEM, the named-set tables) of the
// superelement directory that is current. Each routine reads the file
// through the record layer, one record at a time into one reused buffer,
// reports its progress and counts as messages of severity 0, and returns
// its outcome in STATUS. Records are created through the database's bulk
// road, so a model of many joints and elements is not slowed by key-index
// upkeep.
//
// Calling order (the model driver): KVCMAT, KVCJNT, YXSPOS, KVCMEM, KVCSET;
// the driver stops at the first nonzero STATUS.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace korvel {

// What the transfer leaves for the list callbacks, the element selection
// and the displays.
struct KvModelState {
  // ---- counts of the last transfer ----
  int materials = 0;                     // MAT records made
  int thicknesses = 0;                   // "GELTH" records of the superelement
  int elementTypes = 0;                  // distinct element types transferred
  std::vector<int32_t> types;            // those types, in order of first appearance
  std::vector<int32_t> materialNumbers;  // distinct material numbers of the elements
  bool planeStrain = false;              // an element had the type addition 1
  // MEM record of each internal element number (-1 none), for the sets.
  std::vector<int32_t> elementRecords;
  // JNT record of each internal node number (-1 none) made by the last
  // joint transfer into an empty JNT; empty when JNT held joints before, so
  // that the element transfer then looks joints up by key.
  std::vector<int32_t> jointRecords;

  // Lowest X, highest X, lowest Y, highest Y, lowest Z, highest Z over the
  // joints; 1e10 / -1e10 before the first joint.
  std::array<float, 6> extent{1e10f, -1e10f, 1e10f, -1e10f, 1e10f, -1e10f};

  // ---- shared with the frame-structure module ----
  int sessionIndex = 0;  // written into MAT.KEY, JNT.KEY, MEM.KEY
  int unitsIndex = 0;    // written into MAT.UTS
};
KvModelState& KvModel();
// Back to the state of a fresh program run (a new model file, tests).
void ResetKvModelState();

// Transfers the "MISOSEL" materials into MAT: name the material number
// right-justified in 8, MAT.PRO words 3 to n of the record (zero-padded to
// 8 values) with values 6 and 7 replaced by E/1050 and 1.5 E/1050, E being
// word 3. STATUS 0, also with no material (reported, severity 2) and after
// a reported read failure; a failed record creation leaves its status.
void KVCMAT(int& STATUS);

// Transfers the nodes ("GNODE", "TDNODE", "GCOORD", "BNBCD") into JNT and
// sets the model extent. STATUS 0; 1 when no joint was transferred; the
// failing call's status after a reported read or creation failure.
void KVCJNT(int& STATUS);

// Transfers the elements of the types that "KORVEL ELEMENTS" treats into
// MEM ("GELMNT1", "TDELEMNT", "GELREF1", "RDPOINTS") and enters each at its
// joints (JNT.MEM). STATUS 0; 1 when no element was transferred; -1 after
// a record-layer or record-creation failure or erroneous material
// references (all reported).
void KVCMEM(int& STATUS);

// Transfers the named sets ("GSETMEMB", "TDSETNAM") as object sets of MEM
// and JNT records. STATUS 0; -1 after a reported record-layer failure,
// including a member that cannot be read.
void KVCSET(int& STATUS);

}  // namespace korvel
