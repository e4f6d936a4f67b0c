// Removing a client while its peer is still busy: the farewell and everything
// sent before it reach a peer that keeps sending, a peer that never reads is
// cut off within the lingering time, and a peer that goes on sending after
// the end of the stream gets no reset.

#include "NetTestSupport.h"
#include "SharedRemovalTests.h"

#include <QElapsedTimer>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Whether the peer's system has closed its end: after the server's reset, or
// after both ends finished.
bool IsClosed(int socket)
{
    tcp_info info{};
    socklen_t length = sizeof info;
    return ::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 && info.tcpi_state == TCP_CLOSE;
}

INSTANTIATE_TEST_SUITE_P(Remove, RemovedClient, ::testing::ValuesIn(kFarewells), CaseName());

using LingeringSocket = LoopbackServer;

TEST_F(LingeringSocket, OfAPeerThatNeverReadsIsResetWithinTheBound)
{
    constexpr int kLingerMs = 1000;
    m_server.m_nLingerMs = kLingerMs;
    const int peer = ConnectLoopback(m_nPort);
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(WaitFor([&] { return m_server.m_clients.size() == 1; }));
    CClient* client = m_server.m_clients.front();
    const MessageRecord record = MakeRecord(3);
    for (int sent = 0; BytesWaitingToGoOut(client) == 0 && sent < 1'000'000; ++sent)
        ASSERT_EQ(client->SendRecord(&record), S_OK);
    ASSERT_GT(BytesWaitingToGoOut(client), 0) << "the connection never filled up";

    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(m_server.RemoveClient(client), S_OK);
    EXPECT_FALSE(IsClosed(peer));
    const bool closed = WaitFor([&] { return IsClosed(peer); }, kLingerMs + 15'000);
    const qint64 elapsedMs = timer.elapsed();
    ::close(peer);
    ASSERT_TRUE(closed) << "still open after " << elapsedMs << " ms";
    EXPECT_GE(elapsedMs, kLingerMs) << "cut off before the lingering time";
    std::cout << "[ linger ] a peer that never reads was reset " << elapsedMs << " ms after its removal (bound "
              << kLingerMs << " ms)\n";
}

// Closing once the peer had acknowledged everything, while it still sent,
// made the system answer its data with a reset (5 resets over 5 removals); a
// Windows peer drops unread data on a reset. The connection now goes on
// throwing input away until the peer finishes too.
TEST_F(LingeringSocket, WhileThePeerStillSendsEndsWithoutAReset)
{
    constexpr int kSendAfterEndMs = 400;  // far beyond a look at the acknowledgement, well within the bound
    auto flooding = std::make_unique<FloodingPeer>(ConnectLoopback(m_nPort), true, kSendAfterEndMs);
    FloodingPeer& peer = *flooding;
    ASSERT_TRUE(peer.IsConnected());
    ASSERT_TRUE(WaitFor([&] { return m_server.m_clients.size() == 1; }));
    CClient* client = m_server.m_clients.front();
    const MessageRecord record = MakeRecord(3);
    for (int sent = 0; sent < 10; ++sent)
        ASSERT_EQ(client->SendRecord(&record), S_OK);
    const int before = OpenDescriptors();
    EXPECT_EQ(m_server.RemoveClient(client), S_OK);

    ASSERT_TRUE(WaitFor([&] { return peer.Done(); }, 30'000)) << "the peer never saw the connection end";
    EXPECT_FALSE(peer.SawReset()) << "the server reset the connection while the peer still sent";
    EXPECT_EQ(peer.Received().size(), 11 * kRecordSize);
    EXPECT_EQ(OpenDescriptors(), before) << "the lingering connection closed before the peer finished";
    // Once the peer has finished too, the connection closes.
    flooding.reset();
    EXPECT_TRUE(WaitFor([&] { return OpenDescriptors() <= before - 2; }))
        << OpenDescriptors() - (before - 2) << " descriptors still open after the peer closed";
}

}  // namespace
