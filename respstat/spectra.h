// CREATE of wave spectra: the parametric shapes one at a time, as a range of
// periods or from the distinct zero-crossing periods of a scatter diagram,
// and the user-specified spectrum. Spectra are FUN rows of directory 1 (the
// common data set); each routine reads the dialog of the current callback
// and leaves the current directory as it found it. MODE 1 Full Range, 2
// Scatter Diagram, 3 Single. STATUS 0, or 1 when a dialog item cannot be
// read or a check fails (a generated name already taken only skips that
// spectrum).
#pragma once

#include <string_view>

namespace korvel {

struct RsComputations;

void CREGAM(int MODE, int& STATUS);
void CREPMS(int MODE, int& STATUS);
void CRETOR(int MODE, int& STATUS);
void CREISS(int MODE, int& STATUS);
// PARAM 1 Hs Tz, 2 alpha and peak frequency, 0 with a scatter diagram.
void CREJON(int MODE, int PARAM, int& STATUS);
void CREUSR(int& STATUS);
// One Ochi-Hubble spectrum of two peaks (MODE 3 only).
void CREOCH(int MODE, int& STATUS);
// A directional user spectrum: one tabulated spectrum per heading.
void CREU2D(int& STATUS);

// CHANGE: the dialog filled from the stored spectrum on an update callback
// (other codes return at once); the parametric shapes recomputed from their
// "Single" fields, the user points replaced, the 2-D headings turned by
// "Rot" degrees (into [0, 360)). STATUS 0, or 1 (-1 for a missing 2-D
// spectrum) after a message.
void CHAWSP(std::string_view ACTION, int& STATUS);
void CHAGAM(int& STATUS);
void CHAJON(int& STATUS);
void CHAPMS(int& STATUS);
void CHATOR(int& STATUS);
void CHAOCH(int& STATUS);
void CHAUSR(int& STATUS);
void CHAU2D(int& STATUS);
void CHAISS(int& STATUS);
void RsInstallWaveSpectrumChanges(RsComputations& c);

// Puts the wave-spectrum creations into the module's table of computations.
void RsInstallWaveSpectra(RsComputations& c);

}  // namespace korvel
