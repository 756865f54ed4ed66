#pragma once

class MenuClient;

/// The menu context handed to the decode library: whether it is active and which menu client
/// the library may ask.
class ContestoMenu final
{
public:
    void Attiva(bool attivo) { m_attivo = attivo; }
    void ImpostaMenu(MenuClient *menuClient) { m_menuClient = menuClient; }

    bool attivo() const { return m_attivo; }
    MenuClient *menuClient() const { return m_menuClient; }

private:
    bool m_attivo = false;
    MenuClient *m_menuClient = nullptr;
};
