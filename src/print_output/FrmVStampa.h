#pragma once

#include "suite/print/lavoro/FinestreStampa.h"
#include "ui_common/FormContratto.h"
#include "ui_common/tastiera.h"

#include <QImage>
#include <QList>
#include <QMargins>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

class QEventLoop;
class QLabel;
class QPushButton;
class QScrollBar;
class QToolButton;

/// "Visualizzazione Stampa", the screen preview: the print job draws one page at a time into
/// the page picture (PicSec) and waits in Continua until the user asks for another page or
/// leaves. The window adds the viewport with its scroll bars, the four arrows (imaMuovi 1
/// first, 2 previous, 3 next, 4 last), the page number and, while the job's MemorizzaPagine is
/// on, the shown pages kept as files "stem.001", "stem.002" ... (PNG) so that the user can go
/// back to them. Every measure is in twips. Closing is refused while a print run is in progress.
class FrmVStampa final : public FormContratto, public AnteprimaStampa, public GestoreTastiForm
{
    Q_OBJECT

public:
    explicit FrmVStampa(QWidget *parent = nullptr);
    ~FrmVStampa() override;

    /// The job shown, nullptr between runs.
    LavoroStampa *ogStampa() const { return m_lavoro; }
    /// Takes a new job: its page files get a new stem (the previous stem's files are deleted),
    /// its page state starts at page 1 and the first page of its range is read ("PaginaDa").
    /// nullptr only releases the job held.
    void ogStampa(LavoroStampa *pgStampa);
    /// True from loading to unloading.
    bool obAttivo = false;

    /// Waits, with the window's events running, until the next page is asked for or the user
    /// pressed ComEsci. Returns at once when ComEsci was pressed before.
    void Continua() override;
    /// Waiting for the user: in Continua, or with no print run in progress.
    bool InAttesaUtente() const override;
    /// Each arrow's picture: enabled, or the same arrow greyed.
    void SistImgFrecce();

    void MostraPagina(const QImage &immagine, QSize twips) override;
    void ScriviMessaggio(const QString &testo) override;
    void AbilitaFrecce(bool prima, bool precedente, bool successiva, bool ultima) override;
    void ImpostaLavoro(LavoroStampa *lavoro) override { ogStampa(lavoro); }

    /// Lays the viewport, the page and the scroll bars out in the window.
    void DisponiAnteprima();
    void ComEsci_Click();
    void imaMuovi_Click(int Index);
    void hscPosOri_Change(int valore);
    void vscPosVert_Change(int valore);
    void Form_KeyDown(int &KeyCode, int &Shift) override;
    void Form_KeyPress(int &KeyAscii) override;

    /// The stem of the current job's page files ("" before a job), and the file of page n.
    QString RadiceFile() const { return msRadiceFile; }
    QString FilePagina(int n) const;
    /// The image the page picture shows (null when cleared).
    QImage ImmaginePagina() const { return m_immagine; }

    /// Where the window's inside goes so that the whole window, its frame (title bar and
    /// borders) included, lies in the screen's free area: no wider nor higher than that area,
    /// as high as all of it with tuttaAltezza, moved in where it would stick out.
    static QRect GeometriaNelloSchermo(const QRect &interno, const QMargins &cornice,
                                       const QRect &libero, bool tuttaAltezza);

protected:
    void Form_Load() override;
    void Form_Unload(qint16 &Cancel) override;
    void resizeEvent(QResizeEvent *event) override;
    /// The wheel scrolls the page: down and up, across with Shift or a sideways wheel.
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *oggetto, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class PaginaImmagine;

    void creaControlli(); // FrmVStampa.cpp: controls, layout, waiting and leaving
    /// The window within the screen's free area (GeometriaNelloSchermo), as high as all of it
    /// with tuttaAltezza.
    void adattaAlloSchermo(bool tuttaAltezza);
    /// Moves the page by the wheel's turn; false when there is no bar to move.
    bool scorriConRotella(QWheelEvent *event);
    void posizionaPagina(double left, double top);
    void dimensionaPagina(double width, double height);
    void mostraNumero(int pagina);
    /// The page picture shows the image (a null one clears it).
    void mostraImmagine(const QImage &immagine);
    /// Shows page n from its file (FrmVStampa_pagine.cpp: page files and navigation).
    void mostraDaFile(int n);
    /// Navigation: every step after the scroll bars' reset; errors rise to imaMuovi_Click.
    void muovi(int Index);
    /// A page file could not be written or read: keeping pages is switched off.
    void disabilitaMemorizzazione();
    void fineAttesa();
    bool stampaTerminata() const;

    LavoroStampa *m_lavoro = nullptr;
    QString msRadiceFile;
    int miPaginaDa = 0;
    bool mbProsegui = false;
    bool mbEsci = false;
    QEventLoop *m_attesa = nullptr;

    QImage m_immagine;    ///< what the page picture shows
    QImage m_paginaNuova; ///< the newest page the job drew
    double m_secLeft = 0, m_secTop = 0, m_secWidth = 0, m_secHeight = 0; ///< twips

    QWidget *PicTasti = nullptr;
    QPushButton *ComEsci = nullptr;
    QList<QToolButton *> imaMuovi; ///< 1..4 at 0..3
    QLabel *labPage = nullptr;
    QLabel *LabMsg = nullptr;
    QWidget *PicPrinc = nullptr;
    PaginaImmagine *PicSec = nullptr;
    QScrollBar *hscPosOri = nullptr;
    QScrollBar *vscPosVert = nullptr;
    QList<QPixmap> ImlFrecce; ///< pictures 1..8 at 0..7
};

/// The program's preview: the instance there is, nullptr when none.
FrmVStampa *IstanzaVStampa();
/// The program's preview, created (not loaded) when there is none.
FrmVStampa &FormVStampa();
