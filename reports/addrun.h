// KVPRAD: the dialog "Add Run Fatigues", which collects several executed
// runs of one check kind with a run factor each, the design life of the
// added result and the table or viewer-file choices. Nothing in the program
// combines or prints the collected runs yet: the choices are kept here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/chars.h"

namespace korvel {

// Application callback of the dialog. "Pri+Add+Upd" shows its items,
// "Pri+Add+Run+Upd" (Apply) gives every run the factor 1/N and the design
// life the mean of the runs' lives, a code with "+Acc" checks the runs and
// keeps the choices. STATUS 0; 1 when the model has no results-file data or
// superelements, a dialog value cannot be read, or the priority is unknown.
void KVPRAD(std::string_view ACTION, int& STATUS);

// What the last accept kept.
struct AddRunChoices {
  std::vector<Chars<8>> runs;       // the collected runs, right-adjusted
  std::vector<float> factors;       // one factor per collected run
  std::vector<float> givenFactors;  // the factors as given at the last Apply or accept
  float designLife = 0.0f;
  std::string output;  // "Tab", "Vtf", or empty before the first choice
  Chars<24> format;
  Chars<16> kindWord;
  Chars<3> kindCode;
  Chars<32> priority;
  Chars<7> range;
  float limits[2] = {0.0f, 0.0f};
  int sortTarget = 0;
  Chars<8> referencePosition;
  // The viewer-file choices: output wanted, element results, fatigue-point
  // results, accumulated damage, part damage, part damage per direction.
  bool vtf[6] = {false, false, false, false, false, false};
  int vtfCode = 0;
  int directionIndex = 0;  // -1 no such direction, -2 not analysed
  float direction = 0.0f;  // degrees
  Chars<72> vtfFile;
};
AddRunChoices& AddRun();

// The direction of the current wave environment at DEGREES (angles rounded
// to hundredths of a degree, matched within 0.0001): its index, -2 when its
// probability is 0, -1 when none matches; ANGLE its angle in degrees.
int AddRunDirectionIndex(float DEGREES, float& ANGLE);
void ResetAddRun();

}  // namespace korvel
