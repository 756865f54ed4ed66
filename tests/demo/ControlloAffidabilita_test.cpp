// The reliability check on a small company: three invoices numbered, printed and recorded, each
// with its document in the hub folder; each case changes it as a fault (or an allowed leftover
// of an interrupted run) would, and the check names the fault, or finds nothing.
#include "support/ControlloAffidabilita.h"
#include "support/SchemaFatturaPA.h"
#include "support/TestDb.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

using sc_test::FaseAffidabilita;

// Builds the hub document name of invoice numRif. The fixture, the record rows and the cases all
// take the name from here, so a record and its file agree.
QString nomeDocumentoAff(int numRif)
{
    // The number takes the last place after four fixed zeros: 2 gives "IT03125460166_00002.hub",
    // the name the expected texts spell out. A two-digit number would make the name one character
    // longer.
    return u"IT03125460166_0000%1.hub"_s.arg(numRif);
}

// Writes the whole content, replacing any earlier file, and reports whether all of it went to
// disk. An empty content gives an empty file and still returns true, which the emptied-outbox case
// relies on.
bool scriviDocumentoAff(const QString &percorso, const QByteArray &contenuto)
{
    QFile f(percorso);
    // No write happens if the open fails. A partial write counts as failure because the byte count
    // must equal the size.
    return f.open(QIODevice::WriteOnly) && f.write(contenuto) == contenuto.size();
}

// A fresh, sound company for each case: an SQLite database, a hub folder holding one document per
// invoice, and an empty outbox. The members are public so that the cases can alter the database
// and the folders directly.
class AziendaAffidabilitaProva
{
public:
    // db and both temporary folders are members, so they are built before this body runs, and
    // cartella can already be written here.
    AziendaAffidabilitaProva()
        : db(sc_test::TestDb::Tipo::Azienda, sc_test::TestDb::Motore::Sqlite)
    {
        // Two document types with opposite signs. The credit-note case switches invoice 3 to NC.
        db.inserisci("FattDocumenti", {{"FattDocumento", u"FT"_s}, {"Segno", u"+"_s}});
        db.inserisci("FattDocumenti", {{"FattDocumento", u"NC"_s}, {"Segno", u"-"_s}});
        // The 2026 counter for prefix A is 3, matching the three invoices below, and the
        // credit-note counter starts at 0. The counter cases move this value so that it disagrees
        // with the invoices.
        db.inserisci("LibriIva", {{"Anno", 2026},
                                  {"TipoReg", u"V"_s},
                                  {"Pref", u"A"_s},
                                  {"NumDoc", 3},
                                  {"NumDocNC", 0}});
        // An agent that earns nothing in the sound company. The commission cases assign it to
        // invoice 1 or write its headers.
        db.inserisci("Agenti", {{"Agente", u"AG1"_s}, {"TipoCalcolo", u"T"_s}});
        // Invoices 1 to 3 take numbers 1 to 3 in prefix A, so the numbering is contiguous and ends
        // where the counter does. Each has Stato 'S'; the unprinted case clears it to raise "non
        // completata".
        for (int n = 1; n <= 3; ++n) {
            db.inserisci("FatTest", {{"Anno", 2026},
                                     {"NumRif", n},
                                     {"FattDocumento", u"FT"_s},
                                     {"PreDoc", u"A"_s},
                                     {"NumDoc", n},
                                     {"DataDoc", QDate(2026, 3, 31)},
                                     {"Stato", u"S"_s}});
            // Each invoice's hub record, with send state 'A' and the file name that the check must
            // find in the hub folder.
            db.inserisci("FatTestFE", {{"Anno", 2026},
                                       {"NumRif", n},
                                       {"FEHubInvio", u"A"_s},
                                       {"FEFileXML", nomeDocumentoAff(n)}});
            // The document on disk is the base-64 text of the fixed document's UTF-8 bytes, which
            // the check decodes and validates. EXPECT is used rather than ASSERT because a
            // constructor cannot return early.
            EXPECT_TRUE(scriviDocumentoAff(cartella.filePath(nomeDocumentoAff(n)),
                                           sc_test::DocumentoFisso().toUtf8().toBase64()));
        }
    }

    // Runs the check on this company's database and hub folder in the given phase. vivo, when
    // given, tells whether a named process is alive; the default nullptr passes no such test.
    QStringList controlla(FaseAffidabilita fase,
                          std::function<bool(const QString &)> vivo = nullptr) const
    {
        return sc_test::ControlloAffidabilita({db.percorso(), cartella.path(), std::move(vivo)},
                                              fase);
    }

    /// The check with the hub's outbox too.
    QStringList controllaConUscita(FaseAffidabilita fase) const
    {
        // The same check with nullptr for liveness, plus the flag and the outbox path, so that
        // documents sent to the hub are looked for in the outbox.
        return sc_test::ControlloAffidabilita(
            {db.percorso(), cartella.path(), nullptr, true, uscita.path()}, fase);
    }

    sc_test::TestDb db;
    // The hub folder. Cases write, replace or remove documents here after their SQL has run.
    QTemporaryDir cartella;
    QTemporaryDir uscita; ///< the hub's outbox
};

/// The faults a case expects, in order: one text, several, or none.
struct AtteseAffidabilita
{
    // Implicit, so a case can give its one expected text directly.
    AtteseAffidabilita(const QString &riga)
        : righe{riga}
    {}
    // Implicit with an empty default. A braced list gives several texts, and {} gives none,
    // meaning the check must return an empty list.
    AtteseAffidabilita(std::initializer_list<QString> elenco = {})
        : righe(elenco)
    {}
    // Compared with the check's result as a whole list, so both order and count matter.
    QStringList righe;
};

// One case: its SQL runs on the fresh company, then its file step runs on the hub folder, then the
// check runs in the case's phase.
struct CasoAffidabilita
{
    const char *nome;
    QStringList istruzioni;
    // Called with the hub folder once the SQL statements have run.
    std::function<void(const QDir &)> file;
    // As the lock cases show, DopoArresto accepts what one interrupted invoice leaves, while
    // Finale accepts no leftover.
    FaseAffidabilita fase;
    AtteseAffidabilita attese;
};

// A lock on invoice 3 of 2026 whose Varie names document 4. After a stop it marks the one
// interrupted invoice, so that invoice's movement locks, scratch rows and document are allowed. At
// Finale the same row is reported as "LockGest: 1 righe rimaste".
const QString LockFatturaInterrotta =
    u"INSERT INTO LockGest (Tipo, Anno, NumReg, Stato, Varie) VALUES ('F', 2026, 3, '3', "
    "'IT03125460166_00004.hub')"_s;

// Each case starts from the sound company. Sound variants expect nothing, and each fault expects
// the exact text the check gives for it.
QList<CasoAffidabilita> casiAffidabilita()
{
    // For the cases that only change the database.
    const auto nessunFile = [](const QDir &) {};
    // After a stop, one interrupted invoice is tolerated. A second 'F' lock is named ("più di una
    // fattura interrotta"), and so are locks or scratch rows of movements that are not that
    // invoice's.
    const FaseAffidabilita arresto = FaseAffidabilita::DopoArresto;
    // At the end, no lock, scratch row or unrecorded document may be left. Every invoice must also
    // be completed, and no record may still be in the middle of being sent.
    const FaseAffidabilita finale = FaseAffidabilita::Finale;
    return {
        {"a sound company", {}, nessunFile, finale, {}},
        {"stock that its lines do not make",
         {u"INSERT INTO ArticoliProg (Anno, Magazzino, Articolo, Livello1, Livello2, QtaCarico) "
          "VALUES (2026, 'SEDE', 'VITE', '~ç~', '~ç~', 1)"_s},
         nessunFile,
         arresto,
         u"ArticoliProg 2026/SEDE/VITE/~ç~/~ç~ QtaCarico: atteso 0.000000, trovato 1.000000 "
         "(righe: )"_s},
        {"a number skipped",
         {u"UPDATE FatTest SET NumDoc = 4 WHERE NumRif = 3"_s, u"UPDATE LibriIva SET NumDoc = 4"_s},
         nessunFile,
         arresto,
         u"numeri di 2026 A non contigui dal 1: dopo 2 viene 4"_s},
        {"a number given twice",
         {u"UPDATE FatTest SET NumDoc = 2 WHERE NumRif = 3"_s, u"UPDATE LibriIva SET NumDoc = 2"_s},
         nessunFile,
         arresto,
         u"numero 2 di 2026 A dato due volte (n.rif 3)"_s},
        {"a counter past its last invoice",
         {u"UPDATE LibriIva SET NumDoc = 4"_s},
         nessunFile,
         arresto,
         u"contatore 2026 A: vale 4, ultima fattura n. 3"_s},
        {"credit notes numbered apart",
         {u"UPDATE FatTest SET FattDocumento = 'NC', NumDoc = 1 WHERE NumRif = 3"_s,
          u"UPDATE LibriIva SET NumDoc = 2, NumDocNC = 1"_s},
         nessunFile,
         finale,
         {}},
        {"the interrupted invoice's locks, scratch rows and document",
         {LockFatturaInterrotta,
          u"UPDATE FatTest SET AnnoMovim = 2026, NumMovim = 7 WHERE NumRif = 3"_s,
          u"INSERT INTO LockGest (Tipo, Anno, NumReg, Stato) VALUES ('M', 2026, 7, 'B')"_s,
          u"INSERT INTO LockGest (Tipo, Anno, NumReg, Stato, PadreTipo, PadreAnno, PadreNumReg) "
          "VALUES ('M', 2026, 5, '1', 'F', 2026, 3)"_s,
          u"INSERT INTO LockGest (Tipo, Anno, NumReg, Stato, PadreTipo, PadreAnno, PadreNumReg) "
          "VALUES ('M', 2026, 9, '0', 'M', 2026, 7)"_s,
          u"INSERT INTO MovMagDettApp (Anno, NumReg, RigLiv) VALUES (2026, 7, 1)"_s,
          u"INSERT INTO MovMagDettApp (Anno, NumReg, RigLiv) VALUES (2026, 5, 1)"_s,
          u"INSERT INTO MovMagTes (Anno, NumReg, AutMan) VALUES (2026, 9, 'A')"_s},
         [](const QDir &d) {
             // Both the interrupted invoice's document and a copy of it under a suffixed name are
             // accepted after a stop, although no record names document 4.
             scriviDocumentoAff(d.filePath(u"IT03125460166_00004.hub"_s), "x");
             scriviDocumentoAff(d.filePath(u"IT03125460166_00004.hub.k3f9.tmp"_s), "x");
         },
         arresto,
         {}},
        {"two interrupted invoices",
         {LockFatturaInterrotta,
          u"INSERT INTO LockGest (Tipo, Anno, NumReg, Stato) VALUES ('F', 2026, 2, '1')"_s},
         nessunFile,
         arresto,
         u"più di una fattura interrotta: 2026/2, 2026/3"_s},
        {"a movement lock of no interrupted invoice",
         {u"INSERT INTO LockGest (Tipo, Anno, NumReg, Stato) VALUES ('M', 2026, 8, 'B')"_s},
         nessunFile,
         arresto,
         u"blocco M 2026/8 senza fattura interrotta"_s},
        {"a movement lock of another document",
         {LockFatturaInterrotta,
          u"INSERT INTO LockGest (Tipo, Anno, NumReg, Stato) VALUES ('M', 2026, 8, 'B')"_s},
         nessunFile,
         arresto,
         u"blocco M 2026/8 non della fattura interrotta 2026/3"_s},
        {"scratch rows of another movement",
         {LockFatturaInterrotta,
          u"INSERT INTO MovMagLivApp (Anno, NumReg, RigLiv, Livello1, Livello2) VALUES (2026, 8, "
          "1, 'XL', 'ROSSO')"_s},
         nessunFile,
         arresto,
         u"MovMagLivApp: 1 righe del movimento 2026/8 non della fattura interrotta"_s},
        {"a lock left after the last run",
         {LockFatturaInterrotta},
         nessunFile,
         finale,
         u"LockGest: 1 righe rimaste"_s},
        {"scratch rows left after the last run",
         {u"INSERT INTO MovMagMatrApp (Anno, NumReg, RigLiv, Matricola) VALUES (2026, 7, 1, "
          "'SN1')"_s},
         nessunFile,
         finale,
         u"MovMagMatrApp: 1 righe del movimento 2026/7 rimaste"_s},
        {"an invoice left unprinted",
         {u"UPDATE FatTest SET Stato = '' WHERE NumRif = 2"_s},
         nessunFile,
         finale,
         u"fattura 2026/2 non completata"_s},
        {"a document the hub took",
         {u"UPDATE FatTestFE SET FEHubInvio = 'I' WHERE NumRif = 2"_s},
         [](const QDir &d) { QFile::remove(d.filePath(nomeDocumentoAff(2))); },
         finale,
         {}},
        {"a record's document missing",
         {},
         [](const QDir &d) { QFile::remove(d.filePath(nomeDocumentoAff(2))); },
         arresto,
         u"fattura 2026/2: file IT03125460166_00002.hub assente"_s},
        {"a record's document not in base 64",
         {},
         [](const QDir &d) { scriviDocumentoAff(d.filePath(nomeDocumentoAff(2)), "<p:Fattura"); },
         arresto,
         u"fattura 2026/2: file IT03125460166_00002.hub non decodificato"_s},
        {"a document without its record",
         {},
         [](const QDir &d) { scriviDocumentoAff(d.filePath(u"IT03125460166_00004.xht"_s), "x"); },
         arresto,
         u"file IT03125460166_00004.xht senza registrazione"_s},
        {"the interrupted invoice's document after the last run",
         {LockFatturaInterrotta},
         [](const QDir &d) { scriviDocumentoAff(d.filePath(u"IT03125460166_00004.hub"_s), "x"); },
         finale,
         {u"LockGest: 1 righe rimaste"_s, u"file IT03125460166_00004.hub senza registrazione"_s}},
        {"commissions twice for one agent",
         {u"INSERT INTO FattProvTes (IdTest, Agente, FattDocumento, PreDoc, NumDoc, DataDoc) "
          "VALUES (1, 'AG1', 'FT', 'A', 1, '2026-03-31T00:00:00.000')"_s,
          u"INSERT INTO FattProvTes (IdTest, Agente, FattDocumento, PreDoc, NumDoc, DataDoc) "
          "VALUES (2, 'AG1', 'FT', 'A', 1, '2026-03-31T00:00:00.000')"_s},
         nessunFile,
         arresto,
         u"provvigioni dell'agente AG1 sulla fattura A1 del 2026: 2 testate"_s},
        {"commissions an agent earns, missing",
         {u"UPDATE FatTest SET Agente1 = 'AG1', PercProvv1 = 5 WHERE NumRif = 1"_s},
         nessunFile,
         finale,
         u"fattura 2026/1: provvigioni dell'agente AG1 0, attese 1"_s},
        {"no commissions for an agent excluded",
         {u"UPDATE FatTest SET Agente1 = 'AG1', PercProvv1 = 5, TipoProvv = 'N' WHERE NumRif = "
          "1"_s},
         nessunFile,
         finale,
         {}},
        {"a production movement named twice",
         {u"UPDATE FatTest SET AnnoMovProd = 2026, NumMovProd = 20 WHERE NumRif IN (1, 2)"_s},
         nessunFile,
         arresto,
         u"movimento di produzione 2026/20 nominato da 2 fatture"_s},
        {"a production movement of no invoice",
         {u"INSERT INTO MovMagTes (Anno, NumReg, AutMan) VALUES (2026, 21, 'A')"_s},
         nessunFile,
         arresto,
         u"movimento di produzione 2026/21 di nessuna fattura"_s},
    };
}

// A fresh company for each case, so one case's changes never reach the next. SCOPED_TRACE names
// the case in any failure.
TEST(ControlloAffidabilita, NamesEachFaultAndAllowsWhatAnInterruptedInvoiceLeaves)
{
    SC_ESCI_SENZA_SCHEMA_FATTURAPA();
    for (const CasoAffidabilita &caso : casiAffidabilita()) {
        SCOPED_TRACE(caso.nome);
        AziendaAffidabilitaProva azienda;
        // The hub folder must exist before documents are written to it or removed from it.
        ASSERT_TRUE(azienda.cartella.isValid());
        for (const QString &sql : caso.istruzioni)
            azienda.db.esegui(sql);
        // Files change after the SQL, so a case can insert a lock and then write the document that
        // the lock names.
        caso.file(QDir(azienda.cartella.path()));
        // Exact list comparison: the case that expects two texts fails if the check gives them in
        // the other order.
        EXPECT_EQ(caso.attese.righe, azienda.controlla(caso.fase));
    }
}

// Like CasoAffidabilita, except that the file step receives both the hub folder and the outbox.
struct CasoUscitaHub
{
    const char *nome;
    QStringList istruzioni;
    std::function<void(const QDir &hub, const QDir &uscita)> file;
    FaseAffidabilita fase;
    AtteseAffidabilita attese;
};

/// The document of invoice 2 taken from the hub folder into the outbox, its record sent.
const QString SecondaInviata = u"UPDATE FatTestFE SET FEHubInvio = 'I' WHERE NumRif = 2"_s;

// Hands document 2 to the outbox as the hub would: the file is moved, so it no longer sits in the
// hub folder.
void spostaSeconda(const QDir &hub, const QDir &uscita)
{
    QFile::rename(hub.filePath(nomeDocumentoAff(2)), uscita.filePath(nomeDocumentoAff(2)));
}

// With the outbox checked, a record marked sent needs its document in the outbox, decodable and
// under one name only. A half-done copy is allowed after a stop but not at the end.
TEST(ControlloAffidabilita, WithTheHubsOutboxEachDocumentSentIsThereWholeAndOnce)
{
    SC_ESCI_SENZA_SCHEMA_FATTURAPA();
    const FaseAffidabilita arresto = FaseAffidabilita::DopoArresto;
    const FaseAffidabilita finale = FaseAffidabilita::Finale;
    const QList<CasoUscitaHub> casi = {
        {"a document handed over", {SecondaInviata}, spostaSeconda, finale, {}},
        {"a document sent emptied",
         {SecondaInviata},
         [](const QDir &hub, const QDir &uscita) {
             QFile::remove(hub.filePath(nomeDocumentoAff(2)));
             scriviDocumentoAff(uscita.filePath(nomeDocumentoAff(2)), QByteArray());
         },
         arresto,
         u"fattura 2026/2: file inviato IT03125460166_00002.hub non decodificato"_s},
        {"a document sent missing from the outbox",
         {SecondaInviata},
         [](const QDir &hub, const QDir &) { QFile::remove(hub.filePath(nomeDocumentoAff(2))); },
         arresto,
         u"fattura 2026/2: file inviato IT03125460166_00002.hub assente"_s},
        {"a document sent twice under another name",
         {SecondaInviata},
         [](const QDir &hub, const QDir &uscita) {
             // The copy is made before the move, so the outbox ends up with the original name and
             // an extra one. Only the extra name lacks a record.
             QFile::copy(hub.filePath(nomeDocumentoAff(2)),
                         uscita.filePath(u"IT03125460166_00002_1.hub"_s));
             spostaSeconda(hub, uscita);
         },
         arresto,
         u"file inviato IT03125460166_00002_1.hub senza registrazione"_s},
        {"a copy's name aside after a stop",
         {},
         [](const QDir &, const QDir &uscita) {
             // A document name with a temporary suffix in the outbox. It is no fault after a stop,
             // but the next case shows it reported as an unfinished copy at Finale.
             scriviDocumentoAff(uscita.filePath(nomeDocumentoAff(1) + u".k3f9.tmp"_s), "x");
         },
         arresto,
         {}},
        {"a copy's name aside after the last run",
         {},
         [](const QDir &, const QDir &uscita) {
             scriviDocumentoAff(uscita.filePath(nomeDocumentoAff(1) + u".k3f9.tmp"_s), "x");
         },
         finale,
         u"file inviato IT03125460166_00001.hub.k3f9.tmp: copia non completata"_s},
        {"a record left being sent after the last run",
         {u"UPDATE FatTestFE SET FEHubInvio = 'T' WHERE NumRif = 2"_s},
         [](const QDir &, const QDir &) {},
         finale,
         u"fattura 2026/2: invio all'HUB non concluso"_s},
    };
    // Each case gets its own company and its own outbox.
    for (const CasoUscitaHub &caso : casi) {
        SCOPED_TRACE(caso.nome);
        AziendaAffidabilitaProva azienda;
        // Only the outbox is asserted here; the hub folder comes from the same fixture.
        ASSERT_TRUE(azienda.uscita.isValid());
        for (const QString &sql : caso.istruzioni)
            azienda.db.esegui(sql);
        caso.file(QDir(azienda.cartella.path()), QDir(azienda.uscita.path()));
        EXPECT_EQ(caso.attese.righe, azienda.controllaConUscita(caso.fase));
    }
}

TEST(ControlloAffidabilita, ARecordsDocumentThatFailsTheSchemaIsNamed)
{
    SC_ESCI_SENZA_SCHEMA_FATTURAPA();
    AziendaAffidabilitaProva azienda;
    // Renaming the Numero element keeps the XML well formed and the base 64 valid, but breaks the
    // schema. replace works on the returned copy.
    const QString rotto =
        sc_test::DocumentoFisso().replace(u"<Numero>15</Numero>"_s, u"<Numeri>15</Numeri>"_s);
    ASSERT_TRUE(scriviDocumentoAff(azienda.cartella.filePath(nomeDocumentoAff(1)),
                                   rotto.toUtf8().toBase64()));

    const QStringList errori = azienda.controlla(FaseAffidabilita::DopoArresto);

    // Exactly one error is expected, because invoices 2 and 3 keep the sound document.
    ASSERT_EQ(1, errori.size()) << errori.join(u'\n').toStdString();
    // Only the prefix is checked, since the rest of the text comes from the schema validation.
    EXPECT_TRUE(
        errori[0].startsWith(u"fattura 2026/1: file IT03125460166_00001.hub non valido: "_s))
        << errori[0].toStdString();
}

// Once a lock row names its process, the interrupted invoice is accepted only if that process is
// not alive. vivo here is a stub that answers by name.
TEST(ControlloAffidabilita, TheInterruptedInvoiceMustBeOfADeadProcessOnceLocksNameTheirOwner)
{
    SC_ESCI_SENZA_SCHEMA_FATTURAPA();
    AziendaAffidabilitaProva azienda;
    azienda.db.esegui(LockFatturaInterrotta);
    // Alive only for the name "vivo", so "morto" counts as dead.
    const auto vivo = [](const QString &processo) { return processo == u"vivo"_s; };
    // A row without owner (an older program's) is not checked.
    EXPECT_EQ(QStringList(), azienda.controlla(FaseAffidabilita::DopoArresto, vivo));

    // Sets the owner on every LockGest row, which here is the single lock on invoice 3.
    azienda.db.esegui(u"UPDATE LockGest SET Processo = 'morto'"_s);
    EXPECT_EQ(QStringList(), azienda.controlla(FaseAffidabilita::DopoArresto, vivo));
    // The same lock owned by a live process is not an interrupted run, so the check names it.
    azienda.db.esegui(u"UPDATE LockGest SET Processo = 'vivo'"_s);
    EXPECT_EQ(QStringList{u"fattura interrotta 2026/3 di un processo vivo"_s},
              azienda.controlla(FaseAffidabilita::DopoArresto, vivo));
}

} // namespace
