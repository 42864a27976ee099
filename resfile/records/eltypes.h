// Element-type tables of the data definitions: whether a finite-element type
// number is known, its category, number of nodes and topological dimension,
// the local nodes of each side, and the drawing lines (edges and the lines
// through face middles) with their middle nodes.
//
// Types 1 to 70 are individual types (known only where the validity table
// says so); 100 to 163 are the generic solids, one shared table entry (index
// 71). A generic solid has the nodes 1 to 20 of the twenty-node solid,
// optional nodes 21 to 26 (bits 1, 2, 4, 8, 16, 32 of type - 100) and node
// 27; its own numbering keeps 1 to 20, gives the optional nodes present the
// next numbers in order and node 27 the last.
//
// Every routine is a lookup over constant data; IERR 0 is success, -1 an
// unknown type.
#pragma once

#include <span>

namespace korvel {

// Table index: ITYP for 1 to 70 (IERR -1 when not a known type, IDX still
// set), 71 for 100 to 163; any other ITYP gives IERR -1, IDX untouched.
void ELTIDX(int ITYP, int& IDX, int& IERR);
// IERR of ELTIDX alone.
void ELTCHK(int ITYP, int& IERR);
// Category code; unknown type: 0 and -1.
void ELCATG(int ITYP, int& ICAT, int& IERR);
// Number of nodes (generic solids: 21 plus the optional nodes present; type
// 70: -1); unknown type: 0 and -1.
void ELNNOD(int ITYP, int& NNOD, int& IERR);
// Topological dimension (0 point, 1 line, 2 surface, 3 solid, -1 type 70);
// unknown type: 0 and -1.
void ELDIMN(int ITYP, int& IDIM, int& IERR);
// Sides of a solid type; 0 with IERR -2 for a type without them; unknown
// type: 0 and -1.
void ELNSID(int ITYP, int& NSIDE, int& IERR);
// Number of sides of any type: 6, 5 or 4 for solids, 2 for the two-faced
// surfaces 56 to 58, 1 for other surfaces, 0 for lines, points, unknown types
// and solids without a side table.
void ELDIMK(int ITYP, int& NSIDE);
// ITYP for ITYP < 71, 100 for 100 to 163, ITBAS untouched otherwise.
void ELTBAS(int ITYP, int& ITBAS);
// Local nodes of side ISIDE into NODES (at least 8 entries), NNODS of them.
// Unknown type: IERR -1, NNODS untouched. Type 70: NNODS 0. A surface or line
// type without a side list: IERR 1, NNODS its number of nodes. A solid type
// without a side table, or a side it does not have, is an impossible state:
// the fatal system-error stop.
void ELBNSD(int ITYP, int ISIDE, int& NNODS, std::span<int> NODES, int& IERR);
// Number of drawing lines; 0 with IERR -2 when the type has none; unknown
// type: 0 and -1.
void ELNDRV(int ITYP, int& NLIN, int& IERR);
// Number of nodes of drawing line J (2 or 3; a generic solid's line through
// an optional node has 3 only when that node exists). Unknown type: IERR -1,
// NN untouched; a type without lines: -2, NN 0; J below 1 or beyond the
// type's lines: -3, NN 0.
void ELDRV1(int ITYP, int J, int& NN, int& IERR);
// Node list of drawing line J in the element's own numbering into NODES (at
// least 3 entries), NN of them; statuses as ELDRV1.
void ELDRV2(int ITYP, int J, int& NN, std::span<int> NODES, int& IERR);
// Maps the N local node numbers IN of the twenty-seven-node generic numbering
// to the element's own numbering, in order, dropping absent optional nodes:
// OUT receives the M numbers kept. Types 1 to 70 copy IN unchanged; N < 1 or
// any other type gives M = 0.
void ELNMAP(int ITYP, std::span<const int> IN, int N, std::span<int> OUT, int& M);

}  // namespace korvel
