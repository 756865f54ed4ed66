#pragma once

#include <QStringList>
#include <QWidget>

class scCalcPiedeFat;

/// A developer's test window that lists the VAT summary of a computed footer on its surface.
class Form2 final : public QWidget
{
    Q_OBJECT

public:
    explicit Form2(QWidget *parent = nullptr);

    /// Shows the window without waiting and lists, for each VAT line of the footer's summary,
    /// its code and rate, its amounts and those of each counter-entry account.
    void MostraPiede(const scCalcPiedeFat &piede);
    /// The lines listed.
    const QStringList &Righe() const { return m_righe; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_righe;
};
