/*
 * Lets tests check FatturaPA documents with the program's own ControlloFatturaPA and build
 * documents around a fixed valid one. motivoSchemaAssente tells whether the schema folder was
 * found; schemaDisponibile turns a missing schema into a test failure unless SC_SCHEMA_OPZIONALE
 * is "1", and the two checks fail with the reason rather than pass unchecked. DocumentoConBlocco
 * and DocumentoDaInizio splice written text into DocumentoFisso at an element found by plain text
 * search of its tags.
 */
#include "support/SchemaFatturaPA.h"

#include "einvoice/ControlloFatturaPA.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace sc_test {

namespace {

/// The first element named psElemento: the position of its start tag and the position after
/// its end tag; -1 when the document has none.
std::pair<qsizetype, qsizetype> elemento(const QString &documento, const QString &nome)
{
    // Matches only a start tag without attributes, so the root element, which has attributes, is
    // never found. The end tag is searched from the start, so for "DatiAnagrafici", which occurs
    // twice, the seller's element is taken.
    const qsizetype inizio = documento.indexOf(u'<' + nome + u'>');
    if (inizio < 0)
        return {-1, -1};
    const QString chiusura = u"</"_s + nome + u'>';
    const qsizetype fine = documento.indexOf(chiusura, inizio);
    if (fine < 0)
        return {-1, -1};
    // The second position is just past the end tag, so fine - inizio spans the whole element.
    return {inizio, fine + chiusura.size()};
}

} // namespace

QString motivoSchemaAssente()
{
    if (!ControlloFatturaPA::cartellaSchema().isEmpty())
        return QString();
    return u"the FatturaPA schema shipped with the program is not in any of "_s
           + ControlloFatturaPA::cartelleSchema().join(u", "_s)
           + u": FatturaPA documents are not checked"_s;
}

bool schemaFacoltativo()
{
    // Only the exact value "1" counts; "true" or "yes" keep the schema required.
    return qEnvironmentVariable("SC_SCHEMA_OPZIONALE") == u"1"_s;
}

bool schemaDisponibile()
{
    const QString motivo = motivoSchemaAssente();
    if (motivo.isEmpty())
        return true;
    // ADD_FAILURE is non-fatal: the test is marked failed, and the false lets the caller leave it.
    if (!schemaFacoltativo())
        ADD_FAILURE() << motivo.toStdString()
                      << " (with SC_SCHEMA_OPZIONALE=1 the documents go unchecked instead)";
    return false;
}

namespace {

testing::AssertionResult esitoControllo(const QString &psDocumento,
                                        const QList<ProblemaFatturaPA> &pProblemi)
{
    if (pProblemi.isEmpty())
        return testing::AssertionSuccess();
    // The whole document goes into the message, so that a failing check can be read against its
    // text.
    return testing::AssertionFailure()
           << "the FatturaPA document does not pass its check:\n"
           << ControlloFatturaPA::testo(pProblemi).toStdString() << "\n--- document:\n"
           << psDocumento.toStdString();
}

} // namespace

testing::AssertionResult FatturaPAValida(const QString &psDocumento)
{
    if (const QString motivo = motivoSchemaAssente(); !motivo.isEmpty())
        return testing::AssertionFailure() << motivo.toStdString();
    return esitoControllo(psDocumento, ControlloFatturaPA::controlla(psDocumento));
}

testing::AssertionResult FatturaPASchemaValida(const QString &psDocumento)
{
    if (const QString motivo = motivoSchemaAssente(); !motivo.isEmpty())
        return testing::AssertionFailure() << motivo.toStdString();
    return esitoControllo(psDocumento, ControlloFatturaPA::controllaSchema(psDocumento));
}

QString DocumentoFisso()
{
    // Built once on the first call. Elements are joined by CRLF and end with one, so each element
    // stands on a line of its own.
    static const QString documento =
        QStringList{
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s,
            u"<p:FatturaElettronica versione=\"FPR12\" "
            "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" "
            "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\" "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"_s,
            u"<FatturaElettronicaHeader>"_s,
            u"<DatiTrasmissione>"_s,
            u"<IdTrasmittente>"_s,
            u"<IdPaese>IT</IdPaese>"_s,
            u"<IdCodice>01234567897</IdCodice>"_s,
            u"</IdTrasmittente>"_s,
            u"<ProgressivoInvio>00001</ProgressivoInvio>"_s,
            u"<FormatoTrasmissione>FPR12</FormatoTrasmissione>"_s,
            u"<CodiceDestinatario>0000000</CodiceDestinatario>"_s,
            u"</DatiTrasmissione>"_s,
            u"<CedentePrestatore>"_s,
            u"<DatiAnagrafici>"_s,
            u"<IdFiscaleIVA>"_s,
            u"<IdPaese>IT</IdPaese>"_s,
            u"<IdCodice>05678901234</IdCodice>"_s,
            u"</IdFiscaleIVA>"_s,
            u"<Anagrafica>"_s,
            u"<Denominazione>Ditta Prova Srl</Denominazione>"_s,
            u"</Anagrafica>"_s,
            u"<RegimeFiscale>RF01</RegimeFiscale>"_s,
            u"</DatiAnagrafici>"_s,
            u"<Sede>"_s,
            u"<Indirizzo>Via Roma 1</Indirizzo>"_s,
            u"<CAP>20100</CAP>"_s,
            u"<Comune>Milano</Comune>"_s,
            u"<Provincia>MI</Provincia>"_s,
            u"<Nazione>IT</Nazione>"_s,
            u"</Sede>"_s,
            u"</CedentePrestatore>"_s,
            u"<CessionarioCommittente>"_s,
            u"<DatiAnagrafici>"_s,
            u"<CodiceFiscale>RSSMRA80A01F205X</CodiceFiscale>"_s,
            u"<Anagrafica>"_s,
            u"<Nome>MARIO</Nome>"_s,
            u"<Cognome>ROSSI</Cognome>"_s,
            u"</Anagrafica>"_s,
            u"</DatiAnagrafici>"_s,
            u"<Sede>"_s,
            u"<Indirizzo>Via Verdi 2</Indirizzo>"_s,
            u"<CAP>10100</CAP>"_s,
            u"<Comune>Torino</Comune>"_s,
            u"<Provincia>TO</Provincia>"_s,
            u"<Nazione>IT</Nazione>"_s,
            u"</Sede>"_s,
            u"</CessionarioCommittente>"_s,
            u"</FatturaElettronicaHeader>"_s,
            u"<FatturaElettronicaBody>"_s,
            u"<DatiGenerali>"_s,
            u"<DatiGeneraliDocumento>"_s,
            u"<TipoDocumento>TD01</TipoDocumento>"_s,
            u"<Divisa>EUR</Divisa>"_s,
            u"<Data>2024-03-15</Data>"_s,
            u"<Numero>15</Numero>"_s,
            u"</DatiGeneraliDocumento>"_s,
            u"</DatiGenerali>"_s,
            u"<DatiBeniServizi>"_s,
            u"<DettaglioLinee>"_s,
            u"<NumeroLinea>1</NumeroLinea>"_s,
            u"<Descrizione>Vite</Descrizione>"_s,
            u"<PrezzoUnitario>100.00</PrezzoUnitario>"_s,
            u"<PrezzoTotale>100.00</PrezzoTotale>"_s,
            u"<AliquotaIVA>22.00</AliquotaIVA>"_s,
            u"</DettaglioLinee>"_s,
            u"<DatiRiepilogo>"_s,
            u"<AliquotaIVA>22.00</AliquotaIVA>"_s,
            u"<ImponibileImporto>100.00</ImponibileImporto>"_s,
            u"<Imposta>22.00</Imposta>"_s,
            u"<EsigibilitaIVA>I</EsigibilitaIVA>"_s,
            u"</DatiRiepilogo>"_s,
            u"</DatiBeniServizi>"_s,
            u"</FatturaElettronicaBody>"_s,
            u"</p:FatturaElettronica>"_s,
        }
            .join(u"\r\n"_s)
        + u"\r\n"_s;
    return documento;
}

QString DocumentoConBlocco(const QString &psBlocco, const QString &psElemento, PostoBlocco pPosto)
{
    QString documento = DocumentoFisso();
    const auto [inizio, fine] = elemento(documento, psElemento);
    // Returns the fixed document unchanged, so the caller's own checks still run after the
    // failure.
    if (inizio < 0) {
        ADD_FAILURE() << "the fixed document has no element " << psElemento.toStdString();
        return documento;
    }
    // Dopo puts a CRLF before the block and none after it, so the element's own line break follows
    // the block: a block after the seller's "Sede" gives
    // "</Sede>\r\n<block>\r\n</CedentePrestatore>".
    if (pPosto == PostoBlocco::Sostituisce)
        documento.replace(inizio, fine - inizio, psBlocco);
    else
        documento.insert(fine, u"\r\n"_s + psBlocco);
    return documento;
}

QString DocumentoDaInizio(const QString &psInizio, const QString &psUltimo)
{
    const QString documento = DocumentoFisso();
    const auto [inizio, fine] = elemento(documento, psUltimo);
    if (inizio < 0) {
        ADD_FAILURE() << "the fixed document has no element " << psUltimo.toStdString();
        // Without the element there is no rest to append, so only the written beginning comes
        // back.
        return psInizio;
    }
    // The rest starts with the CRLF after the end tag, so psInizio should end with that end tag
    // and no line break: for "DatiTrasmissione" the rest begins "\r\n<CedentePrestatore>".
    return psInizio + documento.mid(fine);
}

} // namespace sc_test
