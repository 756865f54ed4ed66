#include "updates/FinituraFatture.h"

#include "common/blocchi.h"
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Transazioni.h"
#include "suite/menu/MenuClient.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"
#include "updates/StatiLock.h"
#include "updates/logging.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

/// An invoice lock whose owner may be gone.
struct LockInterrotto
{
    qint16 anno = 0;
    qint32 numRif = 0;
    QString processo;
};

QString lit(const Variant &v, int tipo)
{
    return UtilGenerali::istanza().ValoreSql(v, tipo);
}

QString fatturaTesto(const LockInterrotto &l)
{
    return u"Fattura n.rif "_s + QString::number(l.numRif) + u" anno "_s + QString::number(l.anno);
}

QString doveFattura(const QString &tabella, const LockInterrotto &l)
{
    return u" WHERE "_s + tabella + u".Anno = "_s + lit(Variant(l.anno), 2) + u" AND "_s + tabella
           + u".NumRif = "_s + lit(Variant(l.numRif), 3);
}

/// One settling: the invoice's lock taken over under chiave, its FatTest row read.
class Finitura
{
public:
    Finitura(GestDatabase &db, const LockInterrotto &lock)
        : m_db(db)
        , m_k(db.chiaveAzienda())
        , m_lock(lock)
    {}
    ~Finitura() { chiudiLock(); }
    Finitura(const Finitura &) = delete;
    Finitura &operator=(const Finitura &) = delete;

    /// Takes the lock over; false when it went meanwhile or another process took it first.
    bool subentra()
    {
        QString utente, gestione = u"F"_s, varie, stato;
        const int esito = BloccaRecord(StatiLock::FatturaNumerata, u"F"_s, m_lock.anno,
                                       m_lock.numRif, -1, 0, m_chiave, u"La fattura"_s, utente,
                                       gestione, varie, -1, QString(), 0, 0, 0, stato);
        if (esito != BloccoPreso || !SubentraLock(m_chiave))
            return false;
        GestRecordset &rs = *Programma().ogRsLock;
        m_stato = rs.Valore(m_chiave, u"Stato"_s).toText();
        m_varie = rs.Valore(m_chiave, u"Varie"_s).toText();
        return true;
    }

    QString settle()
    {
        if (m_stato == StatiLock::FatturaPresa || m_stato == StatiLock::FatturaNumerata)
            return annulla();
        if (m_stato == StatiLock::FatturaFinita)
            return concludi();
        return fatturaTesto(m_lock) + u": elaborazione interrotta nello stato "_s + m_stato
               + u", fattura lasciata bloccata da completare"_s;
    }

private:
    /// The hub file named in Varie, and whether its document goes to the hub.
    QString fileDocumento(bool *hub = nullptr) const
    {
        const bool escluso = m_varie.startsWith(u'!');
        if (hub)
            *hub = !escluso;
        return escluso ? m_varie.mid(1) : m_varie;
    }

    /// Deletes the document's files: the hub file, the document of the same name (".xht",
    /// ".err") and the temporary files the writer leaves beside them.
    void eliminaFile() const
    {
        const QString hub = fileDocumento();
        if (hub.isEmpty())
            return;
        const QFileInfo info(hub);
        const QDir cartella = info.dir();
        const QString base = info.completeBaseName();
        QStringList nomi{info.fileName(), base + u".xht"_s, base + u".err"_s};
        for (const QString &nome : QStringList(nomi))
            nomi += cartella.entryList({nome + u".*.tmp"_s}, QDir::Files | QDir::Hidden);
        for (const QString &nome : std::as_const(nomi))
            QFile::remove(cartella.filePath(nome));
    }

    QString annulla()
    {
        GestRecordset rs;
        const QString k = rs.Apri(m_db, m_k, QString(),
                                  u"SELECT NumMovim, AnnoMovim, Riepilogativa FROM FatTest"_s
                                      + doveFattura(u"FatTest"_s, m_lock),
                                  false, GestRecordset::TipoSnapshot);
        const bool esiste = !rs.Vuoto(k);
        const qint32 numMov = esiste ? rs.Valore(k, u"NumMovim"_s).toLong() : 0;
        const qint16 annoMov = esiste ? qint16(rs.Valore(k, u"AnnoMovim"_s).toLong()) : 0;
        const bool riepilogativa =
            esiste && uguale(rs.Valore(k, u"Riepilogativa"_s).toText(), u"S");
        rs.Chiudi(k);

        // The files first: a settling stopped after them finds the lock still in its state.
        eliminaFile();
        Transazione transazione(m_db, m_k);
        if (numMov > 0 && !riepilogativa) {
            const QString movimento = u" WHERE Anno = "_s + lit(Variant(annoMov), 2)
                                      + u" AND NumReg = "_s + lit(Variant(numMov), 3);
            // A movement with posted lines is not a reservation: it stays.
            GestRecordset righe;
            const QString kr = righe.Apri(m_db, m_k, QString(),
                                          u"SELECT count(*) AS Righe FROM MovMagDett"_s + movimento,
                                          false, GestRecordset::TipoSnapshot);
            const bool registrato = righe.Valore(kr, u"Righe"_s).toLong() > 0;
            righe.Chiudi(kr);
            if (registrato)
                vb::raise(3197, u"FinisceFattureInterrotte"_s,
                          u"il movimento "_s + QString::number(numMov) + u" anno "_s
                              + QString::number(annoMov) + u" ha già righe registrate"_s);
            m_db.Esegui(m_k, u"DELETE FROM MovMagTes"_s + movimento);
            m_db.Esegui(m_k, u"DELETE FROM LockGest"_s + movimento + u" AND Tipo = "_s
                                 + lit(Variant(u"M"_s), 8));
            m_db.Esegui(m_k, u"UPDATE FatTest SET NumMovim = 0, AnnoMovim = 0"_s
                                 + doveFattura(u"FatTest"_s, m_lock));
        }
        // The delivery notes' movements locked before the numbering, whoever holds them.
        m_db.Esegui(m_k, u"DELETE FROM LockGest WHERE Tipo = "_s + lit(Variant(u"M"_s), 8)
                             + u" AND PadreTipo = "_s + lit(Variant(u"F"_s), 8)
                             + u" AND PadreAnno = "_s + lit(Variant(m_lock.anno), 2)
                             + u" AND PadreNumReg = "_s + lit(Variant(m_lock.numRif), 3));
        SbloccaRecord(m_chiave, -1);
        transazione.conferma();
        return fatturaTesto(m_lock)
               + u": elaborazione interrotta prima della registrazione (stato "_s + m_stato
               + u"), riportata da emettere"_s;
    }

    QString concludi()
    {
        bool hub = false;
        const QString file = fileDocumento(&hub);
        if (!file.isEmpty() && !QFileInfo::exists(file))
            return fatturaTesto(m_lock) + u": elaborazione interrotta, documento "_s + file
                   + u" non trovato: fattura lasciata bloccata"_s;

        Transazione transazione(m_db, m_k);
        m_db.Esegui(m_k, u"UPDATE FatTest SET Stato = "_s + lit(Variant(u"S"_s), 8)
                             + doveFattura(u"FatTest"_s, m_lock));
        if (!file.isEmpty())
            registraDocumento(QFileInfo(file).fileName(), hub);
        SbloccaRecord(m_chiave, -1);
        transazione.conferma();
        return fatturaTesto(m_lock)
               + u": elaborazione interrotta dopo la registrazione, completata"_s;
    }

    /// The e-invoice record of the document and, when it goes to the hub, its hub marking.
    void registraDocumento(const QString &nome, bool hub)
    {
        GestRecordset rs;
        const QString k =
            rs.Apri(m_db, m_k, QString(),
                    u"SELECT FatTestFE.FEHubInvio, PianoConti.FEAllegPdf FROM (FatTest LEFT JOIN "
                    "FatTestFE ON (FatTest.Anno = FatTestFE.Anno) AND (FatTest.NumRif = "
                    "FatTestFE.NumRif)) LEFT JOIN PianoConti ON (FatTest.GruppoCli = "
                    "PianoConti.Gruppo) AND (FatTest.MastroCli = PianoConti.Mastro) AND "
                    "(FatTest.ContoCli = PianoConti.Conto)"_s
                        + doveFattura(u"FatTest"_s, m_lock),
                    false, GestRecordset::TipoSnapshot);
        const bool record = esisteRecord();
        const QString statoHub = rs.Vuoto(k) ? QString() : rs.Valore(k, u"FEHubInvio"_s).toText();
        const QString allegPdf = rs.Vuoto(k) ? QString() : rs.Valore(k, u"FEAllegPdf"_s).toText();
        rs.Chiudi(k);
        MenuClient *menu = Programma().ogMenuClient;
        const QString utente = menu ? menu->Utente() : QString();
        if (!record) {
            QString sql = u"INSERT INTO FatTestFE (Anno, NumRif, FEAllegati, FEAllegPdf"_s;
            if (hub)
                sql += u", FEHubInvio, FEHubTermInvio, FEFileXML"_s;
            sql += u") VALUES ("_s + lit(Variant(m_lock.anno), 2) + u","_s
                   + lit(Variant(m_lock.numRif), 3) + u","_s + lit(Variant(QString()), 8) + u","_s
                   + lit(Variant(allegPdf), 8);
            if (hub)
                sql += u","_s + lit(Variant(u"A"_s), 8) + u","_s + lit(Variant(utente), 8) + u","_s
                       + lit(Variant(nome), 8);
            m_db.Esegui(m_k, sql + u")"_s);
        } else if (hub && !uguale(statoHub, u"I")) {
            m_db.Esegui(m_k, u"UPDATE FatTestFE SET FEHubInvio = "_s + lit(Variant(u"A"_s), 8)
                                 + u", FEHubTermInvio = "_s + lit(Variant(utente), 8)
                                 + u", FEFileXML = "_s + lit(Variant(nome), 8)
                                 + doveFattura(u"FatTestFE"_s, m_lock));
        }
    }

    bool esisteRecord()
    {
        GestRecordset rs;
        const QString k = rs.Apri(m_db, m_k, QString(),
                                  u"SELECT count(*) AS Righe FROM FatTestFE"_s
                                      + doveFattura(u"FatTestFE"_s, m_lock),
                                  false, GestRecordset::TipoSnapshot);
        const bool esiste = rs.Valore(k, u"Righe"_s).toLong() > 0;
        rs.Chiudi(k);
        return esiste;
    }

    void chiudiLock()
    {
        if (m_chiave.isEmpty() || !Programma().ogRsLock)
            return;
        try {
            Programma().ogRsLock->Chiudi(m_chiave);
        } catch (const VbError &) {
            // Released already: nothing open under the key.
        }
        m_chiave.clear();
    }

    GestDatabase &m_db;
    QString m_k;
    LockInterrotto m_lock;
    QString m_chiave;
    QString m_stato;
    QString m_varie;
};

} // namespace

QStringList FinisceFattureInterrotte()
{
    GestDatabase &db = GestDatabase::globale();
    QList<LockInterrotto> candidati;
    {
        GestRecordset rs;
        const QString k = rs.Apri(db, db.chiaveAzienda(), QString(),
                                  u"SELECT Anno, NumReg, Processo FROM LockGest WHERE Tipo = "_s
                                      + lit(Variant(u"F"_s), 8) + u" ORDER BY Anno, NumReg"_s,
                                  false, GestRecordset::TipoSnapshot);
        for (; !rs.FineRecord(k); rs.Successivo(k)) {
            LockInterrotto l;
            l.anno = qint16(rs.Valore(k, u"Anno"_s).toLong());
            l.numRif = rs.Valore(k, u"NumReg"_s).toLong();
            l.processo = rs.Valore(k, u"Processo"_s).toText();
            if (!l.processo.isEmpty())
                candidati << l;
        }
        rs.Chiudi(k);
    }

    QStringList testi;
    for (const LockInterrotto &l : std::as_const(candidati)) {
        if (!ProcessoScaduto(l.processo))
            continue;
        QString testo;
        try {
            Finitura finitura(db, l);
            if (!finitura.subentra())
                continue;
            testo = finitura.settle();
        } catch (const VbError &e) {
            testo =
                fatturaTesto(l) + u": elaborazione interrotta non sistemata: "_s + e.description();
        }
        qCWarning(lcUpdates).noquote() << testo;
        testi << testo;
    }
    return testi;
}
