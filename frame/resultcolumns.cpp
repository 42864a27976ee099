// The column sets of the check-result tables and the CTB record of a run.
#include "frame/resultcolumns.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "frame/fields.h"
#include "frame/text.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"

namespace korvel {
namespace {

// clang-format off
// API-AISC-WSD with YIELD.
constexpr CtbColumn kApiAiscWsdYield[] = {
    {"UsfNorm", 'F', 1, "Usage factor due to acting normal stress"},
    {"UsfSher", 'F', 1, "Usage factor due to acting shear stress"},
    {"UsfComb", 'F', 1, "Usage factor due to combined stress (general sections only)"},
    {"fa", 'E', 0, "Acting axial stress"},
    {"fby", 'E', 0, "Acting bending stress about y-axis"},
    {"fbz", 'E', 0, "Acting bending stress about z-axis"},
    {"fv", 'E', 0, "Acting shear stress"},
    {"MaxCom", 'E', 0, "Maximum acting combined stress (general sections only)"},
    {"Hot-Norm", 'A', 1, "Hotspot name corresponding to UsfNorm"},
    {"Hot-Sher", 'A', 1, "Hotspot name corresponding to UsfSher"},
    {"Hot-Comb", 'A', 1, "Hotspot name corresponding to UsfComb"},
    {"Fa", 'E', 0, "Allowable axial stress"},
    {"Fby", 'E', 0, "Allowable bending stress about y-axis"},
    {"Fbz", 'E', 0, "Allowable bending stress about z-axis"},
    {"Fv", 'E', 0, "Allowable shear stress"},
    {"FalCom", 'E', 0, "Allowable combined stress (general sections only)"},
};
// API-AISC-WSD with CONE.
constexpr CtbColumn kApiAiscWsdCone[] = {
    {"Usfact", 'F', 1, "Max usage factor of cone and cylinder side"},
    {"Yield", 'E', 1, "Yield strength"},
    {"Tensile", 'E', 1, "Tensile strength"},
    {"LcFac", 'E', 1, "Load case allowable stress factor"},
    {"fa", 'E', 0, "Acting stress in axial direction"},
    {"fbm", 'E', 0, "Localized bending stress"},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
    {"Usfcon", 'F', 1, "Usage factor cone side"},
    {"Dia", 'E', 1, "Cylinder diameter at junction"},
    {"t", 'E', 1, "Cylinder wall thickness"},
    {"tc", 'E', 1, "Cone wall thickness"},
    {"fb", 'E', 0, "Acting resultant bending stress"},
    {"fhm", 'E', 0, "Hoop stress"},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
    {"Usfcyl", 'F', 1, "Usage factor cylinder side"},
    {"alpha", 'E', 1, "Angle (deg.) between cylinder and cone"},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
    {"ftot", 'E', 0, "Total stress (fa + fb + fbm)"},
    {"Fhc", 'E', 0, "Critical hoop buckling stress"},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
};
// API-AISC-WSD with STABILITY.
constexpr CtbColumn kApiAiscWsdStability[] = {
    {"UsfTot", 'F', 1, "Total usage factor: UsfTot = UsfAx + UsfMy + UsfMz"},
    {"UsfAx", 'F', 1, "Usage factor due to axial compressive stress"},
    {"fa", 'E', 0, "Acting axial stress"},
    {"fby", 'E', 0, "Acting bending stress about y-axis"},
    {"fbz", 'E', 0, "Acting bending stress about z-axis"},
    {"Fey", 'E', 0, "Euler buckling stress for bending about y-axis"},
    {"Ky", 'F', 0, "Effective length factor for bending about y-axis"},
    {"Ly", 'E', 0, "Buckling length for bending about y-axis"},
    {"", 'F', 1, ""},
    {"UsfMy", 'F', 1, "Usage factor due to bending about y-axis"},
    {"Fa", 'E', 0, "Allowable axial stress"},
    {"Fby", 'E', 0, "Allowable bending stress about y-axis"},
    {"Fbz", 'E', 0, "Allowable bending stress about z-axis"},
    {"Fez", 'E', 0, "Euler buckling stress for bending about z-axis"},
    {"Kz", 'F', 0, "Effective length factor for bending about z-axis"},
    {"Lz", 'E', 0, "Buckling length for bending about z-axis"},
    {"", 'F', 1, ""},
    {"UsfMz", 'F', 1, "Usage factor due to bending about z-axis"},
    {"", 'E', 0, ""},
    {"Cmy", 'F', 0, "Moment reduction factor for bending about y-axis"},
    {"Cmz", 'F', 0, "Moment reduction factor for bending about z-axis"},
    {"Cb", 'F', 0, "Lateral buckling factor     (for I, H or channel sections only)"},
    {"", 'E', 0, ""},
    {"Lb", 'E', 0, "Unsupported flange length   (for I, H or channel sections only)"},
};
// API-AISC-WSD with MEMBER.
constexpr CtbColumn kApiAiscWsdMember[] = {
    {"UFgove", 'F', 1, "Governing usage factor"},
    {"UFAx/1/C", 'F', 1, "S:UF axial compression/H:UF acc. to API 3.2.5-1/Y:UF combined stress"},
    {"fa", 'E', 0, "Acting axial stress"},
    {"fby", 'E', 0, "Acting bending stress about y-axis"},
    {"fbz", 'E', 0, "Acting bending stress about z-axis"},
    {"Fey/Fhe/M", 'E', 0, "S:Euler stress abt y-axis/H:Elastic hoop buckl. stress/Y:Max cmb stress"},
    {"Kly/Fxc", 'E', 0, "Buckling length (Ky*Ly) abt y-axis/H:Inelastic local buckling stress"},
    {"Sly/Sfx", 'E', 0, "Slenderness about y-axis/H:Safety factor for axial tension and compr."},
    {"UFnorm", 'F', 1, "Y:Usage factor due to acting normal stress"},
    {"UFMy/2", 'F', 1, "S:UF bending about y-axis/H:UF acc. to API 3.3.3-1(fa>0),3.3.4-1(fa<0)"},
    {"Fa/fh", 'E', 0, "Y,S:Allowable axial stress/H:Absolute value of acting hoop stress, fh"},
    {"Fby/Sly", 'E', 0, "Y,S:Allowable bending stress about y-axis/H:Slenderness about y-axis"},
    {"Fbz/Slz", 'E', 0, "Y,S:Allowable bending stress about z-axis/H:Slenderness about z-axis"},
    {"Fez/Fhc/A", 'E', 0, "S:Euler stress abt z-axis/H:Crit. hoop buckl. stress/Y:Allow cmb stress"},
    {"Klz/Fxe", 'E', 0, "Buckling length (Kz*Lz) abt z-axis/H:Elastic local buckling stress"},
    {"Slz/Sfb", 'E', 0, "Slenderness about z-axis/H:Safety factor for bending"},
    {"UFshea", 'F', 1, "Y:Usage factor due to acting shear stress"},
    {"UFMz/3", 'F', 1, "S:UF bending about z-axis/H:UF acc. to API 3.3.4-3(fa<0)"},
    {"Press", 'E', 0, "H:Hydrostatic pressure"},
    {"Cmy/fv/El", 'E', 0, "S:Cm bending factor abt y-axis/Y:Acting shear stress/H:Elev. below MWL"},
    {"Cmz/Fv", 'E', 0, "S:Cm bending factor abt z-axis/Y:Allowable shear stress"},
    {"Cb/Lh", 'E', 0, "Lateral buckling factor/H:Spacing between ring stiffeners"},
    {"MemLen", 'E', 0, "Member length between jonts (flexible part)"},
    {"Lb/Sfh", 'E', 0, "Unsupported flange length/H:Safety factor for hoop compression"},
};
// API-AISC-WSD with PUNCH.
constexpr CtbColumn kApiAiscWsdPunch[] = {
    {"Usfac1", 'F', 1, "Usage factor according to API 4.1-1"},
    {"P", 'E', 0, "Acting axial force"},
    {"Moipb", 'E', 0, "Acting inplane moment"},
    {"Moopb", 'E', 0, "Acting out of plane moment"},
    {"Alpha", 'F', 0, "Moment transformation angle from local to in/out-of-plane co. system"},
    {"Qup", 'F', 0, "Ultimate strength factor due to axial force"},
    {"Qfp", 'F', 0, "Factor accounting chord stress due to axial force"},
    {"Dbrace", 'E', 0, "Brace diameter"},
    {"Usfac2", 'F', 1, "Usage factor according to API 4.3.1-5a or API 4.3.2-2"},
    {"Pa", 'E', 0, "Allowable axial force"},
    {"Maipb", 'E', 0, "Allowable inplane moment"},
    {"Maopb", 'E', 0, "Allowable out of plane moment"},
    {"Theta", 'F', 0, "Angle between brace and chord in degrees"},
    {"Quipb", 'F', 0, "Ultimate strength factor due to inplane moment"},
    {"Qfipb", 'F', 0, "Factor accounting chord stress due to inplane moment"},
    {"Dchord", 'E', 0, "Chord diameter"},
    {"Usfac3", 'F', 1, "Usage factor according to API 4.3.1-5b"},
    {"Method", 'A', 0, "Method used for joint type assignment (1=MAN,2=GEO,3=LOA)"},
    {"Tchord", 'E', 0, "Chord thickness"},
    {"Tbrace", 'E', 0, "Brace thickness"},
    {"Gap", 'E', 0, "Gap value used for K/KTT/KTK joint (negative if overlap)"},
    {"Quopb", 'F', 0, "Ultimate strength factor due to out of plane moment"},
    {"Qfopb", 'F', 0, "Factor accounting chord stress due to out of plane moment"},
    {"Beta", 'F', 0, "Diameter Brace / Diameter Chord"},
};
// API-AISC-WSD with HYDROSTATIC.
constexpr CtbColumn kApiAiscWsdHydrostatic[] = {
    {"UsfMax", 'F', 1, "Maximum usage factor"},
    {"Usfac1", 'F', 1, "Usage factor according to API 3.2.5-1"},
    {"Press", 'E', 0, "Hydrostatic pressure"},
    {"fa", 'E', 0, "Acting axial stress"},
    {"fby", 'E', 0, "Acting bending stress about y axis"},
    {"Fhe", 'E', 0, "Elastic hoop buckling stress"},
    {"Fxc", 'E', 0, "Inelastic local buckling stress"},
    {"Sfx", 'F', 0, "Safety factor for axial tension (fa>0)  / compression (fa<0)"},
    {"", 'E', 0, ""},
    {"Usfac2", 'F', 1, "Usage factor according to API 3.3.3-1(fa>0)/3.3.4-1(fa<0)"},
    {"Elev", 'E', 0, "Elevation below Mean Water Level"},
    {"fh", 'E', 0, "Absolute value of acting hoop stress"},
    {"fbz", 'E', 0, "Acting bending stress about z axis"},
    {"Fhc", 'E', 0, "Critical hoop buckling stress"},
    {"Fxe", 'E', 0, "Elastic local buckling stress"},
    {"Sfb", 'F', 0, "Safety factor for bending"},
    {"", 'E', 0, ""},
    {"Usfac3", 'F', 1, "Usage factor according to API 3.3.4-3(fa<0)"},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
    {"Lh", 'E', 0, "Spacing between ring stiffeners"},
    {"", 'E', 0, ""},
    {"Sfh", 'F', 0, "Safety factor for hoop compression"},
};
// API-AISC-LRFD with YIELD.
constexpr CtbColumn kApiAiscLrfdYield[] = {
    {"UsfNorm", 'F', 1, "Usage factor due to acting normal stress"},
    {"UsfSher", 'F', 1, "Usage factor due to acting shear stress"},
    {"UsfComb", 'F', 1, "Usage factor due to combined stress (general sections only)"},
    {"fa", 'E', 0, "Acting axial stress"},
    {"fby", 'E', 0, "Acting bending stress about y-axis"},
    {"fbz", 'E', 0, "Acting bending stress about z-axis"},
    {"fv", 'E', 0, "Acting shear stress"},
    {"MaxCom", 'E', 0, "Maximum acting combined stress (general sections only)"},
    {"Hot-Norm", 'A', 1, "Hotspot name corresponding to UsfNorm"},
    {"Hot-Sher", 'A', 1, "Hotspot name corresponding to UsfSher"},
    {"Hot-Comb", 'A', 1, "Hotspot name corresponding to UsfComb"},
    {"Fa", 'E', 0, "Nominal axial strength"},
    {"Fby", 'E', 0, "Nominal bending strength about y-axis"},
    {"Fbz", 'E', 0, "Nominal bending strength about z-axis"},
    {"Fv", 'E', 0, "Nominal shear strength"},
    {"FalCom", 'E', 0, "Nominal combined strength (general sections only)"},
};
// API-AISC-LRFD with CONE.
constexpr CtbColumn kApiAiscLrfdCone[] = {
    {"Usfact", 'F', 1, "Max usage factor of cone and cylinder side"},
    {"Yield", 'E', 1, "Yield strength"},
    {"Tensile", 'E', 1, "Tensile strength"},
    {"Dummy", 'E', 1, "Currently not in use"},
    {"fc", 'E', 0, "Axial stress"},
    {"fbm", 'E', 0, "Localized bending stress"},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
    {"Usfcon", 'F', 1, "Usage factor cone side"},
    {"Dia", 'E', 1, "Cylinder diameter at junction"},
    {"t", 'E', 1, "Cylinder wall thickness"},
    {"tc", 'E', 1, "Cone wall thickness"},
    {"fb", 'E', 0, "Bending stress"},
    {"fhm", 'E', 0, "Hoop stress"},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
    {"Usfcyl", 'F', 1, "Usage factor cylinder side"},
    {"alpha", 'E', 1, "Angle (deg.) between cylinder and cone"},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
    {"ftot", 'E', 0, "Total stress (fc + fb + fbm)"},
    {"Fhc", 'E', 0, "Critical hoop buckling stress"},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
};
// API-AISC-LRFD with STABILITY.
constexpr CtbColumn kApiAiscLrfdStability[] = {
    {"UsfTot", 'F', 1, "Total usage factor"},
    {"UsfAx", 'F', 1, "Usage factor due to axial compressive stress"},
    {"fa", 'E', 0, "Acting axial stress"},
    {"fby", 'E', 0, "Acting bending stress about y-axis"},
    {"fbz", 'E', 0, "Acting bending stress about z-axis"},
    {"Fey", 'E', 0, "Euler buckling stress for bending about y-axis"},
    {"Ky", 'F', 0, "Effective length factor for bending about y-axis"},
    {"Ly", 'E', 0, "Buckling length for bending about y-axis"},
    {"", 'F', 1, ""},
    {"UsfMy", 'F', 1, "Usage factor due to bending about y-axis"},
    {"Fa", 'E', 0, "Nominal axial strength"},
    {"Fby", 'E', 0, "Nominal bending strength about y-axis"},
    {"Fbz", 'E', 0, "Nominal bending strength about z-axis"},
    {"Fez", 'E', 0, "Euler buckling stress for bending about z-axis"},
    {"Kz", 'F', 0, "Effective length factor for bending about z-axis"},
    {"Lz", 'E', 0, "Buckling length for bending about z-axis"},
    {"", 'F', 1, ""},
    {"UsfMz", 'F', 1, "Usage factor due to bending about z-axis"},
    {"", 'E', 0, ""},
    {"Cmy", 'F', 0, "Moment reduction factor for bending about y-axis"},
    {"Cmz", 'F', 0, "Moment reduction factor for bending about z-axis"},
    {"Cb", 'F', 0, "Lateral buckling factor     (for I, H or channel sections only)"},
    {"", 'E', 0, ""},
    {"Lb", 'E', 0, "Unsupported flange length   (for I, H or channel sections only)"},
};
// API-AISC-LRFD with MEMBER.
constexpr CtbColumn kApiAiscLrfdMember[] = {
    {"UFgove", 'F', 1, "Governing usage factor"},
    {"UFAx/1/C", 'F', 1, "S:UF axial compression/H:UF acc. to API D.2.5-2/Y:UF combined stress"},
    {"fa", 'E', 0, "Acting axial stress"},
    {"fby", 'E', 0, "Acting bending stress about y-axis"},
    {"fbz", 'E', 0, "Acting bending stress about z-axis"},
    {"Fey/Fxe/M", 'E', 0, "S:Euler stress abt y-axis/H:Elastic local buck. stress/Y:Max cmb stress"},
    {"Kly/Phi-t", 'E', 0, "Buckling length (Ky*Ly) abt y-axis/H:Resistance factor, axial tension"},
    {"Sly/Phi-c", 'E', 0, "Slenderness about y-axis/H:Resistance factor for axial compression"},
    {"UFnorm", 'F', 1, "Y:Usage factor due to acting normal stress"},
    {"UFMy/2", 'F', 1, "S:UF bending about y-axis/H:UF acc. to API D.3.3-1"},
    {"Fa/fh", 'E', 0, "Y,S:Nominal axial strength/H:Absolute value of acting hoop stress, fh"},
    {"Fby/Sly", 'E', 0, "Y,S:Nominal bending strength about y-axis/H:Slenderness about y-axis"},
    {"Fbz/Slz", 'E', 0, "Y,S:Nominal bending strength about y-axis/H:Slenderness about y-axis"},
    {"Fez/Fhc/N", 'E', 0, "S:Euler stress abt z-axis/H:Crit. hoop buckl. stress/Y:Nom cmb strength"},
    {"Klz/Phi-h", 'E', 0, "Buckling length (Kz*Lz) abt z-axis/H:Resistance factor hoop compression"},
    {"Slz/Phi-b", 'E', 0, "Slenderness about z-axis/H:Resistance factor for bending"},
    {"UFshea", 'F', 1, "Y:Usage factor due to acting shear stress"},
    {"UFMz/3", 'F', 1, "S:UF bending about z-axis/H:UF acc. to API D.3.4-1"},
    {"Press", 'E', 0, "H:Hydrostatic pressure"},
    {"Cmy/fv/El", 'E', 0, "S:Cm bending factor abt y-axis/Y:Acting shear stress/H:Elev. below MWL"},
    {"Cmz/Fv", 'E', 0, "S:Cm bending factor abt z-axis/Y:Nominal shear strength"},
    {"Cb/Lh", 'E', 0, "Lateral buckling factor/H:Spacing between ring stiffeners"},
    {"MemLen", 'E', 0, "Member length between joints (flexible part)"},
    {"Lb/gam-d", 'E', 0, "Unsupported flange length/H:Hydrostatic pressure load factor"},
};
// API-AISC-LRFD with PUNCH.
constexpr CtbColumn kApiAiscLrfdPunch[] = {
    {"Usfac1", 'F', 1, "Usage factor according to API E.3-1"},
    {"P", 'E', 0, "Acting axial force"},
    {"Moipb", 'E', 0, "Acting inplane moment"},
    {"Moopb", 'E', 0, "Acting out of plane moment"},
    {"Alpha", 'F', 0, "Moment transformation angle from local to in/out-of-plane co. system"},
    {"Qup", 'F', 0, "Ultimate strength factor due to axial force"},
    {"Qfp", 'F', 0, "Factor accounting chord stress due to axial force"},
    {"Dbrace", 'E', 0, "Brace diameter"},
    {"Usfac2", 'F', 1, "Usage factor according to API E.3-4"},
    {"Pa", 'E', 0, "Ultimate axial capacity"},
    {"Maipb", 'E', 0, "Ultimate inplane bending capacity"},
    {"Maopb", 'E', 0, "Ultimate out of plane bending capacity"},
    {"Theta", 'F', 0, "Angle between brace and chord in degrees"},
    {"Quipb", 'F', 0, "Ultimate strength factor due to inplane moment"},
    {"Qfipb", 'F', 0, "Factor accounting chord stress due to inplane moment"},
    {"Dchord", 'E', 0, "Chord diameter"},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
    {"Method", 'A', 0, "Method used for joint type assignment (1=MAN,2=GEO,3=LOA)"},
    {"Gap", 'E', 0, "Gap value used for K/KTT/KTK joint (negative if overlap)"},
    {"Quopb", 'F', 0, "Ultimate strength factor due to out of plane moment"},
    {"Qfopb", 'F', 0, "Factor accounting chord stress due to out of plane moment"},
    {"Beta", 'F', 0, "Diameter Brace / Diameter Chord"},
};
// API-AISC-LRFD with HYDROSTATIC.
constexpr CtbColumn kApiAiscLrfdHydrostatic[] = {
    {"UsfMax", 'F', 1, "Maximum usage factor"},
    {"Usfac1", 'F', 1, "Usage factor according to API D.2.5-2"},
    {"Press", 'E', 0, "Hydrostatic pressure"},
    {"fa", 'E', 0, "Acting axial stress"},
    {"fby", 'E', 0, "Acting bending stress about y axis"},
    {"Fxe", 'E', 0, "Elastic local buckling stress"},
    {"Phi-t", 'F', 1, "Resistance factor for axial tension"},
    {"Phi-c", 'F', 1, "Resistance factor for axial compression"},
    {"", 'E', 0, ""},
    {"Usfac2", 'F', 1, "Usage factor according to API D.3.3-1"},
    {"Elev", 'E', 0, "Elevation below Mean Water Level"},
    {"fh", 'E', 0, "Absolute value of acting hoop stress"},
    {"fbz", 'E', 0, "Acting bending stress about z axis"},
    {"Fhc", 'E', 0, "Critical hoop buckling stress"},
    {"Phi-h", 'F', 1, "Resistance factor for hoop compression"},
    {"Phi-b", 'F', 1, "Resistance factor for bending"},
    {"", 'E', 0, ""},
    {"Usfac3", 'F', 1, "Usage factor according to API D.3.4-1"},
    {"gamma-d", 'F', 1, "Hydrostatic pressure load factor"},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
    {"Lh", 'E', 0, "Spacing between ring stiffeners"},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
};
// NORSOK with MEMBER.
constexpr CtbColumn kNorsokMember[] = {
    {"Usfac", 'F', 1, "Total usage factor"},
    {"fy", 'E', 1, "Material yield strength"},
    {"Gamma-m", 'F', 1, "Material factor"},
    {"Kly", 'E', 0, "Effective length factor * buckling length in y direction"},
    {"Klz", 'E', 0, "Effective length factor * buckling length in z direction"},
    {"fcle", 'E', 0, "Characteristic elastic local buckling strength"},
    {"fhe", 'E', 0, "Elastic hoop buckling strength"},
    {"spSd", 'E', 0, "Design hoop stress due to hydrostatic pressure"},
    {"UsfaN", 'F', 1, "Usage factor due to axial force"},
    {"Nsd", 'E', 1, "Design axial force (stress when hydrostatic pressure)"},
    {"fc", 'E', 1, "Characteristic axial compressive strength"},
    {"fcl", 'E', 0, "Characteristic local buckling strength"},
    {"Ney", 'E', 0, "Euler buckl. strength y direction (stress when hydr. pressure)"},
    {"Nez", 'E', 0, "Euler buckl. strength z direction (stress when hydr. pressure)"},
    {"Nrd", 'E', 0, "Design axial resitance (stress when hydrostatic pressure)"},
    {"fh", 'E', 0, "Characteristic hoop buckling stress"},
    {"UsfaM", 'F', 1, "Usage factor due to bending moment"},
    {"MySd", 'E', 1, "Design bending moment about y axis (stress when hydr. pressure)"},
    {"MzSd", 'E', 1, "Design bending moment about z axis (stress when hydr. pressure)"},
    {"Cmy", 'F', 0, "Moment reduction factor about y axis"},
    {"Cmz", 'F', 0, "Moment reduction factor about z axis"},
    {"fm", 'E', 0, "Characteristic bending strength"},
    {"Mrd", 'E', 0, "Design bending resitance (stress when hydrostatic pressure)"},
    {"sqSd", 'E', 0, "Capped-end design axial compression stress"},
};
// NORSOK with PUNCH.
constexpr CtbColumn kNorsokPunch[] = {
    {"Usfac", 'F', 1, "Total usage factor"},
    {"NSd", 'E', 0, "Design axial force in brace"},
    {"My,Sd", 'E', 0, "Design in-plane bending moment"},
    {"Mz,Sd", 'E', 0, "Design out-of-plane bending moment"},
    {"A**2", 'F', 0, "Parameter used in calculation of Qf"},
    {"Qux", 'F', 0, "Ultimate strength factor due to axial force"},
    {"Qfx", 'F', 0, "Factor accounting chord stress due to axial force"},
    {"L", 'E', 0, "Least distance between crown and edge of chord can"},
    {"UsfaN", 'F', 1, "Usage factor due to axial force"},
    {"NRd", 'E', 0, "Joint design axial resistance"},
    {"My,Rd", 'E', 0, "Design in-plane bending resistance"},
    {"Mz,Rd", 'E', 0, "Design out-of-plane bending resistance"},
    {"Theta", 'F', 0, "Angle between brace and chord in degrees"},
    {"Quipb", 'F', 0, "Ultimate strength factor due to inplane moment"},
    {"Qfipb", 'F', 0, "Factor accounting chord stress due to inplane moment"},
    {"NRd/Ncan", 'F', 0, "Reduction factor used in eq. (6.56)"},
    {"UsfaM", 'F', 1, "Usage factor due to bending moments"},
    {"Method", 'A', 0, "Method used for joint type assignment"},
    {"fy", 'E', 0, "Chord material yield strength"},
    {"Gamma-m", 'F', 0, "Material factor"},
    {"Gap", 'E', 0, "Gap value used for K/KTT/KTK joint (negative if overlap)"},
    {"Quopb", 'F', 0, "Ultimate strength factor due to out of plane moment"},
    {"Qfopb", 'F', 0, "Factor accounting chord stress due to out of plane moment"},
    {"Beta", 'F', 0, "Diameter brace / Diameter chord"},
};
// NORSOK with CONE.
constexpr CtbColumn kNorsokCone[] = {
    {"Usfact", 'F', 1, "Max usage factor of cone and cylinder side"},
    {"fy", 'E', 1, "Material yield strength"},
    {"Gamma-m", 'F', 0, "Material factor"},
    {"sequSd", 'E', 0, "Equivalent design axial stress within the conical transition"},
    {"sacSd", 'E', 0, "Design axial stress at the section within the cone"},
    {"smcSd", 'E', 0, "Design bending stress at the section within the cone"},
    {"fclc", 'E', 0, "Local buckling strength of conical transition"},
    {"shSd", 'E', 0, "Design hoop stress due to external hydrostatic pressure"},
    {"Usfcon", 'F', 1, "Usage factor cone side"},
    {"Dj", 'E', 1, "Cylinder diameter at junction"},
    {"tc", 'E', 0, "Cone wall thickness"},
    {"satSd", 'E', 0, "Design axial stress in tubular section at junction"},
    {"smlcSd", 'E', 0, "Local design bending stress at the tubular side of junction"},
    {"shcSd", 'E', 0, "Design hoop stress due to unbalanced radial line force"},
    {"fcj", 'E', 0, "Characteristic axial (local) compressive strength"},
    {"shjSd", 'E', 0, "Net design hoop stress"},
    {"Usfcyl", 'F', 1, "Usage factor cylinder side"},
    {"alpha", 'F', 1, "Angle (deg.) between cylinder and cone"},
    {"t", 'E', 0, "Tubular wall thickness"},
    {"smtSd", 'E', 0, "Design bending stress in tubular section at junction"},
    {"smltSd", 'E', 0, "Local design bending stress at the cone side of junction"},
    {"stotSd", 'E', 0, "Resulting total design stress in axial direction"},
    {"fh", 'E', 0, "Characteristic hoop buckling strength"},
    {"", 'E', 0, ""},
};
// NOR-EURO with MEMBER.
constexpr CtbColumn kNorEuroMember[] = {
    {"UsfTot", 'F', 1, "Total usage factor: UsfTot = UsfAx + UsfMy + UsfMz"},
    {"UsfAx", 'F', 1, "Usage factor due to axial stress"},
    {"N", 'E', 0, "Acting axial force"},
    {"Ndy(Nkdy)", 'E', 0, "Axial (buckling) force capacity about y-axis"},
    {"My*ky", 'E', 0, "Design bending moment used for bending about y-axis"},
    {"Mdy", 'E', 0, "Moment capacity for bending about y-axis"},
    {"Ky", 'F', 0, "Effective length factor for bending about y-axis"},
    {"Ly", 'E', 0, "Buckling length for bending about y-axis"},
    {"", 'F', 1, ""},
    {"UsfMy", 'F', 1, "Usage factor due to bending about y-axis"},
    {"Fy", 'E', 0, "Yield strength"},
    {"Ndz(Nkdy)", 'E', 0, "Axial (buckling) force capacity about z-axis"},
    {"Mz*kz", 'E', 0, "Design bending moment used for bending about z-axis"},
    {"Mdz", 'E', 0, "Moment capacity for bending about z-axis"},
    {"Kz", 'F', 0, "Effective length factor for bending about z-axis"},
    {"Lz", 'E', 0, "Buckling length for bending about z-axis"},
    {"", 'F', 1, ""},
    {"UsfMz", 'F', 1, "Usage factor due to bending about z-axis"},
    {"Gamma-m", 'F', 0, "Material factor, gamma-M1"},
    {"vMises", 'E', 0, "Equivalent stress used in von Mises stress check"},
    {"Lbuck", 'E', 0, "Length between lateral support of compression flange"},
    {"C1", 'F', 0, "Lateral buckling factor"},
    {"BCrv y,z", 'A', 0, "Buckling curve for bending about y,z-axes"},
    {"Class w,f", 'A', 0, "Cross section class for web, flange"},
};
// NPD-NS3472 with YIELD.
constexpr CtbColumn kNpdNs3472Yield[] = {
    {"Usfac", 'F', 1, "Usage factor due to equivalent stress"},
    {"Seq", 'E', 1, "Computed equivalent stress"},
    {"Yield", 'E', 1, "Yield strength"},
    {"Gamma-m", 'E', 1, "Material factor"},
    {"Sxx", 'E', 0, "Acting axial stress"},
    {"Smx", 'E', 0, "Acting torsional stress"},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
    {"Hotspot", 'I', 1, "Hotspot name corresponding to Usfac"},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
    {"Syy", 'E', 0, "Acting shear stress yy"},
    {"Smy", 'E', 0, "Acting bending stress about y-axis"},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
    {"Szz", 'E', 0, "Acting shear stress zz"},
    {"Smz", 'E', 0, "Acting bending stress about z-axis"},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
};
// NPD-NS3472 with CONE.
constexpr CtbColumn kNpdNs3472Cone[] = {
    {"Usfact", 'F', 1, "Max usage factor of cone and cylinder side"},
    {"Yield", 'E', 1, "Yield strength"},
    {"Gamma-m", 'E', 1, "Material factor"},
    {"Gamma-mk", 'E', 1, "Structural coefficient"},
    {"Sa", 'E', 0, "Stress in axial direction"},
    {"Sb1", 'E', 0, "Local bending stress"},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
    {"Usfcon", 'F', 1, "Usage factor cone side"},
    {"Dia", 'E', 1, "Cylinder diameter at junction"},
    {"t", 'E', 1, "Cylinder wall thickness"},
    {"tc", 'E', 1, "Cone wall thickness"},
    {"Sb", 'E', 0, "Global bending stress"},
    {"Stheta", 'E', 0, "Hoop stress"},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
    {"Usfcyl", 'F', 1, "Usage factor cylinder side"},
    {"alpha", 'E', 1, "Angle (deg.) between cylinder and cone"},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
    {"Stot", 'E', 0, "Total stress in axial direction"},
    {"Sthetab", 'E', 0, "Bending stress due to out-of-roundness"},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
};
// NPD-NS3472 with STABILITY.
constexpr CtbColumn kNpdNs3472Stability[] = {
    {"UsfTot", 'F', 1, "Total usage factor: UsfTot = UsfAx + UsfMy + UsfMz"},
    {"UsfAx", 'F', 1, "Usage factor due to axial stress"},
    {"fa", 'E', 0, "Acting axial stress"},
    {"Dmy", 'E', 0, "Design moment used for bending about y-axis"},
    {"Sigk", 'E', 0, "Characterstic buckling resistance"},
    {"Pey", 'E', 0, "Euler buckling load for bending about y-axis"},
    {"Ky", 'F', 0, "Effective length factor for bending about y-axis"},
    {"Ly", 'E', 0, "Buckling length for bending about y-axis"},
    {"", 'F', 1, ""},
    {"UsfMy", 'F', 1, "Usage factor due to bending about y-axis, see Theory Manual sect. 6.3"},
    {"Fy", 'E', 0, "Yield strength"},
    {"Dmz", 'E', 0, "Design moment used for bending about z-axis"},
    {"Sigv", 'E', 0, "Lateral buckling resistance (for I, H or channel sections only)"},
    {"Pez", 'E', 0, "Euler buckling load for bending about z-axis"},
    {"Kz", 'F', 0, "Effective length factor for bending about z-axis"},
    {"Lz", 'E', 0, "Buckling length for bending about z-axis"},
    {"", 'F', 1, ""},
    {"UsfMz", 'F', 1, "Usage factor due to bending about z-axis, see Theory Manual sect. 6.3"},
    {"Fy-red.", 'E', 0, "Reduced yield strength due to local buckling (pipe section only)"},
    {"sighoop", 'E', 0, "Hoop stress due to hydrostatic pressure (pipe section only)"},
    {"Lb", 'E', 0, "Unsupported flange length   (for I, H or channel sections only)"},
    {"Cb", 'F', 0, "Lateral buckling factor     (for I, H or channel sections only)"},
    {"Bcurv-y", 'A', 0, "Buckling curve for bending about y-axis"},
    {"Bcurv-z", 'A', 0, "Buckling curve for bending about z-axis"},
};
// NPD-NS3472 with PUNCH.
constexpr CtbColumn kNpdNs3472Punch[] = {
    {"Usfac", 'F', 1, "Usage factor"},
    {"P", 'E', 0, "Acting axial force"},
    {"Moipb", 'E', 0, "Acting inplane moment"},
    {"Moopb", 'E', 0, "Acting out of plane moment"},
    {"Alpha", 'F', 0, "Moment transformation angle from local to in/out-of-plane co. system"},
    {"Qup", 'F', 0, "Ultimate strength factor due to axial force"},
    {"Qfp", 'F', 0, "Factor accounting chord stress due to axial force"},
    {"Dbrace", 'E', 0, "Brace diameter"},
    {"", 'E', 0, ""},
    {"Pa", 'E', 0, "Allowable axial force"},
    {"Maipb", 'E', 0, "Allowable inplane moment"},
    {"Maopb", 'E', 0, "Allowable out of plane moment"},
    {"Theta", 'E', 0, "Angle between brace and chord in degrees"},
    {"Quipb", 'F', 0, "Ultimate strength factor due to inplane moment"},
    {"Qfipb", 'F', 0, "Factor accounting chord stress due to inplane moment"},
    {"Dchord", 'E', 0, "Chord diameter"},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
    {"", 'E', 0, ""},
    {"Method", 'A', 0, "Method used for joint type assignment (1=MAN,2=GEO,3=LOA)"},
    {"Gap", 'E', 0, "Gap value used for K/KTT/KTK joint (negative if overlap)"},
    {"Quopb", 'F', 0, "Ultimate strength factor due to out of plane moment"},
    {"Qfopb", 'F', 0, "Factor accounting chord stress due to out of plane moment"},
    {"Beta", 'F', 0, "Diameter brace / Diameter chord"},
};
// DETERMINISTIC, STOCHASTIC, TIME HISTORY with FATIGUE.
constexpr CtbColumn kFatigue[] = {
    {"Damage", 'E', 1, "Accumulated damage"},
    {"Life", 'E', 1, "Fatigue life"},
    {"WeldSide", 'A', 1, "Side of weld"},
    {"Hot", 'I', 1, "Hotspot (stress point) with maximum damage"},
    {"SCFrule", 'A', 1, "Method used for SCF calculation"},
    {"SCFax", 'F', 1, "SCF for axial force"},
    {"SCFipb", 'F', 1, "SCF for in plane bending"},
    {"SCFopb", 'F', 1, "SCF for out of plane bending"},
    {"SNcurve", 'A', 1, "SN curve name"},
    {"", 'E', 0, ""},
    {"Alpha", 'F', 0, "Moment transformation angle from local to in/out-of-plane co. system"},
    {"Symmet", 'A', 0, "Symmetry in SCF specifiation"},
    {"DiaBra", 'E', 0, "Brace diameter"},
    {"ThiBra", 'F', 0, "Brace thickness"},
    {"Gap", 'E', 0, "Gap between braces"},
    {"ThiFac", 'F', 0, "Thickness correction factor on SN-curve"},
    {"QR", 'F', 0, "Marchall reduction factor applied on SCFs"},
    {"Cycles", 'E', 0, "Total number of stress cycles"},
    {"", 'E', 0, ""},
    {"Theta", 'F', 0, "Angle between brace and chord in degrees"},
    {"Jtype", 'A', 0, "Joint type"},
    {"DiaCho", 'E', 0, "Chord diameter"},
    {"ThiCho", 'F', 0, "Chord thickness"},
    {"LenCho", 'E', 0, "Chord length"},
    {"FixCho", 'F', 0, "Chord end fixity parameter"},
    {"SCFaxC", 'F', 0, "SCF for axial force at Crown  (Hotspot 7)"},
    {"SCFaxS", 'F', 0, "SCF for axial force at Saddle (Hotspot 1)"},
};
// Each row ties a code of practice and a check type to a heading, a number of columns per line and
// a column table. FindCtbSet walks the rows from the top and returns the first match, so a second
// row with the same code and type would never be reached. The three FATIGUE rows share kFatigue
// and differ in the code alone; their null heading tells YXPCTB to build the title from that code.
// A new set needs its column table above and one row here, within the limit of kMaxColumns.
constexpr CtbSet kSets[] = {
    {"API-AISC-WSD", "YIELD", "YIELD Check Results, API/AISC-WSD, 21th/9th", 8, kApiAiscWsdYield},
    {"API-AISC-WSD", "CONE", "CONE Check Results, API/AISC-WSD, 21th/9th", 8, kApiAiscWsdCone},
    {"API-AISC-WSD", "STABILITY", "STABILITY Results, API/AISC-WSD, 21th/9th", 8, kApiAiscWsdStability},
    {"API-AISC-WSD", "MEMBER", "MEMBER check: API/AISC-WSD, 21th/9th", 8, kApiAiscWsdMember},
    {"API-AISC-WSD", "PUNCH", "PUNCH Results, API/AISC-WSD, 21th/9th", 8, kApiAiscWsdPunch},
    {"API-AISC-WSD", "HYDROSTATIC", "HYDROSTATIC Results, API/AISC-WSD, 21th/9th", 8, kApiAiscWsdHydrostatic},
    {"API-AISC-LRFD", "YIELD", "YIELD Results, API/AISC-LRFD, 1993/1999", 8, kApiAiscLrfdYield},
    {"API-AISC-LRFD", "CONE", "CONE Check Results, API-LRFD, 1993", 8, kApiAiscLrfdCone},
    {"API-AISC-LRFD", "STABILITY", "STABILITY Results, API/AISC-LRFD, 1993/1999", 8, kApiAiscLrfdStability},
    {"API-AISC-LRFD", "MEMBER", "MEMBER check: API/AISC-LRFD, 1993/1999", 8, kApiAiscLrfdMember},
    {"API-AISC-LRFD", "PUNCH", "PUNCH Results, API-LRFD, 1993", 8, kApiAiscLrfdPunch},
    {"API-AISC-LRFD", "HYDROSTATIC", "HYDROSTATIC Results, API-LRFD, 1993", 8, kApiAiscLrfdHydrostatic},
    {"NORSOK", "MEMBER", "MEMBER check: NORSOK N-004, Rev.2, Oct. 2004", 8, kNorsokMember},
    {"NORSOK", "PUNCH", "PUNCH check: NORSOK N-004, Rev.2, Oct. 2004", 8, kNorsokPunch},
    {"NORSOK", "CONE", "CONE check: NORSOK N-004, Rev.2, Oct. 2004", 8, kNorsokCone},
    {"NOR-EURO", "MEMBER", "MEMBER check: EC3/NS3472 ENV 1993-1-1/Ed 3", 8, kNorEuroMember},
    {"NPD-NS3472", "YIELD", "YIELD Check Results, NPD/NS3472 Rev 3/Ed 2", 8, kNpdNs3472Yield},
    {"NPD-NS3472", "CONE", "CONE Check Results, NPD Rev 3/Ed 2", 8, kNpdNs3472Cone},
    {"NPD-NS3472", "STABILITY", "STABILITY Results, NPD/NS3472 Rev 3/Ed 2", 8, kNpdNs3472Stability},
    {"NPD-NS3472", "PUNCH", "PUNCH Results, NPD/NS3472 Rev 3/Ed 2", 8, kNpdNs3472Punch},
    {"DETERMINISTIC", "FATIGUE", nullptr, 9, kFatigue},
    {"STOCHASTIC", "FATIGUE", nullptr, 9, kFatigue},
    {"TIME HISTORY", "FATIGUE", nullptr, 9, kFatigue},
};

// clang-format on

constexpr int kMaxHeadings = 5;
// Must be at least as large as the longest column table, because YXPCTB copies the columns of a
// set by index into arrays of this size without testing the count. The longest one now is kFatigue
// with 27 columns; most of the others have 24, and the two API-AISC YIELD tables have 16.
constexpr int kMaxColumns = 48;

// The work area of one store: heading lines and columns, reset for each.
struct WorkArea {
  // Index 0 takes the title, index 1 the labels of the run line and index 2 the values under them.
  // The stored number of lines is nh, not the size of the array, so the last two entries are
  // spare.
  std::array<Chars<72>, kMaxHeadings> heading;
  // Wider than what is kept: YXPCTB stores the first 10 characters of each name. The longest names
  // in the tables, such as "Fey/Fhe/M" and "Ndy(Nkdy)", have 9, so they survive whole; a name of
  // more than 10 characters would lose its end in the CTB record.
  std::array<Chars<16>, kMaxColumns> name;
  // The explanation of each column, stored at its full width of 72. That is the same width as a
  // heading line, so both go through PutTexts<72>.
  std::array<Chars<72>, kMaxColumns> text;
  std::array<char, kMaxColumns> format{};
  // Four flags for each column, kept in parallel with name, text and format, so one index means
  // the same column in all of them. Only sum is filled from the column table. ful is set to 1 by
  // the constructor, and med and brf keep the zeros given here, so for each set the record says 1
  // for FUL and 0 for MED and BRF in all its columns.
  std::array<int32_t, kMaxColumns> ful{}, sum{}, med{}, brf{};
  // nh and nc count the heading lines and columns in use; they set both the sizes of the new
  // record and the number of values stored, so they have to be final before QBRECV is called. mfl
  // is the number of columns per line.
  int nh = 0, nc = 0, mfl = 0;

  // The defaults are laid over all 48 places, whatever the set's size. Entries from nc onwards
  // keep them but are not stored.
  WorkArea() {
    // A fallback: YXPCTB replaces it with the column's own format code for each of the first nc
    // columns, the unnamed ones included.
    format.fill('E');
    ful.fill(1);
  }
};

// The ten fields of CTB, resolved until the table is found.
struct CtbFields {
  // The order of these members matters. ResolveCtb fills them by position from a braced list, and
  // as all ten have the same type, exchanging two of them here without doing so there would
  // compile and send values to the wrong field.
  YxField nam, hdg, ffr, fnm, ftx, mfl, ful, sum, med, brf;
  // All ten or none: one unresolved field is enough to give up the whole store. YXPCTB asks this
  // before it creates the record, so a directory with an incomplete CTB table does not end up with
  // a record that has only some of its fields filled.
  bool ok() const {
    return nam.ok && hdg.ok && ffr.ok && fnm.ok && ftx.ok && mfl.ok && ful.ok && sum.ok && med.ok && brf.ok;
  }
};

// Looks the ten fields up by table and field name. Each result carries its own ok flag beside the
// table and field numbers, so a failed lookup does not stop the others; it shows up later in
// CtbFields::ok, and the numbers are used only after that test has passed.
CtbFields ResolveCtb() {
  // Listed in the member order of CtbFields: NAM, HDG, FFR, FNM, FTX, then MFL, FUL, SUM, MED,
  // BRF.
  return {YxResolve("CTB.NAM"), YxResolve("CTB.HDG"), YxResolve("CTB.FFR"), YxResolve("CTB.FNM"), YxResolve("CTB.FTX"),
          YxResolve("CTB.MFL"), YxResolve("CTB.FUL"), YxResolve("CTB.SUM"), YxResolve("CTB.MED"), YxResolve("CTB.BRF")};
}

// Reports that no table definition was stored for this check and practice; it changes no status,
// so each caller sets ISTAT itself. The type comes first and the code second, the reverse of
// YXPCTB and FindCtbSet. Both are string views, so a swapped call would compile and print each
// word under the other's label.
void CannotSetUp(std::string_view typ, std::string_view cod) {
  MSGPUT("Cannot set up table definition for");
  // The run of $ signs is the place for the word handed over by the MSGCHR that follows. Each
  // MSGCHR therefore has to come directly after the line it belongs to, and the type and practice
  // lines must keep their order relative to the two words.
  MSGPUT("Check type $$$$$$$$$$$$$$$$$$$$$$$");
  MSGCHR(PaddedTrim(typ));
  MSGPUT("Practice   $$$$$$$$$$$$$$$$$$$$$$$");
  MSGCHR(PaddedTrim(cod));
  // Comes last, once all three lines and both words have been handed over.
  MSGUSE(2);
}

// Texts of N entries of WIDTH characters, one after the other.
template <std::size_t W>
void PutTexts(const YxField& f, int iarec, std::span<const Chars<W>> items, int n, int width) {
  // One block of n times width characters, blank to begin with, since the character field is
  // stored as entries of equal length with nothing between them. Callers must name W themselves,
  // as in PutTexts<72>, because it cannot be deduced from an array or vector that is only
  // convertible to a span. width may be smaller than W but not larger, or the copy below would
  // read past the end of an item.
  std::vector<char> flat(static_cast<std::size_t>(n) * static_cast<std::size_t>(width), ' ');
  for (int k = 0; k < n; ++k) {
    // Entry k starts at k times width. With width 10 the third column name (k = 2) fills places 20
    // to 29, although its Chars<16> holds 16 characters; the last 6 are dropped. The cast makes
    // the product a ptrdiff_t before it is added to the iterator.
    std::copy_n(items[static_cast<std::size_t>(k)].data(), width,
                flat.begin() + static_cast<std::ptrdiff_t>(k) * width);
  }
  // The entry count and entry width go to QBFCA1 a second time through variables of their own,
  // beside the n and width that describe the buffer.
  int nv = n, nch = width;
  QBFCA1(JPUT, f.tab, iarec, f.fld, flat, n, nv, nch, width);
}

// The counterpart of PutTexts for whole numbers. No repacking is needed, as the values already lie
// one after the other in the work area.
void PutInts(const YxField& f, int iarec, std::span<int32_t> values, int n) {
  int nv = n;
  // The callers hand over arrays of all 48 places, so the span is cut to the n columns in use, the
  // size the record was created with. n must not exceed the length of values: first() does not
  // allow it.
  QBFIA1(JPUT, f.tab, iarec, f.fld, values.first(static_cast<std::size_t>(n)), n, nv);
}

}  // namespace

// A view of the constant table itself, not a copy. It stays valid for the whole run of the
// program, and so does the row pointer that FindCtbSet returns; neither is to be freed.
std::span<const CtbSet> CtbSets() { return kSets; }

// Finds the row for a code and a check type, and tells apart the two ways of finding none. A null
// result with knownCode false means the code has no sets at all; a null result with knownCode true
// means the code is there but not with this type. For example NORSOK with YIELD passes the MEMBER,
// PUNCH and CONE rows, which set knownCode, and then returns null. YXPCTB stays quiet in the first
// case unless an error was already pending, and always reports the second.
const CtbSet* FindCtbSet(std::string_view code, std::string_view type, bool& knownCode) {
  // Cleared before the search, so a value left over from an earlier call cannot pass for a match.
  knownCode = false;
  // Both words are brought to the fixed length of 16 characters, and so are the table's words in
  // the loop. The comparison is then between texts of one length, and trailing blanks in the
  // caller's arguments make no difference. It is otherwise exact: upper and lower case differ.
  const Chars<16> cod(code), typ(type);
  for (const CtbSet& s : kSets) {
    // The length test is needed because the 16-character copy cannot hold a longer word. Without
    // it, a code that agrees with a row in its first 16 characters and then goes on could be taken
    // for that row. The same guard stands on the type below.
    if (cod.view() != Chars<16>(s.code).view() || PaddedLength(code) > 16) continue;
    // Set as soon as the code fits, before the type is compared, and not withdrawn if the type
    // fails on this row and the later ones.
    knownCode = true;
    if (typ.view() == Chars<16>(s.type).view() && PaddedLength(type) <= 16) return &s;
  }
  // Reached with knownCode either way; the caller has to look at it to know which of the two cases
  // this is.
  return nullptr;
}

// Stores the column definition of one run's result table as a new CTB record. The work goes in
// three stages: choose the set, build headings and columns in a work area, then create the record
// and fill its fields. All refusals lie before the first field is stored. ISTAT is read as well as
// written: -1 on entry means that creating the run record has already failed. On return it is -1
// if no set or no CTB record could be had, unchanged for a code without sets, and otherwise what
// QBRECV left in it.
void YXPCTB(std::string_view NAM, std::string_view COD, std::string_view TYP, int& ISTAT) {
  Chars<16> superelement, loadset;
  // The current superelement and loadset names are wanted only for the third heading line below;
  // they play no part in choosing the set.
  settings::kSuperelement.get(superelement.span());
  settings::kLoadset.get(loadset.span());
  // Resolved here but not tested until the set is known. A code without sets therefore returns
  // quietly even in a directory that has no CTB table.
  const CtbFields f = ResolveCtb();

  WorkArea w;
  bool known = false;
  // The result points into the constant table, so it can be used to the end of this function
  // without a copy.
  const CtbSet* set = FindCtbSet(COD, TYP, known);
  if (!known) {
    // Not a code of practice with sets: nothing to store; a failed creation
    // of the run record is still reported.
    if (ISTAT == -1) CannotSetUp(TYP, COD);
    // ISTAT goes back exactly as it came in.
    return;
  }
  // The code has sets, but none for this type, as with NOR-EURO and CONE. Unlike an unknown code
  // this counts as an error, whatever ISTAT held before.
  if (set == nullptr) {
    ISTAT = -1;
    CannotSetUp(TYP, COD);
    return;
  }
  // Null for the three fatigue rows only. With the code TIME HISTORY, the 12 letters are followed
  // by 4 blanks to fill 16 places and then by " fatigue check results", which makes 38 characters,
  // well within the 72 of a heading line.
  if (set->heading != nullptr) {
    w.heading[0] = set->heading;
  } else {
    // The method word keeps its 16 characters, trailing blanks and all.
    w.heading[0] = std::string(Chars<16>(COD).view()) + " fatigue check results";
  }
  // 9 for the fatigue sets and 8 for the others. The column tables are laid out to this number, so
  // changing it for a set means rearranging its columns as well.
  w.mfl = set->perLine;
  w.nc = static_cast<int>(set->columns.size());
  // Entries with an empty name are copied like the rest, because they hold places in the layout.
  // In a STABILITY set with 8 columns per line, index 8 is empty so that UsfMy comes to index 9,
  // directly below UsfAx at index 1, and UsfMz to index 17 below both. Skipping the empty entries
  // would shift all later columns out of line.
  for (int k = 0; k < w.nc; ++k) {
    const CtbColumn& c = set->columns[static_cast<std::size_t>(k)];
    const std::size_t i = static_cast<std::size_t>(k);
    w.name[i] = c.name;
    w.text[i] = c.text;
    w.format[i] = c.format;
    // The one flag that differs from column to column. In the tables it is 1 mostly for usage
    // factors and the main identifying values, and some unnamed entries carry it too.
    w.sum[i] = c.sum;
  }
  w.nh = 1;

  // A copy of the run name for the heading. YXLADJ changes this copy and not NAM, so the record's
  // key further down still gets the name as the caller gave it.
  Chars<8> run(NAM);
  YXLADJ(run.span());
  // The blanks are counted: the labels start at places 0, 10 and 28, which are the offsets at
  // which the three names are copied into the line below. Label text and offsets have to be
  // changed together.
  w.heading[1] = "Run:      Superelement:     Loadset:";
  // Created at its full length, since copy_n writes over characters that exist and does not make
  // the string longer. The last name ends at place 43 (28 + 16 = 44), so the line has room to
  // spare.
  std::string line(72, ' ');
  // The run name takes 8 places from 0 and leaves 2 blanks before the superelement, whose 16
  // places from 10 end at 25 and leave 2 more before the loadset at 28. Full-length names
  // therefore never touch.
  std::copy_n(run.data(), 8, line.begin());
  std::copy_n(superelement.data(), 16, line.begin() + 10);
  std::copy_n(loadset.data(), 16, line.begin() + 28);
  w.heading[2] = line;
  // Has to count all three lines filled above: it sets both the room for HDG in the new record and
  // the number of lines PutTexts stores.
  w.nh = 3;

  if (!f.ok()) {
    // No CTB table in this directory: nothing can be stored.
    ISTAT = -1;
    CannotSetUp(TYP, COD);
    return;
  }
  // The lengths of the eight array fields, in the order of the field numbers in the next list;
  // entry i of one belongs to entry i of the other. For a set of 24 columns this gives 3, 24, 24,
  // 24, 24, 24, 24, 24. NAM and MFL are missing because they hold a single value each and are
  // stored without a length of their own.
  const std::array<int32_t, 8> sizes{w.nh, w.nc, w.nc, w.nc, w.nc, w.nc, w.nc, w.nc};
  // HDG comes first, as the only field whose length is nh; the remaining seven all have the length
  // nc.
  const std::array<int32_t, 8> fields{f.hdg.fld, f.ffr.fld, f.fnm.fld, f.ftx.fld,
                                      f.ful.fld, f.sum.fld, f.med.fld, f.brf.fld};
  // Preset to "no address", so that the test after the call also catches the case in which QBRECV
  // returns without setting one.
  int iarec = JNOADR;
  // Creates the record with room for the arrays. It has to come before all the stores below, which
  // need its address. The 8 is the length of both lists and must follow them if a field is added.
  QBRECV(f.nam.tab, 8, sizes, fields, iarec, ISTAT);
  // The address decides whether there is a record to fill, not the status. Anything below 1 is
  // refused, as no field could be stored under it, and whatever status QBRECV gave is replaced by
  // -1 so that callers have one value to test for.
  if (iarec == JNOADR || iarec < 1) {
    ISTAT = -1;
    CannotSetUp(TYP, COD);
    return;
  }
  // The name under which the record is kept, from NAM itself and not from the adjusted copy used
  // in the heading.
  Chars<8> key(NAM);
  int n8 = 8;
  QBFC1(JPUT, f.nam.tab, iarec, f.nam.fld, key.span(), n8);
  // W is the length of the items in memory and the last argument the length stored. The two are
  // equal for headings, formats and texts, and differ for the names alone.
  PutTexts<72>(f.hdg, iarec, w.heading, w.nh, 72);
  // PutTexts works on Chars items, while the work area keeps the format codes as plain characters,
  // so each code is wrapped as a text of length 1. Stored with width 1 they form one character per
  // column without gaps: 24 columns give 24 characters.
  std::vector<Chars<1>> formats(static_cast<std::size_t>(w.nc));
  for (int k = 0; k < w.nc; ++k) formats[static_cast<std::size_t>(k)][0] = w.format[static_cast<std::size_t>(k)];
  PutTexts<1>(f.ffr, iarec, formats, w.nc, 1);
  // Cuts each name from 16 to 10 characters, the length kept in FNM. Raising it means reading the
  // field with the new length wherever it is used, since the entries are found by their offset.
  PutTexts<16>(f.fnm, iarec, w.name, w.nc, 10);
  PutTexts<72>(f.ftx, iarec, w.text, w.nc, 72);
  // Stored as a single value, through a variable of its own, for the whole table and not for each
  // column.
  int32_t mfl = w.mfl;
  QBFI1(JPUT, f.mfl.tab, iarec, f.mfl.fld, mfl);
  // The four flag fields are stored in full, the constant ones included. Each gets exactly nc
  // values, the length given to QBRECV, so column k has its entry at the same place in every array
  // of the record.
  PutInts(f.ful, iarec, w.ful, w.nc);
  PutInts(f.sum, iarec, w.sum, w.nc);
  PutInts(f.med, iarec, w.med, w.nc);
  PutInts(f.brf, iarec, w.brf, w.nc);
}

}  // namespace korvel
