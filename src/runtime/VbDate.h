#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <compare>

namespace vb {

/// A date in the legacy sense: days since 30/12/1899, the time of day as the fraction.
/// Negative serials count back (with the fraction still moving forward in the day, as the
/// legacy type does). The suite's "no date" is 01/01/100 (see DataVuota()).
class Date
{
public:
    constexpr Date() = default;
    constexpr explicit Date(double serial)
        : m_serial(serial)
    {}

    constexpr double serial() const { return m_serial; }
    QDate date() const;
    QTime time() const;
    QDateTime toQDateTime() const;
    static Date fromQDate(QDate date, QTime time = QTime(0, 0));

    friend constexpr bool operator==(Date a, Date b) { return a.m_serial == b.m_serial; }
    friend constexpr auto operator<=>(Date a, Date b) { return a.m_serial <=> b.m_serial; }

private:
    double m_serial = 0.0;
};

/// Smallest and largest legal dates: 01/01/100 and 31/12/9999.
constexpr double MinDateSerial = -657434.0;
constexpr double MaxDateSerial = 2958465.99998843;

/// The suite's empty date, 01/01/100.
Date DataVuota();
/// True for any time of 01/01/100.
bool IsDataVuota(Date d);

/// DateSerial with the legacy overflow rules: months and days out of range roll over
/// (31 April gives 1 May, month 0 is December of the year before); years 0-29 mean 2000-2029
/// and 30-99 mean 1930-1999. Error 5 outside 100-9999.
Date DateSerial(int year, int month, int day);
/// TimeSerial: values out of range roll over into the days before or after 30/12/1899.
Date TimeSerial(int hour, int minute, int second);

/// CDate of a number: the serial as a date, error 6 (Overflow) outside 01/01/100-31/12/9999.
Date CDate(double serial);
/// True when the serial's day lies between 01/01/100 and 31/12/9999.
bool IsValidDateSerial(double serial);

/// DateAdd/DateDiff with the intervals "yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s".
/// Adding months keeps the day, clamped to the month's end (31/01 + 1 month = 28 or 29/02).
/// The number's fraction is dropped; error 5 for an unknown interval or a result out of range.
/// DateDiff counts the boundaries crossed from d1 to d2 (days: midnights; "m": month changes;
/// "ww": first days of the week; "w": whole spans of 7 days).
Date DateAdd(const QString &interval, double number, Date d);
qint64 DateDiff(const QString &interval, Date d1, Date d2, int firstDayOfWeek = 1);
/// DatePart: "yyyy", "q", "m", "y" (day of the year), "d", "w" (Weekday), "ww" (week of the
/// year, the first week holding 1 January), "h", "n", "s".
int DatePart(const QString &interval, Date d, int firstDayOfWeek = 1);

/// Weekday: 1 = Sunday when firstDayOfWeek is 1 (vbSunday), 1 = Monday when it is 2.
/// firstDayOfWeek 0 (the system's) is Monday, as on an Italian system; error 5 outside 0-7.
int Weekday(Date d, int firstDayOfWeek = 1);
int Year(Date d);
int Month(Date d);
int Day(Date d);
int Hour(Date d);
int Minute(Date d);
int Second(Date d);

/// Now and Date of the legacy library: the current date and time, the current date alone.
Date Now();
Date Today();

} // namespace vb
