#include "envfat/newmodel.h"

#include "envfat/tables.h"

namespace korvel {

void ZuDefineModelTables(int& STATUS) {
  ZUDFUN(STATUS);
  ZUDFWD(STATUS);
  ZUDSNC(STATUS);
  ZUDWST(STATUS);
  ZuDefineSharedTables(STATUS);
  STATUS = 0;
}

}  // namespace korvel
