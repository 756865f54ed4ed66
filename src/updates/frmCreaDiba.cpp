/*
 * Builds the production window by hand, with positions given in twips and converted to pixels. One
 * shared instance is kept in a static QPointer: FormCreaDiba returns the live window or creates
 * and records a new one, while IstanzaCreaDiba only looks it up.
 */
#include "updates/frmCreaDiba.h"

#include "ui_common/controlli.h"
#include "ui_common/ridimensiona.h"
#include "ui_common/twips.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// The window's size in twips, converted when the constructor resizes it.
constexpr double LarghezzaCreaDiba = 6540;
constexpr double AltezzaCreaDiba = 1965;
constexpr int IndiceCreaDiba = 10;

QLabel *etichettaCreaDiba(QWidget *padre, const QString &nome, const QString &testo,
                          const QRectF &twips)
{
    auto *l = new QLabel(testo, padre);
    l->setObjectName(nome);
    l->setGeometry(twipsToPixels(twips));
    return l;
}

// A QPointer turns null when its window is deleted, so a deleted window is never handed out again.
QPointer<frmCreaDiba> &riferimentoCreaDiba()
{
    static QPointer<frmCreaDiba> riferimento;
    return riferimento;
}

} // namespace

frmCreaDiba::frmCreaDiba(QWidget *parent)
    : FormContratto(u"frmCreaDiba"_s, parent)
{
    setWindowTitle(u"Creazione Movimenti di Produzione"_s);
    resize(twipsToPixelsX(LarghezzaCreaDiba), twipsToPixelsY(AltezzaCreaDiba));

    m_label2 = etichettaCreaDiba(this, u"label2"_s, u"Creazione Movimenti di Produzione"_s,
                                 QRectF(120, 240, 6300, 330));
    // The title takes the label's own font, made larger and bold.
    QFont titolo = m_label2->font();
    titolo.setPointSizeF(9.75);
    titolo.setBold(true);
    m_label2->setFont(titolo);
    m_label2->setAlignment(Qt::AlignCenter);

    m_Label1 = etichettaCreaDiba(this, u"Label1"_s, u"Articolo:"_s, QRectF(120, 1065, 855, 255));
    m_txt = new QLineEdit(this);
    m_txt->setObjectName(u"txt"_s);
    controlli::impostaIndice(m_txt, u"txt"_s, IndiceCreaDiba);
    m_txt->setReadOnly(true);
    m_txt->setGeometry(twipsToPixels(QRectF(1020, 1035, 2175, 315)));
    m_lab = etichettaCreaDiba(this, u"lab"_s, QString(), QRectF(3300, 825, 3120, 735));
    controlli::impostaIndice(m_lab, u"lab"_s, IndiceCreaDiba);
    m_lab->setWordWrap(true);
    m_lab->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void frmCreaDiba::Form_Load()
{
    double fattore = -2;
    RidimensionaForm(this, false, fattore);
    impostaLoadOk(1);
}

frmCreaDiba &FormCreaDiba()
{
    if (frmCreaDiba *finestra = IstanzaCreaDiba())
        return *finestra;
    auto *finestra = new frmCreaDiba();
    // A top-level window has no parent to delete it: the application does, as it quits.
    if (QCoreApplication *app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, finestra,
                         [finestra] { delete finestra; });
    riferimentoCreaDiba() = finestra;
    return *finestra;
}

frmCreaDiba *IstanzaCreaDiba()
{
    return static_cast<frmCreaDiba *>(FinestraViva(riferimentoCreaDiba().data()));
}
