// Key copies for lookups: for a key index that is looked up often while it
// does not change, the keys of its entries are copied once, in position
// order, into memory of their own, so that a lookup (QBIFND modes 1 and 2)
// searches that copy instead of reading one record per probe (the records
// of a large model are paged in and out). The record found is read to
// confirm the copy when its page is in the page area. The copy is dropped
// by every change of the index, by a change of its sorting and by the
// opening and closing of its directory; nothing of it is stored in the
// file.
#pragma once

namespace korvel::qb {

// The index of key-block table IKTAB of the current directory changed.
void KeyCacheChanged(int iktab);
// The directory of slot D was opened or closed: its copies go.
void KeyCacheDropSlot(int d);

}  // namespace korvel::qb

namespace korvel {
// Drops every copy (tests and a new model).
void QbResetKeyCache();
}  // namespace korvel
