// The model part of a viewer file read from the open results file of the
// current superelement: its nodes (GNODE with GCOORD) and its elements
// (GELMNT1), with external numbers as the file gives them.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "display/vtf.h"

namespace korvel {

// Every node of the file with its coordinates; a node without coordinates
// is kept with HASCOORDS false. STATUS 0; the record layer's status of a
// record that cannot be read; no nodes at all leave NODES empty, STATUS 0.
void VtfReadNodes(VtfNodeList& NODES, int& STATUS);
// The nodes as VtfReadNodes reads them, each handed to VISIT in turn (and
// their count, as the file gives it, to COUNT before the first): STATUS as
// VtfReadNodes, the nodes visited before a failure already handed on.
void VtfVisitNodes(const std::function<void(std::size_t)>& COUNT, const std::function<void(const VtfNode&)>& VISIT,
                   int& STATUS);

// The element of internal number INTERNAL: its external number, type and
// the external numbers of its nodes in the model's node order. STATUS 0 or
// -1 when the element or one of its nodes cannot be read.
void VtfReadElement(int INTERNAL, VtfElement& ELEMENT, int& STATUS);

}  // namespace korvel
