/*
 * Wraps ElaboraTratti for stretches marked "§key§" and "§/key§", whose inner text is kept or
 * dropped.
 */
#include "invoice_base/MotoreFattureBase.h"
#include "invoice_base/testiScadenze.h"

QString MotoreFattureBase::ElabStringa(const QString &psTesto, const QString &psChiave,
                                       bool pbTieni)
{
    const QString segno = QStringLiteral("§");
    return ElaboraTratti(psTesto, segno + psChiave + segno, segno + u'/' + psChiave + segno,
                         pbTieni);
}
