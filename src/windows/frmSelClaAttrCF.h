#pragma once

#include "ui_common/FormContratto.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

/// The dialog "Selezione Classi e Attributi": up to five ranges of customer class attributes
/// (a class is on show when the menu names it, "PdcCla.1" to "PdcCla.5"), a range of
/// categories and a range of zones. OK checks that every range is in ascending order and keeps
/// the class ranges; OK and Annulla only hide the dialog, so that the caller can read it back.
/// The controls keep their legacy names and indexes: txt(200)..txt(290) the class bounds,
/// txt(100)/txt(110) the categories, txt(120)/txt(130) the zones, each with its look-up
/// button ComHlp and its description lab.
class frmSelClaAttrCF final : public FormContratto
{
    Q_OBJECT

public:
    explicit frmSelClaAttrCF(QWidget *parent = nullptr);
    ~frmSelClaAttrCF() override;

    /// The lower and upper bound of class Index (1 to 5; 0 is accepted and kept without a box;
    /// error 9 beyond). Reading gives the bound kept, not the box; writing keeps it, puts it
    /// into the class's box and decodes it when not empty.
    QString PdcClasseAttrDa(int Index) const;
    void setPdcClasseAttrDa(int Index, const QString &valore);
    QString PdcClasseAttrA(int Index) const;
    void setPdcClasseAttrA(int Index, const QString &valore);
    /// The category and zone bounds: the texts of txt(100), txt(110), txt(120), txt(130);
    /// writing also decodes a text that is not empty.
    QString CategoriaDa() const;
    void setCategoriaDa(const QString &valore);
    QString CategoriaA() const;
    void setCategoriaA(const QString &valore);
    QString ZonaDa() const;
    void setZonaDa(const QString &valore);
    QString ZonaA() const;
    void setZonaA(const QString &valore);

    /// Names the classes from the menu's values and shows the rows of the named ones.
    void ImpostaVisible();
    /// Leaves only the class rows: the dialog f x 5370 twips high, its buttons at f x 4200
    /// (f the zoom factor, 1 when not above 0); the categories and zones are neither shown nor
    /// checked.
    void NascondiAltreSelez();

    void txt_KeyUp(qint16 &Index, qint16 &KeyCode, qint16 &Shift) override;
    /// The key-up handler by name, as the look-up buttons call it (LanciaRicercaCampo).
    Q_INVOKABLE void txt_KeyUp(int Index, int KeyCode, int Shift);

    void ComOk_Click();
    /// Puts back the ranges the caller set through the properties and hides the dialog.
    void ComAnnulla_Click();
    void ComHlp_Click(int Index);

protected:
    void Form_Load() override;
    /// The title-bar close cancels, as Annulla does: the caller then reads the dialog back.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    struct Riga
    {
        QLineEdit *txt = nullptr;
        QPushButton *ComHlp = nullptr;
        QLabel *lab = nullptr;
    };

    /// The class of a class box's index (200 and 210 give 1 ... 280 and 290 give 5).
    static std::optional<qint16> TipoSelDaIndice(int Index);
    /// The kind of code of a box: "PdcClasseAttr", "Categoria" or "Zona"; "" for none.
    static QString TipoCodice(int Index);

    void creaControlli();
    Riga creaRiga(int Index, double top);
    void txt_GotFocus(int Index);
    void txt_LostFocus(int Index);
    void decodifica(int Index);
    void impostaClasse(std::array<QString, 6> &limiti, std::array<QString, 6> &chiamante,
                       const std::array<int, 6> &indici, int Index, const QString &valore);
    void impostaTesto(int Index, const QString &valore);
    /// A category or zone bound set by the caller.
    void impostaAltra(int Index, const QString &valore);
    QString testo(int Index) const;
    /// Checks one range; false (after the message) when the lower bound is above the upper.
    bool intervalloCrescente(int da, int a, const QString &messaggio) const;

    std::array<QString, 6> m_classeDa;
    std::array<QString, 6> m_classeA;
    // What the caller set through the properties, given back by Annulla.
    std::array<QString, 6> m_chiamanteDa;
    std::array<QString, 6> m_chiamanteA;
    QHash<int, QString> m_chiamanteAltre;
    std::array<int, 6> m_indiceDa{};
    std::array<int, 6> m_indiceA{};
    bool m_altreSelez = true;
    QHash<int, Riga> m_righe;
    QList<QLabel *> m_LabClasse;
    QList<QLabel *> m_LabDa;
    QList<QLabel *> m_LabA;
    QList<QLabel *> m_Label1;
    QPushButton *m_ComOk = nullptr;
    QPushButton *m_ComAnnulla = nullptr;
};

/// Hands the caller's ranges to a new selection dialog, shows it modally, takes the ranges
/// back and captions the caller's button "Seleziona Classi/Attrib. CF (MOD)" when any range is
/// set ("Seleziona Classi/Attrib. CF" otherwise). The class arrays hold indexes 1 to 5 (error 9
/// when shorter); with pbSoloClassi the categories and zones are left alone. The dialog is
/// loaded, shown, closed and destroyed here, and the reference cleared.
void ImpostaSelClassiCF(QStringList &psClasseDa, QStringList &psClasseA, QObject *pCom,
                        frmSelClaAttrCF *&pFrm, bool pbSoloClassi, QString &psCatDa,
                        QString &psCatA, QString &psZonDa, QString &psZonA);
