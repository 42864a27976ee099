#include "envfat/newmodel.h"

#include "envfat/defaults.h"
#include "envfat/snlib.h"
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

void ZuWriteModelData(int& STATUS) {
  ZUDEFS(STATUS);
  ZULIBC(STATUS);
  ZULIBS(STATUS);
  ZULIBN(STATUS);
  ZULIBR(STATUS);
}

}  // namespace korvel
