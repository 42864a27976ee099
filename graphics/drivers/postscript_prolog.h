// The header comments and the procedure set every PostScript plot file
// begins with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel {

struct PostScriptPrologOptions {
  bool colour = false;        // RGB and three-channel images, else grey
  bool encapsulated = false;  // no "showpage" in PgEnd
  // The picture's origin on the sheet in points: PgSta translates there
  // and never turns the picture.
  int32_t left = 20;
  int32_t bottom = 25;
  int32_t dpi = 150;  // pixel density written into PxR
  // The sheet the page is printed on, in points, its short side first, and
  // its name in the media comment ("A4", "A3", ... or "Custom").
  int32_t sheetShort = 595, sheetLong = 842;
  std::string sheetName = "A4";
  // A landscape sheet: its long side runs across, and the page device is
  // asked for it as it is drawn (width the long side), so that nothing
  // turns it.
  bool landscape = false;
  // The encapsulated variant's bounding box line as it stands in the header
  // ("%%BoundingBox: llx lly urx ury"); empty: "(atend)".
  std::string boundingBox;
};

// The header lines, then the prolog up to "%%EndProlog", one line per
// element, none of them empty. A file that is not encapsulated then has a
// setup section that asks the page device for the sheet and its
// orientation.
std::vector<std::string> PostScriptProlog(const PostScriptPrologOptions& options);

// The 256 glyph names of the encoding vector ISO-Latin-1.
const std::vector<std::string>& PostScriptLatin1Names();

}  // namespace korvel
