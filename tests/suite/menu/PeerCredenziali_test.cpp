#include "suite/menu/PeerCredenziali.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

namespace {

TEST(PeerCredenziali, AdmitsOnlyAKnownPeerOfTheSameUser)
{
    struct Caso
    {
        std::optional<uint> peer;
        uint nostro;
        bool ammesso;
    };
    const Caso casi[] = {
        {1000u, 1000u, true}, {1001u, 1000u, false},        {0u, 1000u, false},
        {1000u, 0u, false},   {std::nullopt, 1000u, false},
    };
    for (const Caso &caso : casi)
        EXPECT_EQ(caso.ammesso, PeerCredenziali::peerAmmesso(caso.peer, caso.nostro))
            << caso.peer.value_or(9999) << " " << caso.nostro;
}

TEST(PeerCredenziali, ReadsThePeersUserFromTheSocket)
{
    int coppia[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, coppia));

    const auto uid = PeerCredenziali::uidPeer(coppia[0]);

    EXPECT_EQ(std::optional<uint>(uint(geteuid())), uid);
    EXPECT_TRUE(PeerCredenziali::peerAmmesso(uid, PeerCredenziali::uidCorrente()));
    close(coppia[0]);
    close(coppia[1]);
}

TEST(PeerCredenziali, UnknownWithoutASocket)
{
    EXPECT_EQ(std::nullopt, PeerCredenziali::uidPeer(-1));
}

} // namespace
