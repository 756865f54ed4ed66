#pragma once

#include <QtGlobal>

#include <optional>

/// Who is at the other end of a local socket. The menu link admits only processes of the same
/// user: any other local user could otherwise send "fine" or read the named values.
namespace PeerCredenziali {

/// The user id of the process at the other end of a connected local socket (SO_PEERCRED), or
/// nothing when the system cannot tell.
std::optional<uint> uidPeer(qintptr descrittoreSocket);

/// The effective user id of this process.
uint uidCorrente();

/// True only when the peer's user id is known and equals ours.
bool peerAmmesso(std::optional<uint> uidDelPeer, uint uidNostro);

} // namespace PeerCredenziali
