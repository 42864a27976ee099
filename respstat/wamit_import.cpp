// The reader of one WAMIT run (every selected output that exists, each to
// its converter) and the import driver of FILE READ, which makes the
// scratch results interface file the rest of the command reads.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rawfile.h"
#include "resfile/storage/cio.h"
#include "foundation/numerics/value_limits.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "foundation/utility/units.h"
#include "platform/files.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "resfile/records/records.h"
#include "resfile/records/status.h"
#include "resfile/records/writer.h"
#include "respstat/rows.h"
#include "respstat/wamit.h"

namespace korvel {

namespace {

constexpr float kPi = kSinglePi;

std::string FileName(std::string_view prefix, std::string_view name, std::string_view ext) {
  return std::string(PaddedTrim(prefix)) + std::string(PaddedTrim(name)) + std::string(ext);
}

// A WAMIT file opened for reading on a free unit, closed when it goes.
class Channel {
 public:
  explicit Channel(const std::string& path) : path_(path) {
    if (!platform::PathExists(path) || platform::IsDirectory(path)) return;
    const std::int32_t u = UnitFindFree();
    if (u <= 0) return;
    UnitOpenSpec spec;
    spec.status = UnitStatus::Old;
    spec.form = UnitForm::Formatted;
    spec.readOnly = true;
    if (UnitOpen(u, path, spec) == 0) unit_ = u;
  }
  ~Channel() { Close(); }
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;
  void Close() {
    if (unit_ > 0) UnitClose(unit_);
    unit_ = 0;
  }
  bool open() const { return unit_ > 0; }
  std::int32_t unit() const { return unit_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::int32_t unit_ = 0;
};

void Announce(char report, const Channel& c, std::string_view line = "Now reading results from WAMIT file:") {
  if (report != 'R') return;
  MSGPUT(line);
  MSGPUT(c.path().substr(0, std::min<std::size_t>(c.path().size(), 50)));
  MSGUSE(1);
}

int Option(const WamitReaderInput& in, int k) {
  return k >= 1 && k <= static_cast<int>(in.options.size()) ? in.options[static_cast<std::size_t>(k - 1)] : 0;
}

void Lines3(std::string_view a, std::string_view b, std::string_view c, int severity) {
  MSGPUT(a);
  MSGPUT(b);
  MSGPUT(c);
  MSGUSE(severity);
}

// One WAMIT run being read: its files, the reader's settings, the
// references its records get and the status the converters leave, with
// one step for each kind of output.
struct WamitRun {
  std::string_view PREFIX, NAME;
  const WamitReaderInput& IN;
  const WamitReferences& REFS;
  char R;
  float g;
  int st = 0;

  std::string file(std::string_view ext) const { return FileName(PREFIX, NAME, ext); }
  bool ReadExcitation();
  bool ReadMatrices();
  void ReadMotions();
  void ReadPanelPressures();
  void ReadFieldPressures(int& NFIELD);
  void ReadFieldVelocities(int& NFIELD);
  void ReadHorizontalDrift();
  void ReadMeanDrift();
  void ReadSecondOrderForces();
  void ReadSecondOrderPanelPressures();
  void ReadSecondOrderMotions();
};

// Excitation forces; false when the converter fails.
bool WamitRun::ReadExcitation() {
  const bool three = Option(IN, 3) == 1;
  Channel c(three ? file(".3") : file(".2"));
  if ((three || Option(IN, 2) == 1) && c.open()) {
    Announce(R, c);
    WAMEXF(c.unit(), "W1EXFORC", REFS, st);
    if (st < 0) return false;
  }
  return true;
}

// Added mass and damping; false when the converter fails.
bool WamitRun::ReadMatrices() {
  if (Option(IN, 1) == 1) {
    Channel c(file(".1"));
    if (c.open()) {
      Announce(R, c);
      WAMMAT(c.unit(), "W1MATRIX", REFS, st);
      if (st < 0) return false;
    }
  }
  return true;
}

// Motions, without current or with its own file of current.
void WamitRun::ReadMotions() {
  if (Option(IN, 4) > 0) {
    if (IN.currentSpeed <= 1.0e-5f) {
      Channel c(file(".4"));
      if (c.open()) {
        Announce(R, c);
        WAMMOT(c.unit(), "W1MOTION", REFS, st);
      }
    } else if (IN.currentFlag == 1) {
      Channel c(file(".4")), u(file(".4U"));
      if (c.open() && u.open()) {
        Announce(R, c);
        WAMMOU(c.unit(), u.unit(), "W1MOTION", REFS, g, IN.currentSpeed, st);
      }
    }
  }
}

// Panel pressures, with their diffraction and radiation parts.
void WamitRun::ReadPanelPressures() {
  const int o5 = Option(IN, 5);
  if (o5 == 1 || o5 == 3 || o5 == 11 || o5 == 13) {
    int nsym = 0;
    {
      Channel c(file(".5p"));
      if (c.open()) {
        Announce(R, c);
        // In the layout FILE READ reads, under the name the record layer
        // gives three reference values (its catalogue holds W1PANPRE with
        // one); FILE READ reads WPANPRE in place of W1PANPRE.
        WAMPAN(c.unit(), "WPANPRE", REFS, nsym, st);
      }
    }
    if (o5 == 11 || o5 == 13) {
      Channel d(file(".5pd"));
      if (d.open()) {
        Announce(R, d);
        WAMPAN(d.unit(), "W1DPANPR", REFS, nsym, st);
      }
      d.Close();
      Channel r(file(".5pr"));
      if (r.open()) {
        Announce(R, r);
        WAMRAD(r.unit(), "W1RPANPR", REFS, std::max(1, IN.radiationCount), nsym, st);
      }
    }
  }
}

// Field-point pressures and free-surface elevations.
void WamitRun::ReadFieldPressures(int& NFIELD) {
  if (Option(IN, 6) > 0) {
    Channel c(file(".6"));
    if (c.open()) {
      Channel fpt(file(".fpt"));
      Announce(R, c);
      if (R == 'R' && fpt.open()) {
        MSGPUT("and WAMIT file containing coordinates:");
        MSGPUT(fpt.path().substr(0, std::min<std::size_t>(fpt.path().size(), 50)));
        MSGUSE(0);
      }
      if (IN.currentSpeed > 1.0e-5f && IN.currentFlag == 1) {
        Channel u(file(".6U"));
        if (u.open())
          WAMPRU(c.unit(), u.unit(), fpt.unit(), "WFLUIDKN", REFS, g, IN.currentSpeed, IN.freeSurfacePoints, NFIELD,
                 st);
      } else {
        WAMPRS(c.unit(), fpt.unit(), "WFLUIDKN", REFS, IN.freeSurfacePoints, NFIELD, st);
      }
    }
  }
}

// Field-point velocities.
void WamitRun::ReadFieldVelocities(int& NFIELD) {
  if (Option(IN, 7) > 0) {
    Channel x(file(".7x")), y(file(".7y")), z(file(".7z"));
    if (x.open() && y.open() && z.open()) {
      if (R == 'R') {
        MSGPUT("Now reading results from WAMIT files:");
        for (const Channel* c : {&x, &y, &z}) MSGPUT(c->path().substr(0, std::min<std::size_t>(c->path().size(), 50)));
        MSGUSE(1);
      }
      int n = 0;
      WAMVEL(x.unit(), y.unit(), z.unit(), "WFLUIDKN", REFS, IN.freeSurfacePoints, n, st);
      NFIELD = n;
    }
  }
}

// Horizontal drift and wave drift damping.
void WamitRun::ReadHorizontalDrift() {
  if (Option(IN, 8) > 0) {
    Channel c(file(".8"));
    if (c.open()) {
      Announce(R, c);
      WAMHDR(c.unit(), "W2HDRIFT", REFS, st);
      c.Close();
      if (IN.currentFlag == 1) {
        Channel d(file(".8BD"));
        if (d.open()) {
          Announce(R, d);
          WAMWDD(d.unit(), "W2WDDMAT", REFS, st);
        }
      }
    }
  }
}

// Six-component mean drift.
void WamitRun::ReadMeanDrift() {
  if (Option(IN, 9) > 0) {
    Channel c(file(".9"));
    if (c.open()) {
      Announce(R, c);
      WAMMDR(c.unit(), "W2MDRIFT", REFS, st);
    }
  }
}

// Second-order forces, output 11 or 12.
void WamitRun::ReadSecondOrderForces() {
  int K = 12;
  if (Option(IN, 11) != 0) K = Option(IN, 12) <= 0 ? 11 : (Option(IN, 16) == 2 ? 12 : 11);
  if (Option(IN, K) > 0) {
    const std::string k = "." + std::to_string(K);
    if (IN.sum) {
      Channel c(file(k + "s"));
      if (c.open()) {
        Announce(R, c);
        WAM2ND(c.unit(), "W2EXFSUM", st);
      }
    }
    if (IN.difference) {
      Channel c(file(k + "d"));
      if (c.open()) {
        Announce(R, c);
        WAM2ND(c.unit(), "W2EXFDIF", st);
        c.Close();
        if (Option(IN, 9) > 0) {
          Channel d(file(".9"));
          if (d.open()) WAMDFD(d.unit(), "W2EXFDIF", REFS.TOLDIR, st);
        }
      }
    }
  }
}

// Second-order panel pressures.
void WamitRun::ReadSecondOrderPanelPressures() {
  if (Option(IN, 13) == 1) {
    {
      Channel c(file(".13s"));
      if (c.open()) WAMP2N(c.unit(), "W2PANSUM", st);
    }
    Channel d(file(".13d"));
    if (d.open()) WAMP2N(d.unit(), "W2PANDIF", st);
  }
}

// Second-order motions.
void WamitRun::ReadSecondOrderMotions() {
  if (Option(IN, 16) > 0) {
    if (IN.sum) {
      Channel c(file(".16s"));
      if (c.open()) {
        Announce(R, c);
        WAM2ND(c.unit(), "W2MOTSUM", st);
      }
    }
    if (IN.difference) {
      Channel c(file(".16d"));
      if (c.open()) {
        Announce(R, c);
        WAM2ND(c.unit(), "W2MOTDIF", st);
        c.Close();
        if (Option(IN, 9) > 0) {
          Channel d(file(".9"));
          if (d.open()) WAMDMD(d.unit(), "W2MOTDIF", REFS.TOLDIR, st);
        }
      }
    }
  }
}

// The cause of a failed write of the scratch file, when one failed (a full
// disc), as a line of the message being made.
void PutWriteProblem(const std::string& scratch) {
  const int err = CioLastWriteError();
  if (err == 0) return;
  MSGPUT("The scratch file " + scratch + " cannot be written:");
  MSGPUT(platform::WriteProblemText(err) + ".");
}

// The scale factors of every value read: a gravity, length or density
// that is not a positive finite number (a missing "ULEN GRAV" line read as
// the symmetry line gives 0) would make every transfer function and Froude
// number meaningless. False, said, for one that is not.
bool ScaleFactorsUsable(float g, float len, float rho, bool fromGdf) {
  for (const auto& [what, value] :
       {std::pair{"gravity", g}, std::pair{"the characteristic length", len}, std::pair{"the water density", rho}}) {
    if (IsUsablePositive(value)) continue;
    MSGPUT("The value of " + std::string(what) + " = " + UnusableValueText(value) +
           (fromGdf && what != std::string_view("the water density") ? " in the WAMIT geometry file" : ""));
    MSGPUT("is not a positive finite number. No data are read from the WAMIT files.");
    MSGUSE(2);
    return false;
  }
  return true;
}

}  // namespace

void WAMRDF(std::string_view PREFIX, std::string_view NAME, const WamitReaderInput& IN, const WamitReferences& REFS,
            int& NFIELD, int& STATUS) {
  STATUS = 0;
  NFIELD = 0;
  float rho = IN.density, len = IN.length, amp = 1.0f, g = IN.gravity, vol = IN.volume;
  RWDIMI(rho, len, amp, g, vol);
  WamitRun run{PREFIX, NAME, IN, REFS, IN.report, g};
  if (!run.ReadExcitation() || !run.ReadMatrices()) {
    STATUS = -10;
    return;
  }
  run.ReadMotions();
  run.ReadPanelPressures();
  run.ReadFieldPressures(NFIELD);
  run.ReadFieldVelocities(NFIELD);
  run.ReadHorizontalDrift();
  run.ReadMeanDrift();
  run.ReadSecondOrderForces();
  run.ReadSecondOrderPanelPressures();
  run.ReadSecondOrderMotions();
  if (IN.options.size() < 16) {
    MSGPUT("Array IOP does not have the required length");
    MSGUSE(2);
    STATUS = -1;
  }
}

void DEFHYD(int& STATUS) {
  STATUS = 0;
  struct Type {
    const char* name;
    int nref;
  };
  // W1PANPRE is left to the record catalogue, which gives it one reference
  // value: declared with three, every read FILE READ makes of it (it looks
  // for W1PANPRE before WPANPRE) would be refused with a message. The
  // panel pressures go under WPANPRE. The second-order motions are declared
  // too, as the second-order converters write them.
  // clang-format off
  static constexpr std::array<Type, 21> kTypes{{
      {"WGLOBDEF", 0}, {"WBODCON", 1}, {"WDRESREF", 1}, {"WFKPOINT", 1}, {"WFLUIDKN", 2}, {"WBODY", 1},
      {"WSECTION", 2}, {"W1SFORCE", 3}, {"W1EXFORC", 2}, {"W1MOTION", 2}, {"W2HDRIFT", 2}, {"W2MDRIFT", 2},
      {"W1MATRIX", 1}, {"WGRESPON", 3}, {"WSCATTER", 2}, {"W2EXFDIF", 2}, {"W2EXFSUM", 2},
      {"WPANPRE", 3}, {"IDENT", 0}, {"W2MOTDIF", 2}, {"W2MOTSUM", 2},
  }};
  // clang-format on
  for (const Type& t : kTypes) {
    const std::array<std::int32_t, 3> extents{10, 12, 10};
    std::int32_t ierr = 0;
    PTAB73(t.name, std::span<const std::int32_t>(extents.data(), static_cast<std::size_t>(std::max(1, t.nref))), t.nref,
           ierr);
    if (ierr < 0) {
      STATUS = ierr;
      return;
    }
  }
}

void WAMIMP(std::string_view PREFIX, std::string_view NAME, int& IFILE, std::string& SCRATCH, int& STATUS) {
  STATUS = 0;
  IFILE = 1;
  SCRATCH.clear();
  WamitClearRefusedValue();
  CioClearWriteError();
  WamitReaderInput in;
  in.options.assign(16, 0);
  for (int k : {1, 4, 5, 6, 7, 8, 9}) in.options[static_cast<std::size_t>(k - 1)] = 1;
  // The direction tolerance is kept in degrees; the headings are compared
  // in radians.
  const float toldir = respstat::RealSetting(settings::kTolerDirDeg.key, 0.005f) * (kPi / 180.0f);
  const float tolfr = respstat::RealSetting(settings::kToleranceFr.key, 0.0001f);
  const float rho = respstat::RealSetting(settings::kWaterDensity.key, 1025.0f);
  float g = respstat::RealSetting(settings::kGravity.key, 9.81f), len = 1.0f;
  {
    std::array<float, 1> v{1.0f};
    int n = 1, ierr = 0;
    settings::kCharLengths.get(1, 1, n, v, ierr);
    if (ierr == 0 && n >= 1) len = v[0];
  }

  // Gravity and characteristic length from the geometry file (its
  // extension is as often written in lower case).
  bool fromGdf = false;
  for (const char* ext : {".GDF", ".gdf"}) {
    Channel gdf(FileName(PREFIX, NAME, ext));
    if (!gdf.open()) continue;
    std::string title;
    std::vector<double> v;
    if (UnitReadLine(gdf.unit(), title) != 0 || WamitReadLine(gdf.unit(), v) != 0 || v.size() < 2) {
      Lines3("The WAMIT geometry file " + gdf.path(), "does not give the characteristic length and gravity",
             "on its second line.", 2);
      STATUS = -1;
      return;
    }
    len = static_cast<float>(v[0]);
    g = static_cast<float>(v[1]);
    fromGdf = true;
    break;
  }
  if (!ScaleFactorsUsable(g, len, rho, fromGdf)) {
    STATUS = -1;
    return;
  }
  if (fromGdf) {
    settings::kGravity.set(g);
    int ierr = 0;
    settings::kCharLengths.put(1, std::array<float, 1>{len}, 1, ierr);
  }
  MSGPUT(" ");
  MSGPUT(fromGdf ? "Gravity and characteristic length read from WAMIT files."
                 : "Default values for gravity and characteristic length used.");
  MSGPUT("Gravity:               $$$$$$$$G$$$");
  MSGREA(g);
  MSGPUT("Characteristic length: $$$$$$$$G$$$");
  MSGREA(len);
  MSGPUT("Water density:         $$$$$$$$G$$$");
  MSGREA(rho);
  MSGUSE(0);

  // The force or motion results.
  std::string refsFile;
  for (const char* ext : {".3", ".2", ".4"}) {
    const std::string f = FileName(PREFIX, NAME, ext);
    if (Channel(f).open()) {
      refsFile = f;
      if (std::string_view(ext) == ".3") in.options[2] = 1;
      if (std::string_view(ext) == ".2") in.options[1] = 1;
      break;
    }
  }
  if (refsFile.empty()) {
    const std::string four = FileName(PREFIX, NAME, ".4");
    Lines3("Error locating WAMIT results file:", four.substr(0, std::min<std::size_t>(four.size(), 90)),
           "Transfer of data requires that FORCES or MOTIONS exist", 2);
    STATUS = -1;
    return;
  }

  // The scratch results file, beside the WAMIT files.
  const std::string scratch = FileName(PREFIX, NAME, ".WAMIT.VKB");
  Chars<20> status("NEW");
  OPEN73(1, "", scratch, "", status.span());
  if (status.trimmed() == "ERROR") {
    MSGPUT("Cannot open scratch VKB file");
    PutWriteProblem(scratch);
    MSGUSE(2);
    STATUS = -1;
    return;
  }
  SCRATCH = scratch;
  auto aborted = [&] {
    MSGPUT("Error detected when transferring");
    MSGPUT("data from WAMIT files.");
    PutWriteProblem(scratch);
    MSGPUT("The operation has been aborted.");
    MSGUSE(2);
    STATUS = -1;
  };
  // The scratch file is both the output and the input: the converters read
  // back what they wrote (the second-order references, the pressures the
  // velocities go with).
  std::int32_t infile = 1, outfile = 1, ierr = 0;
  FDEF73(infile, "GRAMEK", outfile, "GRAMEK", 0, ierr);
  if (ierr < 0) return aborted();
  int st = 0;
  DEFHYD(st);
  if (st < 0) return aborted();

  std::vector<float> ident{5.0f, 1.0f, 1.0f, 0.0f, 0.0f};
  std::vector<float> glob{5.0f, g, rho, 0.0f, 0.0f};
  std::vector<float> bodcon{7.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
  std::vector<float> body(32, 0.0f);
  body[0] = 32.0f;
  body[1] = 1.0f;
  body[2] = len;
  body[6] = 1.0f;  // the reference volume of the scaling
  for (auto* r : {&ident, &glob, &bodcon, &body}) {
    const char* type = r == &ident ? "IDENT" : r == &glob ? "WGLOBDEF" : r == &bodcon ? "WBODCON" : "WBODY";
    if (WamitPut(type, *r) != 0) return aborted();
  }

  WamitReferences refs;
  {
    Channel c(refsFile);
    WAMREF(c.unit(), toldir, tolfr, kWamitMaxReferences, refs, st);
  }
  if (st < 0 || WamitRefusedValue()) return aborted();

  in.density = rho;
  in.gravity = g;
  in.length = len;
  in.volume = 1.0f;
  int nfield = 0;
  WAMRDF(PREFIX, NAME, in, refs, nfield, st);
  if (st < 0 || WamitRefusedValue()) return aborted();

  std::vector<float> end{5.0f, 2.0f, 0.0f, 0.0f, 0.0f};
  if (WamitPut("IEND", end) != 0) return aborted();
}

}  // namespace korvel
