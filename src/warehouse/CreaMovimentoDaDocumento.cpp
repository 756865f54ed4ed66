/*
 * Writes the warehouse movement header for a document, reading its fields from the document's
 * header and document-type records. It first checks the document date against the warehouse year,
 * then draws a movement number and fills a new MovMagTes row. The write is retried under
 * ScritturaRitentata, drawing a fresh number on each attempt. Once the row is saved, it takes the
 * movement's lock with the document as its parent and returns the lock's user to the caller.
 */
#include "common/anni.h"
#include "common/blocchi.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"
#include "warehouse/CreaMovimentoDaDocumento_p.h"
#include "warehouse/tabelleMovimento.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Attempts at writing the header when the number was taken meanwhile (3022) or the connection
// refused the statement (3146).
constexpr int MaxTentativi = 10;

// A document date with no warehouse year.
constexpr long ErrDataFuoriEsercizioMag = vb::ErrChiamataNonValida;

// Builds the query for the one MovMagTes row with this year and registration number; ValoreSql
// formats each value for the SQL text.
QString sqlMovimento(qint16 anno, qint32 numero)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    return u"select * from MovMagTes where"_s + u" anno = "_s
           + u.ValoreSql(Variant(anno), TipoValore::Intero) + u" and NumReg = "_s
           + u.ValoreSql(Variant(numero), TipoValore::Lungo);
}

} // namespace

// On return plNumMov holds the number written under piAnnoMov, psChiaveMov holds the recordset key
// of the new header and psChiaveLockMov holds the lock key. psPadreTipo is filled with psGestione
// when it was empty.
void MovimentiMagazzinoProgramma::CreaMovimentoDaDocumento(
    const QString &psGestione, qint16 piAnno, const QString &psPreDoc, qint32 plNumDoc,
    vb::Date ptDataDoc, qint32 plNumRif, GestRecordset &pgRecordset, const QString &psChiaveTestata,
    const QString &psChiaveTipoDoc, qint32 &plNumMov, qint16 &piAnnoMov, QString &psUtente,
    QString &psChiaveMov, QString &psChiaveLockMov, const QString &psCampoCausale,
    const QString &psPrefissoCampi, QString &psPadreTipo, const QString &psDataReg)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    GestRecordset &rs = pgRecordset;
    GestDatabase &db = GestDatabase::globale();
    // testa reads a raw field of the document header, with the caller's field prefix put before
    // the field name.
    auto testa = [&](const QString &campo) {
        return rs.ValoreGrezzo(psChiaveTestata, psPrefissoCampi + campo);
    };

    // A date more than a year outside the warehouse year has no warehouse year: the header
    // would go to year 0. (A warehouse year that cannot be read still gives year 0.)
    QString messaggio;
    // The header is written under piAnnoMov as it stands after this check, so this check must run
    // before any number is drawn.
    const qint16 esercizio = ControllaDataEsercizioMag(ptDataDoc, piAnnoMov, messaggio);
    if (esercizio == 4 || esercizio == 5)
        vb::raise(ErrDataFuoriEsercizioMag, u"CreaMovimentoDaDocumento"_s, messaggio);
    // Another user may take the number meanwhile: the header is prepared again with the next one.
    // The write alone goes under the savepoint: the numbering's own writes must stay.
    // The first attempt opens the header under the caller's key; a later one reads again under
    // the key it opened.
    bool aperto = false;
    // Runs once per attempt and ignores the attempt index, so every retry draws a new number and
    // rebuilds the whole row.
    const auto prepara = [&](int) {
        plNumMov = ProssimoNumero(piAnnoMov, TabelleMovimento::Testata, u"numreg"_s, 0, -1);
        if (aperto) {
            // Reopens under the key that the first attempt got back, so the caller's key is used
            // only once.
            rs.Riapri(psChiaveMov, sqlMovimento(piAnnoMov, plNumMov), GestRecordset::TipoDynaset);
        } else {
            psChiaveMov =
                rs.Apri(db, db.chiaveAzienda(), psChiaveMov, sqlMovimento(piAnnoMov, plNumMov),
                        false, GestRecordset::TipoDynaset);
            aperto = true;
        }
        // Skips numbers already in MovMagTes. For example, if ProssimoNumero gives 120 and rows
        // 120 and 121 exist, the header gets 122.
        while (!rs.Vuoto(psChiaveMov)) {
            ++plNumMov;
            rs.Riapri(psChiaveMov, sqlMovimento(piAnnoMov, plNumMov), GestRecordset::TipoDynaset);
        }
        rs.Aggiungi(psChiaveMov);
        rs.ImpostaValore(psChiaveMov, u"Anno"_s, Variant(piAnnoMov));
        rs.ImpostaValore(psChiaveMov, u"NumReg"_s, Variant(plNumMov));
        // An empty psDataReg means the registration date is the document date; otherwise the text
        // is converted to a date.
        rs.ImpostaValore(psChiaveMov, u"DataReg"_s,
                         u.Vuoto(Variant(psDataReg), TipoValore::Testo)
                             ? Variant(ptDataDoc)
                             : u.ConvertiTipo(Variant(psDataReg), TipoValore::Data));
        rs.ImpostaValore(psChiaveMov, u"FattDocumento"_s, testa(u"FattDocumento"_s));
        rs.ImpostaValore(psChiaveMov, u"PreDoc"_s, Variant(psPreDoc));
        rs.ImpostaValore(psChiaveMov, u"NumDoc"_s, Variant(plNumDoc));
        rs.ImpostaValore(psChiaveMov, u"DataDoc"_s, Variant(ptDataDoc));
        rs.ImpostaValore(psChiaveMov, u"MagCausale"_s,
                         rs.ValoreGrezzo(psChiaveTipoDoc, psCampoCausale));

        // The account code is the text of the group, mastro and conto fields joined with nothing
        // between them, so "04", "01" and "123" give "0401123".
        const QString conto = testa(u"GruppoCli"_s).toText() + testa(u"MastroCli"_s).toText()
                              + testa(u"ContoCli"_s).toText();
        const Variant magazzino = testa(u"MagazzProv"_s);
        // For movement type "I" both sides come from the document's own warehouses. Otherwise each
        // side marked "M" in the cause takes the source warehouse, and any other side takes the
        // account code.
        if (uguale(rs.Valore(psChiaveTipoDoc, u"MagCausali.TipoMov"_s).toText(), u"I"_s)) {
            rs.ImpostaValore(psChiaveMov, u"MagazzinoProv"_s, magazzino);
            rs.ImpostaValore(psChiaveMov, u"MagazzinoDest"_s, testa(u"MagazzDest"_s));
        } else {
            const bool prov =
                uguale(rs.Valore(psChiaveTipoDoc, u"MagCausali.Prov"_s).toText(), u"M"_s);
            const bool dest =
                uguale(rs.Valore(psChiaveTipoDoc, u"MagCausali.Dest"_s).toText(), u"M"_s);
            rs.ImpostaValore(psChiaveMov, u"MagazzinoProv"_s, prov ? magazzino : Variant(conto));
            rs.ImpostaValore(psChiaveMov, u"MagazzinoDest"_s, dest ? magazzino : Variant(conto));
        }
        rs.ImpostaValore(psChiaveMov, u"GruppoCliFor"_s, testa(u"GruppoCli"_s));
        rs.ImpostaValore(psChiaveMov, u"MastroCliFor"_s, testa(u"MastroCli"_s));
        rs.ImpostaValore(psChiaveMov, u"ContoCliFor"_s, testa(u"ContoCli"_s));
        rs.ImpostaValore(psChiaveMov, u"Listino"_s, testa(u"Listino"_s));
        rs.ImpostaValore(psChiaveMov, u"Moneta"_s, testa(u"Moneta"_s));
        rs.ImpostaValore(psChiaveMov, u"Cambio"_s, testa(u"Cambio"_s));
        rs.ImpostaValore(psChiaveMov, u"CambioDocOrig"_s, Variant(0));
        rs.ImpostaValore(psChiaveMov, u"AutMan"_s, Variant(u"A"_s));
        rs.ImpostaValore(psChiaveMov, u"Note"_s, Variant(QString()));
    };
    // Errors 3022 and 3146 are retried up to MaxTentativi times. After an error the pending edit
    // is cancelled so that the next attempt starts a clean new row.
    ScritturaRitentata(db, MaxTentativi, {3022, 3146})
        .dopoErrore([&](const VbError &, int, bool) { rs.AnnullaModifica(psChiaveMov); })
        .esegui(prepara, [&] { rs.Aggiorna(psChiaveMov); });
    // Moves to the row just written, so later reads under psChiaveMov see the saved header.
    rs.VaiUltimoModificato(psChiaveMov);

    if (psPadreTipo.isEmpty())
        psPadreTipo = psGestione;
    LockTrovato trovato;
    // Locks the movement "M"/year/number with the document as its parent. varie is the document
    // year and reference joined by a dash, for example 24 and 17 give "24-17".
    PrendiLock({.documento = {u"M"_s, piAnnoMov, plNumMov, u"Movimenti di magazzino"_s},
                .stato = u"0"_s,
                .gestione = psGestione,
                .varie = QString::number(piAnno) + u"-"_s + QString::number(plNumRif),
                .padre = {psPadreTipo, piAnno, plNumRif}},
               psChiaveLockMov, trovato);
    psUtente = trovato.utente;
}
