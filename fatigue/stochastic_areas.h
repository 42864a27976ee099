// Positions of the run areas that the stochastic computation of an element
// and its static stresses read and write (the stored layout of the run
// areas), named once for both.
#pragma once

namespace korvel::stocharea {

// Integers.
inline constexpr int kStaticCase = 307;  // static load case number
inline constexpr int kCheckedRecord = 385, kCheckedNumber = 386, kCompleted = 387, kHotSpotPoint = 388;
inline constexpr int kCheckPoints = 389, kCheckPoints2 = 390;
inline constexpr int kLongTermCount = 405, kLongTermNumbers = 406;  // 406..415 the component numbers
inline constexpr int kVtfComponentCount = 417;
inline constexpr int kExceedanceLevels = 429;
// Reals.
inline constexpr int kStaticFactor = 40, kCompressionWeight = 41, kTensionWeight = 42;
// Logicals.
inline constexpr int kVtfCompanion = 2, kDumpRequested = 4, kVtfRequested = 5, kDumpOutside = 6, kSaveResults = 10;
inline constexpr int kVtfDuringRun = 13, kWideBand = 40, kStaticStress = 41, kWeldNormals = 42, kLongTerm = 85;
// Texts.
inline constexpr int kCheckedName = 32, kShellSide = 35, kLongTermCodes = 49, kVtfCodes = 59;
// The Weibull switch (integer 25): 1 asks for the long-term Weibull fit.
inline constexpr int kWeibull = 25;

}  // namespace korvel::stocharea
