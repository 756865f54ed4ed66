#pragma once

#include "runtime/VbDate.h"

#include <QString>
#include <QStringList>

// Shared between the Format sources; not for use outside src/runtime.
namespace vb::format {

/// The sections of a mask, split at ";" outside quotes and escapes.
QStringList splitSections(const QString &mask);

/// What the placeholders of a mask (outside quotes and escapes) ask for.
struct MaskKind
{
    bool digits = false; ///< "0" or "#"
    bool date = false;   ///< a date or time letter
    bool text = false;   ///< "@", "&", "<", ">"
};
MaskKind classify(const QString &mask);

/// The mask a named format stands for ("Standard" -> "#,##0.00"); empty when not a number name.
QString namedNumberMask(const QString &name);
/// The mask a named date format stands for; empty when not a date name. "General Date" gives
/// the letter "c".
QString namedDateMask(const QString &name);

QString formatNumberMask(double value, const QString &mask);
QString formatDateMask(Date value, const QString &mask, int firstDayOfWeek);

} // namespace vb::format
