// Working forms of key indexes: for a key index that is looked up or
// changed often, the keys of its entries are copied once, in position
// order, into memory of their own, together with the entries themselves,
// cut into chunks. A lookup (QBIFND) then searches that copy instead of
// reading one record per probe (the records of a large model are paged in
// and out); the record found is read to confirm the copy when its page is
// in the page area. A new record, a key change or a deletion moves the
// entries of one chunk of the copy; the leaves of the index in the page
// area are written from the copy, each once, when they are next needed:
// before a caller is given a leaf's words (QBIKYP), before the directory
// is saved, and before any change that goes to the leaves themselves. The
// copy is dropped by a change of the index's sorting and by the opening
// and closing of its directory (a directory closed unsaved loses it with
// its pages); nothing of it is stored in the file.
#pragma once

namespace korvel::qb {

// The index of key-block table IKTAB of the current directory is about to
// change outside the copies: its leaves are brought up to date and its
// copies go.
void KeyCacheChanged(int iktab);
// The directory of slot D was opened or closed: its copies go unwritten.
void KeyCacheDropSlot(int d);
// Brings the leaves of every index of the directory of slot D up to date
// with its copies (before its changed pages are written to the file); the
// copies stay. False when a leaf's page could not be brought in because the
// page area failed to write a frame out: the save must stop there (the
// copies stay valid and are written out again by the next save).
bool KeyCacheSettleSlot(int d);

}  // namespace korvel::qb

namespace korvel {
// Drops every copy (tests and a new model).
void QbResetKeyCache();
// Drops every copy and makes copies for indexes of at least N entries
// from now on (N < 1: the usual size; a size above every table's keeps
// every index in its leaves alone). Tests compare the two ways with it.
void QbSetKeyCopyFrom(int n);
}  // namespace korvel
