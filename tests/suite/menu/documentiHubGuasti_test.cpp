// The documents marked for the hub that no hand-over can send: which they are, and how the
// program and the menu stand-in name them.
#include "suite/menu/documentiHubGuasti.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

DocumentoHubGuasto documentoGuasto(const QString &file, int numRif, GuastoDocumentoHub guasto)
{
    return {file, Variant(qint32(2026)), Variant(qint32(numRif)), guasto};
}

} // namespace

// What a hand-over finds in the hub folder: its regular ".hub" files, their names in any letter
// case; a name with no such file there is missing, a file with no byte in it empty.
TEST(DocumentiHubGuasti, AFileIsMissingUnlessARegularHubFileOfItsNameHasBytes)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    const QDir hub(cartella.path());
    sc_test::writeBytes(hub.filePath(u"IT01_00001.HUB"_s), "uno");
    sc_test::writeBytes(hub.filePath(u"IT01_00002.hub"_s), "");
    sc_test::writeBytes(hub.filePath(u"IT01_00003.xht"_s), "tre");
    sc_test::writeBytes(cartella.filePath(u"fuori"_s), "fuori");
    QFile::link(cartella.filePath(u"fuori"_s), hub.filePath(u"IT01_00004.hub"_s));
    hub.mkdir(u"IT01_00005.hub"_s);
    const QHash<QString, qint64> presenti = fileHubPresenti(hub.path());

    const struct
    {
        QString file;
        std::optional<GuastoDocumentoHub> guasto;
    } casi[] = {
        {u"IT01_00001.hub"_s, std::nullopt},
        {u" it01_00001.Hub "_s, std::nullopt},
        {u"IT01_00002.hub"_s, GuastoDocumentoHub::FileVuoto},
        {u"IT01_00003.xht"_s, GuastoDocumentoHub::FileMancante},
        {u"IT01_00004.hub"_s, GuastoDocumentoHub::FileMancante},
        {u"IT01_00005.hub"_s, GuastoDocumentoHub::FileMancante},
        {u"IT01_00006.hub"_s, GuastoDocumentoHub::FileMancante},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.file.toStdString());
        EXPECT_EQ(c.guasto, guastoDocumentoHub(presenti, c.file));
    }
}

// Each reason once, missing files first, after the files it stopped with their invoices (ten
// of them, then how many more), in the singular or the plural, with what brings them back.
TEST(DocumentiHubGuasti, EachReasonNamesItsFilesAndTheReprintThatWritesThemAgain)
{
    const QString mancante = u"file mancante nella cartella dell'Hub: ristampare la fattura "
                             "dalla finestra Fattura Elettronica (Ristampa) per scriverlo di "
                             "nuovo"_s;
    QList<DocumentoHubGuasto> dodici;
    QStringList nomiDodici;
    for (int n = 1; n <= 12; ++n) {
        dodici.append(documentoGuasto(u"V%1.hub"_s.arg(n), n, GuastoDocumentoHub::FileVuoto));
        if (n <= 10)
            nomiDodici << u"V%1.hub (fattura n.rif %1 anno 2026)"_s.arg(n);
    }
    const struct
    {
        const char *nome;
        QList<DocumentoHubGuasto> guasti;
        QStringList testi;
    } casi[] = {
        {"none", {}, {}},
        {"one missing",
         {documentoGuasto(u"A.hub"_s, 49, GuastoDocumentoHub::FileMancante)},
         {u"A.hub (fattura n.rif 49 anno 2026) - "_s + mancante}},
        {"an empty one before two missing",
         {documentoGuasto(u"V.hub"_s, 3, GuastoDocumentoHub::FileVuoto),
          documentoGuasto(u"A.hub"_s, 1, GuastoDocumentoHub::FileMancante),
          documentoGuasto(u"B.hub"_s, 2, GuastoDocumentoHub::FileMancante)},
         {u"A.hub (fattura n.rif 1 anno 2026), B.hub (fattura n.rif 2 anno 2026) - file mancanti "
          "nella cartella dell'Hub: ristampare le fatture dalla finestra Fattura Elettronica "
          "(Ristampa) per scriverli di nuovo"_s,
          u"V.hub (fattura n.rif 3 anno 2026) - file vuoto nella cartella dell'Hub: ristampare "
          "la fattura dalla finestra Fattura Elettronica (Ristampa) per scriverlo di nuovo"_s}},
        {"twelve empty",
         dodici,
         {nomiDodici.join(u", "_s)
          + u" e altre 2 - file vuoti nella cartella dell'Hub: ristampare le fatture dalla "
            "finestra Fattura Elettronica (Ristampa) per scriverli di nuovo"_s}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.testi, testiDocumentiHubGuasti(c.guasti));
    }
}
