#include "invoice_print/Zorna.h"
#include "suite/db/GestRecordset.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

void Zorna::StampaRigheCorpo(bool &pbPagPiena, QString &psFormatoRiga)
{
    // The least of the body pass: one article line per row of the lines recordset; the kinds of
    // rows and the command lines come with the pass over the lines.
    GestRecordset &rs = mgRecordset();
    while (!rs.FineRecord(msRsDettaglio) && !Interrotta()) {
        psFormatoRiga = rs.Valore(msRsDettaglio, msTabDett + u".FormatoRiga"_s).toText();
        TipoRigaCorpo = 1;
        StampaSezione(20, pbPagPiena, psFormatoRiga);
        rs.Successivo(msRsDettaglio);
        // The stop button of the progress window reaches the job only through the event loop.
        QCoreApplication::processEvents();
    }
}

void Zorna::StampaFineCorpo(bool &pbPagPiena, const QString &psFormatoRiga)
{
    Q_UNUSED(psFormatoRiga);
    // The least of the end of the body: the fixed notes placed at its end.
    for (qint16 i = 1; i <= 3; ++i) {
        if (PosNotaFissa[size_t(i - 1)].compare(u"F"_s, Qt::CaseInsensitive) == 0) {
            TipoRigaCorpo = 6;
            IndiceNotaFissa = i;
            StampaSezione(23, pbPagPiena);
        }
    }
}
