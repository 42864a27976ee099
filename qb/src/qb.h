// The database library's public routines, in one header: J-constants and
// parameters, error reports, the page area, database files, directories,
// tables and fields, handle checks and field addresses, the dump, records
// and their space, key indexes with lookups and sorting, the name registry
// and dynamic arrays.
#pragma once

#include "qb/src/checks.h"
#include "qb/src/dbfile.h"
#include "qb/src/directory.h"
#include "qb/src/dump.h"
#include "qb/src/dynarray.h"
#include "qb/src/errors.h"
#include "qb/src/jcon.h"
#include "qb/src/keyindex.h"
#include "qb/src/keylookup.h"
#include "qb/src/keysort.h"
#include "qb/src/names.h"
#include "qb/src/pagearea.h"
#include "qb/src/records.h"
#include "qb/src/schema.h"
#include "qb/src/space.h"
