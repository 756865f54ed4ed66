#include "suite/print/lavoro/LavoroStampa.h"

#include "runtime/VbError.h"
#include "suite/messages/MessageService.h"
#include "suite/print/lavoro/FinestreStampa.h"
#include "suite/print/lavoro/FornitoreFinestreStampa.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "suite/print/lavoro/Stampante.h"
#include "suite/print/lavoro/ValoreVero.h"
#include "suite/print/motore/PaginaStampa.h"
#include "suite/print/sistema/SistemaStampanti.h"
#include "suite/print/uscite/Uscite.h"
#include "suite/print/uscite/UsciteFile.h"
#include "suite/util/Percorsi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <atomic>

using namespace Qt::StringLiterals;

namespace {

enum class Genere
{
    Nessuna,
    Stampante,
    Pdf,
    Anteprima,
    TestoFisso,
    File,
    Scartata,
};

// The output of a job whose save dialog was cancelled: its pages go nowhere.
class UscitaScartata final : public UscitaStampa
{
public:
    void Pagina(const PaginaStampa &) override {}
    void Chiudi() override {}
};

bool stampantePdf(const QString &nome)
{
    return StampantiPdf().contains(nome, Qt::CaseInsensitive);
}

// Decimal codes ("27,15") or, for any other text, its characters as bytes.
QByteArray codiceControllo(const QString &testo)
{
    static const QRegularExpression numeri(u"^\\s*\\d+([\\s,;]+\\d+)*\\s*$"_s);
    if (!numeri.match(testo).hasMatch())
        return testo.toLatin1();
    static const QRegularExpression separatori(u"[\\s,;]+"_s);
    QByteArray codici;
    for (const QString &n : testo.split(separatori, Qt::SkipEmptyParts))
        codici.append(char(n.toInt() & 0xFF));
    return codici;
}

} // namespace

struct LavoroStampa::Stato
{
    AnteprimaStampa *anteprima = nullptr;
    ProgressoStampa *progresso = nullptr;
    GrandezzaStampa *grandezza = nullptr;
    std::unique_ptr<Stampante> stampante;
    QString terminale;
    QString dirLavoro;
    QString idLavoro;
    QString sezione;
    OpzioniStampa *opzioni = nullptr;
    void *fornitore = nullptr;
    bool mostraMessaggi = false;
    QString stileEtichette, stileCampi;
    GeometriaLavoro geometria;
    double fatt = 1;
    int paginaCorrente = 0, pagineStampate = 0, paginaRichiesta = 0, ultimaSalvata = 0;
    bool memorizza = false;
    bool uscita = false;
    int interruzione = 0;
    bool annullata = false;
    QHash<QString, Variant> valori;  ///< by folded name
    QHash<QString, StileFont> fonts; ///< by folded name
    std::unique_ptr<UscitaStampa> uscitaCorrente;
    Genere genere = Genere::Nessuna;
    QString pdfFinale;
    QString fileConservato;

    Variant opzione(const QString &nome) const
    {
        return opzioni ? opzioni->ValoreOpzione(nome) : Variant();
    }
    bool attivaPdfAutom() const
    {
        return opzioni && opzioni->StaVid() == 0 && ValoreVero(opzione(u"PdfAutomAbil"_s))
               && stampantePdf(opzioni->NomeStampante())
               && !opzione(u"PdfNomeFile"_s).toString().isEmpty();
    }
    QString base() const { return dirLavoro + idLavoro; }
};

LavoroStampa::LavoroStampa()
    : d(std::make_unique<Stato>())
{
    static std::atomic<int> numero{0};
    d->idLavoro = u"L%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(++numero);
    DirLavoro(QDir::tempPath());
}

LavoroStampa::~LavoroStampa()
{
    // The windows hold the job they show: none may reach it once it is gone.
    if (FornitoreFinestreStampa *finestre = FornitoreFinestreStampa::installato())
        finestre->LavoroTerminato(this);
}

void LavoroStampa::FormAnteprima(AnteprimaStampa *a)
{
    d->anteprima = a;
}
AnteprimaStampa *LavoroStampa::FormAnteprima() const
{
    return d->anteprima;
}
void LavoroStampa::FormProgresso(ProgressoStampa *p)
{
    d->progresso = p;
}
ProgressoStampa *LavoroStampa::FormProgresso() const
{
    return d->progresso;
}
void LavoroStampa::FormGrandezza(GrandezzaStampa *g)
{
    d->grandezza = g;
}
GrandezzaStampa *LavoroStampa::FormGrandezza() const
{
    return d->grandezza;
}
Stampante *LavoroStampa::StampanteLavoro() const
{
    return d->stampante.get();
}
void LavoroStampa::StampanteLavoro(const Stampante &s)
{
    d->stampante = std::make_unique<Stampante>(s);
}

void LavoroStampa::TerminaleLavoro(const QString &t)
{
    d->terminale = t;
}
QString LavoroStampa::TerminaleLavoro() const
{
    return d->terminale;
}
void LavoroStampa::DirLavoro(const QString &cartella)
{
    d->dirLavoro = QDir::fromNativeSeparators(cartella);
    if (!d->dirLavoro.endsWith(u'/'))
        d->dirLavoro += u'/';
}
QString LavoroStampa::DirLavoro() const
{
    return d->dirLavoro;
}
QString LavoroStampa::IdLavoro() const
{
    return d->idLavoro;
}
void LavoroStampa::Sezione(const QString &s)
{
    d->sezione = s;
}
QString LavoroStampa::Sezione() const
{
    return d->sezione;
}
void LavoroStampa::Opzioni(OpzioniStampa *o)
{
    d->opzioni = o;
    // The preview keeps its pages as the options ask ("Memorizza pagine").
    if (o)
        d->memorizza = o->MemVid() != 0;
}
OpzioniStampa *LavoroStampa::Opzioni() const
{
    return d->opzioni;
}
void LavoroStampa::FornitoreDati(void *f)
{
    d->fornitore = f;
}

void LavoroStampa::MostraMessaggi(bool v)
{
    d->mostraMessaggi = v;
}
bool LavoroStampa::MostraMessaggi() const
{
    return d->mostraMessaggi;
}
void LavoroStampa::StileEtichette(const QString &s)
{
    d->stileEtichette = s;
}
QString LavoroStampa::StileEtichette() const
{
    return d->stileEtichette;
}
void LavoroStampa::StileCampi(const QString &s)
{
    d->stileCampi = s;
}
QString LavoroStampa::StileCampi() const
{
    return d->stileCampi;
}

void LavoroStampa::MrSin(double v)
{
    d->geometria.MrSin = v;
}
double LavoroStampa::MrSin() const
{
    return d->geometria.MrSin;
}
void LavoroStampa::MrDes(double v)
{
    d->geometria.MrDes = v;
}
double LavoroStampa::MrDes() const
{
    return d->geometria.MrDes;
}
void LavoroStampa::MrAlt(double v)
{
    d->geometria.MrAlt = v;
}
double LavoroStampa::MrAlt() const
{
    return d->geometria.MrAlt;
}
void LavoroStampa::MrBas(double v)
{
    d->geometria.MrBas = v;
}
double LavoroStampa::MrBas() const
{
    return d->geometria.MrBas;
}
void LavoroStampa::Fatt(double v)
{
    d->fatt = v;
}
double LavoroStampa::Fatt() const
{
    return d->fatt;
}
void LavoroStampa::Dx(double v)
{
    d->geometria.Dx = v;
}
void LavoroStampa::Dy(double v)
{
    d->geometria.Dy = v;
}
void LavoroStampa::Interl(double v)
{
    d->geometria.Interl = v;
}
void LavoroStampa::ForzaVert(int v)
{
    d->geometria.ForzaVert = v;
}

int LavoroStampa::PaginaCorrente() const
{
    return d->paginaCorrente;
}
void LavoroStampa::PaginaCorrente(int p)
{
    d->paginaCorrente = p;
}
int LavoroStampa::PagineStampate() const
{
    return d->pagineStampate;
}
int LavoroStampa::PaginaRichiesta() const
{
    return d->paginaRichiesta;
}
void LavoroStampa::PaginaRichiesta(int p)
{
    d->paginaRichiesta = p;
}
int LavoroStampa::UltimaPaginaSalvata() const
{
    return d->ultimaSalvata;
}
void LavoroStampa::UltimaPaginaSalvata(int p)
{
    d->ultimaSalvata = p;
}
bool LavoroStampa::MemorizzaPagine() const
{
    return d->memorizza;
}
void LavoroStampa::MemorizzaPagine(bool v)
{
    d->memorizza = v;
}
void LavoroStampa::Uscita(bool v)
{
    d->uscita = v;
}
bool LavoroStampa::Uscita() const
{
    return d->uscita;
}

void LavoroStampa::Interruzione(int richiesta)
{
    d->interruzione = richiesta;
}
int LavoroStampa::Interruzione() const
{
    return d->interruzione;
}
bool LavoroStampa::Interrotta() const
{
    return d->interruzione != 0;
}
bool LavoroStampa::Annullata() const
{
    return d->annullata || d->interruzione != 0;
}

void LavoroStampa::FontAdd(const QString &psNome, const FontPersonale &f)
{
    d->fonts.insert(psNome.toCaseFolded(),
                    StileFont{f.Name, f.Size, f.Bold, f.Italic, f.Underline, f.Strikethrough});
}

bool LavoroStampa::FontNominato(const QString &nome, StileFont &font) const
{
    // The engine asks for the default fonts of labels and fields by these names: they are the
    // fonts named by the job's styles, when FontAdd holds them.
    QString chiave = nome;
    if (nome.compare(u"StileEtichette"_s, Qt::CaseInsensitive) == 0)
        chiave = d->stileEtichette;
    else if (nome.compare(u"StileCampi"_s, Qt::CaseInsensitive) == 0)
        chiave = d->stileCampi;
    const auto it = d->fonts.constFind(chiave.toCaseFolded());
    if (it == d->fonts.constEnd())
        return false;
    font = *it;
    return true;
}

GeometriaLavoro LavoroStampa::Geometria() const
{
    GeometriaLavoro g = d->geometria;
    if (d->opzioni) {
        g.FisColonne = d->opzioni->FisColonne();
        g.FisRighe = d->opzioni->FisRighe();
    }
    return g;
}

void LavoroStampa::ImpostaValoreLavoro(const QString &nome, int, const Variant &valore)
{
    d->valori.insert(nome.toCaseFolded(), valore);
}

void LavoroStampa::LeggiValoreLavoro(const QString &nome, int, Variant &valore)
{
    if (nome.compare(u"AttivaPdfAutom"_s, Qt::CaseInsensitive) == 0)
        valore = Variant(d->attivaPdfAutom());
    else
        valore = d->valori.value(nome.toCaseFolded());
}

void LavoroStampa::AggiungiPagina(const PaginaStampa &pagina)
{
    const int da = int(d->opzione(u"PaginaDa"_s).toDoubleOr0());
    if (pagina.numero < da)
        return;
    try {
        if (!d->uscitaCorrente)
            apriUscita();
        d->uscitaCorrente->Pagina(pagina);
    } catch (...) {
        d->annullata = true;
        d->uscitaCorrente.reset();
        throw;
    }
}

void LavoroStampa::FineDocumento()
{
    if (d->uscitaCorrente)
        d->uscitaCorrente->FineDocumento();
}

void LavoroStampa::apriUscita()
{
    OpzioniStampa vuote;
    const OpzioniStampa &o = d->opzioni ? *d->opzioni : vuote;
    SistemaStampanti &sistema = SistemaStampantiCorrente();
    const QString titolo = d->opzione(u"StampaCaption"_s).toString();
    d->pdfFinale.clear();
    switch (o.StaVid()) {
    case 1: {
        // The preview shows this job from its first page on.
        if (d->anteprima)
            d->anteprima->ImpostaLavoro(this);
        UscitaAnteprima::Stato s;
        s.fatt = [this] { return d->fatt; };
        s.memorizza = [this] { return d->memorizza; };
        s.fermata = [this] { return d->uscita || d->interruzione == 2; };
        s.mostrata = [this](int n) { d->pagineStampate = d->paginaCorrente = n; };
        s.richiesta = [this] { return d->paginaRichiesta; };
        d->uscitaCorrente = std::make_unique<UscitaAnteprima>(d->anteprima, std::move(s));
        d->genere = Genere::Anteprima;
        return;
    }
    case 2: {
        // A name without a folder goes into the options' default folder.
        QString percorso = percorsi::locale(o.FileName());
        if (!percorsi::assoluto(percorso) && !o.PathDefault().isEmpty())
            percorso = percorsi::unisci(percorsi::locale(o.PathDefault()), percorso);
        if (o.FileForm() == 2) {
            d->uscitaCorrente = std::make_unique<UscitaXlsx>(percorso);
        } else {
            UscitaDelimitata::Impostazioni imp;
            imp.percorso = percorso;
            imp.formato = o.FileForm();
            imp.separatore = o.SepCampi().isEmpty() ? u"\t"_s : o.SepCampi();
            imp.delimitatore = o.DelimStr();
            imp.numeriSenzaFormato = o.NumNoForm();
            imp.separatoreFinale = o.RadSepCampo();
            d->uscitaCorrente = std::make_unique<UscitaDelimitata>(imp);
        }
        d->genere = Genere::File;
        return;
    }
    case 3: {
        UscitaTestoFisso::Impostazioni imp;
        imp.righeAlto = o.FisMrAlt();
        imp.colonne = o.FisColonne() > 0 ? o.FisColonne() : 80;
        if (o.FisUtilComp()) {
            imp.codiceInizio = codiceControllo(o.FisCodIniComp());
            imp.codiceFine = codiceControllo(o.FisCodFinComp());
        }
        imp.stampante = o.FisStampante();
        imp.destinazione = o.FisFileName();
        const QString codifica = d->opzione(u"FisCodifica"_s).toString();
        if (!codifica.isEmpty())
            imp.codifica = codifica;
        imp.spool = d->base() + u".spool.txt"_s;
        imp.titolo = titolo;
        d->uscitaCorrente = std::make_unique<UscitaTestoFisso>(imp, sistema);
        d->genere = Genere::TestoFisso;
        return;
    }
    default:
        break;
    }

    // A virtual PDF printer never reaches the printing system: the PDF is written here.
    const QString nome = o.NomeStampante().isEmpty() && d->stampante
                             ? d->stampante->NomeDispositivo()
                             : o.NomeStampante();
    if (d->attivaPdfAutom() || stampantePdf(nome)) {
        QString percorso = d->opzione(u"PdfNomeFile"_s).toString();
        if (!d->attivaPdfAutom()) {
            // Without the automation the user names the file, as the virtual printer would ask.
            RichiestaFile richiesta;
            richiesta.titolo = u"Salva PDF"_s;
            richiesta.filtro = u"File PDF (*.pdf)|*.pdf"_s;
            richiesta.cartellaIniziale = d->dirLavoro;
            richiesta.nomeFile = percorso.isEmpty() ? d->idLavoro + u".pdf"_s : percorso;
            const RispostaFile risposta = MessageService::attivo().salvaFile(richiesta);
            if (risposta.annullata()) {
                d->annullata = true;
                d->genere = Genere::Scartata;
                d->uscitaCorrente = std::make_unique<UscitaScartata>();
                return;
            }
            percorso = risposta.primo();
        }
        d->uscitaCorrente = std::make_unique<UscitaPdf>(percorso);
        d->genere = Genere::Pdf;
        d->pdfFinale = percorso;
        return;
    }

    InvioStampante invio;
    invio.coda = nome;
    if (invio.coda.isEmpty()) {
        for (const VoceStampante &v : sistema.Elenco()) {
            if (v.predefinita)
                invio.coda = v.nome;
        }
    }
    if (invio.coda.isEmpty())
        vb::raise(ErrStampaSenzaCoda, u"LavoroStampa"_s, u"Nessuna stampante disponibile"_s);
    invio.titolo = titolo.isEmpty() ? d->idLavoro : titolo;
    const int copie = d->stampante ? d->stampante->Copie() : 1;
    invio.opzioni.append({QByteArray("copies"), QByteArray::number(std::max(1, copie))});
    const int cassetto = int(d->opzione(u"NumCassetto"_s).toDoubleOr0());
    if (cassetto > 0) {
        const QList<VoceCassetto> cassetti = sistema.Cassetti(invio.coda);
        if (cassetto <= cassetti.size())
            invio.opzioni.append({QByteArray("media-source"), cassetti.at(cassetto - 1).parola});
    }
    const int carta = int(d->opzione(u"NumTipoCarta"_s).toDoubleOr0());
    if (carta > 0) {
        const QList<VoceCassetto> tipi = sistema.TipiCarta(invio.coda);
        if (carta <= tipi.size())
            invio.opzioni.append({QByteArray("media"), tipi.at(carta - 1).parola});
    }
    invio.opzioni.append({QByteArray("print-scaling"), QByteArray("none")});
    invio.opzioni.append({QByteArray("fit-to-page"), QByteArray("false")});
    d->uscitaCorrente =
        std::make_unique<UscitaStampante>(d->base() + u".spool.pdf"_s, invio, sistema);
    d->genere = Genere::Stampante;
}

void LavoroStampa::chiudiUscita(bool fineLavoro)
{
    if (!d->uscitaCorrente)
        return;
    // The preview stays open across the invoices of a run.
    if (d->genere == Genere::Anteprima && !fineLavoro)
        return;
    std::unique_ptr<UscitaStampa> uscita = std::move(d->uscitaCorrente);
    d->fileConservato.clear();
    try {
        uscita->Chiudi();
    } catch (...) {
        d->annullata = true;
        d->fileConservato = uscita->FileConservato();
        throw;
    }
    if (const QStringList avvisi = uscita->Avvisi(); !avvisi.isEmpty())
        msgCom(u"Valori scritti in modo diverso nel file:\r\n"_s + avvisi.join(u"\r\n"_s),
               u"&Ok"_s);
    if (d->genere == Genere::Pdf) {
        d->valori.insert(u"finepdfautom"_s, Variant(true));
        if (d->attivaPdfAutom() && ValoreVero(d->opzione(u"EmailInvia"_s)))
            inviaEmail(d->pdfFinale);
        const QList<Variant> par =
            d->opzioni ? d->opzioni->ListaOpzione(u"PdfAutomImpPar"_s) : QList<Variant>();
        if (par.size() > 3 && par.at(3).toString().compare(u"S"_s, Qt::CaseInsensitive) == 0)
            QProcess::startDetached(u"xdg-open"_s, {d->pdfFinale});
    }
}

void LavoroStampa::FineStampa()
{
    chiudiUscita(false);
}

void LavoroStampa::ChiudiLavoro()
{
    chiudiUscita(true);
}

QString LavoroStampa::FileConservato() const
{
    return d->fileConservato;
}

QString LavoroStampa::ControllaDestinazione() const
{
    if (!d->opzioni)
        return QString();
    const OpzioniStampa &o = *d->opzioni;
    SistemaStampanti &sistema = SistemaStampantiCorrente();
    switch (o.StaVid()) {
    case 1:
        return QString();
    case 2: {
        if (o.FileName().trimmed().isEmpty())
            return u"Stampa su file senza nome del file: indicare il \"File di stampa\" nella "
                   "scelta della stampa (impostazione FileName)"_s;
        QString percorso = percorsi::locale(o.FileName());
        if (!percorsi::assoluto(percorso) && !o.PathDefault().isEmpty())
            percorso = percorsi::unisci(percorsi::locale(o.PathDefault()), percorso);
        return ControllaFileScrivibile(percorso);
    }
    case 3:
        if (o.FisFileName().trimmed().isEmpty())
            return o.FisStampante()
                       ? u"Stampa a modulo continuo senza stampante: sceglierla nella scelta "
                         "della stampa (impostazione FisFileName)"_s
                       : u"Stampa a modulo continuo senza nome del file: indicarlo nella scelta "
                         "della stampa (impostazione FisFileName)"_s;
        if (o.FisStampante())
            return TestoStatoCoda(o.FisFileName(), sistema.StatoDellaCoda(o.FisFileName()));
        return ControllaFileScrivibile(o.FisFileName());
    default:
        break;
    }
    const QString nome = o.NomeStampante().isEmpty() && d->stampante
                             ? d->stampante->NomeDispositivo()
                             : o.NomeStampante();
    // A virtual PDF printer writes its file here; its folder is the caller's to check.
    if (stampantePdf(nome))
        return QString();
    QString coda = nome;
    if (coda.isEmpty()) {
        for (const VoceStampante &v : sistema.Elenco()) {
            if (v.predefinita)
                coda = v.nome;
        }
    }
    if (coda.isEmpty())
        return u"Nessuna stampante disponibile: nessuna stampante scelta e nessuna "
               "stampante predefinita"_s;
    return TestoStatoCoda(coda, sistema.StatoDellaCoda(coda));
}

QString ControllaCartellaScrivibile(const QString &cartella)
{
    const QString c = QDir::cleanPath(percorsi::locale(cartella));
    if (c.isEmpty() || c == u"."_s)
        return u"Manca la cartella di destinazione della stampa"_s;
    // Written for real: permissions alone do not tell a read-only disk or a folder that
    // cannot be made.
    if (QDir().mkpath(c)) {
        QTemporaryFile prova(c + u"/.prova-XXXXXX"_s);
        if (prova.open())
            return QString();
    }
    return u"Impossibile scrivere nella cartella "_s + c;
}

QString ControllaFileScrivibile(const QString &percorso)
{
    const QString locale = percorsi::locale(percorso);
    if (QFileInfo(locale).isDir())
        return u"Il nome del file di destinazione della stampa indica una cartella: "_s + locale;
    return ControllaCartellaScrivibile(QFileInfo(locale).absolutePath());
}
