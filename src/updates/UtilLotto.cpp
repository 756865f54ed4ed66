#include "updates/UtilLotto.h"

#include "core/StatoProgramma.h"
#include "suite/db/ChiusuraRecordset.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::Literals::StringLiterals;

QString PrendeDescLotti(const QString &psTabella, qint16 piAnno, qint32 plNumReg, qint32 plRigLiv,
                        const QString &psModello, const QString &psSeparatore, bool pbSoloSeUnico,
                        bool &pbLottoUnico, bool pbSoloCodici)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    pbLottoUnico = false;
    if (u.Vuoto(Variant(psModello), 8) && !pbSoloCodici)
        return QString();

    // Ordered by the rest of the lot table's key, so the text is the same on every database.
    const QString sql = u"Select * from "_s + psTabella + u" Where Anno = "_s
                        + u.ValoreSql(Variant(piAnno), 2) + u" and NumReg = "_s
                        + u.ValoreSql(Variant(plNumReg), 3) + u" and RigLiv = "_s
                        + u.ValoreSql(Variant(plRigLiv), 3)
                        + u" Order By Articolo, GruppoCliFor, MastroCliFor, ContoCliFor, Lotto, "
                          u"NrProgLotto"_s;
    GestRecordset rs;
    const QString chiave = rs.Apri(GestDatabase::globale(), Programma().sIdDbAzienda, QString(),
                                   sql, false, GestRecordset::TipoSnapshot);
    ChiusuraRecordset chiusura(rs, chiave);
    if (rs.NumRecord(chiave) == 1)
        pbLottoUnico = true;
    else if (pbSoloSeUnico)
        return QString();

    QString testo;
    bool primo = true;
    for (; !rs.FineRecord(chiave); rs.Successivo(chiave)) {
        if (!primo)
            testo += psSeparatore;
        primo = false;
        const Variant lotto = rs.Valore(chiave, u"Lotto"_s);
        if (pbSoloCodici) {
            testo += lotto.toText();
            continue;
        }
        const QString conLotto =
            u.SostituisciTesti({Variant(psModello), Variant(u"§lt§"_s), lotto});
        const QString quantita = u.CreaFormato(rs.Valore(chiave, u"Qta"_s), Programma().DecimaliQta,
                                               u"0"_s, false, u"0"_s, false, QString(), u"^"_s);
        testo += u.SostituisciTesti({Variant(conLotto), Variant(u"§qta§"_s), Variant(quantita)});
    }
    chiusura.chiudi();
    return testo;
}
