/*
 * A modal dialog picks ranges for up to five account classes and, optionally, for categories and
 * zones. Each bound is a row of text box, look-up button and description label, kept in m_righe
 * under its index; text-box events reach the txt_ handlers through eventFilter. ImpostaSelClassiCF
 * loads the dialog, fills it from the caller's lists, shows it modally, reads the values back and
 * destroys it. OK checks that each range is ascending and stores the class bounds. Cancel, and
 * closing the window, restore what the caller set.
 */
#include "windows/frmSelClaAttrCF.h"

#include "core/ValoriMenu.h"
#include "runtime/VbError.h"
#include "suite/messages/MessageService.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "ui_common/codiciTasto.h"
#include "ui_common/controlli.h"
#include "ui_common/controlliCampi.h"
#include "ui_common/decodifica.h"
#include "ui_common/formModali.h"
#include "ui_common/impostaForm.h"
#include "ui_common/twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Layout in twips.
constexpr double SinistraEtichetta = 120;
constexpr double LarghezzaClasse = 1695;
constexpr double SinistraDaA = 1860;
constexpr double LarghezzaDaA = 480;
constexpr double SinistraTesto = 2400;
constexpr double LarghezzaTesto = 1335;
constexpr double SinistraPulsante = 3780;
constexpr double LatoPulsante = 315;
constexpr double SinistraDescrizione = 4170;
constexpr double LarghezzaDescrizione = 3240;
constexpr double AltezzaRiga = 315;
constexpr double PassoRiga = 360;
// The lower bound of class n sits at PrimaRiga + (n-1)*750 twips, for example 1620 for class 3,
// with its upper bound 360 twips lower at 1980.
constexpr double PassoClasse = 750;
constexpr double PrimaRiga = 120;
constexpr double RigaCategorie = 3990;
constexpr double RigaZone = 4830;
constexpr double RigaComandi = 5760;
constexpr double AltezzaComando = 375;
constexpr double LarghezzaComando = 1500;
constexpr double LarghezzaForm = 7560;
constexpr double AltezzaForm = 6300;
// The height and button row used once NascondiAltreSelez drops the category and zone rows.
constexpr double AltezzaSoloClassi = 5370;
constexpr double ComandiSoloClassi = 4200;

// Raised for a class index outside 0 to 5.
constexpr int ErrIndice = 9;

} // namespace

frmSelClaAttrCF::frmSelClaAttrCF(QWidget *parent)
    : FormContratto(u"frmSelClaAttrCF"_s, parent)
{
    // The boxes of each class: lower and upper bound.
    for (int n = 1; n <= 5; ++n) {
        // Class 1 uses boxes 200 and 210, class 5 uses 280 and 290.
        m_indiceDa[size_t(n)] = 180 + 20 * n;
        m_indiceA[size_t(n)] = 190 + 20 * n;
    }
    setWindowTitle(u"Selezione Classi e Attributi"_s);
    creaControlli();
}

frmSelClaAttrCF::~frmSelClaAttrCF() = default;

// The row is stored in m_righe under Index; a second row with the same index would replace the
// first in the map.
frmSelClaAttrCF::Riga frmSelClaAttrCF::creaRiga(int Index, double top)
{
    Riga r;
    r.txt = new QLineEdit(this);
    controlli::impostaIndice(r.txt, u"txt"_s, Index);
    posiziona(r.txt, SinistraTesto, top, LarghezzaTesto, AltezzaRiga);
    r.txt->installEventFilter(this);
    r.ComHlp = new QPushButton(u"..."_s, this);
    controlli::impostaIndice(r.ComHlp, u"ComHlp"_s, Index);
    posiziona(r.ComHlp, SinistraPulsante, top, LatoPulsante, AltezzaRiga);
    // The look-up button leaves the focus where it is: the look-up gives it to its box.
    r.ComHlp->setFocusPolicy(Qt::NoFocus);
    // The click runs ComHlp_Click inside vb::guarded.
    connect(r.ComHlp, &QPushButton::clicked, this,
            [this, Index] { vb::guarded("ComHlp_Click", [&] { ComHlp_Click(Index); }); });
    r.lab = new QLabel(this);
    controlli::impostaIndice(r.lab, u"lab"_s, Index);
    posiziona(r.lab, SinistraDescrizione, top, LarghezzaDescrizione, AltezzaRiga);
    m_righe.insert(Index, r);
    return r;
}

void frmSelClaAttrCF::creaControlli()
{
    const auto etichetta = [this](const QString &nome, int Index, const QString &testo, double left,
                                  double top, double width) {
        auto *l = new QLabel(testo, this);
        controlli::impostaIndice(l, nome, Index);
        posiziona(l, left, top, width, AltezzaRiga);
        return l;
    };
    QWidget *precedente = nullptr;
    // Each text box in turn, then the two buttons, is chained into the tab order in creation
    // order.
    const auto catena = [&](QWidget *w) {
        if (precedente)
            setTabOrder(precedente, w);
        precedente = w;
    };
    for (int n = 1; n <= 5; ++n) {
        const double top = PrimaRiga + (n - 1) * PassoClasse;
        m_LabClasse << etichetta(u"LabClasse"_s, n - 1, u"Classe ....."_s, SinistraEtichetta, top,
                                 LarghezzaClasse);
        m_LabDa << etichetta(u"LabDa"_s, n - 1, u"da:"_s, SinistraDaA, top, LarghezzaDaA);
        m_LabA << etichetta(u"LabA"_s, n - 1, u"a:"_s, SinistraDaA, top + PassoRiga, LarghezzaDaA);
        catena(creaRiga(m_indiceDa[size_t(n)], top).txt);
        catena(creaRiga(m_indiceA[size_t(n)], top + PassoRiga).txt);
    }
    // Category rows use 100 and 110, zone rows 120 and 130, with their labels right-aligned.
    const struct
    {
        int Index;
        const char16_t *testo;
        double left;
        double top;
        double width;
    } altre[] = {
        {100, u"Categoria  da:", SinistraEtichetta, RigaCategorie, 2175},
        {110, u"a:", SinistraDaA, RigaCategorie + PassoRiga, LarghezzaDaA},
        {120, u"Zona da: ", SinistraEtichetta, RigaZone, 2175},
        {130, u"a:", SinistraDaA, RigaZone + PassoRiga, LarghezzaDaA},
    };
    for (const auto &a : altre) {
        auto *l =
            etichetta(u"Label1"_s, a.Index, QString::fromUtf16(a.testo), a.left, a.top, a.width);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_Label1 << l;
        catena(creaRiga(a.Index, a.top).txt);
    }

    m_ComOk = new QPushButton(u"&OK"_s, this);
    m_ComOk->setObjectName(u"ComOk"_s);
    m_ComAnnulla = new QPushButton(u"&Annulla"_s, this);
    m_ComAnnulla->setObjectName(u"ComAnnulla"_s);
    posiziona(m_ComOk, SinistraDescrizione, RigaComandi, LarghezzaComando, AltezzaComando);
    posiziona(m_ComAnnulla, SinistraDescrizione + LarghezzaComando + 240, RigaComandi,
              LarghezzaComando, AltezzaComando);
    catena(m_ComOk);
    catena(m_ComAnnulla);
    connect(m_ComOk, &QPushButton::clicked, this,
            [this] { vb::guarded("ComOk_Click", [&] { ComOk_Click(); }); });
    connect(m_ComAnnulla, &QPushButton::clicked, this,
            [this] { vb::guarded("ComAnnulla_Click", [&] { ComAnnulla_Click(); }); });
    resize(twipsToPixelsX(LarghezzaForm), twipsToPixelsY(AltezzaForm));
}

void frmSelClaAttrCF::Form_Load()
{
    // The load is marked -1 until its last step; category and zone selections are enabled unless
    // NascondiAltreSelez is called later.
    impostaLoadOk(-1);
    oiNoHelp = 0;
    m_altreSelez = true;
    ImpostaForm(this);
    ImpostaVisible();
    CompletaImpostaForm(this);
    impostaLoadOk(1);
}

std::optional<qint16> frmSelClaAttrCF::TipoSelDaIndice(int Index)
{
    // Multiples of 10 from 200 to 290 give (Index-200)/20+1: 250 gives 50/20 = 2, plus 1 = 3. Any
    // other index gives none.
    if (Index >= 200 && Index <= 290 && Index % 10 == 0)
        return qint16((Index - 200) / 20 + 1);
    return std::nullopt;
}

// An empty kind makes txt_KeyUp ignore the key on that box.
QString frmSelClaAttrCF::TipoCodice(int Index)
{
    if (TipoSelDaIndice(Index))
        return u"PdcClasseAttr"_s;
    if (Index == 100 || Index == 110)
        return u"Categoria"_s;
    if (Index == 120 || Index == 130)
        return u"Zona"_s;
    return QString();
}

QString frmSelClaAttrCF::testo(int Index) const
{
    // A missing row gives an empty text.
    const Riga r = m_righe.value(Index);
    return r.txt ? r.txt->text() : QString();
}

// The index must have a row. Only a non-empty value is decoded, so clearing a box leaves its label
// unchanged.
void frmSelClaAttrCF::impostaTesto(int Index, const QString &valore)
{
    m_righe.value(Index).txt->setText(valore);
    if (!valore.isEmpty())
        decodifica(Index);
}

// Class boxes pass their class number as the extra value of the decode; the others pass none.
void frmSelClaAttrCF::decodifica(int Index)
{
    const Riga r = m_righe.value(Index);
    const std::optional<qint16> classe = TipoSelDaIndice(Index);
    DecodificaCodice(TipoCodice(Index), r.txt, r.lab,
                     classe ? std::optional<Variant>(Variant(*classe)) : std::nullopt, true, 0,
                     u""_s);
}

// The value is stored both as the current bound and as the caller's copy that Cancel restores;
// indexes outside 0 to 5 raise ErrIndice.
void frmSelClaAttrCF::impostaClasse(std::array<QString, 6> &limiti,
                                    std::array<QString, 6> &chiamante,
                                    const std::array<int, 6> &indici, int Index,
                                    const QString &valore)
{
    if (Index < 0 || Index > 5)
        vb::raise(ErrIndice, objectName());
    limiti[size_t(Index)] = valore;
    chiamante[size_t(Index)] = valore;
    // Index 0 has no box of its own.
    if (Index > 0)
        impostaTesto(indici[size_t(Index)], valore);
}

QString frmSelClaAttrCF::PdcClasseAttrDa(int Index) const
{
    if (Index < 0 || Index > 5)
        vb::raise(ErrIndice, objectName());
    return m_classeDa[size_t(Index)];
}

void frmSelClaAttrCF::setPdcClasseAttrDa(int Index, const QString &valore)
{
    impostaClasse(m_classeDa, m_chiamanteDa, m_indiceDa, Index, valore);
}

QString frmSelClaAttrCF::PdcClasseAttrA(int Index) const
{
    if (Index < 0 || Index > 5)
        vb::raise(ErrIndice, objectName());
    return m_classeA[size_t(Index)];
}

void frmSelClaAttrCF::setPdcClasseAttrA(int Index, const QString &valore)
{
    impostaClasse(m_classeA, m_chiamanteA, m_indiceA, Index, valore);
}

// The caller's value is kept for Cancel, then shown and decoded.
void frmSelClaAttrCF::impostaAltra(int Index, const QString &valore)
{
    m_chiamanteAltre.insert(Index, valore);
    impostaTesto(Index, valore);
}

// The category and zone getters read the box at call time, whereas the class getters return what
// OK or a setter stored.
QString frmSelClaAttrCF::CategoriaDa() const
{
    return testo(100);
}

void frmSelClaAttrCF::setCategoriaDa(const QString &valore)
{
    impostaAltra(100, valore);
}

QString frmSelClaAttrCF::CategoriaA() const
{
    return testo(110);
}

void frmSelClaAttrCF::setCategoriaA(const QString &valore)
{
    impostaAltra(110, valore);
}

QString frmSelClaAttrCF::ZonaDa() const
{
    return testo(120);
}

void frmSelClaAttrCF::setZonaDa(const QString &valore)
{
    impostaAltra(120, valore);
}

QString frmSelClaAttrCF::ZonaA() const
{
    return testo(130);
}

void frmSelClaAttrCF::setZonaA(const QString &valore)
{
    impostaAltra(130, valore);
}

void frmSelClaAttrCF::ImpostaVisible()
{
    for (int n = 1; n <= 5; ++n) {
        // The class label takes the menu's PdcCla.n name; an empty name hides that class's labels
        // and all its row widgets.
        const QString nome = LeggiValoreMenu(u"PdcCla."_s + QString::number(n)).toText();
        const bool visibile = !nome.isEmpty();
        const auto i = qsizetype(n - 1);
        m_LabClasse[i]->setText(nome);
        for (QWidget *w : {static_cast<QWidget *>(m_LabClasse[i]),
                           static_cast<QWidget *>(m_LabDa[i]), static_cast<QWidget *>(m_LabA[i])})
            w->setVisible(visibile);
        for (const int Index : {m_indiceDa[size_t(n)], m_indiceA[size_t(n)]}) {
            const Riga r = m_righe.value(Index);
            r.txt->setVisible(visibile);
            r.ComHlp->setVisible(visibile);
            r.lab->setVisible(visibile);
        }
    }
}

// Every row is hidden, categories and zones included, the window shrinks and the buttons move up
// by the resolution factor (1 when odRisVidVal is not positive). m_altreSelez is cleared so OK
// skips those checks, and ImpostaVisible then shows the named class rows again.
void frmSelClaAttrCF::NascondiAltreSelez()
{
    const double f = odRisVidVal > 0 ? odRisVidVal : 1;
    for (QLabel *l : std::as_const(m_Label1))
        l->setVisible(false);
    for (const Riga &r : std::as_const(m_righe)) {
        r.txt->setVisible(false);
        r.ComHlp->setVisible(false);
        r.lab->setVisible(false);
    }
    resize(width(), twipsToPixelsY(f * AltezzaSoloClassi));
    m_ComOk->move(m_ComOk->x(), twipsToPixelsY(f * ComandiSoloClassi));
    m_ComAnnulla->move(m_ComAnnulla->x(), twipsToPixelsY(f * ComandiSoloClassi));
    m_altreSelez = false;
    ImpostaVisible();
}

bool frmSelClaAttrCF::intervalloCrescente(int da, int a, const QString &messaggio) const
{
    // Only a result of 1 from VerificaIntervalli refuses, and shows the message; any other result
    // passes.
    if (UtilGenerali::istanza().VerificaIntervalli(testo(da), testo(a), TipoValore::Testo) != 1)
        return true;
    vb::MsgBox(messaggio, vb::vbOKOnly);
    return false;
}

void frmSelClaAttrCF::ComOk_Click()
{
    // Each class is checked and stored in turn, so a refusal on a later class leaves the earlier
    // ones stored.
    for (size_t n = 1; n <= 5; ++n) {
        if (!intervalloCrescente(m_indiceDa[n], m_indiceA[n],
                                 u"Si prega di inserire gli estremi in ordine crescente"_s))
            return;
        m_classeDa[n] = testo(m_indiceDa[n]);
        m_classeA[n] = testo(m_indiceA[n]);
    }
    if (m_altreSelez) {
        if (!intervalloCrescente(100, 110,
                                 u"Si prega di inserire le categorie in ordine crescente"_s)
            || !intervalloCrescente(120, 130,
                                    u"Si prega di inserire le Zone in ordine crescente"_s))
            return;
    }
    hide();
}

void frmSelClaAttrCF::ComAnnulla_Click()
{
    // The caller gets back what it set: neither the boxes edited nor the classes stored by an
    // OK refused on a later range.
    m_classeDa = m_chiamanteDa;
    m_classeA = m_chiamanteA;
    for (size_t n = 1; n <= 5; ++n) {
        m_righe.value(m_indiceDa[n]).txt->setText(m_classeDa[n]);
        m_righe.value(m_indiceA[n]).txt->setText(m_classeA[n]);
    }
    // Category and zone boxes go back to the setters' values; their labels are not decoded again
    // here.
    for (const int Index : {100, 110, 120, 130})
        m_righe.value(Index).txt->setText(m_chiamanteAltre.value(Index));
    hide();
}

void frmSelClaAttrCF::ComHlp_Click(int Index)
{
    // Passes key code 113, the first code that txt_KeyUp accepts.
    LanciaRicercaCampo(this, Index, 113);
}

void frmSelClaAttrCF::txt_KeyUp(qint16 &Index, qint16 &KeyCode, qint16 &Shift)
{
    // Only codes 113 to 116 with no modifier open the look-up, and only on boxes that have a
    // look-up kind.
    if (KeyCode < 113 || KeyCode > 116 || Shift != 0)
        return;
    const QString tipo = TipoCodice(Index);
    if (tipo.isEmpty())
        return;
    const Riga r = m_righe.value(Index);
    const std::optional<qint16> classe = TipoSelDaIndice(Index);
    bool scelto = false;
    ApriHelpRicerca(tipo, r.txt, r.lab, KeyCode,
                    classe ? std::optional<Variant>(Variant(*classe)) : std::nullopt, scelto);
}

// Overload used by the event filter, narrowing its values to qint16.
void frmSelClaAttrCF::txt_KeyUp(int Index, int KeyCode, int Shift)
{
    qint16 i = qint16(Index);
    qint16 k = qint16(KeyCode);
    qint16 s = qint16(Shift);
    txt_KeyUp(i, k, s);
}

void frmSelClaAttrCF::txt_GotFocus(int Index)
{
    SelezionaTestoAttivo();
    ColoreInEntrata(m_righe.value(Index).txt, false);
}

void frmSelClaAttrCF::txt_LostFocus(int Index)
{
    ColoreInUscita(m_righe.value(Index).txt, false);
    // The box is decoded again on leaving, even when it is empty.
    decodifica(Index);
}

void frmSelClaAttrCF::closeEvent(QCloseEvent *event)
{
    // Before the load completes the base class handles the close. Afterwards the close acts as
    // Cancel and is ignored, so the window only hides and the caller can still read it.
    if (!Caricata()) {
        FormContratto::closeEvent(event);
        return;
    }
    vb::guarded("Form_QueryUnload", [&] { ComAnnulla_Click(); });
    event->ignore();
}

bool frmSelClaAttrCF::eventFilter(QObject *oggetto, QEvent *evento)
{
    auto *casella = qobject_cast<QLineEdit *>(oggetto);
    // Only line edits of this window are forwarded, with their index; the result is still left to
    // the base filter.
    if (casella == nullptr || casella->window() != this)
        return FormContratto::eventFilter(oggetto, evento);
    const int Index = controlli::indice(casella);
    InoltraEventoCampo(evento, {[&] { txt_GotFocus(Index); }, [&] { txt_LostFocus(Index); },
                                [&](int KeyCode, int Shift) { txt_KeyUp(Index, KeyCode, Shift); }});
    return FormContratto::eventFilter(oggetto, evento);
}

void ImpostaSelClassiCF(QStringList &psClasseDa, QStringList &psClasseA, QObject *pCom,
                        frmSelClaAttrCF *&pFrm, bool pbSoloClassi, QString &psCatDa,
                        QString &psCatA, QString &psZonDa, QString &psZonA)
{
    // A null window, or a list with fewer than 6 entries, raises; the lists are read at indexes 1
    // to 5.
    if (pFrm == nullptr)
        vb::raise(vb::ErrOggettoNonImpostato, u"ImpostaSelClassiCF"_s);
    if (psClasseDa.size() < 6 || psClasseA.size() < 6)
        vb::raise(ErrIndice, u"ImpostaSelClassiCF"_s);
    pFrm->Carica();
    if (pbSoloClassi)
        pFrm->NascondiAltreSelez();
    for (int n = 1; n <= 5; ++n) {
        pFrm->setPdcClasseAttrDa(n, psClasseDa[n]);
        pFrm->setPdcClasseAttrA(n, psClasseA[n]);
    }
    if (!pbSoloClassi) {
        pFrm->setCategoriaDa(psCatDa);
        pFrm->setCategoriaA(psCatA);
        pFrm->setZonaDa(psZonDa);
        pFrm->setZonaA(psZonA);
    }
    // The QPointer notices if the window is destroyed during the modal show, in which case the
    // caller's values stay as they were.
    QPointer<frmSelClaAttrCF> finestra(pFrm);
    QWidget *mostrata = pFrm;
    MostraFormModale(mostrata);

    if (finestra) {
        for (int n = 1; n <= 5; ++n) {
            psClasseDa[n] = finestra->PdcClasseAttrDa(n);
            psClasseA[n] = finestra->PdcClasseAttrA(n);
        }
        if (!pbSoloClassi) {
            psCatDa = finestra->CategoriaDa();
            psCatA = finestra->CategoriaA();
            psZonDa = finestra->ZonaDa();
            psZonA = finestra->ZonaA();
        }
        finestra->ScaricaEDistruggi();
    }
    // impostato is true when any class bound, or with other selections any category or zone, is
    // non-empty; the caption then ends with (MOD).
    bool impostato = false;
    for (int n = 1; n <= 5; ++n)
        impostato = impostato || !psClasseDa[n].isEmpty() || !psClasseA[n].isEmpty();
    if (!pbSoloClassi) {
        for (const QString *v : {&psCatDa, &psCatA, &psZonDa, &psZonA})
            impostato = impostato || !v->isEmpty();
    }
    // pFrm is set to null whether or not the window survived the show.
    pFrm = nullptr;
    if (pCom != nullptr) {
        pCom->setProperty("text", impostato ? u"Seleziona Classi/Attrib. CF (MOD)"_s
                                            : u"Seleziona Classi/Attrib. CF"_s);
    }
}
