#pragma once

#include <utility>

/// A program-wide service of type T, installed in one way for every service: the program (or a
/// test) installs its implementation with installa, which does not take ownership and returns
/// the one installed before; ripristina removes it, so that the service's own default serves
/// again. A service class derives from ServizioInstallabile<itself>.
template <class T> class ServizioInstallabile
{
public:
    /// Installs the service (nullptr removes it); returns the one installed before.
    static T *installa(T *servizio) { return std::exchange(posto(), servizio); }
    /// Removes the installed service.
    static void ripristina() { posto() = nullptr; }
    /// The installed service, nullptr when none.
    static T *installato() { return posto(); }
    /// Removes the service when it is the one installed: for its destructor.
    static void rimuovi(const T *servizio)
    {
        if (posto() == servizio)
            posto() = nullptr;
    }

protected:
    ServizioInstallabile() = default;
    ~ServizioInstallabile() = default;

private:
    static T *&posto()
    {
        static T *servizio = nullptr;
        return servizio;
    }
};
