#include "ui/items.h"

namespace korvel {

void WxDialogRegistryReset();
void WxListsReset();

void WxItemsReset() {
  WxDialogRegistryReset();
  WxListsReset();
}

}  // namespace korvel
