#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <thread>
#include <vector>

struct xcb_connection_t;

/// Another program on the X display, as the paste tests need it: an X client on a connection of
/// its own, served by a thread, that owns the clipboard or the selection and answers the programs
/// that ask for it in a chosen way. Offers the text in the formats chosen (X atom names), as
/// UTF8_STRING and text/plain;charset=utf-8 unless told otherwise, as GTK programs and browsers
/// do, and answers each with the same bytes.
class ProprietarioXProva
{
public:
    enum class Fonte
    {
        Appunti,
        Selezione
    };
    enum class Risposta
    {
        /// Answers the formats and the text, as a well-behaved program does.
        Testo,
        /// Answers the formats (the text among them), then closes its connection before anyone
        /// asks for the data: a program that exits between the two requests of a paste.
        FormatiPoiEsce,
        /// Answers the formats (the text among them), then never answers a request for the data:
        /// a program that hangs after the first request of a paste.
        SoloFormati,
        /// Never answers: a program that hangs.
        MaiRisponde,
    };

    ProprietarioXProva(Fonte fonte, Risposta risposta, QByteArray testo = QByteArray(),
                       QList<QByteArray> formatiTesto = FormatiTestoComuni());
    ~ProprietarioXProva();
    ProprietarioXProva(const ProprietarioXProva &) = delete;
    ProprietarioXProva &operator=(const ProprietarioXProva &) = delete;

    /// Connects to the display named by DISPLAY, takes the source and waits until the server
    /// names it the owner; false with the reason otherwise.
    bool Avvia(QString &motivo);
    /// True once it closed its connection (FormatiPoiEsce after the formats).
    bool Uscito() const { return m_uscito; }
    /// The requests it was sent.
    int Richieste() const { return m_richieste; }

    /// UTF8_STRING and text/plain;charset=utf-8.
    static QList<QByteArray> FormatiTestoComuni();

private:
    void servi();

    Fonte m_fonte;
    Risposta m_risposta;
    QByteArray m_testo;
    QList<QByteArray> m_formatiTesto;
    xcb_connection_t *m_conn = nullptr;
    quint32 m_finestra = 0;
    quint32 m_selezione = 0;
    quint32 m_targets = 0;
    std::vector<quint32> m_atomiTesto;
    std::thread m_thread;
    std::atomic<bool> m_ferma{false};
    std::atomic<bool> m_uscito{false};
    std::atomic<int> m_richieste{0};
};
