#include "support/ControlloAffidabilita.h"

#include "support/ConnessioniSqlite.h"
#include "support/ControlloGiacenze.h"
#include "support/SchemaFatturaPA.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

/// A movement or an invoice by its year and number.
QString chiaveDoc(const QVariant &anno, const QVariant &numero)
{
    return QString::number(anno.toInt()) + u'/' + QString::number(numero.toLongLong());
}

class ControlloAff
{
public:
    ControlloAff(QSqlDatabase &db, const sc_test::AziendaAffidabilita &azienda,
                 sc_test::FaseAffidabilita fase)
        : m_db(db)
        , m_azienda(azienda)
        , m_finale(fase == sc_test::FaseAffidabilita::Finale)
    {}

    QStringList esegui()
    {
        giacenze();
        numeri();
        blocchi();
        appoggio();
        documenti();
        uscitaHub();
        provvigioni();
        produzione();
        if (m_finale)
            fattureComplete();
        pdf();
        return m_errori;
    }

private:
    /// Each printed invoice of fatturePdf has a whole PDF; finally no working file is left.
    void pdf()
    {
        if (m_azienda.cartellaPdf.isEmpty() || !m_azienda.inizioNomePdf)
            return;
        const QDir cartella(m_azienda.cartellaPdf);
        const QStringList file = cartella.entryList(QDir::Files, QDir::Name);
        for (const QVariantList &r :
             righe(u"SELECT Anno, NumRif, NumDoc, PreDoc FROM FatTest WHERE Stato = 'S' AND "
                   "NumDoc > 0 ORDER BY Anno, NumRif"_s)) {
            const QString fattura = chiaveDoc(r[0], r[1]);
            if (!m_azienda.fatturePdf.contains(fattura))
                continue;
            const QString inizio = m_azienda.inizioNomePdf(r[2].toLongLong(), r[3].toString());
            QString trovato;
            for (const QString &nome : file)
                if (nome.startsWith(inizio) && nome.endsWith(u".pdf"_s))
                    trovato = nome;
            QFile f(cartella.filePath(trovato));
            const QByteArray contenuto =
                !trovato.isEmpty() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            if (trovato.isEmpty())
                m_errori << u"fattura "_s + fattura + u" stampata senza il suo PDF ("_s + inizio
                                + u"…)"_s;
            else if (!contenuto.startsWith("%PDF-") || !contenuto.right(32).contains("%%EOF"))
                m_errori << u"fattura "_s + fattura + u": PDF incompleto: "_s + trovato;
        }
        if (m_finale) {
            for (const QString &nome : cartella.entryList({u"*.pdf.tmp"_s}, QDir::Files))
                m_errori << u"file di lavoro di un PDF rimasto: "_s + nome;
        }
    }

    QList<QVariantList> righe(const QString &sql)
    {
        QList<QVariantList> trovate;
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.exec(sql)) {
            m_errori << u"interrogazione fallita: "_s + q.lastError().text() + u": "_s + sql;
            return trovate;
        }
        while (q.next()) {
            QVariantList r;
            for (int i = 0; i < q.record().count(); ++i)
                r << q.value(i);
            trovate << r;
        }
        return trovate;
    }

    bool haColonna(const QString &tabella, const QString &colonna)
    {
        for (const QVariantList &r : righe(u"PRAGMA table_info("_s + tabella + u')'))
            if (r.value(1).toString().compare(colonna, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    void giacenze()
    {
        // The scratch and lock rows of an interrupted invoice are judged below.
        for (const QString &riga :
             sc_test::ControlloGiacenze(m_azienda.fileAzienda, m_azienda.livelliGestiti))
            if (!riga.endsWith(u" righe rimaste"_s))
                m_errori << riga;
    }

    void numeri()
    {
        // Credit notes have their own numbers where their register counts them apart.
        const QString sql =
            u"SELECT substr(t.DataDoc, 1, 4), t.PreDoc, CASE WHEN d.Segno = '-' AND "
            "COALESCE(l.NumDocNC, 0) > 0 THEN 1 ELSE 0 END, t.NumDoc, l.NumDoc, l.NumDocNC, "
            "t.NumRif FROM FatTest t LEFT JOIN FattDocumenti d ON d.FattDocumento = "
            "t.FattDocumento LEFT JOIN LibriIva l ON l.Anno = CAST(substr(t.DataDoc, 1, 4) AS "
            "INTEGER) AND l.TipoReg = 'V' AND l.Pref = t.PreDoc WHERE t.NumDoc > 0 ORDER BY 1, "
            "2, 3, 4"_s;
        QString gruppo;
        qint64 primo = 0, precedente = 0, contatore = -1;
        const auto chiudi = [&] {
            if (!gruppo.isEmpty() && contatore >= 0 && contatore != precedente)
                m_errori << u"contatore "_s + gruppo + u": vale "_s + QString::number(contatore)
                                + u", ultima fattura n. "_s + QString::number(precedente);
        };
        for (const QVariantList &r : righe(sql)) {
            const QString g = r[0].toString() + u' ' + r[1].toString()
                              + (r[2].toInt() == 1 ? u" note di credito"_s : QString());
            const qint64 n = r[3].toLongLong();
            if (g != gruppo) {
                chiudi();
                gruppo = g;
                primo = precedente = n;
                contatore = r[4].isNull() ? -1 : (r[2].toInt() == 1 ? r[5] : r[4]).toLongLong();
                continue;
            }
            if (n == precedente)
                m_errori << u"numero "_s + QString::number(n) + u" di "_s + gruppo
                                + u" dato due volte (n.rif "_s + r[6].toString() + u')';
            else if (n != precedente + 1)
                m_errori << u"numeri di "_s + gruppo + u" non contigui dal "_s
                                + QString::number(primo) + u": dopo "_s
                                + QString::number(precedente) + u" viene "_s + QString::number(n);
            precedente = n;
        }
        chiudi();
    }

    void blocchi()
    {
        const bool conProprietario =
            m_azienda.proprietarioVivo && haColonna(u"LockGest"_s, u"Processo"_s);
        const QList<QVariantList> fatture =
            righe(u"SELECT l.Anno, l.NumReg, l.Varie, t.AnnoMovim, t.NumMovim"_s
                  + (conProprietario ? u", l.Processo"_s : QString())
                  + u" FROM LockGest l LEFT JOIN FatTest t ON t.Anno = l.Anno AND t.NumRif = "
                    "l.NumReg WHERE l.Tipo = 'F'"_s);
        const QList<QVariantList> tutti =
            righe(u"SELECT Tipo, Anno, NumReg, PadreTipo, PadreAnno, PadreNumReg FROM LockGest"_s);
        if (m_finale) {
            if (!tutti.isEmpty())
                m_errori << u"LockGest: "_s + QString::number(tutti.size()) + u" righe rimaste"_s;
            return;
        }
        if (fatture.size() > 1) {
            QStringList nomi;
            for (const QVariantList &f : fatture)
                nomi << chiaveDoc(f[0], f[1]);
            m_errori << u"più di una fattura interrotta: "_s + nomi.join(u", "_s);
        }
        if (fatture.isEmpty()) {
            for (const QVariantList &r : tutti)
                m_errori << u"blocco "_s + r[0].toString() + u' ' + chiaveDoc(r[1], r[2])
                                + u" senza fattura interrotta"_s;
            return;
        }
        const QVariantList &f = fatture.first();
        m_fattura = chiaveDoc(f[0], f[1]);
        // The document's file, without the initial hub state that follows it.
        m_fileFattura = f[2].toString().section(u'\t', 0, 0).trimmed();
        if (f[4].toLongLong() > 0)
            m_movimenti.insert(chiaveDoc(f[3], f[4]));
        if (conProprietario && !f[5].toString().isEmpty()
            && m_azienda.proprietarioVivo(f[5].toString()))
            m_errori << u"fattura interrotta "_s + m_fattura + u" di un processo vivo"_s;
        // A movement lock belongs to the invoice when its parent is the invoice or one of the
        // invoice's movements, or when it is the invoice's own movement.
        QList<QVariantList> daVedere;
        for (const QVariantList &r : tutti)
            if (r[0].toString() != u"F"_s)
                daVedere << r;
        for (bool trovato = true; trovato;) {
            trovato = false;
            for (qsizetype i = 0; i < daVedere.size(); ++i) {
                const QVariantList &r = daVedere[i];
                const QString se = chiaveDoc(r[1], r[2]);
                const QString padre = chiaveDoc(r[4], r[5]);
                const QString tipoPadre = r[3].toString();
                if (m_movimenti.contains(se) || (tipoPadre == u"F"_s && padre == m_fattura)
                    || (tipoPadre == u"M"_s && m_movimenti.contains(padre))) {
                    m_movimenti.insert(se);
                    daVedere.removeAt(i);
                    trovato = true;
                    break;
                }
            }
        }
        for (const QVariantList &r : daVedere)
            m_errori << u"blocco "_s + r[0].toString() + u' ' + chiaveDoc(r[1], r[2])
                            + u" non della fattura interrotta "_s + m_fattura;
    }

    void appoggio()
    {
        for (const QString &tabella : {u"MovMagDettApp"_s, u"MovMagLivApp"_s, u"MovMagMatrApp"_s,
                                       u"MovMagRintracciaApp"_s}) {
            const QList<QVariantList> movimenti =
                righe(u"SELECT Anno, NumReg, COUNT(*) FROM "_s + tabella
                      + u" GROUP BY Anno, NumReg ORDER BY Anno, NumReg"_s);
            for (const QVariantList &r : movimenti) {
                const QString movimento = chiaveDoc(r[0], r[1]);
                if (!m_finale && m_movimenti.contains(movimento))
                    continue;
                m_errori << tabella + u": "_s + r[2].toString() + u" righe del movimento "_s
                                + movimento
                                + (m_finale ? u" rimaste"_s : u" non della fattura interrotta"_s);
            }
        }
    }

    /// Checks in the folder the document of each record in the hub state given (documentoValido,
    /// the fault named "fattura <invoice>: file<detto> <name>"), but of the invoices esclusi;
    /// returns every name the records give, in lower case.
    QSet<QString> documentiInStato(const QDir &cartella, const QString &stato, const QString &detto,
                                   const QStringList &esclusi = {})
    {
        QSet<QString> registrati;
        for (const QVariantList &r :
             righe(u"SELECT Anno, NumRif, FEFileXML, FEHubInvio FROM FatTestFE WHERE FEFileXML "
                   "IS NOT NULL AND FEFileXML <> '' ORDER BY Anno, NumRif"_s)) {
            const QString nome = QDir::fromNativeSeparators(r[2].toString()).section(u'/', -1);
            registrati.insert(nome.toLower());
            if (r[3].toString().compare(stato, Qt::CaseInsensitive) == 0
                && !esclusi.contains(chiaveDoc(r[0], r[1])))
                documentoValido(cartella, nome,
                                u"fattura "_s + chiaveDoc(r[0], r[1]) + u": file"_s + detto + u' '
                                    + nome);
        }
        return registrati;
    }

    void documenti()
    {
        const QDir cartella(m_azienda.cartellaHub);
        // A document the hub took ("I" sent, or a later state) left the folder.
        const QSet<QString> registrati = documentiInStato(cartella, u"A"_s, QString());
        // The interrupted invoice's document, named in its lock, may be anywhere between
        // written and recorded: itself and its writer's temporary files ("<name>.<suffix>").
        const QString permesso = m_finale ? QString() : m_fileFattura.section(u'/', -1).toLower();
        const QString baseFile = permesso.section(u'.', 0, 0);
        for (const QString &nome : cartella.entryList(QDir::Files, QDir::Name)) {
            const QString minuscolo = nome.toLower();
            const bool documento = minuscolo.endsWith(u".hub"_s) || minuscolo.endsWith(u".xht"_s);
            const bool temporaneo =
                minuscolo.contains(u".hub."_s) || minuscolo.contains(u".xht."_s);
            if (!documento && !temporaneo)
                continue;
            if (documento && registrati.contains(minuscolo))
                continue;
            if (!baseFile.isEmpty() && minuscolo.section(u'.', 0, 0) == baseFile)
                continue;
            m_errori << u"file "_s + nome + u" senza registrazione"_s;
        }
    }

    /// The document nome of the folder, read, decoded and checked against the schema (when it
    /// is here); a fault named after chi otherwise.
    void documentoValido(const QDir &cartella, const QString &nome, const QString &chi)
    {
        QFile file(cartella.filePath(nome));
        if (!file.open(QIODevice::ReadOnly)) {
            m_errori << chi + u" assente"_s;
            return;
        }
        const QByteArray xml = QByteArray::fromBase64(file.readAll());
        if (!xml.contains("FatturaElettronica")) {
            m_errori << chi + u" non decodificato"_s;
            return;
        }
        if (!m_schema)
            return;
        const testing::AssertionResult valida = sc_test::FatturaPAValida(QString::fromUtf8(xml));
        if (!valida)
            m_errori << chi + u" non valido: "_s + QString::fromUtf8(valida.message());
    }

    void uscitaHub()
    {
        if (m_finale)
            for (const QVariantList &r :
                 righe(u"SELECT Anno, NumRif FROM FatTestFE WHERE FEHubInvio = 'T' ORDER BY "
                       "Anno, NumRif"_s))
                m_errori << u"fattura "_s + chiaveDoc(r[0], r[1])
                                + u": invio all'HUB non concluso"_s;
        if (m_azienda.cartellaUscitaHub.isEmpty())
            return;
        const QDir uscita(m_azienda.cartellaUscitaHub);
        const QSet<QString> registrati =
            documentiInStato(uscita, u"I"_s, u" inviato"_s, m_azienda.inviateInPrecedenza);
        for (const QString &nome : uscita.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
            const QString minuscolo = nome.toLower();
            if (minuscolo.endsWith(u".hub"_s) && !registrati.contains(minuscolo))
                m_errori << u"file inviato "_s + nome + u" senza registrazione"_s;
            else if (m_finale && minuscolo.contains(u".hub."_s))
                m_errori << u"file inviato "_s + nome + u": copia non completata"_s;
        }
    }

    void provvigioni()
    {
        for (const QVariantList &r : righe(
                 u"SELECT FattDocumento, PreDoc, NumDoc, substr(DataDoc, 1, 4), Agente, COUNT(*) "
                 "FROM FattProvTes GROUP BY FattDocumento, PreDoc, NumDoc, substr(DataDoc, 1, 4), "
                 "Agente HAVING COUNT(*) > 1"_s))
            m_errori << u"provvigioni dell'agente "_s + r[4].toString() + u" sulla fattura "_s
                            + r[1].toString() + r[2].toString() + u" del "_s + r[3].toString()
                            + u": "_s + r[5].toString() + u" testate"_s;
        if (!m_finale)
            return;
        // Where the invoice's agents earn commissions (as CreaProvvigioni makes them): an agent
        // of the register, not excluded ("N"), whose rate is the invoice's own (calculation
        // "T" or "P") and not 0, or on lines ("A", "M") with a rate other than 0.
        const QString agente =
            u"SELECT t.Anno, t.NumRif, t.Agente%1 AS Agente, (SELECT COUNT(*) FROM FattProvTes "
            "p WHERE p.Agente = t.Agente%1 AND p.PreDoc = t.PreDoc AND p.NumDoc = t.NumDoc AND "
            "substr(p.DataDoc, 1, 4) = substr(t.DataDoc, 1, 4) AND p.FattDocumento = "
            "t.FattDocumento) AS Testate, CASE WHEN a.Agente IS NULL OR COALESCE(t.TipoProvv%2, "
            "'') = 'N' THEN 0 WHEN a.TipoCalcolo IN ('T', 'P') THEN CASE WHEN COALESCE("
            "t.PercProvv%1, 0) <> 0 THEN 1 ELSE 0 END WHEN EXISTS (SELECT 1 FROM FatDett r WHERE "
            "r.Anno = t.Anno AND r.NumRif = t.NumRif AND r.TipoRiga IN ('A', 'M') AND "
            "COALESCE(r.PercProvv%1, 0) <> 0) THEN 1 ELSE 0 END AS Attese FROM FatTest t LEFT "
            "JOIN Agenti a ON a.Agente = t.Agente%1 WHERE t.Stato = 'S' AND COALESCE(t.Agente%1, "
            "'') <> ''"_s;
        for (const QVariantList &r :
             righe(u"SELECT * FROM ("_s + agente.arg(u"1"_s, QString()) + u" UNION ALL "_s
                   + agente.arg(u"2"_s, u"2"_s) + u") WHERE Testate <> Attese"_s))
            m_errori << u"fattura "_s + chiaveDoc(r[0], r[1]) + u": provvigioni dell'agente "_s
                            + r[2].toString() + u' ' + r[3].toString() + u", attese "_s
                            + r[4].toString();
    }

    void produzione()
    {
        for (const QString &coppia : {u"MovProd"_s, u"MovDiBa"_s})
            for (const QVariantList &r :
                 righe(u"SELECT Anno%1, Num%1, COUNT(*) FROM FatTest WHERE Num%1 > 0 GROUP BY "
                       "Anno%1, Num%1 HAVING COUNT(*) > 1"_s.arg(coppia)))
                m_errori << u"movimento di produzione "_s + chiaveDoc(r[0], r[1])
                                + u" nominato da "_s + r[2].toString() + u" fatture"_s;
        // Made by posting (AutMan "A", no document of its own), named by no invoice and held by
        // no lock of the interrupted invoice: a production movement made twice.
        for (const QVariantList &r : righe(
                 u"SELECT m.Anno, m.NumReg FROM MovMagTes m WHERE m.AutMan = 'A' AND "
                 "COALESCE(m.FattDocumento, '') = '' AND COALESCE(m.NumDoc, 0) = 0 AND NOT EXISTS "
                 "(SELECT 1 FROM FatTest t WHERE (t.AnnoMovProd = m.Anno AND t.NumMovProd = "
                 "m.NumReg) OR (t.AnnoMovDiBa = m.Anno AND t.NumMovDiBa = m.NumReg) OR "
                 "(t.AnnoMovim = m.Anno AND t.NumMovim = m.NumReg)) ORDER BY m.Anno, "
                 "m.NumReg"_s)) {
            const QString movimento = chiaveDoc(r[0], r[1]);
            if (!m_finale && m_movimenti.contains(movimento))
                continue;
            m_errori << u"movimento di produzione "_s + movimento + u" di nessuna fattura"_s;
        }
    }

    void fattureComplete()
    {
        for (const QVariantList &r :
             righe(u"SELECT Anno, NumRif FROM FatTest WHERE COALESCE(Stato, '') <> 'S' ORDER BY "
                   "Anno, NumRif"_s))
            m_errori << u"fattura "_s + chiaveDoc(r[0], r[1]) + u" non completata"_s;
    }

    QSqlDatabase &m_db;
    const sc_test::AziendaAffidabilita &m_azienda;
    bool m_finale;
    QStringList m_errori;
    QString m_fattura;     ///< the interrupted invoice ("year/number"), if any
    QString m_fileFattura; ///< the document its lock names
    QSet<QString> m_movimenti;
    bool m_schema = sc_test::motivoSchemaAssente().isEmpty(); ///< documents checked against it
};

} // namespace

namespace sc_test {

QStringList ControlloAffidabilita(const AziendaAffidabilita &azienda, FaseAffidabilita fase)
{
    QStringList errori;
    const QString errore = inSolaLettura(azienda.fileAzienda, [&](QSqlDatabase &db) {
        errori = ControlloAff(db, azienda, fase).esegui();
    });
    if (!errore.isEmpty())
        errori << u"database non aperto: "_s + errore;
    return errori;
}

bool AffidabilitaLunga()
{
    return qEnvironmentVariable("SC_TEST_AFFIDABILITA") == u"lungo"_s;
}

} // namespace sc_test
