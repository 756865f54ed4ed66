#pragma once

#include "runtime/Variant.h"
#include "warehouse/AggiornaRigaMovimento.h"

#include <QString>

#include <functional>

class GestRecordset;

/// The line dispatch that the line walks call for each line: the real one unless a caller
/// passes another (a test that scripts the errors of a line wraps the real one).
using SmistamentoRiga = std::function<decltype(::AggiornaRigaMovimento)>;

// The two walks over the lines of one warehouse movement, each line carried into the article
// records (AggiornaRigaMovimento) in a transaction of its own. A line that meets locked (3260) or
// changed (3197) data is rolled back and started again, each attempt shown on the progress
// window, and after the automatic attempts the user is asked whether to go on trying; without a
// user (MessageService::utentePresente) three Yes answers are the most a line gets. A line given
// up (No, or another error, shown in the posting error window) is left as it was, rolled back
// whole, and the walk goes on with the others; the result is then the first such line's error
// number, and psErrore, when given, gets a text naming the movement and the line. Errors before
// the first line (the header's read among them), and while moving between lines, are shown
// (MsgErrore) and end the walk with their number; psErrore then names the movement, what was not
// done and the error with its description ("Movimento di magazzino 2024/1: testata non letta:
// Errore (3146) ...").

/// Posts the lines of kind psTipoRiga ("D" detail, else level lines) of movement piAnno/plNumReg
/// from the scratch tables: each line is dispatched (mode "A"), copied into MovMagDett or
/// MovMagLiv and deleted from the scratch table. The header is read (LeggiTestataMovimento) into
/// psChiaveTes when that is blank; its error number is returned at once. The movement's expenses,
/// when not 0, are spread over the total quantity or value of its scratch detail lines as its
/// causal's RipartSpese says, with the personal setting "RipartSpesePercVal". A scratch line that
/// cannot be deleted once posted stops the walk with that error. The lines key is closed at the
/// end; psChiaveRighe gets it. pvMostraAvanz, piDaAppoggio, psStato, piModoErrore and
/// piFiltroStato are kept for the callers (the system always posts from the scratch tables with
/// the progress window).
qint32 AggiornaMovimento(qint16 piAnno, qint32 plNumReg, GestRecordset &pgRecordset,
                         const QString &psTipoRiga, const Variant &pvMostraAvanz,
                         QString &psChiaveTes, QString &psChiaveRighe, qint16 piDaAppoggio,
                         const QString &psStato, qint16 &piModoErrore, qint16 piFiltroStato,
                         QString *psErrore = nullptr,
                         const SmistamentoRiga &pfSmista = ::AggiornaRigaMovimento);

/// Reverses the lines of kind psTipoRiga of movement piAnno/plNumReg from the movement's own
/// tables: each line is dispatched (mode "D", no expenses spread) and deleted. The lines key
/// (psChiaveRighe) stays open in pgRecordset for the caller to close. pvMostraAvanz,
/// piElimina, psStato and piModoErrore are kept for the callers.
qint32 DisaggiornaMovimento(qint16 piAnno, qint32 plNumReg, GestRecordset &pgRecordset,
                            QString &psChiaveRighe, const QString &psTipoRiga,
                            const Variant &pvMostraAvanz, QString &psChiaveTes, qint16 piElimina,
                            const QString &psStato, qint16 &piModoErrore,
                            QString *psErrore = nullptr,
                            const SmistamentoRiga &pfSmista = ::AggiornaRigaMovimento);
