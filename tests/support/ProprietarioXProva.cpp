/*
 * Acts as a separate X client that owns the CLIPBOARD or PRIMARY selection and answers selection
 * requests in the way its Risposta chooses. Avvia connects, creates a hidden 1x1 input-only window
 * on the default screen, interns the atoms, claims the selection and reads the owner back, then
 * starts a thread that runs servi. servi polls events until m_ferma is set, counts each selection
 * request, writes the TARGETS list or the text into the requestor's property and sends it a
 * SelectionNotify. The destructor sets m_ferma, joins the thread and only then disconnects, so the
 * connection is never closed under the serving thread.
 */
#include "support/ProprietarioXProva.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <utility>
#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace {

// Interns the atom with only_if_exists 0, so the server creates it when new, and blocks for the
// reply; a failed request gives XCB_ATOM_NONE. The reply is malloc'ed by xcb, hence std::free.
xcb_atom_t atomo(xcb_connection_t *conn, const char *nome)
{
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(
        conn, xcb_intern_atom(conn, 0, static_cast<uint16_t>(std::strlen(nome)), nome), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    std::free(r);
    return a;
}

} // namespace

ProprietarioXProva::ProprietarioXProva(Fonte fonte, Risposta risposta, QByteArray testo,
                                       QList<QByteArray> formatiTesto)
    : m_fonte(fonte)
    , m_risposta(risposta)
    , m_testo(std::move(testo))
    , m_formatiTesto(std::move(formatiTesto))
{}

QList<QByteArray> ProprietarioXProva::FormatiTestoComuni()
{
    return {"UTF8_STRING", "text/plain;charset=utf-8"};
}

ProprietarioXProva::~ProprietarioXProva()
{
    // Set before the join: servi checks it at least every 20 ms poll, so the join cannot wait
    // forever.
    m_ferma = true;
    if (m_thread.joinable())
        m_thread.join();
    // Null after a failed connect or after servi closed the connection for FormatiPoiEsce; the
    // join above guarantees servi no longer touches it.
    if (m_conn)
        xcb_disconnect(m_conn);
}

bool ProprietarioXProva::Avvia(QString &motivo)
{
    const QByteArray display = qgetenv("DISPLAY");
    int numeroSchermo = 0;
    // xcb_connect returns an object even on failure, so the error check below is needed.
    // numeroSchermo gets the screen from DISPLAY, e.g. ":0.1" gives 1, and the loop below advances
    // to that screen.
    m_conn = xcb_connect(display.constData(), &numeroSchermo);
    if (xcb_connection_has_error(m_conn)) {
        motivo = u"cannot connect to the X display "_s + QString::fromLocal8Bit(display);
        xcb_disconnect(m_conn);
        m_conn = nullptr;
        return false;
    }
    xcb_screen_iterator_t schermi = xcb_setup_roots_iterator(xcb_get_setup(m_conn));
    for (int i = 0; i < numeroSchermo && schermi.rem; ++i)
        xcb_screen_next(&schermi);
    m_finestra = xcb_generate_id(m_conn);
    // The window is never mapped: it only gives the client an owner identity for the selection.
    xcb_create_window(m_conn, XCB_COPY_FROM_PARENT, m_finestra, schermi.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    m_selezione = m_fonte == Fonte::Appunti ? atomo(m_conn, "CLIPBOARD") : XCB_ATOM_PRIMARY;
    m_targets = atomo(m_conn, "TARGETS");
    for (const QByteArray &formato : std::as_const(m_formatiTesto))
        m_atomiTesto.push_back(atomo(m_conn, formato.constData()));
    // With XCB_CURRENT_TIME the server may still refuse without an error, so ownership is read
    // back below.
    xcb_set_selection_owner(m_conn, m_finestra, m_selezione, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t *r = xcb_get_selection_owner_reply(
        m_conn, xcb_get_selection_owner(m_conn, m_selezione), nullptr);
    const bool proprietario = r && r->owner == m_finestra;
    std::free(r);
    if (!proprietario) {
        motivo = u"the X server did not make the test's client the owner"_s;
        return false;
    }
    // Started only after ownership is confirmed; from here on only servi uses m_conn until the
    // destructor joins it.
    m_thread = std::thread([this] { servi(); });
    return true;
}

void ProprietarioXProva::servi()
{
    const int fd = xcb_get_file_descriptor(m_conn);
    while (!m_ferma) {
        xcb_generic_event_t *e = xcb_poll_for_event(m_conn);
        // No event queued: a broken connection ends the thread, otherwise poll waits up to 20 ms
        // so that m_ferma is checked regularly.
        if (!e) {
            if (xcb_connection_has_error(m_conn))
                return;
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, 20);
            continue;
        }
        // The high bit marks events delivered through SendEvent; masking it lets those requests be
        // served too.
        if ((e->response_type & 0x7f) != XCB_SELECTION_REQUEST) {
            std::free(e);
            continue;
        }
        const auto *req = reinterpret_cast<xcb_selection_request_event_t *>(e);
        // Counts every request, including those left unanswered below.
        ++m_richieste;
        const bool formati = req->target == m_targets;
        // No SelectionNotify is sent at all, so the requestor waits until its own timeout.
        if (m_risposta == Risposta::MaiRisponde
            || (m_risposta == Risposta::SoloFormati && !formati)) {
            std::free(e);
            continue;
        }
        xcb_selection_notify_event_t notifica{};
        notifica.response_type = XCB_SELECTION_NOTIFY;
        notifica.time = req->time;
        notifica.requestor = req->requestor;
        notifica.selection = req->selection;
        notifica.target = req->target;
        // Property None in the notification means a refusal; it stays so for any target that is
        // neither TARGETS nor a served text format.
        notifica.property = XCB_ATOM_NONE;
        // A requestor that gives property None gets the data in a property named after the target,
        // as older clients expect.
        const xcb_atom_t proprieta = req->property ? req->property : req->target;
        const bool testo =
            std::find(m_atomiTesto.begin(), m_atomiTesto.end(), req->target) != m_atomiTesto.end();
        // TARGETS answers with itself first, then every text atom, as 32-bit ATOM items.
        if (formati) {
            std::vector<xcb_atom_t> offerti{m_targets};
            offerti.insert(offerti.end(), m_atomiTesto.begin(), m_atomiTesto.end());
            xcb_change_property(m_conn, XCB_PROP_MODE_REPLACE, req->requestor, proprieta,
                                XCB_ATOM_ATOM, 32, static_cast<uint32_t>(offerti.size()),
                                offerti.data());
            notifica.property = proprieta;
        } else if (testo && m_risposta == Risposta::Testo) {
            // Every offered format gets the same bytes, typed as the target asked for, in 8-bit
            // items.
            xcb_change_property(m_conn, XCB_PROP_MODE_REPLACE, req->requestor, proprieta,
                                req->target, 8, static_cast<uint32_t>(m_testo.size()),
                                m_testo.constData());
            notifica.property = proprieta;
        }
        // The server takes 32 bytes for every event sent.
        char evento[32] = {};
        std::memcpy(evento, &notifica, sizeof notifica);
        xcb_send_event(m_conn, 0, req->requestor, XCB_EVENT_MASK_NO_EVENT, evento);
        xcb_flush(m_conn);
        std::free(e);
        // FormatiPoiEsce leaves right after its first answer to TARGETS, so a later request for
        // the data finds no owner.
        if (formati && m_risposta == Risposta::FormatiPoiEsce) {
            // A round trip first: the server drops what a closed connection left unread, the
            // answer among it. Then it drops the ownership with the connection, as when a
            // program exits.
            std::free(xcb_get_input_focus_reply(m_conn, xcb_get_input_focus(m_conn), nullptr));
            xcb_disconnect(m_conn);
            m_conn = nullptr;
            m_uscito = true;
            return;
        }
    }
}
