// What a NEW model file receives from the environment library, in the two
// phases in which the session builds the model's common-data directory:
//
//   1. while the directory's schema is defined (after QBDIRO, before QBDIRU
//      and the registration of names): ZuDefineModelTables, at the place of
//      the session's table definitions where the library's tables belong
//      (after the load-case table, before the run environment table);
//   2. once the names are registered and the keyed store is installed, with
//      the session's other defaults: ZuWriteModelData.
//
// An existing model file is opened without either call: its tables, keys
// and library curves are those it was created with.
#pragma once

namespace korvel {

// Defines FUN, FWD, SNC and WST (ZUDFUN, ZUDFWD, ZUDSNC, ZUDWST, in this
// order), then DWC, DWF, DWD and EQD, in the current directory. STATUS is
// always 0: definition errors are reported by the database.
void ZuDefineModelTables(int& STATUS);

// Writes the library's default settings (ZUDEFS) and the built-in S-N curve
// libraries (ZULIBC, ZULIBS, ZULIBN, ZULIBR, in this order) into the current
// model. All calls share STATUS and none looks at it: a failed step leaves
// its message, and the later steps are done all the same. STATUS comes back
// as the last library routine left it (0 when ZULIBR wrote its curves).
void ZuWriteModelData(int& STATUS);

}  // namespace korvel
