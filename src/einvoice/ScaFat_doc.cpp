/*
 * Builds one electronic invoice as XML in an in-memory buffer, then checks it and turns it into a
 * hub file. ScriviDocXml fixes the order of the steps. PreparaDocXml resets the per-invoice state
 * and creates the buffer, and every later section writes into that buffer through the shared group
 * and field writers, so groups must close in the reverse of the order they opened. A VbError
 * thrown by any step stops the document, and what was already written is saved beside it as
 * ".err". Otherwise ControllaDocumento and ConvFileHub decide whether the document reaches the
 * hub.
 */
#include "common/iva.h"
#include "common/ivaPerCassa.h"
#include "common/riepilogoIva.h"
#include "common/testiXml.h"
#include "core/ValoriMenu.h"
#include "einvoice/Intermediario.h"
#include "einvoice/ScaFat.h"
#include "einvoice/ValoriXml_p.h"
#include "footer/scCalcPiedeFat.h"
#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/Percorsi.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// Emptiness of a text as UtilGenerali judges it, applied here to values read from the database and
// the company record.
bool vuoto(const QString &testo)
{
    return UtilGenerali::istanza().Vuoto(Variant(testo), TipoValore::Testo);
}

/// Why a file could not be written at psPercorso, "" when it can: the checks of an opening for
/// writing, made without creating the file.
QString ostacoloScrittura(const QString &psPercorso)
{
    const QFileInfo info(psPercorso);
    if (info.exists())
        return info.isFile() && info.isWritable() ? QString() : u"file non scrivibile"_s;
    // For a file that does not exist, its absolute path gives the folder, so a new file is judged
    // by whether that folder exists and can be written.
    const QFileInfo cartella(info.absolutePath());
    if (!cartella.isDir())
        return u"cartella inesistente"_s;
    return cartella.isWritable() ? QString() : u"cartella non scrivibile"_s;
}

} // namespace

// ok is true once the XML is complete, and it stays true when ControllaDocumento rejects the
// document. It is false after a thrown error, or when the hub file cannot be written.
void ScaFat::ScriviDocXml(bool &ok)
{
    bool errore = false;
    try {
        // Must run first: it drops any earlier buffer and creates the one every later writer
        // appends to.
        PreparaDocXml();
        TestataDocXml(CodiceDestinatarioXml());
        CaricaIveDoppie();
        DatiGeneraliDocXml();
        CausaleDocXml();
        RiferimentiDocXml();
        // RigheDocXml fills linee, which goes through RigheDopoDocXml, and RiepilogoDocXml takes
        // that result, so these three calls keep this order.
        qint32 linee = 0;
        RigheDocXml(linee);
        RiepilogoDocXml(RigheDopoDocXml(linee));
        PagamentoDocXml();
        AllegatiDocXml();
        // Closes the body, then the root, in the reverse of their opening.
        ChiudiGruppoXml(u"FatturaElettronicaBody"_s);
        ChiudiGruppoXml(u"p:FatturaElettronica"_s);
        ok = true;
    } catch (const VbError &e) {
        MsgErrfrm(e);
        ok = false;
        errore = true;
    }
    // The buffer is closed on both paths before its data is read.
    if (miFileXml)
        miFileXml->close();
    if (errore) {
        // A document given up goes to no hub: what was written of it stays, as ".err", for its
        // reader, in place of a document of the same name that an earlier run left.
        if (miFileXml) {
            // The discarded text takes the document's base name with ".err", so fattura.xml
            // becomes fattura.err in the same folder.
            const QFileInfo documento(percorsi::locale(osNomeFileXml));
            QFile scartato(documento.dir().filePath(documento.completeBaseName() + u".err"_s));
            // If the ".err" file cannot be opened, nothing is kept, yet the document of the same
            // name is still removed.
            if (scartato.open(QIODevice::WriteOnly | QIODevice::Truncate))
                scartato.write(miFileXml->data());
            QFile::remove(documento.filePath());
        }
        return;
    }
    // A rejected document returns here with ok still true and gets no hub file. ControllaDocumento
    // has already left it on disk.
    if (!ControllaDocumento())
        return;
    if (!ConvFileHub())
        ok = false;
}

void ScaFat::PreparaDocXml()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const GestRecordset &rs = mgRecordset();
    const auto testa = [&](const QString &campo) { return rs.Valore(msRsTestata, campo); };

    miFileXml.reset();
    mbDocumentoRifiutato = false;
    msErroreHub.clear();
    // Discounts for payment go on the detail rows only when the selection's flag is "S".
    mbScoPagSuDett = uguale(valoreSelezione(u"ScoPagSuDett"_s).toText(), u"S"_s);
    miLivelloXml = 0;
    // The currency's number of decimals sets both the rounding and the format string built next.
    miNumDecMoneta = qint16(testa(u"Monete.NumDec"_s).toLong());
    msFormatoValuta = u.CreaFormato(Variant(0), miNumDecMoneta, u"0"_s, true, u"#,##0"_s, false,
                                    QString(), u"^"_s);
    msSimboloValuta = testa(u"Monete.Simbolo"_s).toText();
    // These cash-VAT lists restart with one empty entry, not with none.
    msIvaCassaPrev = {QString()};
    muImpCassaPrev = {Currency()};
    mvRigheScoPag.clear();

    ElabCampiTesta();
    msCampiMancanti.clear();
    msSegnalazioni.clear();
    msNotaVar = testa(u"Causali.NotaVar"_s).toText();

    // Three sources in turn: the selection, then the account, then the general msNoStampaLivelli.
    msFENoStampaLivelli = rs.Valore(msRsSelezione, u"FatTestFe.FENoStampaLivelli"_s).toText();
    // The header query holds the account's setting only where the database has the column.
    if (vuoto(msFENoStampaLivelli) && EsisteCampo(u"PianoConti"_s, u"FENoStampaLivelli"_s))
        msFENoStampaLivelli = testa(u"PianoConti.FENoStampaLivelli"_s).toText();
    if (vuoto(msFENoStampaLivelli))
        msFENoStampaLivelli = msNoStampaLivelli;

    // The document is kept in memory and written once, as its hub file; a name that could not
    // be written fails here, as an opening of the file would.
    const QString documento = percorsi::locale(osNomeFileXml);
    // The raised error carries the path and the reason, for example "…: cartella inesistente".
    if (const QString ostacolo = ostacoloScrittura(documento); !ostacolo.isEmpty())
        vb::raise(75, u"ScriviDocXml"_s, documento + u": "_s + ostacolo);
    miFileXml = std::make_unique<QBuffer>();
    miFileXml->open(QIODevice::WriteOnly);

    // A country code that Stati lacks gives no ISO code: the customer is not taken for an
    // Italian one, and its missing nation is logged.
    msIsoCliente = isoStato(testa(u"PianoConti.Stato"_s).toText());
}

// Self-billing reads a parameter, with the intermediary's code as its default. A foreign customer
// gets a fixed code. An Italian customer's code comes from the selection, then the contract's
// office, then the account, in that order.
QString ScaFat::CodiceDestinatarioXml()
{
    if (mbAutofattura)
        return LeggiParPersonal(
                   u"XML"_s, u"CodiceDestinatario"_s,
                   Variant(QString::fromUtf16(intermediario::CodiceDestinatarioAutofattura)))
            .toText();
    // Any ISO code other than "IT", an empty one included, takes one of these two fixed codes.
    if (!uguale(msIsoCliente, u"IT"_s))
        return uguale(msIsoCliente, u"SM"_s) ? u"2R4GTO8"_s : u"XXXXXXX"_s;

    const GestRecordset &rs = recordsetLettura();
    QString codice = rs.Valore(msRsSelezione, u"FatTest.FECodIPA"_s).toText();
    if (vuoto(codice))
        codice = rs.Valore(msRsTestata, u"Contratti.FEUfficioIPA"_s).toText();
    if (vuoto(codice))
        codice = rs.Valore(msRsTestata, u"PianoConti.FECodIPA"_s).toText();
    // Only an exact six-zero code is padded: "000000" becomes "0000000", and msSegnalazioni
    // records it.
    if (codice == u"000000"_s) {
        codice += u'0';
        msSegnalazioni += u"\r\nAggiunto uno 0 al codice destinatario"_s;
    }
    // A code that is still empty becomes seven zeros only when mbCodDestZero is set. Otherwise it
    // stays empty.
    if (vuoto(codice) && mbCodDestZero)
        codice = u"0000000"_s;
    return codice;
}

void ScaFat::TestataDocXml(const QString &psCodDest)
{
    // lungIPA starts at 6 and goes through the version and heading calls before the buyer block
    // uses it.
    qint16 lungIPA = 6;
    QString vers, sdi, xsd, trasmittente, trasmRagSoc;
    VersioneXml(lungIPA, vers, sdi, xsd, psCodDest);
    Intestazione(vers, xsd, trasmittente, trasmRagSoc, sdi, psCodDest, lungIPA);

    // Self-billing calls the buyer block before the seller block. Otherwise the order is seller,
    // an optional fiscal representative, then buyer.
    if (mbAutofattura) {
        CessionarioCommittente(lungIPA);
        CedentePrestatore();
    } else {
        CedentePrestatore();
        // The representative block is written only when the company has the representative's VAT
        // number.
        if (!vuoto(ditta(u"PIvaRappFisc"_s))) {
            const QString desc = u"(RappresentanteFiscale)"_s;
            ApriGruppoXml(u"RappresentanteFiscale"_s);
            ApriGruppoXml(u"DatiAnagrafici"_s);
            ApriGruppoXml(u"IdFiscaleIVA"_s);
            ScriviCampoXml(isoStato(ditta(u"StatoRappFisc"_s)), u"IdPaese"_s, 1, desc, 2, 0, true);
            ScriviCampoXml(ditta(u"PIvaRappFisc"_s), u"IdCodice"_s, 1, desc, 28, 0, true);
            ChiudiGruppoXml(u"IdFiscaleIVA"_s);
            ScriviCampoXml(ditta(u"CFiscRappFisc"_s), u"CodiceFiscale"_s, 0, desc, 16, 11, true);
            ApriGruppoXml(u"Anagrafica"_s);
            const QString nome = ditta(u"RagSocRappFisc"_s);
            // A name holding '-' or '_' is split by DividiCodice into surname and first name. Any
            // other name is written whole as Denominazione.
            if (nome.contains(u'-') || nome.contains(u'_')) {
                QString cognome, proprio;
                DividiCodice(nome, cognome, proprio, false, false);
                ScriviCampoXml(proprio, u"Nome"_s, 1, desc, 60);
                ScriviCampoXml(cognome, u"Cognome"_s, 1, desc, 60);
            } else {
                ScriviCampoXml(nome, u"Denominazione"_s, 1, desc, 80);
            }
            ScriviCampoXml(ditta(u"TitRappFisc"_s), u"Titolo"_s, 0, desc, 10, 2);
            ScriviCampoXml(ditta(u"CodEoriRappFisc"_s), u"CodEORI"_s, 0, desc, 17, 13, true);
            ChiudiGruppoXml(u"Anagrafica"_s);
            ChiudiGruppoXml(u"DatiAnagrafici"_s);
            ChiudiGruppoXml(u"RappresentanteFiscale"_s);
        }
        CessionarioCommittente(lungIPA);
    }

    const QString emittente = ditta(u"FESoggEmit"_s);
    // Self-billing is issued by the buyer, except the regularisation (TD20).
    const bool acquirente =
        mbAutofattura
        && !uguale(recordsetLettura().Valore(msRsTestata, u"FattDocumenti.FETipoDoc"_s).toText(),
                   u"TD20"_s);
    // Worked cases: self-billing that is not TD20 gives "CC". An empty company setting gives "TZ".
    // "DI" leaves soggetto empty. Any other setting is copied as it is.
    QString soggetto;
    if (acquirente)
        soggetto = u"CC"_s;
    else if (vuoto(emittente))
        soggetto = u"TZ"_s;
    else if (!uguale(emittente, u"DI"_s))
        soggetto = emittente;
    // The third party issues for the seller: a document the buyer issues (CC) names none.
    if (!uguale(soggetto, u"CC"_s) && !uguale(emittente, u"DI"_s)) {
        const QString desc = u"(TerzoIntermediarioOSoggettoEmittente)"_s;
        ApriGruppoXml(u"TerzoIntermediarioOSoggettoEmittente"_s);
        ApriGruppoXml(u"DatiAnagrafici"_s);
        ApriGruppoXml(u"IdFiscaleIVA"_s);
        ScriviCampoXml(u"IT"_s, u"IdPaese"_s, 1, desc, 2, 0, true);
        ScriviCampoXml(trasmittente, u"IdCodice"_s, 1, desc, 28, 0, true);
        ChiudiGruppoXml(u"IdFiscaleIVA"_s);
        ScriviCampoXml(trasmittente, u"CodiceFiscale"_s, 0, desc, 16, 11, true);
        ApriGruppoXml(u"Anagrafica"_s);
        ScriviCampoXml(trasmRagSoc, u"Denominazione"_s, 1, desc, 80);
        ChiudiGruppoXml(u"Anagrafica"_s);
        ChiudiGruppoXml(u"DatiAnagrafici"_s);
        ChiudiGruppoXml(u"TerzoIntermediarioOSoggettoEmittente"_s);
    }

    // The third argument drops from 1 to 0 only when soggetto is empty, which happens when the
    // setting is "DI" and the document is not buyer-issued self-billing.
    ScriviCampoXml(soggetto, u"SoggettoEmittente"_s, soggetto.isEmpty() ? 0 : 1, QString(), 2, 2,
                   true);

    ChiudiGruppoXml(u"FatturaElettronicaHeader"_s);
}

// Numbers the footer's VAT codes that share a rate (and, at zero rate, a nature) so they can be
// told apart. A code without a twin keeps 0, and mbIveDoppie tells whether any code got a number.
// Worked case: codes A and B at 22%. A enters with 0. B finds A, so A becomes 1 and B enters with
// 2. A third code C at 22% then meets numbered entries, so contatore resets to 0 and the scan
// gives C the number of the last entry at that rate plus one, here 3.
void ScaFat::CaricaIveDoppie()
{
    mvIveDoppie.clear();
    mbIveDoppie = false;
    bool doppie = false;
    qint16 contatore = 0;
    for (const scIva &voce : mgCalcPiede().ogIve.ocCollIva) {
        doppie = false;
        const double aliquota = voce.odAliquota.toDouble();
        QString natura;
        // The nature is looked up only at zero rate. For other rates it stays empty, so those
        // codes match on rate alone.
        if (ConfrontaValori(Variant(aliquota), Variant(0), -8) == 0) {
            QString rifNorma, codAsso;
            DecTabiva(voce.osIva, natura, rifNorma, codAsso);
        }
        bool presente = false;
        for (IvaDoppia &riga : mvIveDoppie) {
            // A code already in the list adds no entry.
            if (uguale(riga.osIva, voce.osIva)) {
                presente = true;
                break;
            }
            if (ConfrontaValori(Variant(riga.odAliquota), Variant(aliquota), -8) == 0
                && uguale(riga.osNatura, natura)) {
                if (riga.oiNumero == 0) {
                    riga.oiNumero = 1;
                    contatore = 2;
                } else {
                    contatore = 0;
                }
                doppie = true;
            }
        }
        if (presente)
            continue;
        IvaDoppia nuova{voce.osIva, aliquota, 0, natura};
        if (doppie) {
            // A code joining a group that already has numbers takes the next one.
            if (contatore == 0) {
                // This scan compares rate only, and the last matching entry in list order sets the
                // number.
                for (const IvaDoppia &riga : std::as_const(mvIveDoppie)) {
                    if (ConfrontaValori(Variant(riga.odAliquota), Variant(aliquota), -8) == 0)
                        contatore = qint16(riga.oiNumero + 1);
                }
            }
            nuova.oiNumero = contatore;
        }
        mvIveDoppie.append(nuova);
    }
    for (const IvaDoppia &riga : std::as_const(mvIveDoppie))
        mbIveDoppie = mbIveDoppie || riga.oiNumero > 0;
}
