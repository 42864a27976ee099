// The record layer's generation: a number that changes whenever the records
// the layer delivers may change (a file opened, defined, closed or
// forgotten, a superelement selected, a record written, the state reset). It
// never goes back, so a reader that keeps what it read from the current
// input while the number stays the same never keeps records of another file.
#pragma once

#include <cstdint>

namespace korvel {

std::uint64_t RecordLayerGeneration();
// Called by the layer where its files, selection or records change.
void NoteRecordLayerChange();

}  // namespace korvel
