#include "runtime/VbError.h"
#include "suite/print/sistema/SistemaStampanti.h"

#include <QFile>

#include <cups/cups.h>

using namespace Qt::StringLiterals;

namespace {

// The state of a queue straight from the server (Get-Printer-Attributes), so that a missing
// queue, a stopped one and a server that does not answer are told apart.
EsitoCoda statoCups(const QString &stampante)
{
    char uri[HTTP_MAX_URI];
    const QByteArray nome = stampante.toUtf8();
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", nome.constData());
    ipp_t *richiesta = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char *const attributi[] = {"printer-state", "printer-is-accepting-jobs"};
    ippAddStrings(richiesta, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                  attributi);
    ipp_t *risposta = cupsDoRequest(CUPS_HTTP_DEFAULT, richiesta, "/");
    const ipp_status_t stato = cupsLastError();
    EsitoCoda esito;
    esito.dettaglio = QString::fromUtf8(cupsLastErrorString());
    if (!risposta) {
        esito.stato = stato == IPP_STATUS_ERROR_NOT_FOUND ? StatoCoda::Inesistente
                                                          : StatoCoda::ServizioAssente;
        return esito;
    }
    if (stato == IPP_STATUS_ERROR_NOT_FOUND) {
        esito.stato = StatoCoda::Inesistente;
    } else if (stato > IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED) {
        esito.stato = StatoCoda::ServizioAssente;
    } else {
        ipp_attribute_t *st = ippFindAttribute(risposta, "printer-state", IPP_TAG_ENUM);
        ipp_attribute_t *acc =
            ippFindAttribute(risposta, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
        const bool ferma = st && ippGetInteger(st, 0) == IPP_PSTATE_STOPPED;
        const bool rifiuta = acc && !ippGetBoolean(acc, 0);
        esito.stato = ferma || rifiuta ? StatoCoda::Ferma : StatoCoda::Pronta;
        esito.dettaglio.clear();
        if (ferma)
            esito.dettaglio = u"printer-state stopped"_s;
        if (rifiuta)
            esito.dettaglio += (esito.dettaglio.isEmpty() ? u""_s : u", "_s)
                               + u"printer-is-accepting-jobs false"_s;
    }
    ippDelete(risposta);
    return esito;
}

// The job was refused: the cause in the user's words, the server's own text after it.
[[noreturn]] void erroreCups(const QString &stampante)
{
    const QString grezzo = QString::fromUtf8(cupsLastErrorString());
    EsitoCoda esito = statoCups(stampante);
    if (esito.stato == StatoCoda::Pronta) {
        vb::raise(ErrStampaCups, u"SistemaStampanti"_s,
                  u"Stampante "_s + stampante + u": lavoro non accettato ("_s + grezzo + u")"_s);
    }
    if (!grezzo.isEmpty())
        esito.dettaglio = grezzo;
    vb::raise(ErrStampaCups, u"SistemaStampanti"_s, TestoStatoCoda(stampante, esito));
}

// A destination with its information, released at the end of the scope.
struct Destinazione
{
    cups_dest_t *dest = nullptr;
    cups_dinfo_t *info = nullptr;
    explicit Destinazione(const QString &nome)
    {
        const QByteArray n = nome.toUtf8();
        dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, n.constData(), nullptr);
        if (dest)
            info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    }
    ~Destinazione()
    {
        if (info)
            cupsFreeDestInfo(info);
        if (dest)
            cupsFreeDests(1, dest);
    }
};

QList<VoceCassetto> valoriSupportati(const QString &stampante, const char *opzione)
{
    QList<VoceCassetto> voci;
    Destinazione d(stampante);
    if (!d.info)
        return voci;
    ipp_attribute_t *attr = cupsFindDestSupported(CUPS_HTTP_DEFAULT, d.dest, d.info, opzione);
    for (int i = 0; attr && i < ippGetCount(attr); ++i) {
        const char *parola = ippGetString(attr, i, nullptr);
        if (!parola)
            continue;
        const char *nome =
            cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, d.dest, d.info, opzione, parola);
        voci.append({QByteArray(parola), QString::fromUtf8(nome ? nome : parola)});
    }
    return voci;
}

class SistemaCups final : public SistemaStampanti
{
public:
    QList<VoceStampante> Elenco() override
    {
        cups_dest_t *dests = nullptr;
        const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        QList<VoceStampante> voci;
        for (int i = 0; i < n; ++i) {
            if (dests[i].instance)
                continue;
            const auto opzione = [&](const char *nome) {
                return cupsGetOption(nome, dests[i].num_options, dests[i].options);
            };
            const char *copie = opzione("copies-supported");
            voci.append({QString::fromUtf8(dests[i].name), dests[i].is_default != 0,
                         !copie || QByteArray(copie) != "1-1",
                         QString::fromUtf8(opzione("printer-make-and-model")),
                         QString::fromUtf8(opzione("device-uri"))});
        }
        cupsFreeDests(n, dests);
        return voci;
    }

    QList<VoceCassetto> Cassetti(const QString &stampante) override
    {
        return valoriSupportati(stampante, CUPS_MEDIA_SOURCE);
    }

    QList<VoceCassetto> TipiCarta(const QString &stampante) override
    {
        return valoriSupportati(stampante, CUPS_MEDIA);
    }

    EsitoCoda StatoDellaCoda(const QString &stampante) override { return statoCups(stampante); }

    void Invia(const QString &stampante, const QString &file, const QString &titolo,
               const OpzioniInvio &opzioni, bool grezzo) override
    {
        QFile documento(file);
        if (!documento.open(QIODevice::ReadOnly))
            vb::raise(75, u"SistemaStampanti"_s, file + u": "_s + documento.errorString());
        Destinazione d(stampante);
        if (!d.dest)
            erroreCups(stampante);
        int num = 0;
        cups_option_t *opts = nullptr;
        for (const auto &[nome, valore] : opzioni)
            num = cupsAddOption(nome.constData(), valore.constData(), num, &opts);
        const QByteArray t = titolo.toUtf8();
        int idLavoro = 0;
        const ipp_status_t stato = cupsCreateDestJob(CUPS_HTTP_DEFAULT, d.dest, d.info, &idLavoro,
                                                     t.constData(), num, opts);
        if (stato > IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED || idLavoro <= 0) {
            cupsFreeOptions(num, opts);
            erroreCups(stampante);
        }
        const char *formato = grezzo ? CUPS_FORMAT_RAW : CUPS_FORMAT_PDF;
        if (cupsStartDestDocument(CUPS_HTTP_DEFAULT, d.dest, d.info, idLavoro, t.constData(),
                                  formato, 0, nullptr, 1)
            != HTTP_STATUS_CONTINUE) {
            cupsFreeOptions(num, opts);
            cupsCancelDestJob(CUPS_HTTP_DEFAULT, d.dest, idLavoro);
            erroreCups(stampante);
        }
        cupsFreeOptions(num, opts);
        bool scritto = true;
        while (!documento.atEnd() && scritto) {
            const QByteArray blocco = documento.read(65536);
            scritto =
                cupsWriteRequestData(CUPS_HTTP_DEFAULT, blocco.constData(), size_t(blocco.size()))
                == HTTP_STATUS_CONTINUE;
        }
        const ipp_status_t fine = cupsFinishDestDocument(CUPS_HTTP_DEFAULT, d.dest, d.info);
        if (!scritto || fine > IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED)
            erroreCups(stampante);
    }
};

SistemaStampanti *installato = nullptr;

} // namespace

EsitoCoda SistemaStampanti::StatoDellaCoda(const QString &stampante)
{
    for (const VoceStampante &v : Elenco()) {
        if (v.nome.compare(stampante, Qt::CaseInsensitive) == 0)
            return {};
    }
    return {StatoCoda::Inesistente, QString()};
}

QString TestoStatoCoda(const QString &stampante, const EsitoCoda &esito)
{
    QString testo;
    switch (esito.stato) {
    case StatoCoda::Pronta:
        return QString();
    case StatoCoda::Inesistente:
        testo = u"Stampante "_s + stampante + u" inesistente"_s;
        break;
    case StatoCoda::Ferma:
        testo = u"Stampante "_s + stampante + u" ferma o non accetta lavori"_s;
        break;
    case StatoCoda::ServizioAssente:
        testo = u"Servizio di stampa (CUPS) non raggiungibile"_s;
        break;
    }
    if (!esito.dettaglio.isEmpty())
        testo += u" ("_s + esito.dettaglio + u")"_s;
    return testo;
}

std::unique_ptr<SistemaStampanti> CreaSistemaCups()
{
    return std::make_unique<SistemaCups>();
}

const QStringList &StampantiPdf()
{
    static const QStringList nomi{u"PDFCreator"_s, u"PDF995"_s};
    return nomi;
}

SistemaStampanti &SistemaStampantiCorrente()
{
    static const std::unique_ptr<SistemaStampanti> cups = CreaSistemaCups();
    return installato ? *installato : *cups;
}

void ImpostaSistemaStampanti(SistemaStampanti *sistema)
{
    installato = sistema;
}
