#include "ui/items.h"

namespace korvel {

void ResetDialogRegistryState();
void ResetListsState();
void ResetPicksState();

void ResetItemsState() {
  ResetDialogRegistryState();
  ResetListsState();
  ResetPicksState();
}

}  // namespace korvel
