#pragma once

#include "runtime/Variant.h"

#include <ostream>

// Readable Variants in the failure messages of these tests.
inline void PrintTo(const Variant &v, std::ostream *os)
{
    *os << v.typeName().toStdString() << "(" << v.toText().toStdString() << ")";
}
