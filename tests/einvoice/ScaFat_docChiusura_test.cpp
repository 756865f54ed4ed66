#include "ScaFatDocFixture.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace {

class ScaFatChiusuraTest : public ScaFatDocTest
{
protected:
    ScaFatChiusuraTest()
    {
        fattura();
        fe({});
        riga(1);
    }
    /// A file of the test folder with its content.
    QString file(const QString &nome, const QByteArray &contenuto)
    {
        const QString percorso = cartella.filePath(nome);
        QFile f(percorso);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
        return percorso;
    }
    /// Writes the document; ok as the writer leaves it.
    bool scriviOk()
    {
        apri();
        bool ok = false;
        motore.ScriviDocXml(ok);
        return ok;
    }
    QString hub() const { return motore.NomeFileHub(); }
};

} // namespace

TEST_F(ScaFatChiusuraTest, AttachmentsAndTheirNames)
{
    QDir(cartella.path()).mkpath(u"x"_s);
    const QString pdf = file(u"x/fattura_12.pdf"_s, "%PDF-1.4 prova");
    const QString ordine = file(u"ordine.cliente.v2.txt"_s, "ordine");
    const QString senza = file(u"LEGGIMI"_s, "testo");
    motore.osAllegati =
        pdf + u" --> AL01\r\n"_s + ordine + u"  --> Ordine cliente \r\n"_s + senza + u"\r\n"_s;
    ASSERT_TRUE(scriviOk());
    EXPECT_TRUE(motore.mbDocScritto);
    const QString testo = letto();
    EXPECT_EQ(3, testo.count(u"<Allegati>"_s));
    EXPECT_TRUE(
        testo.contains(u"\t\t<Allegati>\r\n"
                       "\t\t\t<NomeAttachment>FATTURA_12.PDF</NomeAttachment>\r\n"
                       "\t\t\t<FormatoAttachment>PDF</FormatoAttachment>\r\n"
                       "\t\t\t<DescrizioneAttachment>FATTURA #AL01#</DescrizioneAttachment>\r\n"
                       "\t\t\t<Attachment>"_s
                       + QString::fromLatin1(QByteArray("%PDF-1.4 prova").toBase64())
                       + u"</Attachment>\r\n\t\t</Allegati>\r\n"_s))
        << testo.toStdString();
    EXPECT_TRUE(testo.contains(u"<FormatoAttachment>TXT</FormatoAttachment>\r\n"
                               "\t\t\t<DescrizioneAttachment>ORDINE CLIENTE<"_s));
    EXPECT_TRUE(
        testo.contains(u"<NomeAttachment>LEGGIMI</NomeAttachment>\r\n\t\t\t<Attachment>"_s));
    EXPECT_TRUE(testo.endsWith(u"\t</FatturaElettronicaBody>\r\n</p:FatturaElettronica>\r\n"_s));
    EXPECT_EQ(u""_s, motore.msCampiMancanti);
    SC_EXPECT_FATTURAPA_VALIDA(testo);
}

TEST_F(ScaFatChiusuraTest, MissingAttachmentEndsTheDocumentInError)
{
    motore.osAllegati = cartella.filePath(u"manca.pdf"_s) + u" --> AL01"_s;
    motore.mbDocScritto = false;
    file(u"doc.xht"_s, "vecchio");
    EXPECT_FALSE(scriviOk());
    EXPECT_FALSE(motore.mbDocScritto);
    EXPECT_FALSE(QFile::exists(hub()));
    EXPECT_FALSE(QFile::exists(motore.osNomeFileXml));
    QFile err(cartella.filePath(u"doc.err"_s));
    ASSERT_TRUE(err.open(QIODevice::ReadOnly));
    EXPECT_TRUE(err.readAll().endsWith("\t\t<Allegati>\r\n"));
    EXPECT_TRUE(messaggi.testi().join(u'\n').contains(u"Errore(53)"_s))
        << messaggi.testi().join(u'\n').toStdString();
}

TEST_F(ScaFatChiusuraTest, HubCopyReplacesTheDocument)
{
    // A pre-print's hub file is left to the system's disk writes, those of a final run and a
    // reprint are synced: both appear whole, replace what an earlier run left and leave nothing
    // aside.
    for (const qint16 tipoSta : {0, 1, 2}) {
        SCOPED_TRACE(tipoSta);
        motore.oiTipoSta = tipoSta;
        QFile::remove(hub());
        QDir(cartella.path()).rmdir(QFileInfo(hub()).fileName());
        // A document and a hub file of the same name left by an earlier run go.
        file(u"doc.xht"_s, "vecchio");
        file(QFileInfo(hub()).fileName(), "vecchio hub");
        ASSERT_TRUE(scriviOk());
        EXPECT_FALSE(QFile::exists(motore.osNomeFileXml));
        // The hub file is the only file the document leaves: no copy aside, no temporary file.
        EXPECT_EQ(QStringList{QFileInfo(hub()).fileName()},
                  QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden));
        QFile h(hub());
        ASSERT_TRUE(h.open(QIODevice::ReadOnly));
        const QByteArray testo = h.readAll();
        EXPECT_TRUE(testo.endsWith("\r\n"));
        // The encoder's line feeds stay.
        EXPECT_EQ('\n', testo.at(72));
        const QByteArray documento = QByteArray::fromBase64(testo);
        EXPECT_TRUE(documento.startsWith("<?xml"));
        EXPECT_TRUE(documento.endsWith("</p:FatturaElettronica>\r\n"));

        // A hub name that cannot be written: the document stays and the copy is not done; the
        // refusal is an entry of the run's list naming the invoice and the file, not a message.
        QFile::remove(hub());
        QDir(cartella.path()).mkdir(QFileInfo(hub()).fileName());
        const qsizetype prima = messaggi.messaggi().size();
        const qint32 voci = motore.miNumErrori;
        EXPECT_FALSE(scriviOk());
        QFile rimasto(motore.osNomeFileXml);
        ASSERT_TRUE(rimasto.open(QIODevice::ReadOnly));
        EXPECT_EQ(documento, rimasto.readAll());
        EXPECT_TRUE(QFileInfo(hub()).isDir());
        EXPECT_EQ(QStringList{QFileInfo(motore.osNomeFileXml).fileName()},
                  QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden));
        EXPECT_EQ(prima, messaggi.messaggi().size());
        EXPECT_EQ(voci + 1, motore.miNumErrori);
        EXPECT_TRUE(motore.msErrori.contains(u"Errore n°75 : Fattura n.rif 15 anno 2024: "_s + hub()
                                             + u": "_s))
            << motore.msErrori.toStdString();
        EXPECT_EQ(QString(), motore.msCampiMancanti);
        QFile::remove(motore.osNomeFileXml);
    }
}
