#pragma once

#include "warehouse/MovimentiMagazzino.h"

/// The program's own warehouse posting: the movement header of an invoice and the reading of a
/// movement's header here; its reversal, re-posting and scratch copy are the base's own.
class MovimentiMagazzinoProgramma final : public MovimentiMagazzino
{
public:
    void CreaMovimentoDaDocumento(const QString &psGestione, qint16 piAnno, const QString &psPreDoc,
                                  qint32 plNumDoc, vb::Date ptDataDoc, qint32 plNumRif,
                                  GestRecordset &pgRecordset, const QString &psChiaveTestata,
                                  const QString &psChiaveTipoDoc, qint32 &plNumMov,
                                  qint16 &piAnnoMov, QString &psUtente, QString &psChiaveMov,
                                  QString &psChiaveLockMov, const QString &psCampoCausale,
                                  const QString &psPrefissoCampi, QString &psPadreTipo,
                                  const QString &psDataReg) override;
    qint32 LeggiTestataMovimento(qint16 piAnno, qint32 plNumReg, GestRecordset &pgRecordset,
                                 QString &psChiaveTestata, ErroreCorrente *pErrore) override;
};
