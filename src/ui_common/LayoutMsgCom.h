#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <functional>

/// What the message window's layout starts from. Every measure is in twips.
struct IngressoLayoutMsgCom
{
    double larghezzaSchermo = 0;
    double altezzaSchermo = 0; ///< the window is kept within it
    double altezzaUtile = 0;   ///< the screen height a bottom panel leaves free
    double larghezzaCornice = 0;
    double altezzaCornice = 0;
    double larghezzaPulsante = 1515;
    double altezzaPulsante = 435;
    double topEtichetta = 180;
    double topTesto = 120;
    int numeroPulsanti = 1;
    int piLargForm = 80;
    int piLatiForm = 600;
    bool pbSempreTxt = false;
    /// The label sized to its text without wrapping: the longest line by the number of lines.
    QSizeF etichetta;
    /// The label's height when its text wraps at the given width.
    std::function<double(double larghezza)> altezzaACapo;
};

/// Where the message window puts everything, in twips: the window's outer and inner size, the
/// label or the scrolling text box, and the buttons.
struct LayoutMsgCom
{
    QSizeF finestra;
    QSizeF client;
    bool dimensionataSuPulsanti = false;
    bool etichettaACapo = false;
    bool usaTesto = false;
    QRectF etichetta;
    QRectF testo;
    double spazioPulsanti = 0;
    QList<QRectF> pulsanti;
};

/// Sizes the message window to its text and buttons: as wide as the buttons when the text is
/// shorter, as wide as the text plus the side margins when it fits in piLargForm per cent of
/// the screen, otherwise that wide with the text wrapped; a text taller than the screen (or
/// pbSempreTxt) goes into a scrolling text box at the usable screen height. The buttons share the
/// width evenly, half a gap at either end (a 400-twip gap when the window is sized to them).
LayoutMsgCom calcolaLayoutMsgCom(const IngressoLayoutMsgCom &in);
