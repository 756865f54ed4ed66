#include "CopiaDemo.h"

#include "MenuDemo.h"
#include "suite/print/lavoro/LavoroStampa.h"

using namespace Qt::StringLiterals;

void CollegaMotore(MotoreModuli &motore, GestDatabase &db, const QString &chiave,
                   LavoroStampa *lavoro, ValutaEspressione &valutatore, EventiMotoreScript &eventi)
{
    motore.ImpostaGestore(&eventi);
    motore.GestoreDb(&db);
    motore.IdDbModelli(chiave);
    motore.Lavoro(lavoro);
    motore.Valutatore(&valutatore);
    valutatore.ImpostaGestore(&eventi);
    eventi.variabili = &motore.Variabili();
}

CopiaDemo::CopiaDemo(LavoroStampa &lavoro)
{
    CollegaMotore(motore, db, db.ApriDatabase(percorsoMenuDemo()), &lavoro, valutatore, eventi);
    eventi.Imposta(u"M.Ditta.RagSoc"_s, u"Demo Srl"_s);
    eventi.Imposta(u"T_CliRagSoc"_s, u"Cliente di prova Spa"_s);
    // An invoice in euro: its title and its amounts' heading.
    eventi.Imposta(u"D.FattDocumenti.FETipoDoc"_s, u"TD01"_s);
    eventi.Imposta(u"D.FattDocumenti.AFornitore"_s, u"1"_s);
    eventi.Imposta(u"D.FattDocumenti.FattAccomp"_s, u"N"_s);
    eventi.Imposta(u"D.Monete.Iso"_s, u"EUR"_s);
    eventi.Imposta(u"FMon"_s, u"#,##0.00"_s);
    eventi.Imposta(u"FMonG"_s, u"#,##0.00"_s);
    eventi.Imposta(u"FQua"_s, u"#,##0"_s);
    eventi.Imposta(u"C_RigUM"_s, u"PZ"_s);
    eventi.Imposta(u"C_RigQta"_s, u"2"_s, 5);
    eventi.Imposta(u"C_RigPrz"_s, u"5"_s, 6);
    eventi.Imposta(u"C_PrzTot"_s, u"10"_s, 6);
    // A VAT summary of the footer's own (not more than eight rates) and no optional total: the
    // footer's totals column places its lines by these.
    eventi.Imposta(u"T_Iva09Iva"_s, QString());
    for (const QString &zero : {u"T_TotSpese"_s, u"T_TotImponibile"_s, u"T_TotEsenteNoBolli"_s,
                                u"T_TotBolli"_s, u"T_RitAcc"_s})
        eventi.Imposta(zero, u"0"_s, 6);
    eventi.Imposta(u"T_TotCassaPrev"_s, QString());
    eventi.Imposta(u"D.Causali.SplitPay"_s, u"N"_s);
}

void CopiaDemo::Stampa(int righe)
{
    motore.ApriModello(u"StampaFattureFrmQuibelDir"_s, u"L"_s, u"FATTURA"_s);
    motore.StampaTestata(0);
    for (int i = 1; i <= righe; ++i) {
        eventi.Imposta(u"C_RigCodArt"_s, u"ART%1"_s.arg(i, 2, 10, QChar(u'0')));
        eventi.Imposta(u"C_RigDesArt"_s, u"Articolo %1"_s.arg(i));
        for (int giro = 0; giro < 3; ++giro) {
            int altro = 0, stop = 0, prodotto = 0;
            bool piena = false;
            motore.StampaCorpo(20, altro, stop, prodotto, piena, QString());
            if (altro != -1 || stop != 0)
                break;
            motore.StampaPiede(11, false);
            motore.NuovaPagina();
            motore.StampaTestata(1);
        }
    }
    motore.StampaPiede(10, true);
    motore.FineDocumento();
}
