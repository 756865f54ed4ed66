#pragma once

#include "core/ValoriMenu.h"
#include "suite/util/confronti.h"

#include <QString>

// Small helpers the FatturaPA writers share.

/// Codes, flags and markers of the writers compare without regard to letter case.
