#include "foundation/text/chars.h"
