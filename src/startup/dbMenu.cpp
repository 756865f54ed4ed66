#include "startup/dbMenu.h"

#include "common/valoriIni.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "core/logging.h"
#include "runtime/VbError.h"
#include "runtime/VbFormat.h"
#include "runtime/VbText.h"
#include "startup/apriDatabase.h"
#include "startup/configurazione.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/messages/MessageService.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/Percorsi.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::StringLiterals;

namespace {

const QString SezioneMenu = u"Menu"_s;

QString leggiIni(const QString &chiave, QString &valore)
{
    return LeggiValoreIni(SezioneMenu, chiave, QString(), valore);
}

/// The end of an opening that cannot go on: the shared objects are released.
int fineFatale()
{
    FinePrgErrore(true);
    return -1;
}

bool flagSi(const Variant &valore)
{
    return valore.toText().compare(u"S"_s, Qt::CaseInsensitive) == 0;
}

} // namespace

int ApriDbMenu()
{
    StatoProgramma &stato = Programma();
    QString nome;
    if (leggiIni(u"NomeDB"_s, nome) == u"0") {
        vb::MsgBox(
            u"File di inizializzazioni: \n"_s + stato.PathIniPrincipale + u"\n non trovato "_s
                + u" o con informazioni non corrette.\nCorreggere e rieseguire il programma."_s,
            vb::vbCritical);
        return fineFatale();
    }
    QString unita;
    if (!percorsi::assoluto(nome)) {
        leggiIni(u"DriveDB"_s, unita);
        nome = percorsi::unisci(unita, nome);
    }
    stato.DriveDbMenu = unita;
    stato.PathDbMenu = PercorsoDb(nome);
    QString connect;
    leggiIni(u"Connect"_s, connect);
    stato.ConnectDbMenu = connect;

    FinestraConnessione &finestra = FinestraConnessione::attiva();
    // Each step once; after a repaired database the step that failed runs again.
    int passo = 0;
    for (;;) {
        try {
            if (passo == 0) {
                finestra.Mostra(u"Connessione database Comune"_s);
                passo = 1;
            }
            if (passo == 1) {
                const QString chiave =
                    ApriDatabaseAzienda(GestDatabase::globale(), stato.PathDbMenu, stato.PwdDbMenu,
                                        stato.ConnectDbMenu);
                if (!ChiaveDbValida(chiave)) {
                    // Failed or given up: shown already. An empty key lets a later call try
                    // again.
                    qCWarning(lcCore) << "Database del menu non aperto";
                    stato.sIdDbMenu.clear();
                    finestra.Chiudi();
                    return fineFatale();
                }
                stato.sIdDbMenu = chiave;
                passo = 2;
            }
            if (passo == 2) {
                stato.ogDbMenu =
                    ApriDbConnessione(stato.PathDbMenu, LeggiValoreMenu(u"SqlLogin"_s).toText(),
                                      LeggiValoreMenu(u"SqlPwd"_s).toText());
                passo = 3;
            }
            finestra.Chiudi();
            return 0;
        } catch (const VbError &e) {
            if (!GestisciErroreApertura(e, stato.PathDbMenu))
                return fineFatale();
        }
    }
}

void CaricaFontPersonali(LavoroStampaFont &lavoro)
{
    try {
        const QString chiaveDb = Programma().sIdDbMenu;
        if (UtilGenerali::istanza().Vuoto(Variant(chiaveDb), TipoValore::Testo))
            return;
        GestDatabase &db = GestDatabase::globale();
        if (!db.EsisteTabella(chiaveDb, u"StaLasFontPers"_s))
            return;
        GestRecordset rs;
        const QString chiave = rs.Apri(
            db, chiaveDb, QString(), u"Select * from StaLasFontPers"_s + u" Order by Progressivo"_s,
            false, GestRecordset::TipoSnapshot);
        while (!rs.FineRecord(chiave)) {
            FontPersonale font;
            font.Name = rs.Valore(chiave, u"Nome"_s).toText();
            font.Size = rs.Valore(chiave, u"Size"_s, TipoValore::Doppio).toDouble();
            font.Bold = flagSi(rs.Valore(chiave, u"Bold"_s));
            font.Italic = flagSi(rs.Valore(chiave, u"Italic"_s));
            font.Strikethrough = flagSi(rs.Valore(chiave, u"Strike"_s));
            font.Underline = flagSi(rs.Valore(chiave, u"Underline"_s));
            const qint32 progressivo =
                rs.Valore(chiave, u"Progressivo"_s, TipoValore::Lungo).toLong();
            const QString nome =
                u"FFPers-§-"_s
                + vb::Format(double(progressivo), progressivo < 100 ? u"00"_s : u"0000"_s);
            lavoro.FontAdd(nome, font);
            rs.Successivo(chiave);
        }
        rs.Chiudi(chiave);
    } catch (const VbError &e) {
        MsgErrfrm(e);
    }
}

bool LeggiScriviAppoggio(const QString &psCodice, int piNum, QString &psMemo, bool pbScrivi,
                         bool pbMessaggi, QString &psDescr, bool pbConDescr)
{
    if (piNum < 1 || piNum > 5) {
        psMemo.clear();
        psDescr.clear();
        return false;
    }
    const QString campoMemo = u"Memo"_s + QString::number(piNum);
    const QString campoDescr = u"Descr"_s + QString::number(piNum);
    try {
        GestRecordset rs;
        const QString chiave =
            rs.Apri(GestDatabase::globale(), Programma().sIdDbMenu, QString(),
                    u"Select * from Appoggio"_s + u" Where Codice = "_s
                        + UtilGenerali::istanza().ValoreSql(Variant(psCodice), TipoValore::Testo),
                    false, GestRecordset::TipoDynaset);
        bool risultato = false;
        if (!pbScrivi) {
            if (rs.Vuoto(chiave)) {
                if (pbMessaggi)
                    msgCom(u"Dati non trovati"_s, u"&Ok"_s);
                psMemo.clear();
                psDescr.clear();
            } else {
                psDescr = rs.Valore(chiave, campoDescr).toText();
                psMemo = rs.Valore(chiave, campoMemo).toText();
                risultato = true;
            }
        } else {
            if (rs.Vuoto(chiave)) {
                rs.Aggiungi(chiave);
                rs.ImpostaValore(chiave, u"Codice"_s, Variant(psCodice));
            } else {
                if (!rs.Valore(chiave, campoMemo).toText().isEmpty()
                    && msgCom(u"Dati già esistenti: confermi sovrascrittura"_s, u"&Sì"_s, u"&No"_s)
                           != 1) {
                    rs.Chiudi(chiave);
                    return false;
                }
                rs.Modifica(chiave);
            }
            rs.ImpostaValore(chiave, campoMemo, Variant(psMemo));
            if (pbConDescr)
                rs.ImpostaValore(chiave, campoDescr, Variant(psDescr));
            rs.Aggiorna(chiave);
            risultato = true;
        }
        rs.Chiudi(chiave);
        return risultato;
    } catch (const VbError &e) {
        MsgErrfrm(e);
        return false;
    }
}

void CaricaTipiPagamentoFE(const QString &psCodice, QString &psDescrizione, QString &psCodiceOut)
{
    const UtilGenerali &util = UtilGenerali::istanza();
    try {
        GestRecordset rs;
        const QString chiave = rs.Apri(
            GestDatabase::globale(), Programma().sIdDbMenu, QString(),
            u"Select * from decodifiche"_s + u" Where right(Descrizione,7) = "_s
                + util.ValoreSql(Variant(u" - "_s + psCodice), TipoValore::Testo)
                + u" And TipoTab = "_s + util.ValoreSql(Variant(u"AFETipPag"_s), TipoValore::Testo)
                + u" Order by Codice"_s,
            false, GestRecordset::TipoSnapshot);
        if (!rs.Vuoto(chiave)) {
            const QString descrizione = rs.Valore(chiave, u"Descrizione"_s).toText();
            psDescrizione = vb::RTrim(descrizione.left(qMax(0, int(descrizione.size()) - 7)));
            psCodiceOut = rs.Valore(chiave, u"Codice"_s).toText();
        }
        rs.Chiudi(chiave);
    } catch (const VbError &e) {
        MsgErrfrm(e);
    }
}
