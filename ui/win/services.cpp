// Common window services: the open-file dialog with a filter written as one
// text, the folder browser, the printer selection that makes the chosen
// printer the system default, the message text window, and the thin
// operations on list box, combo box and button controls that all control
// code goes through.
#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>

#include "ui/win/wi.h"

namespace korvel {
namespace {

HWND H(intptr_t w) { return reinterpret_cast<HWND>(w); }
LRESULT Send(intptr_t w, UINT m, WPARAM a = 0, LPARAM b = 0) { return SendMessageA(H(w), m, a, b); }

int CALLBACK WiDirDialogInit(HWND window, UINT message, LPARAM, LPARAM data) {
  if (message == BFFM_INITIALIZED && data != 0) SendMessageA(window, BFFM_SETSELECTIONA, FALSE, data);
  return 0;
}

}  // namespace

// Returns the chosen path, or nullopt when the user cancels or the dialog fails; both output
// numbers are then 0. On success they describe the path: in C:\dir\file.txt the name starts at
// offset 7 and the extension at 12, so directoryLength is 6, the length of C:\dir, and
// extensionPosition is 11, the index of the dot.
std::optional<std::string> WiFileDialog(intptr_t owner, const std::string& title, const std::string& filter,
                                        const std::string& directory, const std::string& fileName,
                                        const std::string& extension, bool fileMustExist, bool pathMustExist,
                                        int& directoryLength, int& extensionPosition) {
  directoryLength = 0;
  extensionPosition = 0;
  // The name buffer holds 260 characters; a longer initial name is cut.
  char name[260];
  WiBoundedCopy(name, sizeof name, fileName);
  const std::string filters = WiFileDialogFilter(filter);
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = H(owner);
  // The structure borrows its string pointers, so filters and the string parameters must stay
  // alive until GetOpenFileNameA returns. Filter pairs are counted from 1, hence the index 1 for
  // the first.
  ofn.lpstrFilter = filter.empty() ? nullptr : filters.c_str();
  ofn.nFilterIndex = filter.empty() ? 0 : 1;
  ofn.lpstrFile = name;
  ofn.nMaxFile = sizeof name;
  ofn.lpstrInitialDir = directory.empty() ? nullptr : directory.c_str();
  ofn.lpstrTitle = title.c_str();
  ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  if (fileMustExist) {
    ofn.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  } else if (pathMustExist) {
    ofn.Flags |= OFN_PATHMUSTEXIST;
  }
  if (!GetOpenFileNameA(&ofn)) return std::nullopt;
  directoryLength = ofn.nFileOffset - 1;
  // nFileExtension is 0 for a name without an extension, which makes the position -1.
  extensionPosition = ofn.nFileExtension - 1;
  return std::string(name);
}

// A cancelled dialog, or a choice that has no file system path, passes an empty string to
// WiFolderResult.
std::string WiDirDialog(intptr_t owner, const std::string& title, const std::string& path) {
  BROWSEINFOA info{};
  char display[MAX_PATH] = "";
  info.hwndOwner = H(owner);
  info.pszDisplayName = display;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  info.lpfn = WiDirDialogInit;
  info.lParam = path.empty() ? 0 : reinterpret_cast<LPARAM>(path.c_str());
  LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
  std::string result;
  if (chosen != nullptr) {
    char folder[MAX_PATH + 1] = "";
    if (SHGetPathFromIDListA(chosen, folder)) result = folder;
    // The item list comes from the shell's allocator and belongs to the caller, so it is given
    // back through IMalloc, not with delete or free. This happens even when no path could be read
    // from it.
    IMalloc* malloc = nullptr;
    if (SUCCEEDED(SHGetMalloc(&malloc)) && malloc != nullptr) {
      malloc->Free(chosen);
      malloc->Release();
    }
  }
  return WiFolderResult(result);
}

// Stores the choice as "device" in the "windows" section of the profile, in the form
// name,driver,port, which is the form WiDefaultPrinterDC takes apart for a hardcopy. Cancelling
// leaves the entry as it was.
void WiSelectPrinter(intptr_t owner) {
  PRINTDLGA pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = H(owner);
  pd.Flags = PD_PRINTSETUP | PD_NOPAGENUMS | PD_NOSELECTION | PD_HIDEPRINTTOFILE;
  if (!PrintDlgA(&pd) || pd.hDevNames == nullptr) return;
  const auto* names = static_cast<const DEVNAMES*>(GlobalLock(pd.hDevNames));
  if (names != nullptr) {
    // DEVNAMES holds offsets in characters from its own start; in the ANSI form a character is one
    // byte, so they are added to a char pointer.
    const char* base = reinterpret_cast<const char*>(names);
    const std::string device = std::string(base + names->wDeviceOffset) + "," + (base + names->wDriverOffset) + "," +
                               (base + names->wOutputOffset);
    GlobalUnlock(pd.hDevNames);
    WriteProfileStringA("windows", "device", device.c_str());
    // Tells the top-level windows that the profile changed. The wait is bounded to 1000 ms per
    // window and hung windows are given up, so one dead program can't block this one for good.
    SendMessageTimeoutA(HWND_BROADCAST, WM_WININICHANGE, 0, 0, SMTO_ABORTIFHUNG, 1000, nullptr);
  }
  // PrintDlgA allocates both blocks and leaves them to the caller; they are freed even when the
  // lock failed.
  GlobalFree(pd.hDevNames);
  if (pd.hDevMode != nullptr) GlobalFree(pd.hDevMode);
}

void WiBitmapSize(intptr_t bitmap, int& width, int& height) {
  BITMAP info{};
  width = height = 0;
  if (bitmap == 0 || GetObjectA(reinterpret_cast<HBITMAP>(bitmap), sizeof info, &info) == 0) return;
  width = info.bmWidth;
  height = info.bmHeight;
}

void WiBlitBitmap(intptr_t dc, int x, int y, int width, int height, intptr_t bitmap, unsigned long operation) {
  if (dc == 0 || bitmap == 0) return;
  HDC target = reinterpret_cast<HDC>(dc);
  HDC memory = CreateCompatibleDC(target);
  // A bitmap can be drawn only from a DC it is selected into. The old object goes back before
  // DeleteDC, so the caller's bitmap does not stay selected in a DC that is going away.
  HGDIOBJ old = SelectObject(memory, reinterpret_cast<HBITMAP>(bitmap));
  BitBlt(target, x, y, width, height, memory, 0, 0, operation);
  SelectObject(memory, old);
  DeleteDC(memory);
}

// Returns 1 when the action was handled. A full draw or a selection change paints the bitmap at
// its own size in the top left corner; a pure focus change draws nothing but still counts as
// handled.
int WiPaintOwnerButton(const void* request, intptr_t up, intptr_t down) {
  const auto* d = static_cast<const DRAWITEMSTRUCT*>(request);
  if (d == nullptr) return 0;
  if (d->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
    // A pressed button without a down bitmap keeps showing the up bitmap.
    const intptr_t b = (d->itemState & ODS_SELECTED) && down != 0 ? down : up;
    int width = 0, height = 0;
    WiBitmapSize(b, width, height);
    WiBlitBitmap(reinterpret_cast<intptr_t>(d->hDC), d->rcItem.left, d->rcItem.top, width, height, b, SRCCOPY);
    return 1;
  }
  return (d->itemAction & ODA_FOCUS) ? 1 : 0;
}

int WiListCount(intptr_t list) { return std::max<int>(0, static_cast<int>(Send(list, LB_GETCOUNT))); }

// nullopt stands for a bad index and also for an entry with empty text, since a length of 0 is
// treated like an error.
std::optional<std::string> WiListEntry(intptr_t list, int index) {
  if (index < 0) return std::nullopt;
  const LRESULT n = Send(list, LB_GETTEXTLEN, static_cast<WPARAM>(index));
  if (n <= 0) return std::nullopt;
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  const LRESULT got = Send(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  if (got <= 0) return std::nullopt;
  text.resize(static_cast<std::size_t>(std::min(got, n)));
  return text;
}

void WiListAdd(intptr_t list, const std::string* text) {
  if (text != nullptr) Send(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text->c_str()));
}

void WiListInsert(intptr_t list, int index, const std::string* text) {
  if (text == nullptr) return;
  // An index outside 0 to count - 1 becomes -1, which LB_INSERTSTRING takes as the end of the
  // list. With 3 entries, index 3 appends and index 2 goes before the last.
  const int at = index >= 0 && index < WiListCount(list) ? index : -1;
  Send(list, LB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text->c_str()));
}

// Deleting comes first. Replacing index 2 of 3 entries leaves 2, so index 2 is out of range and
// WiListInsert appends, which is the old place. A null text just deletes the entry.
void WiListReplace(intptr_t list, int index, const std::string* text) {
  Send(list, LB_DELETESTRING, static_cast<WPARAM>(index));
  WiListInsert(list, WiListCount(list) == 0 ? -1 : index, text);
}

int WiListDelete(intptr_t list, int index) {
  return static_cast<int>(Send(list, LB_DELETESTRING, static_cast<WPARAM>(index)));
}
void WiListEmpty(intptr_t list) { Send(list, LB_RESETCONTENT); }
int WiListSelected(intptr_t list) {
  const LRESULT k = Send(list, LB_GETCURSEL);
  return k == LB_ERR ? -1 : static_cast<int>(k);
}
void WiListSelect(intptr_t list, int index) { Send(list, LB_SETCURSEL, static_cast<WPARAM>(index)); }
int WiListSelectedCount(intptr_t list) { return std::max<int>(0, static_cast<int>(Send(list, LB_GETSELCOUNT))); }
bool WiListIsSelected(intptr_t list, int index) { return Send(list, LB_GETSEL, static_cast<WPARAM>(index)) > 0; }

StrVec WiListSelectedTexts(intptr_t list) {
  StrVec texts;
  const int n = WiListCount(list);
  for (int i = 0; i < n; ++i) {
    // The empty default keeps one text per selected entry, even where WiListEntry gives nullopt
    // for an empty one.
    if (WiListIsSelected(list, i)) texts.push_back(WiListEntry(list, i).value_or(""));
  }
  return texts;
}

void WiListSetSelection(intptr_t list, int index, bool on) {
  Send(list, LB_SETSEL, on ? TRUE : FALSE, static_cast<LPARAM>(index));
}

// The search includes from itself, so a caller goes on with the last result plus 1.
int WiListNextSelected(intptr_t list, int from) {
  if (from < 0) return -1;
  const int n = WiListCount(list);
  for (int i = from; i < n; ++i) {
    const LRESULT s = Send(list, LB_GETSEL, static_cast<WPARAM>(i));
    if (s == LB_ERR) return -1;
    if (s > 0) return i;
  }
  return -1;
}

// No text, or blanks alone, clears the selection. Otherwise LB_SELECTSTRING looks through the
// whole list for an entry that begins with the text, ignoring case, so "AB" finds "abc"; without a
// match the selection stays.
void WiListSelectText(intptr_t list, const std::optional<std::string>& text) {
  if (!text || text->find_first_not_of(' ') == std::string::npos) {
    Send(list, LB_SETCURSEL, static_cast<WPARAM>(-1));
    return;
  }
  Send(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text->c_str()));
}

void WiListShowRows(intptr_t list, int rows, int first) {
  Send(list, LB_SETTOPINDEX, static_cast<WPARAM>(WiListTopRow(WiListCount(list), rows, first)));
}

void WiCheckSet(intptr_t button, int value) { Send(button, BM_SETCHECK, value != 0 ? BST_CHECKED : BST_UNCHECKED); }
int WiCheckGet(intptr_t button) { return static_cast<int>(Send(button, BM_GETCHECK)); }
int WiComboCount(intptr_t combo) { return std::max<int>(0, static_cast<int>(Send(combo, CB_GETCOUNT))); }
void WiComboAdd(intptr_t combo, const std::string* text) {
  if (text != nullptr) Send(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text->c_str()));
}
void WiComboEmpty(intptr_t combo) { Send(combo, CB_RESETCONTENT); }
int WiComboSelected(intptr_t combo) {
  const LRESULT k = Send(combo, CB_GETCURSEL);
  return k == CB_ERR ? -1 : static_cast<int>(k);
}
void WiComboSelect(intptr_t combo, int index) { Send(combo, CB_SETCURSEL, static_cast<WPARAM>(index)); }

}  // namespace korvel
