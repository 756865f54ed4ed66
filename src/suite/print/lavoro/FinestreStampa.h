#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class LavoroStampa;

/// The screen preview (FrmVStampa) as the job drives it: one page at a time, then Continua,
/// which runs the window's events until the user asks for another page or leaves.
class AnteprimaStampa
{
public:
    virtual ~AnteprimaStampa() = default;
    /// The page drawn at the preview's scale, and its size in twips at that scale.
    virtual void MostraPagina(const QImage &immagine, QSize twips) = 0;
    virtual void ScriviMessaggio(const QString &testo) = 0;
    virtual void AbilitaFrecce(bool prima, bool precedente, bool successiva, bool ultima) = 0;
    virtual void Continua() = 0;
    /// The job shown (ogStampa): the print run hands each new job over and releases it with
    /// nullptr at the end of a run.
    virtual void ImpostaLavoro(LavoroStampa *lavoro) = 0;
};

/// The print-in-progress window (frmStampaInCorso): its title, its labels ("LblPag"), the job
/// whose Interruzione its stop button sets, and the question for the e-mail login.
class ProgressoStampa
{
public:
    virtual ~ProgressoStampa() = default;
    virtual void ImpostaTitolo(const QString &titolo) = 0;
    virtual void ImpostaEtichetta(const QString &nome, const QString &testo) = 0;
    virtual void MostraEtichetta(const QString &nome, bool visibile) = 0;
    virtual void ImpostaLavoro(LavoroStampa *lavoro) = 0;
    /// Asks the e-mail login and password; false when the user gave them up.
    virtual bool ChiediEmailLogPwd() = 0;
};

/// The preview size dialog (frmVStaPar); the job only keeps it.
class GrandezzaStampa
{
public:
    virtual ~GrandezzaStampa() = default;
};
