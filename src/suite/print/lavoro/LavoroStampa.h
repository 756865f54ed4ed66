#pragma once

#include "runtime/Variant.h"
#include "suite/print/lavoro/FontPersonale.h"

#include <QString>

#include <memory>

class AnteprimaStampa;
class GrandezzaStampa;
class OpzioniStampa;
class ProgressoStampa;
class Stampante;
struct PaginaStampa;
struct StileFont;

/// The job's geometry as the layout engine reads it when it opens a page: margins in mm, the
/// scale factors of x and y, the points added between wrapped lines, the portrait switch and
/// the page of fixed-pitch models that give no size of their own.
struct GeometriaLavoro
{
    double MrSin = 0;
    double MrDes = 0;
    double MrAlt = 0;
    double MrBas = 0;
    double Dx = 1;
    double Dy = 1;
    double Interl = 0;
    int ForzaVert = 0;
    int FisColonne = 80;
    int FisRighe = 66;
};

/// One print job: the pages the layout engine (MotoreModuli) hands it go to the output its
/// options choose at the first page (printer, PDF, preview or fixed-pitch text), with the job's
/// windows, identity, geometry, preview state, interruption and named values. Output errors are
/// raised from the call that wrote: 75 path or file, 61 disk full, 30201 the printing system,
/// 30202 no queue. The engine's calls are virtual so that tests can record the pages instead.
class LavoroStampa : public LavoroStampaFont
{
public:
    LavoroStampa();
    ~LavoroStampa() override;

    // Windows, not owned.
    void FormAnteprima(AnteprimaStampa *anteprima);
    AnteprimaStampa *FormAnteprima() const;
    void FormProgresso(ProgressoStampa *progresso);
    ProgressoStampa *FormProgresso() const;
    void FormGrandezza(GrandezzaStampa *grandezza);
    GrandezzaStampa *FormGrandezza() const;
    /// The job's own copy of the current printer.
    Stampante *StampanteLavoro() const;
    void StampanteLavoro(const Stampante &stampante);

    // Identity.
    void TerminaleLavoro(const QString &terminale);
    QString TerminaleLavoro() const;
    /// The work folder, always ending in "/".
    void DirLavoro(const QString &cartella);
    QString DirLavoro() const;
    /// "L" & process id & "_" & the job's number in the process.
    QString IdLavoro() const;
    void Sezione(const QString &sezione);
    QString Sezione() const;
    /// The options, not owned; none reads as nullptr. Options given set MemorizzaPagine from
    /// their MemVid.
    void Opzioni(OpzioniStampa *opzioni);
    OpzioniStampa *Opzioni() const;
    /// The data provider, not owned; the job makes no call on it.
    void FornitoreDati(void *fornitore);

    // Behaviour.
    void MostraMessaggi(bool valore);
    bool MostraMessaggi() const;
    void StileEtichette(const QString &stile);
    QString StileEtichette() const;
    void StileCampi(const QString &stile);
    QString StileCampi() const;

    // Geometry: margins in mm, preview factor, scale, points between lines, portrait switch.
    void MrSin(double v);
    double MrSin() const;
    void MrDes(double v);
    double MrDes() const;
    void MrAlt(double v);
    double MrAlt() const;
    void MrBas(double v);
    double MrBas() const;
    void Fatt(double v);
    double Fatt() const;
    void Dx(double v);
    void Dy(double v);
    void Interl(double v);
    void ForzaVert(int v);

    // Preview pages.
    int PaginaCorrente() const;
    void PaginaCorrente(int pagina);
    int PagineStampate() const;
    int PaginaRichiesta() const;
    void PaginaRichiesta(int pagina);
    int UltimaPaginaSalvata() const;
    void UltimaPaginaSalvata(int pagina);
    bool MemorizzaPagine() const;
    void MemorizzaPagine(bool valore);
    void Uscita(bool valore);
    bool Uscita() const;

    /// 0; 1 the stop button; 2 the user left the preview. Not 0 makes the job Interrotta and
    /// Annullata; the pages laid out before are still output.
    void Interruzione(int richiesta);
    int Interruzione() const;
    /// True once an output failed or the user cancelled.
    bool Annullata() const;

    /// Ends the output of one invoice: submits the printer's spool, puts the PDF in place and,
    /// with the automatic PDF and "EmailInvia", sends it by e-mail ("EmailStato", "EmailError",
    /// "EmailErr"; a missing login asks FormProgresso's ChiediEmailLogPwd).
    void FineStampa();
    /// Ends the job: as FineStampa, and the preview shows "Stampa Terminata" without waiting.
    void ChiudiLavoro();
    /// The document kept on disk when the last FineStampa or ChiudiLavoro could not hand it to
    /// the printer; "" otherwise.
    QString FileConservato() const;

    /// Whether the destination of the options can take the job now, before anything is laid
    /// out: the queue exists and accepts jobs, a file destination has its name and a folder
    /// where it can be written. "" when it can; otherwise the reason, in the user's words,
    /// naming the printer, folder or setting. A job without options has nothing to check.
    virtual QString ControllaDestinazione() const;

    /// Keeps a custom font under its name ("FFPers-§-01"); models and the label and field
    /// styles may name it.
    void FontAdd(const QString &psNome, const FontPersonale &font) override;

    // What the layout engine asks of the job.
    virtual GeometriaLavoro Geometria() const;
    /// A finished page; output errors are raised from here (75, 61, 30201, 30202).
    virtual void AggiungiPagina(const PaginaStampa &pagina);
    /// The end of a document (a copy of an invoice).
    virtual void FineDocumento();
    /// True once the user asked the job to stop.
    virtual bool Interrotta() const;
    /// Named values, names without regard to case; a name never written reads as Empty.
    virtual void ImpostaValoreLavoro(const QString &nome, int tipo, const Variant &valore);
    virtual void LeggiValoreLavoro(const QString &nome, int tipo, Variant &valore);
    /// The font the job holds under that name (FontAdd: "FFPers-§-01", ...); false when none.
    virtual bool FontNominato(const QString &nome, StileFont &font) const;

private:
    void apriUscita();
    void chiudiUscita(bool fineLavoro);
    void inviaEmail(const QString &pdf); // LavoroStampa_email.cpp

    struct Stato;
    std::unique_ptr<Stato> d;
};

/// "" when a file can be written in the folder (made when missing), tried for real; otherwise
/// the reason naming the folder.
QString ControllaCartellaScrivibile(const QString &cartella);
/// The same for the folder of a file path, which must not name a folder itself.
QString ControllaFileScrivibile(const QString &percorso);
