#include "einvoice/ControlloFatturaPA.h"

#include "einvoice/ControlloFatturaPA_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>
#include <memory>

using namespace Qt::StringLiterals;
using namespace controllo_fatturapa;

namespace {

struct LiberaDoc
{
    void operator()(xmlDocPtr d) const { xmlFreeDoc(d); }
};
using DocXml = std::unique_ptr<xmlDoc, LiberaDoc>;

/// A libxml2 message with the place it names.
struct MessaggioXml
{
    int rigaFile = 0;
    QString elemento;
    int numeroLinea = 0;
    QString testo;
};

/// The NumeroLinea of the DettaglioLinee holding the node, 0 outside one.
int numeroLineaDi(const xmlNode *pNodo)
{
    for (const xmlNode *n = pNodo; n; n = n->parent) {
        if (n->type != XML_ELEMENT_NODE || !xmlStrEqual(n->name, BAD_CAST "DettaglioLinee"))
            continue;
        for (const xmlNode *f = n->children; f; f = f->next) {
            if (f->type == XML_ELEMENT_NODE && xmlStrEqual(f->name, BAD_CAST "NumeroLinea")) {
                xmlChar *t = xmlNodeGetContent(f);
                const int numero = QString::fromUtf8(reinterpret_cast<const char *>(t)).toInt();
                xmlFree(t);
                return numero;
            }
        }
        return 0;
    }
    return 0;
}

void raccogli(void *pDati, xmlErrorPtr pErrore)
{
    auto *messaggi = static_cast<QList<MessaggioXml> *>(pDati);
    MessaggioXml m;
    m.rigaFile = pErrore->line;
    m.testo = QString::fromUtf8(pErrore->message).trimmed();
    if (const auto *nodo = static_cast<const xmlNode *>(pErrore->node);
        nodo && nodo->type == XML_ELEMENT_NODE) {
        m.elemento = QString::fromUtf8(reinterpret_cast<const char *>(nodo->name));
        m.numeroLinea = numeroLineaDi(nodo);
    }
    messaggi->append(m);
}

/// The schema validator's message in the program's words, for the messages it gives on the
/// documents the writer can produce; any other stays as the validator words it.
QString inItaliano(const QString &pTesto)
{
    struct Traduzione
    {
        QRegularExpression forma;
        QString testo; ///< with %1.. for the captures
    };
    static const QList<Traduzione> traduzioni = [] {
        const auto re = [](const char *forma) {
            return QRegularExpression(QString::fromLatin1(forma),
                                      QRegularExpression::DotMatchesEverythingOption);
        };
        return QList<Traduzione>{
            {re(R"(^Element '([^']+)': \[facet 'pattern'\] The value '(.*)' is not accepted by )"
                R"(the pattern '.*'\.?$)"),
             u"elemento %1: il valore '%2' non ha la forma ammessa (cifre, decimali o "
             "caratteri)"_s},
            {re(R"(^Element '([^']+)': \[facet 'maxLength'\] The value has a length of '(\d+)';)"
                R"( this exceeds the allowed maximum length of '(\d+)'\.?$)"),
             u"elemento %1: lungo %2 caratteri, oltre il massimo di %3"_s},
            {re(R"(^Element '([^']+)': \[facet 'minLength'\] The value has a length of '(\d+)';)"
                R"( this underruns the allowed minimum length of '(\d+)'\.?$)"),
             u"elemento %1: lungo %2 caratteri, sotto il minimo di %3"_s},
            {re(R"(^Element '([^']+)': \[facet 'length'\] The value has a length of '(\d+)';)"
                R"( this differs from the allowed length of '(\d+)'\.?$)"),
             u"elemento %1: lungo %2 caratteri invece di %3"_s},
            {re(R"(^Element '([^']+)': \[facet 'enumeration'\] The value '(.*)' is not an )"
                R"(element of the set \{.*\}\.?$)"),
             u"elemento %1: il valore '%2' non è tra i codici ammessi"_s},
            {re(R"(^Element '([^']+)': \[facet '(?:min|max)(?:In|Ex)clusive'\] The value '(.*)')"
                R"( is (?:less|greater) than .*$)"),
             u"elemento %1: il valore '%2' è fuori dall'intervallo ammesso"_s},
            {re(R"(^Element '([^']+)': '(.*)' is not a valid value of the (?:atomic|union|list) )"
                R"(type '.*'\.?$)"),
             u"elemento %1: il valore '%2' non è valido"_s},
            {re(R"(^Element '([^']+)': This element is not expected\. Expected is (?:one of )?)"
                R"(\( ?(.*?) ?\)\.?$)"),
             u"elemento %1 non previsto in questo punto (atteso: %2)"_s},
            {re(R"(^Element '([^']+)': This element is not expected\.?$)"),
             u"elemento %1 non previsto in questo punto"_s},
            {re(R"(^Element '([^']+)': Missing child element\(s\)\. Expected is (?:one of )?)"
                R"(\( ?(.*?) ?\)\.?$)"),
             u"elemento %1: manca un elemento obbligatorio (atteso: %2)"_s},
            {re(R"(^Element '([^']+)': The attribute '([^']+)' is required but missing\.?$)"),
             u"elemento %1: manca l'attributo obbligatorio %2"_s},
            {re(R"(^Element '([^']+)': Element content is not allowed, because the content type )"
                R"(is a simple type definition\.?$)"),
             u"elemento %1: contiene altri elementi dove è ammesso solo un valore"_s},
            {re(R"(^Element '([^']+)': The value '(.*)' has more digits than are allowed )"
                R"(\('(\d+)'\)\.?$)"),
             u"elemento %1: il valore '%2' ha più di %3 cifre"_s},
        };
    }();
    for (const Traduzione &t : traduzioni) {
        const QRegularExpressionMatch m = t.forma.match(pTesto);
        if (!m.hasMatch())
            continue;
        QStringList parti;
        for (int i = 1; i <= m.lastCapturedIndex(); ++i)
            parti += m.captured(i);
        // One pass over the placeholders: a value holding "%1" stays as it is.
        QString testo;
        switch (parti.size()) {
        case 1:
            testo = t.testo.arg(parti[0]);
            break;
        case 2:
            testo = t.testo.arg(parti[0], parti[1]);
            break;
        default:
            testo = t.testo.arg(parti[0], parti[1], parti.value(2));
            break;
        }
        return testo;
    }
    return pTesto;
}

ProblemaFatturaPA problemaSchema(const MessaggioXml &m, const QString &prefisso)
{
    return {u"schema"_s, m.numeroLinea, m.elemento,
            prefisso + u" (riga %1 del file): "_s.arg(m.rigaFile) + inItaliano(m.testo)};
}

/// The schema's text with its Unicode block escapes written as the character ranges they name:
/// libxml2 looks a block up by its name at every character it matches, a tenth of a document's
/// check. Equal on every document: below U+0009 no character may stand in XML.
QByteArray patternSenzaBlocchi(QByteArray xsd)
{
    xsd.replace(R"([\p{IsBasicLatin}\p{IsLatin-1Supplement}])", "[&#x9;-&#xFF;]");
    xsd.replace(R"([\p{IsBasicLatin}])", "[&#x9;-&#x7F;]");
    xsd.replace(R"(\p{IsBasicLatin})", "[&#x9;-&#x7F;]");
    return xsd;
}

/// The schema, parsed once; nullptr when it cannot be (the reason in motivo).
xmlSchemaPtr schema(QString &motivo)
{
    static QString motivoSchema;
    static xmlSchemaPtr letto = [] {
        // The signature schema names a DTD on the web: nothing is ever fetched.
        xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
        const QString cartella = ControlloFatturaPA::cartellaSchema();
        if (cartella.isEmpty()) {
            motivoSchema = u"Schema FatturaPA non trovato (cercato in: "_s
                           + ControlloFatturaPA::cartelleSchema().join(u", "_s) + u')';
            return xmlSchemaPtr(nullptr);
        }
        const QString percorso = QDir(cartella).filePath(ControlloFatturaPA::fileSchema());
        QList<MessaggioXml> messaggi;
        xmlSchemaPtr s = nullptr;
        QFile file(percorso);
        if (!file.open(QIODevice::ReadOnly)) {
            messaggi.append({0, QString(), 0, file.errorString()});
        } else {
            // Parsed under its own path, so that the signature schema it imports is found
            // beside it; the document stays, as the schema made from it, for the life of the
            // program.
            const QByteArray xsd = patternSenzaBlocchi(file.readAll());
            xmlSetStructuredErrorFunc(&messaggi, raccogli);
            static const xmlDocPtr testo =
                xmlReadMemory(xsd.constData(), int(xsd.size()),
                              QFile::encodeName(percorso).constData(), nullptr, XML_PARSE_NONET);
            xmlSetStructuredErrorFunc(nullptr, nullptr);
            if (xmlSchemaParserCtxtPtr ctx = testo ? xmlSchemaNewDocParserCtxt(testo) : nullptr) {
                xmlSchemaSetParserStructuredErrors(ctx, raccogli, &messaggi);
                s = xmlSchemaParse(ctx);
                xmlSchemaFreeParserCtxt(ctx);
            }
        }
        if (!s) {
            QStringList testi;
            for (const MessaggioXml &m : messaggi)
                testi += m.testo;
            motivoSchema =
                u"Schema FatturaPA non leggibile in "_s + percorso + u": "_s + testi.join(u"; "_s);
        }
        return s;
    }();
    motivo = motivoSchema;
    return letto;
}

/// The document parsed without network access; nullptr (with the messages) when it cannot be.
DocXml leggiDocumento(const QByteArray &pTesto, QList<MessaggioXml> &pMessaggi)
{
    xmlSetStructuredErrorFunc(&pMessaggi, raccogli);
    DocXml doc(xmlReadMemory(pTesto.constData(), int(pTesto.size()), "documento.xml", nullptr,
                             XML_PARSE_NONET));
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    return doc;
}

QList<ProblemaFatturaPA> documentoIlleggibile(const QList<MessaggioXml> &pMessaggi)
{
    QList<ProblemaFatturaPA> problemi;
    for (const MessaggioXml &m : pMessaggi)
        problemi += problemaSchema(m, u"Documento non leggibile"_s);
    if (problemi.isEmpty())
        problemi += {u"schema"_s, 0, QString(), u"Documento non leggibile"_s};
    return problemi;
}

QList<ProblemaFatturaPA> validaSchema(xmlDocPtr pDoc)
{
    QString motivo;
    xmlSchemaPtr s = schema(motivo);
    if (!s)
        return {{u"schema"_s, 0, QString(), motivo}};
    QList<MessaggioXml> messaggi;
    xmlSchemaValidCtxtPtr ctx = xmlSchemaNewValidCtxt(s);
    xmlSchemaSetValidStructuredErrors(ctx, raccogli, &messaggi);
    const int esito = xmlSchemaValidateDoc(ctx, pDoc);
    xmlSchemaFreeValidCtxt(ctx);
    QList<ProblemaFatturaPA> problemi;
    for (qsizetype i = 0; i < messaggi.size(); ++i) {
        const MessaggioXml &m = messaggi.at(i);
        // A value refused by a facet of its type is then refused by the type itself: the
        // facet's message says why, the second says nothing more.
        if (i > 0 && m.testo.contains(u"is not a valid value of the"_s)
            && messaggi.at(i - 1).rigaFile == m.rigaFile
            && messaggi.at(i - 1).elemento == m.elemento
            && messaggi.at(i - 1).testo.contains(u"[facet '"_s))
            continue;
        problemi += problemaSchema(m, u"Documento non conforme allo schema"_s);
    }
    if (esito != 0 && problemi.isEmpty())
        problemi += {u"schema"_s, 0, QString(), u"Documento non conforme allo schema"_s};
    return problemi;
}

} // namespace

QList<ProblemaFatturaPA> ControlloFatturaPA::controlla(const QString &psDocumento)
{
    QList<MessaggioXml> messaggi;
    const DocXml doc = leggiDocumento(psDocumento.toUtf8(), messaggi);
    if (!doc)
        return documentoIlleggibile(messaggi);
    QList<ProblemaFatturaPA> problemi = validaSchema(doc.get());
    problemi += controlliContenuto(doc.get());
    return problemi;
}

QList<ProblemaFatturaPA> ControlloFatturaPA::controllaSchema(const QString &psDocumento)
{
    QList<MessaggioXml> messaggi;
    const DocXml doc = leggiDocumento(psDocumento.toUtf8(), messaggi);
    if (!doc)
        return documentoIlleggibile(messaggi);
    return validaSchema(doc.get());
}

QList<ProblemaFatturaPA> ControlloFatturaPA::controllaContenuto(const QString &psDocumento)
{
    QList<MessaggioXml> messaggi;
    const DocXml doc = leggiDocumento(psDocumento.toUtf8(), messaggi);
    if (!doc)
        return documentoIlleggibile(messaggi);
    return controlliContenuto(doc.get());
}

QStringList ControlloFatturaPA::cartelleSchema()
{
    QStringList cartelle;
    if (QCoreApplication::instance()) {
        const QString programma = QCoreApplication::applicationDirPath();
        cartelle += programma + u"/fatturapa"_s;
        cartelle += QDir::cleanPath(programma + u"/../share/stampafatture/fatturapa"_s);
    }
    cartelle += cartellaInstallata();
    cartelle += cartellaSorgente();
    cartelle.removeDuplicates();
    return cartelle;
}

QString ControlloFatturaPA::cartellaSchema()
{
    for (const QString &cartella : cartelleSchema()) {
        if (QFileInfo::exists(QDir(cartella).filePath(fileSchema())))
            return cartella;
    }
    return QString();
}

QString ControlloFatturaPA::fileSchema()
{
    return u"FatturaPA_v1.2.2.xsd"_s;
}

QString ControlloFatturaPA::testo(const QList<ProblemaFatturaPA> &pProblemi)
{
    QStringList righe;
    for (const ProblemaFatturaPA &p : pProblemi)
        righe += u'[' + p.codice + u"] "_s + p.messaggio;
    return righe.join(u'\n');
}
