/*
 * Writes the note, the VAT identifier, the e-invoicing recipient code and certified address, and
 * the goods-pickup and transport-start dates and times of the header. Each date and time pair
 * comes from the invoice, or from the print window when the invoice has no date.
 */
#include "invoice_print/Zorna.h"
#include "runtime/VbFormat.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::Literals::StringLiterals;

namespace {

/// A date and its time as the invoice or, when the invoice has no date, the print window gives
/// them; a time of midnight is no time.
struct DataOra
{
    vb::Date data;
    QString ora;
};

DataOra dataOra(const Variant &dataFattura, const Variant &oraFattura, vb::Date dataFinestra,
                vb::Date oraFinestra)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    // Times are formatted as "hh:mm".
    DataOra r{dataFattura.toDate(), vb::Format(oraFattura.toDate(), u"hh:mm"_s)};
    // An empty invoice date replaces both the date and the time with the window's, even when the
    // invoice has a time.
    if (u.Vuoto(Variant(r.data), TipoValore::Data))
        r = {dataFinestra, vb::Format(oraFinestra, u"hh:mm"_s)};
    if (r.ora == u"00:00"_s)
        r.ora.clear();
    return r;
}

} // namespace

void Zorna::ElabTestaNoteFE()
{
    const UtilGenerali &u = UtilGenerali::istanza();

    const bool stampoNota =
        valoreSelezione(u"StampoNota"_s).toText().compare(u"S"_s, Qt::CaseInsensitive) == 0;
    ScriviTesta(u"T_Nota"_s, 8, stampoNota ? valoreSelezione(u"Nota"_s) : Variant(QString()));

    const QString partIva = valoreTestata(u"PianoConti.PartIva"_s).toText();
    const QString iso = valoreTestata(u"Stati.Iso"_s).toText();
    QString isoPIva;
    // Without a VAT number, the tax code is printed with no country prefix. Otherwise the ISO code
    // and a blank come before the number, for example "XX 123".
    if (partIva.isEmpty())
        isoPIva = valoreTestata(u"PianoConti.CodFisc"_s).toText();
    else
        isoPIva = iso.isEmpty() ? partIva : iso + u" "_s + partIva;
    ScriviTesta(u"T_IsoPIva"_s, 8, isoPIva);

    // The recipient code: the invoice's, else the contract's office, else the customer's.
    Variant codice = recordsetLettura().Valore(msRsSelezione, msTabTesta + u".FECodIPA"_s);
    if (u.Vuoto(codice, TipoValore::Testo))
        codice = valoreTestata(u"Contratti.FEUfficioIPA"_s);
    if (u.Vuoto(codice, TipoValore::Testo))
        codice = valoreTestata(u"PianoConti.FECodIPA"_s);
    QString codiceIpa = codice.toText();
    // A six-zero code is extended to seven zeros, which T_FEIdent below treats like no code, so
    // the certified address is used.
    if (codiceIpa == u"000000"_s)
        codiceIpa += u"0"_s;
    ScriviTesta(u"T_FECodIPA"_s, 8, codiceIpa);

    // The certified address: the customer's choice of e-mail column, else the window's. A
    // number outside 1 to 4 names no column: the customer is reported and the copy goes on.
    const int pecCliente = int(valoreTestata(u"PianoConti.EmailPEC"_s).toDoubleOr0());
    // A customer value of 0 falls back to the window's choice. Choice 1 reads EMail and choices 2
    // to 4 read EMail2 to EMail4, so 3 reads EMail3.
    const int quale = pecCliente == 0 ? int(oiQualeEmailPec) : pecCliente;
    QString pec;
    if (quale == 1) {
        pec = valoreTestata(u"PianoConti.EMail"_s).toText();
    } else if (quale >= 2 && quale <= 4) {
        pec = valoreTestata(u"PianoConti.EMail"_s + QString::number(quale)).toText();
    } else {
        AccodaErrore(0, u"Cliente "_s + valoreSelezione(u"GruppoCli"_s).toText() + u"-"_s
                            + valoreSelezione(u"MastroCli"_s).toText() + u"-"_s
                            + valoreSelezione(u"ContoCli"_s).toText() + u": indirizzo PEC numero "_s
                            + QString::number(quale)
                            + u" non previsto (da 1 a 4), PEC non stampata"_s);
    }
    ScriviTesta(u"T_FEEmailPec"_s, 8, pec);
    ScriviTesta(u"T_FEIdent"_s, 8,
                u.Vuoto(Variant(codiceIpa), TipoValore::Testo) || codiceIpa == u"0000000"_s
                    ? pec
                    : codiceIpa);

    const DataOra ritiro =
        dataOra(valoreSelezione(u"DataRitiroMerce"_s), valoreSelezione(u"OraRitiroMerce"_s),
                otDataRitiroMerce, otOraRitiroMerce);
    const DataOra inizio =
        dataOra(valoreSelezione(u"DataInizioTrasp"_s), valoreSelezione(u"OraInizioTrasp"_s),
                otDataInizioTrasp, otOraInizioTrasp);
    // The combined pair uses the pickup date and time, or the transport start when the pickup date
    // is empty.
    const DataOra ritIni = u.Vuoto(Variant(ritiro.data), TipoValore::Data) ? inizio : ritiro;
    ScriviTesta(u"T_DataRitiro"_s, 7, ritiro.data);
    ScriviTesta(u"T_OraRitiro"_s, 8, ritiro.ora);
    ScriviTesta(u"T_DataInizio"_s, 7, inizio.data);
    ScriviTesta(u"T_OraInizio"_s, 8, inizio.ora);
    ScriviTesta(u"T_DataRitIni"_s, 7, ritIni.data);
    ScriviTesta(u"T_OraRitIni"_s, 8, ritIni.ora);
}
