#include "startup/frmConn.h"

#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "startup/configurazione.h"
#include "ui_common/StatoFinestre.h"
#include "ui_common/chiusuraPrg.h"
#include "ui_common/impostaForm.h"
#include "ui_common/ridimensiona.h"
#include "ui_common/segnalaErroreMenu.h"
#include "ui_common/twips.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

QLabel *etichetta(QWidget *finestra, const QString &nome, const QString &testo, const QRectF &twips)
{
    auto *label = new QLabel(testo, finestra);
    label->setObjectName(nome);
    label->setGeometry(twipsToPixels(twips));
    return label;
}

QLabel *immagine(QWidget *finestra, const QString &nome, QStyle::StandardPixmap icona,
                 const QRectF &twips)
{
    QLabel *label = etichetta(finestra, nome, QString(), twips);
    const QRect r = label->geometry();
    label->setPixmap(finestra->style()->standardIcon(icona).pixmap(r.width(), r.height()));
    return label;
}

/// The connection window of the screen, for the database openings.
class FinestraConnessioneSchermo final : public FinestraConnessione
{
public:
    void Mostra(const QString &caption) override
    {
        frmConn &finestra = FormConnessione();
        finestra.Carica();
        finestra.show();
        finestra.setWindowTitle(caption);
        finestra.repaint();
    }

    void ImpostaNomeDb(const QString &nome) override
    {
        if (auto *finestra = qobject_cast<frmConn *>(Finestre().ofrmConn.data()))
            finestra->txtNomeDb()->setText(nome);
    }

    void Chiudi() override { ChiudiFormConnessione(); }
};

/// The connection window as the notice that a main window is loading.
class AvvisoCaricamentoSchermo final : public AvvisoCaricamento
{
public:
    void mostra(const QString &titolo, const QString &testo) override
    {
        MostraVersioneConn(true, false);
        frmConn &finestra = FormConnessione();
        finestra.show();
        finestra.setWindowTitle(titolo);
        finestra.txtNomeDb()->setText(testo);
        finestra.repaint();
    }

    void chiudi() override { ChiudiFormConnessione(); }
};

} // namespace

frmConn::frmConn(QWidget *parent)
    : FormContratto(u"frmConn"_s, parent)
{
    setWindowTitle(u"Connessione al database"_s);
    setFixedSize(twipsToPixelsX(5400), twipsToPixelsY(2700));
    m_imgLogo = immagine(this, u"imgLogo"_s, QStyle::SP_ComputerIcon, QRectF(240, 240, 720, 720));
    m_labTitolo = etichetta(this, u"labTitolo"_s, u"Morvelant"_s, QRectF(1200, 240, 3960, 495));
    QFont titolo = CarattereScalato(m_labTitolo->font(), 1.5);
    titolo.setBold(true);
    m_labTitolo->setFont(titolo);
    m_labVersione =
        etichetta(this, u"labVersione"_s, u"Versione 9.99"_s, QRectF(1200, 840, 3960, 285));
    m_LabDataVer =
        etichetta(this, u"LabDataVer"_s, u"del 06/11/1998"_s, QRectF(1200, 1140, 3960, 285));
    m_imgAccess =
        immagine(this, u"imgAccess"_s, QStyle::SP_DriveHDIcon, QRectF(240, 1680, 480, 480));
    m_imgOracle =
        immagine(this, u"imgOracle"_s, QStyle::SP_DriveNetIcon, QRectF(240, 1680, 480, 480));
    m_imgOracle->hide();
    m_txtNomeDb = new QLineEdit(this);
    m_txtNomeDb->setObjectName(u"txtNomeDb"_s);
    m_txtNomeDb->setReadOnly(true);
    m_txtNomeDb->setGeometry(twipsToPixels(QRectF(840, 1740, 4320, 315)));
}

void frmConn::Form_Load()
{
    if (const QScreen *schermo = QGuiApplication::primaryScreen()) {
        const QRect area = schermo->geometry();
        move(area.left() + (area.width() - width()) / 2,
             area.top() + (area.height() - height()) / 2);
    }
    impostaLoadOk(1);
}

void frmConn::Form_Unload(qint16 &Cancel)
{
    Q_UNUSED(Cancel);
    if (Finestre().ofrmConn == this)
        Finestre().ofrmConn = nullptr;
}

frmConn &FormConnessione()
{
    StatoFinestre &finestre = Finestre();
    if (auto *finestra = qobject_cast<frmConn *>(finestre.ofrmConn.data());
        finestra != nullptr && !finestra->Distrutta())
        return *finestra;
    auto *finestra = new frmConn();
    finestre.ofrmConn = finestra;
    return *finestra;
}

void MostraVersioneConn(bool pbCarica, bool pbMostraAccess)
{
    frmConn &finestra = FormConnessione();
    if (pbCarica)
        finestra.Carica();
    finestra.labTitolo()->setVisible(true);
    finestra.labVersione()->setText(u"Versione "_s + LeggiValoreMenu(u"Versione"_s).toText());
    finestra.labVersione()->setVisible(true);
    finestra.LabDataVer()->setText(u"del "_s + LeggiValoreMenu(u"DataVersione"_s).toText());
    finestra.LabDataVer()->setVisible(true);
    finestra.imgLogo()->setVisible(true);
    finestra.imgAccess()->setVisible(pbMostraAccess);
}

void InstallaFinestreAvvio()
{
    static FinestraConnessioneSchermo connessione;
    static AvvisoCaricamentoSchermo avviso;
    AvvisoCaricamento::installa(&avviso);
    StatoProgramma &stato = Programma();
    stato.ogFinestraConnessione = &connessione;
    stato.ChiusuraFatale = [](bool pbRilascia) { FineProgramma(pbRilascia); };
}
