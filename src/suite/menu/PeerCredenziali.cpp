#include "suite/menu/PeerCredenziali.h"

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace PeerCredenziali {

std::optional<uint> uidPeer(qintptr descrittoreSocket)
{
    if (descrittoreSocket < 0)
        return std::nullopt;
    ucred credenziali{};
    socklen_t lunghezza = sizeof credenziali;
    if (getsockopt(int(descrittoreSocket), SOL_SOCKET, SO_PEERCRED, &credenziali, &lunghezza) != 0
        || lunghezza != sizeof credenziali)
        return std::nullopt;
    return uint(credenziali.uid);
}

uint uidCorrente()
{
    return uint(geteuid());
}

bool peerAmmesso(std::optional<uint> uidDelPeer, uint uidNostro)
{
    return uidDelPeer.has_value() && *uidDelPeer == uidNostro;
}

} // namespace PeerCredenziali
