// The watch on the dialogs' lists: a list is filled again when a record of
// what it lists has been made, written or deleted since its fill.
#pragma once

namespace korvel {

// Installs the watch in the interface (once, before the first dialog).
void KvInstallListWatch();

}  // namespace korvel
