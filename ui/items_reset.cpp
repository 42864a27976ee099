#include "ui/items.h"

namespace korvel {

void WxDialogRegistryReset();
void WxListsReset();
void WxPicksReset();

void WxItemsReset() {
  WxDialogRegistryReset();
  WxListsReset();
  WxPicksReset();
}

}  // namespace korvel
