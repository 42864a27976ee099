// The menu description language and the building of the menu tree from it.
//
// A description starts with the application's name and ":", optionally the
// start-up declaration (VantoDbs or VantoJnl with attributes), then any
// number of definitions: the menu bar with nested blocks, named blocks that
// RefCopy and RefJump refer to, DefineLists, toolbars, variable assignments
// and includes ("#include" "file", searched in %VANTO_WRK%\, then
// %VANTO_MAIN%\inc\, then %VANTO_OFF%\inc\). Every error is fatal: the
// report "Error near line N in FILE" with the "Included at line" chain is
// shown in a box titled "Error in menu file" and the program exits with 1.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "ui/menuitem.h"

namespace korvel {

// The built-in description: lines without line feeds, ended by a null
// entry. The session installs its own text; by default there is none.
void WxSetBuiltinMenuText(const char* const* lines);
// The built-in text's tokens made when the program was built
// (menu::MakeBuiltinTokens of the same lines), read in place of the text;
// null or empty reads the text.
void WxSetBuiltinMenuTokens(const unsigned char* records, std::size_t size);
// Character-cell measures for the layout variables: cell width and height
// and control margin in pixels, and the line factor.
void WxSetLayoutMeasures(double cellWidth, double cellHeight, double lineFactor, double margin);

// Reads the description (the MENUFILE option's file when it is set and can
// be opened, else the built-in text) and builds the tree below the main
// window's parent (the Root) and the main window. Returns the menu bar; a
// description without a menu bar ends the program with exit status 1.
WxMenuItem* WxMenuParse(WxMenuItem* mainWindow);
// The same, reading the named file instead of the MENUFILE option.
WxMenuItem* WxMenuParseFile(WxMenuItem* mainWindow, const std::string& path);

// 1 when a child of the type may stand under a parent of the type; else the
// message box and 0.
int LegalMenuChild(int32_t parentType, int32_t childType);

// The error report; never returns.
[[noreturn]] void WxMenuError(const std::optional<std::string>& message);

// Text dump of a tree: one line per item, indented by depth, with its type,
// labels and every attribute that differs from its default.
std::string WxMenuTreeDump(const WxMenuItem* item);

}  // namespace korvel
