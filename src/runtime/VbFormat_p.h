#pragma once

#include "runtime/VbDate.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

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

/// What Format makes of a mask text before any value: kept per mask (see MaskCache).
struct MaskInfo
{
    bool generalNumber = false; ///< "General Number"
    QString namedNumber;        ///< the mask a named number format stands for, else ""
    QString namedDate;          ///< the mask a named date format stands for, else ""
    MaskKind kind;              ///< what its placeholders ask for
};
std::shared_ptr<const MaskInfo> maskInfo(const QString &mask);

/// The masks of one kind parsed once and kept by their text, at most Limit of them per thread
/// (all dropped when a new one would pass it): a program formats with a handful of masks, so
/// each is parsed once, and a caller that builds masks without end cannot make it grow.
template <typename T> class MaskCache
{
public:
    static constexpr qsizetype Limit = 64;

    template <typename Parse> std::shared_ptr<const T> get(const QString &mask, Parse parse)
    {
        if (const auto it = m_items.constFind(mask); it != m_items.constEnd())
            return *it;
        if (m_items.size() >= Limit)
            m_items.clear();
        auto parsed = std::make_shared<const T>(parse(mask));
        m_items.insert(mask, parsed);
        return parsed;
    }

private:
    QHash<QString, std::shared_ptr<const T>> m_items;
};

QString formatNumberMask(double value, const QString &mask);
QString formatDateMask(Date value, const QString &mask, int firstDayOfWeek);

} // namespace vb::format
