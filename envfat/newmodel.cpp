/*
 * Passes one STATUS through the table definitions and, in a separate later call, through the
 * writers of default settings and library curves.
 */
#include "envfat/newmodel.h"

#include "envfat/defaults.h"
#include "envfat/snlib.h"
#include "envfat/tables.h"
#include "envfat/wavestat.h"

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
  ZuWriteLibraries(STATUS);
  ZULIBW(STATUS);
}

}  // namespace korvel
