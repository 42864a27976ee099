// Finite elements of the 3D display being drawn: outlines, or in the
// hidden-surface display shaded faces, shrunk towards the element's centre,
// with label texts at the centre and the nodes; one element face split into
// flat pieces for the hidden-surface display.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// Draws element ID of type TYPE: IDS holds NIDS node identifiers, XYZ the
// coordinates x, y, z of each node in the element's node order, shrunk in
// place by the display's shrink factor. STATUS -2 the drawing state is
// wrong (nothing drawn), 0 drawn (also an unknown type, drawn as nothing),
// -1 a face could not be drawn or XYZ holds fewer nodes than the type has
// (refused with a message, nothing drawn).
void SKDELE(int32_t id, int32_t nids, std::span<const int32_t> ids, std::span<float> xyz, int32_t type,
            int32_t& status);

// Draws one face of NV vertices with polygon mode MODE; in the hidden-surface
// display six-node faces become four triangles and curved eight-node faces
// patches. STATUS 0, or -1 for a face it cannot split.
void SKDEPL(int32_t id, int32_t nids, std::span<const int32_t> ids, std::span<const float> x, std::span<const float> y,
            std::span<const float> z, int32_t nv, int32_t mode, int32_t& status);

// Stores the first COUNT (at most 2) TEXTS, each cut or padded to 30
// characters, in label slot SLOT (0 the centre, i node i; 0 to 30) of
// element ID, which becomes the element the labels wait for. A SLOT out of
// range is ignored.
void SKSLAB(int32_t id, int32_t slot, int32_t count, std::span<const std::string_view> texts);

// Draws the labels waiting for element ID, drawn by the caller in its own
// way, as SKDELE draws them: those of the centre at CENTRE, those of node i
// between CENTRE and node i of XYZ (NNOD nodes, x, y, z each), a beam's
// (type 15) along it at ANGLE; the slots are emptied. Afterwards no element
// waits for labels, whatever ID.
void SkDrawElementLabels(int32_t id, int32_t type, int32_t nnod, std::span<const float> xyz,
                         std::span<const float, 3> centre, float angle);

// The beam-label switch (0 level node labels of members for the next
// labelled member, 1 along the member); other values are ignored.
void SKSBLA(int32_t sw);

// Forgets the labels written so far (a display begins): the labels of the
// next elements are checked for overprinting against each other only.
void SkForgetPlacedLabels();

// Starts counting the labels (texts of one element, centre or node) that
// the next elements ask for, and those of them written rather than left
// out as overprinting; SkLabelsCounted gives both counts since.
void SkCountLabels();
void SkLabelsCounted(int32_t& written, int32_t& wanted);

// What the displays of the model and of the frame structure read of the
// element drawing, without reaching into the module: the hidden-surface and
// picking states (0 off, 1 on, -1 closing), the fineness factor, the element
// the stored labels wait for (-1 none), the beam-label switch, the number of
// texts waiting in each label slot, the shrink and label-position factors of
// the selected display, and the most patches along one side of a curved face.
struct SkElementDrawing {
  int32_t hiddenState = 0;
  int32_t pickState = 0;
  float fineness = 0.0f;
  int32_t pendingLabel = -1;
  int32_t beamLabels = 1;
  int32_t labelAlign = 0;
  std::array<int32_t, 31> labelCounts{};
  float shrink = 1.0f;
  float labelPosition = 1.0f;
  int32_t maxPatches = 0;
};
SkElementDrawing SkElementState();

namespace drawing {

// The most patches along one side of a curved eight-node face in the
// hidden-surface display.
inline constexpr int32_t kMaxPatches = 8;

// Patches along one side of a curved eight-node face whose longer corner
// diagonal is L in a window of diagonal W, at the present fineness factor.
int32_t PatchCount(double l, double w);

void ResetElementState();

}  // namespace drawing
}  // namespace korvel
