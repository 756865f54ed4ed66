#pragma once

#include "runtime/Variant.h"
#include "runtime/VbDate.h"

#include <QString>

// Accounting and warehouse years of a date, and the document number as printed. The years are
// the menu's values, read on every call: "CoGe.AnnoCorr", "CoGe.DataInizCont",
// "CoGe.DataFineCont", "CoGe.ApertoPrec" and "Mag.AnnoCorr", "Mag.DataInizio", "Mag.DataFine".

/// In which accounting year the date falls: 0 in the current year (piAnno = "CoGe.AnnoCorr"), or
/// in the previous one (piAnno one less) while "CoGe.ApertoPrec" is "S"; 1 in the previous one
/// otherwise; 4 before it; 5 after the current year; 3 on any error (piAnno 0). With 4 and 5
/// piAnno is 0, unless it was -1 on entry: then the year of the date is searched (up to 1000
/// years away). The previous year runs from the first day moved back one year, inclusive.
qint16 EsercizioDellaData(vb::Date pdData, qint16 &piAnno);

/// The same for the warehouse year: 0 in the current, the previous or the next year (piAnno set
/// to that year); 4 before the previous year and 5 after the next one, with piAnno 0 and the
/// message "La data di stampa è precedente all' esercizio" or "... successiva ..."; 3 on any
/// error (piAnno 0). In the current year the message is emptied; in the previous or next year
/// it is left as passed.
qint16 ControllaDataEsercizioMag(vb::Date pdData, qint16 &piAnno, QString &psMessaggio);

/// The document number as printed: the number (written with "0" when numeric) followed by "/"
/// and the prefix in capitals. With pbPrefissoLibero any prefix that is not blank or "." is
/// written (blanks kept); without it only a prefix from "A" to "Z" in text order, so digits and
/// prefixes of two or more letters beginning with "Z" are left out. Number 15, prefix "a" gives
/// "15/A".
QString ComponiNumeroDocumento(const QString &psPrefisso, const Variant &pvNumero,
                               bool pbPrefissoLibero);
