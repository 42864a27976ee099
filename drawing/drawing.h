// The drawing module: drawing states and their checker, the one-time
// initialisation, the user's graphics settings, the current device and its
// options, plot files, and named displays of type "GRAPH", "2D" and "3D".
//
// Texts come in as blank-padded std::string_view (trailing blanks ignored
// where names are compared). Status arguments follow each routine's comment.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// ---- states and the state checker ----

// The first-call flag: 1 sets the initialised flag and returns 0; 0 returns
// 0 when it is set and -1 when not.
int32_t SKWINF(int32_t mode);

// Tests the named state ("Initialized", "Drawing", "Drawing DIS", "Drawing
// 2D", "Drawing 3D", "Drawing GRA", "Selected DIS", "Selected 2D", "Selected
// 3D", "Selected GRA", "Device Init", "Colour Init"; unique abbreviations
// taken) against BAD. True when the state has the value BAD (the caller must
// refuse); with REPORT set the refusal is issued as a programming error in
// the caller's name. An unknown state word is reported and answers true.
bool SKWCHK(std::string_view state, bool bad, bool report, std::string_view caller);

// True when the drawing begun last draws in colour (the colour setting of
// its device); without colour every drawn colour but the background is the
// foreground.
bool SkColourMode();

// ---- initialisation, settings, devices and plot files ----

// Initialises the module once per model session: PROGNM and VERSNM (50
// characters kept), the label word list (60), the plot-file unit (1 to 99).
// STATUS 0, -1 for an illegal unit (the module stays uninitialised), or the
// status of making the reserved display.
void SKINIT(std::string_view prognm, std::string_view versnm, std::string_view label, int32_t iunit, int32_t& status);

// Reads the user's graphics settings from the keyed settings store. STATUS
// is set to 1 when a warning was issued and left as given otherwise.
void SKGSET(int32_t& status);

// Chooses the current device. STATUS 0, or -2 when refused (module not
// initialised or a drawing session open).
void SKSDEV(int32_t devno, int32_t& status);

// The device store: "PUTini" stores FLAG for the current device (adding it),
// "GETini" returns its flag (false when absent).
void SKWDEV(std::string_view action, bool& flag);

// Integer device options of DEVNO: LIST (cleared first, at most MAXN used)
// and their number N.
void SKWDVO(int32_t devno, int32_t maxn, std::span<int32_t> list, int32_t& n);

// The device area (xlo, xhi, ylo, yhi in normalised device coordinates) of
// the current device, which must be open in the kernel unless it is the
// screen device 72.
void SKWDAR(int32_t devno, std::span<float, 4> area);

// The current device number.
int32_t SKWGDV();

// Plot files of the current device: "O" opens, "C" closes. STATUS 0 done,
// 1 the device has no plot file, -1 illegal option, -2 unit file not opened,
// -3 file not opened by the kernel's opener, -4 unit file not closed.
void SKOFIL(std::string_view option, int32_t& status);

// Plot scale (1 to 5 for A1 to A5): "G" reads it into VALUE, "P" stores VALUE
// (0 means 4).
void SKOPSC(std::string_view option, int32_t& value);

// Workstation window (left, right, bottom, top in percent): "G" reads, "P"
// checks and stores. STATUS 0, or -1 to -6 for the failed check.
void SKOWWS(std::string_view option, std::span<int32_t, 4> window, int32_t& status);

// Text escape character: "G" reads into CH, "P" stores it and hands it to
// the kernel.
void SKOESC(std::string_view option, char& ch);

// The module's identification texts.
void VERSION_2(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> spare1,
               std::span<char> spare2, std::span<char> date);

// ---- named displays ----

namespace drawing {
// The statuses of the routines of named displays (SKWFND, SKNDIS, SKIDIS,
// SKSDIS, SKSWIN, SKSVPT and SKBDIS), as each one's comment gives them.
inline constexpr int32_t kNoMoreDisplays = 1;      // the type has all its displays
inline constexpr int32_t kNoSuchDisplay = 2;       // the type has no display of that name
inline constexpr int32_t kDisplayBusy = 3;         // being drawn or selected (SKBDIS: refused)
inline constexpr int32_t kIllegalDisplayType = 4;  // not "GRAPH", "2D" or "3D"
inline constexpr int32_t kNoExtent = 5;            // a window axis or a viewport without extent
inline constexpr int32_t kDuplicateDisplay = 6;    // the type has a display of that name already
// A drawing-session routine refused in the wrong drawing state (SKBDRW also
// without a device or its plot file; SKEDRW, SKDELE).
inline constexpr int32_t kSessionRefused = -2;
}  // namespace drawing

// Finds display NAME of TYPE: CODE 1 to 3 for a legal type word, ID when
// found; STATUS 4 illegal type, 2 no such display, unchanged when found.
void SKWFND(std::string_view type, std::string_view name, int32_t& code, int32_t& id, int32_t& status);

// Creates a display. STATUS 0 created, 1 no more displays of the type, 4
// illegal type, 6 the type already has a display of that name.
void SKNDIS(std::string_view type, std::string_view name, int32_t& status);

// Resets an existing display to its initial settings; the selection is the
// same afterwards. STATUS 4 illegal type, 2 no such display.
void SKIDIS(std::string_view type, std::string_view name, int32_t& status);

// Selects a display. STATUS 0, 2 no such display, 3 another display is
// being drawn, 4 illegal type. The display's transformation, fitted window and
// viewport are set in the kernel.
void SKSDIS(std::string_view type, std::string_view name, int32_t& status);

// Element shrink factor and label-position factor of the selected display:
// "G" reads, "P" stores the value clamped to [0, 1].
void SKOSRK(std::string_view option, float& factor);
void SKOSLP(std::string_view option, float& factor);

// ---- windows and viewports ----

// Sets the world window of a display (each axis pair in any order). STATUS
// 4 illegal type, 2 no such display, 3 the display is selected, 5 an axis
// without extent; unchanged on success.
void SKSWIN(std::string_view type, std::string_view name, std::span<const float, 6> window, int32_t& status);

// Sets the viewport (xlo, xhi, ylo, yhi). STATUS 4, 2, 3 (being drawn), 5
// illegal coordinates; unchanged on success.
void SKSVPT(std::string_view type, std::string_view name, std::span<const float, 4> vpt, int32_t& status);

// Window store of the selected display: "PUTframe", "GETframe", "PUTtemp",
// "GETtemp".
void SKWIND(std::string_view action, std::span<float, 6> window);

// Widens WINDOW in place to the aspect of VPT. False (and a report, the
// window unchanged) for a window or viewport without extent.
bool SKWSWI(std::span<const float, 4> vpt, std::span<float, 6> window);

// The viewport of display CODE/ID scaled by the display factors (the
// reserved display is not scaled).
std::array<float, 4> ScaledViewport(int32_t code, int32_t id);

// The extent tracker: "SET", "RESET", "ADD", "CENTER", "FRAME", "DISABLE",
// "ENABLE". SET and ADD take N points; CENTER returns N = 1 and one point,
// FRAME N = 2 and the framing window as (X[0], X[1]), (Y[0], Y[1]), (Z[0],
// Z[1]).
void SKWCTR(std::string_view option, int32_t& n, std::span<float> x, std::span<float> y, std::span<float> z);

// View of the selected display: OPTION 1 rotation angles about the screen
// axes, 2 an eye direction.
void SKSPOS(int32_t option, std::span<const float, 3> vector);
// Stepwise rotation, OPTION 1 to 8.
void SKROPT(int32_t option, float angle);
// Rotation: MODE 0 about the model axes, 1 about the screen axes, both
// through the display centre; 2 back to the identity.
void SKWROT(int32_t mode, float ax, float ay, float az);
// Moves the view so that what is under P1 comes under P2 (normalised
// device coordinates).
void SKWPAN(std::span<const float, 2> p1, std::span<const float, 2> p2);
// Shows the frame window.
void SKWFRA();
// OPTION 1 zooms in to the rectangle P1, P2; 2 zooms out so that the view
// fits into it.
void SKWZOM(int32_t option, std::span<const float, 2> p1, std::span<const float, 2> p2);
// Waits for a locator position and marks it (OBJTYPE "None").
void SKGPCK(std::string_view objtype, std::span<float, 2> point, int32_t& status);

// ---- colour names and the colour table ----

// Builds the colour table: "Default" (34 named colours), "Mono-Grey",
// "Mono-Red", "Mono-Green", "Mono-Blue" (NCOL graded shades from index 2) or
// "Specified" (NCOL caller's NAMES and HLS triples from index 2); any other
// mode leaves the table empty.
void SKWCDF(std::string_view mode, int32_t ncol, std::span<const std::string_view> names, std::span<const float> hls);

// Loads the colour table on the current device (indices 2 onward and the
// two logo colours).
void SKWCTB();

// Defines the two logo colours on the current device.
void SKWLGC(int32_t index1, int32_t index2);

// Reads (ACTION exactly "GET") or sets the colour of drawing object OBJECT
// of the selected display by colour name; NUMBER is the polygon edge or the
// curve id. A get writes the name (or "DEFAULT", or blank) into COLOUR.
void SKOCOL(std::string_view action, std::string_view object, int32_t number, std::span<char> colour);

// Sets the colour source of a primitive of the selected display.
void SKWCIN(std::string_view primitive, std::string_view object);

// The colour index to draw object number OBJNUM with, for its setting COLOUR.
int32_t SKWGCO(int32_t objnum, int32_t colour);

// ---- drawing sessions ----

// A drawing session: SKBDRW opens the current device and its plot file
// (STATUS 0, -2 refused or the plot file not opened); SKBDIS begins drawing
// a display (0, 4 illegal type, 2 no such display, 3 refused); SKEDIS ends
// it (0, 1 none being drawn); SKEDRW draws the frame and the label band and
// ends the session (0, -1 no session, -2 a display still being drawn).
void SKBDRW(int32_t& status);
void SKBDIS(std::string_view type, std::string_view name, int32_t& status);
void SKEDIS(int32_t& status);
void SKEDRW(int32_t& status);
// Closes the open plot file and releases every device opened in the kernel.
void SKEXIT(int32_t& status);

// The frame of the current window.
void SKDFRM();
// A boxed block of the first N TEXTS at the fractions X, Y of the display
// viewport, moved to lie inside the window. STATUS 0, -1 when no display is
// being drawn.
void SKDMON(float x, float y, int32_t n, std::span<const std::string_view> texts, int32_t& status);
// The same block with each line in the colour named in COLOURS (a colour
// name of the table; blank, or no entry, the text colour): a key of
// colours beside the texts it explains.
void SKDMOC(float x, float y, int32_t n, std::span<const std::string_view> texts,
            std::span<const std::string_view> colours, int32_t& status);
// Character size of the display being drawn: "ABSOLUTE" from the settings
// times FACTOR, "RELATIVE" the current size times FACTOR.
void SKSCHS(std::string_view option, float factor);
// Selects the colour-table index SKWGCO gives for OBJECT and COLOUR.
void SKWSCO(int32_t object, int32_t colour);

}  // namespace korvel
