// The response-statistics module's CREATE and CHANGE callbacks, which the
// interface calls by name with the action code of a dialog item, and the
// computations they hand accepted dialogs to.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// The computations that create and change the module's objects from their
// dialogs. Each is installed by the part of the module that computes it; a
// dialog whose computation is not installed is refused with a message saying
// that it is not available, and STATUS 1.
struct RsComputations {
  using Action = void (*)(std::string_view ACTION, int& STATUS);
  using Plain = void (*)(int& STATUS);
  using Mode = void (*)(int MODE, int& STATUS);
  Action CRELTF = nullptr, CRELTR = nullptr, CRERCS = nullptr, CRESTR = nullptr, CREWOR = nullptr, CHAWSP = nullptr;
  Plain CRERVA = nullptr, CREUSR = nullptr, CREU2D = nullptr;
  Mode CREGAM = nullptr, CREPMS = nullptr, CRETOR = nullptr, CREOCH = nullptr, CREISS = nullptr;
  void (*CREJON)(int MODE, int PARAM, int& STATUS) = nullptr;
  // MODE 1 creates, 2 changes the specific point NAME in the current
  // directory.
  void (*CRESPP)(int MODE, std::string_view NAME, std::string_view DESCR, std::span<const float> XYZ,
                 int& STATUS) = nullptr;
  void (*CRESPD)(std::string_view NAME, std::string_view DESCR, int& STATUS) = nullptr;
  void (*CRESPW)(std::string_view NAME, int& STATUS) = nullptr;
  void (*CHARVA)(std::string_view NAME, std::string_view DESCR, int& STATUS) = nullptr;
  void (*MIRRVA)(int N, std::span<const char> NAMES, int LEN, int& STATUS) = nullptr;
  Plain CHAGAM = nullptr, CHAJON = nullptr, CHAPMS = nullptr, CHATOR = nullptr, CHAOCH = nullptr, CHAUSR = nullptr,
        CHAU2D = nullptr, CHAISS = nullptr;
};
RsComputations& KvResponseComputations();

// CREATE: name checks, name and direction lists, dialog defaults and the
// hand-over of accepted dialogs (the long-term response and fatigue dialogs
// of CHANGE too). STATUS 0, or 1 for a refused action or input.
void KCCREF(std::string_view ACTION, int& STATUS);
// CHANGE of response variables, body matrices, specific points and wave
// spectra.
void KCCHAF(std::string_view ACTION, int& STATUS);

// DEFINE: the module's settings shown in their dialogs and stored from them.
void KCDEFF(std::string_view ACTION, int& STATUS);
// DELETE: the lists of the module's objects and the deletion of the chosen
// ones.
void KCDELF(std::string_view ACTION, int& STATUS);
// Removes the object NAME (its first 8 characters) of the delete TYPE from
// the current directory with its control row and every data row the control
// row lists. STATUS 0 deleted, 1 no such object, -1 an illegal type.
void RSDELF(std::string_view NAME, std::string_view TYPE, int& STATUS);
// "Froude+Fil": the distinct Froude numbers of the current data set's
// response variables, ascending, under "FroudeList".
void KCLSTF(std::string_view ACTION, int& STATUS);
// The module's version texts.
void VERSION_5(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> text1,
               std::span<char> text2, std::span<char> date);

// Registers the module's callbacks and its version routine with the
// interface.
void KvRegisterResponseStatisticsCallbacks();

}  // namespace korvel
