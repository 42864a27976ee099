// What a NEW model file receives from the environment library, in the
// phases in which the session builds the model's common-data directory:
//
//   1. while the directory's schema is defined (after QBDIRO, before QBDIRU
//      and the registration of names): ZuDefineModelTables, at the place of
//      the session's table definitions where the library's tables belong
//      (after the load-case table, before the run environment table);
//
// An existing model file is opened without either call: its tables, keys
// and library curves are those it was created with.
#pragma once

namespace korvel {

// Defines FUN, FWD, SNC and WST (ZUDFUN, ZUDFWD, ZUDSNC, ZUDWST, in this
// order), then DWC, DWF, DWD and EQD, in the current directory. STATUS is
// always 0: definition errors are reported by the database.
void ZuDefineModelTables(int& STATUS);

}  // namespace korvel
