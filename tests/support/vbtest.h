#pragma once

// Shared by every test executable (the build includes it first in each test file), so that
// QString values print readably and the same way in all of them.

#include "runtime/VbDate.h"
#include "runtime/VbError.h"

#include <QString>

#include <ostream>

// Readable failure messages for Qt texts and legacy dates.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace vb {
inline void PrintTo(Date d, std::ostream *os)
{
    *os << d.serial() << " (" << d.toQDateTime().toString(Qt::ISODate).toStdString() << ')';
}
} // namespace vb

namespace vbtest {

inline vb::Date dt(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return vb::Date::fromQDate(QDate(y, m, d), QTime(h, mi, s));
}

/// The legacy error number f raised, 0 when it raised none.
template <typename F> long errorOf(F &&f)
{
    try {
        f();
    } catch (const VbError &e) {
        return e.number();
    }
    return 0;
}

} // namespace vbtest
