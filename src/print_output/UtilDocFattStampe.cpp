#include "print_output/UtilDocFattStampe.h"

#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::StringLiterals;

bool ControllaModelloOk(OpzioniStampa &pgOpzSta)
{
    bool esiste = false;
    try {
        const UtilGenerali &u = UtilGenerali::istanza();
        const QString tabella = pgOpzSta.DoveStampo().compare(u"L"_s, Qt::CaseInsensitive) == 0
                                    ? u"StaLasTes"_s
                                    : u"StaModTes"_s;
        const QString sql = u"Select * From "_s + tabella + u" Where Programma = "_s
                            + u.ValoreSql(Variant(pgOpzSta.Sezione()), 8) + u" And Modello = "_s
                            + u.ValoreSql(Variant(pgOpzSta.Modello()), 8);
        // The recordset object is the check's own: it closes with it on every exit.
        GestRecordset rs;
        const QString chiave = rs.Apri(GestDatabase::globale(), Programma().sIdDbMenu, QString(),
                                       sql, false, GestRecordset::TipoSnapshot);
        if (!rs.Vuoto(chiave)) {
            esiste = true;
            pgOpzSta.DesModello(rs.Valore(chiave, u"Descrizione"_s).toText());
        } else {
            pgOpzSta.DesModello(u"MANCA IL MODELLO "_s + pgOpzSta.Modello());
        }
        rs.Chiudi(chiave);
    } catch (const VbError &e) {
        MsgErrore(e, u"In ControllaModelloOk "_s);
    }
    return esiste;
}
