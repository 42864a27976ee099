// The result values of an executed run at the check points of one element,
// for the fatigue-result display of a parameter other than the maximum
// usage factor: the run's stored results of the element are read back into
// the fatigue engine's work arrays and turned into a table of values, one
// row per check point shown. Nothing is computed anew from the stresses.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// Columns of a row of the value table (1-based as the parameter codes).
inline constexpr int kValueColumns = 30;
using KvValueRow = std::array<float, kValueColumns>;

// Column of row R holding parameter code CODE (1 usage factor, 2 fatigue
// life, 4 the check point's index, 6 to 8 the K-factors, 10 the point's
// location, 12 to 14 the Weibull values, 15 the thickness correction, 17
// the number of cycles).
inline float KvValue(const KvValueRow& r, int code) { return r[static_cast<std::size_t>(code - 1)]; }

// One check point of an element as the engine holds it.
struct KvCheckPointResult {
  float usage = 0.0f;
  float location = 0.0f;   // equal (within 1e-5) for points that coincide
  bool bothSides = false;  // the point is one of the two surfaces of a shell
  std::array<float, 3> weibull{};
  float cycles = 0.0f;
  float thickness = 1.0f;  // thickness-correction factor
};

// The value table of the check points POINTS (in check-point order) with
// the element's K-factors SCF, for a run of design life DLIFE and the
// fatigue safety factor SAFETY: one row per point, except that of two
// coinciding points on both surfaces only the one of the larger usage
// factor (the later one on a tie) gets a row. Column 4 of each row is its
// point's index (1-based), which names the point once rows are dropped.
// STATUS 0.
void KVFAIL(std::span<const KvCheckPointResult> POINTS, const std::array<float, 3>& SCF, float DLIFE, float SAFETY,
            std::vector<KvValueRow>& VALTAB, int& STATUS);

// The node (in the element type's numbering) at which the value of check
// point POINT (1-based) of element type TYPE is written; 0 for a type or
// point the display does not show.
int KvCheckPointNode(int TYPE, int POINT);

// The check points of one element of the run being shown.
struct KvElementValues {
  bool shown = false;  // false: the element is not drawn (said once)
  std::vector<KvValueRow> rows;
};

// The run being shown, made current for the fatigue engine for the
// duration of the display (its settings and wave environment); the
// engine's run state is as it was when it ends.
class KvResultRun {
 public:
  // RUNRECORD the RUN record address, KEY the run's name right-adjusted.
  KvResultRun(int runRecord, std::string_view key);
  ~KvResultRun();
  KvResultRun(const KvResultRun&) = delete;
  KvResultRun& operator=(const KvResultRun&) = delete;

  // STATUS of making the run current: 0, or 1 after a message (the run's
  // check type or wave environment cannot be used).
  int status() const { return status_; }
  float designLife() const { return life_; }
  // Whether the run kept the results of its check points.
  bool savedResults() const { return saved_results_; }

  // The value table of element MEMRECORD (its USE record USERECORD) for
  // parameter CODE. STATUS 0; an element whose values cannot be shown has
  // SHOWN false (the reason is counted or said by the caller).
  enum class Missing { kNone, kType, kResults };
  KvElementValues Values(int memRecord, int useRecord, int code, Missing& why);

 private:
  struct Saved;
  Saved* saved_;
  int status_ = 0;
  float life_ = 20.0f;
  bool saved_results_ = false;
  std::string side_, kind_;
};

// Clears the once-per-program flag of the unsupported-type message (tests).
void ResetResultValuesState();

}  // namespace korvel
