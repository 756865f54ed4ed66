/*
 * Writes the Causale lines that end DatiGeneraliDocumento, then the optional Art73 marker, then
 * closes that group. The parts come from the selection's description, the customer's note, up to
 * three fixed notes, the invoice's own note and, optionally, the account's co-owners. The miNote…
 * options decide which notes are included. When oiVersione is not 0, each part is its own Causale
 * field. At version 0, the parts are joined into one field with CRLF between them.
 */
#include "common/iva.h"
#include "common/testiXml.h"
#include "einvoice/Consultazione_p.h"
#include "einvoice/ScaFat.h"
#include "einvoice/ValoriXml_p.h"
#include "runtime/VbText.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::Literals::StringLiterals;

namespace {

bool vuoto(const QString &testo)
{
    return UtilGenerali::istanza().Vuoto(Variant(testo), TipoValore::Testo);
}

/// A note option sends the note to Causale (1 or 3).
bool inCausale(qint16 opzione)
{
    return opzione == 1 || opzione == 3;
}

/// A co-owner of the customer account, as Causale names it.
struct Cointestatario
{
    // Text written as one Causale line. perc stays 0 when the co-owner has no share given.
    QString testo;
    double perc = 0;
};

} // namespace

void ScaFat::CausaleDocXml()
{
    const GestRecordset &rs = recordsetLettura();
    const auto testa = [&](const QString &campo) { return rs.Valore(msRsTestata, campo).toText(); };
    const QString causaleDesc = rs.Valore(msRsSelezione, u"FatTestFe.FECausaleDesc"_s).toText();
    // The invoice's own note is a column of the selection: the header query has none of FatTest.
    const QString notaFattura = valoreSelezione(u"Nota"_s).toText();
    const auto causale = [&](const QString &testo) {
        ScriviCampoXml(testo, u"Causale"_s, 0, QString(), 200);
    };
    // Gives the text of fixed note i, or an empty string when its FESuPA flag is "N" or its text
    // is empty.
    const auto notaFissa = [&](int i) {
        const QString nota = u"NoteF%1."_s.arg(i);
        const QString testo = testa(nota + u"TestoNota"_s);
        return uguale(testa(nota + u"FESuPA"_s), u"N"_s) || vuoto(testo) ? QString() : testo;
    };

    if (oiVersione != 0) {
        causale(causaleDesc);
        const QString notaCliente = testa(u"PianoConti.NoteFattura"_s);
        // In this form the customer's note follows miNoteClie. The single-field form below gates
        // it on miNoteFisse.
        if (inCausale(miNoteClie) && !vuoto(notaCliente))
            causale(notaCliente);
        if (inCausale(miNoteFisse)) {
            for (int i = 1; i <= 3; ++i) {
                const QString nota = notaFissa(i);
                if (nota.isEmpty())
                    continue;
                // Fixed notes are expanded against the header before writing, and an expansion
                // that comes out empty is dropped.
                const QString espansa = EspandiIndSped(nota, rs, msRsTestata);
                if (!vuoto(espansa))
                    causale(espansa);
            }
        }
        if (inCausale(miNoteFat) && !vuoto(notaFattura))
            causale(notaFattura);

        const QString gruppo = testa(u"PianoConti.Cointest"_s);
        if (mbCointestCausale && !vuoto(gruppo)) {
            Consultazione q(gestoreDb(), chiaveDbAzienda(), sqlCointestatari(gruppo, false));
            QList<Cointestatario> cointestatari;
            qint32 zeri = 0;
            double somma = 0;
            for (; !q.fine(); q.successivo()) {
                const auto campo = [&](const char16_t *nome) {
                    return q.valore(QString::fromUtf16(nome)).toText();
                };
                Cointestatario c;
                const QString codFisc = campo(u"PianoConti.CodFisc");
                const QString ragSoc = campo(u"PianoConti.RagSoc");
                c.testo = u"Cointestato con "_s
                          + (vuoto(codFisc) ? campo(u"PianoConti.PartIva") : codFisc) + u' '
                          + (vuoto(ragSoc) ? campo(u"PianoConti.Descrizione") : ragSoc);
                const Variant perc = q.valore(u"PdcCointDett.Perc"_s);
                // A zero share is counted, and that co-owner's text is completed once the
                // remaining share is known.
                if (ConfrontaValori(perc, Variant(0), -8) == 0) {
                    ++zeri;
                } else {
                    c.perc = perc.toDouble();
                    somma += c.perc;
                    c.testo += u" perc. "_s + vb::numberToText(c.perc);
                }
                cointestatari.append(c);
            }
            // Worked case: shares 30 and 20 plus two co-owners without one give somma 50 and zeri
            // 2, so quota is 50 / 3, about 16.67. When every share is zero, no text gets a share.
            if (somma != 0) {
                // The share left is divided by one more than the co-owners without one.
                const double quota = (100 - somma) / (zeri + 1);
                for (Cointestatario &c : cointestatari) {
                    if (ConfrontaValori(Variant(c.perc), Variant(0), -8) == 0)
                        c.testo += u" perc. "_s + vb::numberToText(quota);
                }
            }
            for (const Cointestatario &c : std::as_const(cointestatari))
                causale(c.testo);
        }
    } else {
        // Each part is prefixed with CRLF, and mid(2) drops the first one: "A" and "B" give
        // "\r\nA\r\nB", then "A\r\nB".
        QString testo = u"\r\n"_s + causaleDesc;
        const QString notaCliente = testa(u"PianoConti.NoteFattura"_s);
        if (inCausale(miNoteFisse) && !vuoto(notaCliente))
            testo += u"\r\n"_s + notaCliente;
        // Options 2 and 3 add the fixed notes here without expanding them.
        if (miNoteFisse == 2 || miNoteFisse == 3) {
            for (int i = 1; i <= 3; ++i) {
                const QString nota = notaFissa(i);
                if (!nota.isEmpty())
                    testo += u"\r\n"_s + nota;
            }
        }
        // In this form the invoice's note is added whatever miNoteFat holds.
        if (!vuoto(notaFattura))
            testo += u"\r\n"_s + notaFattura;
        causale(testo.mid(2));
    }

    // The marker is written as a raw line, only when the selection's flag is "S".
    if (uguale(rs.Valore(msRsSelezione, u"FatTestFe.FEArt73"_s).toText(), u"S"_s))
        ScriviRigaXml(u"<Art73>SI</Art73>"_s);
    ChiudiGruppoXml(u"DatiGeneraliDocumento"_s);
}
