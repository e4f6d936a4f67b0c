// Removing clients of the Windows edition's server: the farewell in list
// order, one client or all, also while the peer is still busy sending; a
// removed connection lingers until everything sent before has gone out, a
// peer that never reads is cut off within the lingering time, and a peer
// that goes on sending after the end of the stream gets no reset.

#include "ServerTestSupport.h"
#include "SharedRemovalTests.h"

namespace {

using Remove = LoopbackServer;

TEST_F(Remove, AllClientsGetTheFarewellInListOrderAndTheWindowHearsOnce)
{
    Peer peers[3] = {Connect(), Connect(), Connect()};
    const std::vector<CClient*> listed = m_server.m_clients;
    ASSERT_EQ(listed.size(), 3u);
    const MessageRecord record = MakeRecord(6);
    ASSERT_EQ(listed[1]->SendRecord(&record), S_OK);

    EXPECT_EQ(m_server.RemoveClient(nullptr), S_OK);
    EXPECT_TRUE(m_server.m_clients.empty());
    ASSERT_TRUE(WaitFor([&] { return m_window.Count(WM_CLIENT_REMOVE) == 1; }));
    WaitFor([] { return false; }, 50);
    EXPECT_EQ(m_window.Count(WM_CLIENT_REMOVE), 1);
    // Each farewell went out before the next client was taken out.
    EXPECT_EQ(ReadToEnd(peers[0].socket), Bytes(kFarewellRecord));
    EXPECT_EQ(ReadToEnd(peers[1].socket), Bytes(record) + Bytes(kFarewellRecord));
    EXPECT_EQ(ReadToEnd(peers[2].socket), Bytes(kFarewellRecord));
}

TEST_F(Remove, OneClientTakesOutOnlyTheFirstEntryThatHoldsIt)
{
    Peer first = Connect();
    Peer second = Connect();
    ASSERT_NE(second.client, nullptr);
    m_server.m_clients.push_back(first.client);  // listed twice

    EXPECT_EQ(m_server.RemoveClient(first.client), S_OK);
    ASSERT_EQ(m_server.m_clients.size(), 2u);
    EXPECT_EQ(m_server.m_clients.at(0), second.client);
    // The second entry still holds the deleted client: take it out unused, so
    // that the server does not delete it again.
    m_server.m_clients.pop_back();
    EXPECT_EQ(ReadToEnd(first.socket), Bytes(kFarewellRecord));

    // A client that is not listed changes nothing, and the window is told all the same.
    CClient stranger;
    EXPECT_EQ(m_server.RemoveClient(&stranger), S_OK);
    EXPECT_EQ(m_server.m_clients.size(), 1u);
    EXPECT_TRUE(WaitFor([&] { return m_window.Count(WM_CLIENT_REMOVE) == 2; }));
    // The second peer got nothing and is still connected.
    u_long waiting = 1;
    EXPECT_EQ(ioctlsocket(second.socket, FIONREAD, &waiting), 0);
    EXPECT_EQ(waiting, 0u);
    EXPECT_EQ(second.client->m_pSocket->IsConnected(), true);
}

// Windows tells no count of the bytes the peer has not acknowledged, which
// the case of records waiting in the system needs.
std::vector<FarewellCase> FarewellsWindowsCanTell()
{
    std::vector<FarewellCase> cases;
    for (const FarewellCase& c : kFarewells) {
        if (c.waiting != Waiting::InTheSystem)
            cases.push_back(c);
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Remove, RemovedClient, ::testing::ValuesIn(FarewellsWindowsCanTell()), CaseName());

class LingeringSocket : public LoopbackServer
{
protected:
    void SetUp() override
    {
        // Connections that earlier tests left lingering close once their peers have.
        ASSERT_TRUE(WaitFor([] { return CSocketWindow::Lingering() == 0; }, 15'000));
        LoopbackServer::SetUp();
    }
};

// Whether the server has reset the peer's connection: the peer's send then fails.
bool SawReset(SOCKET peer)
{
    const char byte = 'r';
    return ::send(peer, &byte, 1, 0) == SOCKET_ERROR;
}

TEST_F(LingeringSocket, OfAPeerThatNeverReadsIsResetWithinTheBound)
{
    constexpr int kLingerMs = 1000;
    m_server.m_nLingerMs = kLingerMs;
    Peer peer = Connect();
    ASSERT_NE(peer.client, nullptr);
    const MessageRecord record = MakeRecord(3);
    for (int sent = 0; BytesWaitingToGoOut(peer.client) == 0 && sent < 1'000'000; ++sent)
        ASSERT_EQ(peer.client->SendRecord(&record), S_OK);
    ASSERT_GT(BytesWaitingToGoOut(peer.client), 0) << "the connection never filled up";

    const auto removed = std::chrono::steady_clock::now();
    EXPECT_EQ(m_server.RemoveClient(peer.client), S_OK);
    EXPECT_EQ(CSocketWindow::Lingering(), 1u);
    EXPECT_FALSE(SawReset(peer.socket));
    const bool reset = WaitFor([&] { return CSocketWindow::Lingering() == 0; }, kLingerMs + 15'000);
    const auto elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - removed).count();
    ASSERT_TRUE(reset) << "still lingering after " << elapsedMs << " ms";
    EXPECT_TRUE(WaitFor([&] { return SawReset(peer.socket); }));
    EXPECT_GE(elapsedMs, kLingerMs) << "cut off before the lingering time";
    std::cout << "[ linger ] a peer that never reads was reset " << elapsedMs << " ms after its removal (bound "
              << kLingerMs << " ms)\n";
}

// The connection goes on throwing input away until the peer finishes too:
// closing while the peer still sends would make the system answer with a
// reset, and a Windows peer drops unread data on a reset.
TEST_F(LingeringSocket, WhileThePeerStillSendsEndsWithoutAReset)
{
    constexpr int kSendAfterEndMs = 400;
    auto flooding = std::make_unique<FloodingPeer>(ConnectLoopback(m_nPort), true, kSendAfterEndMs);
    FloodingPeer& peer = *flooding;
    ASSERT_TRUE(peer.IsConnected());
    ASSERT_TRUE(WaitFor([&] { return m_server.m_clients.size() == 1; }));
    CClient* client = m_server.m_clients.front();
    const MessageRecord record = MakeRecord(3);
    for (int sent = 0; sent < 10; ++sent)
        ASSERT_EQ(client->SendRecord(&record), S_OK);
    EXPECT_EQ(m_server.RemoveClient(client), S_OK);

    ASSERT_TRUE(WaitFor([&] { return peer.Done(); }, 30'000)) << "the peer never saw the connection end";
    EXPECT_FALSE(peer.SawReset()) << "the server reset the connection while the peer still sent";
    EXPECT_EQ(peer.Received().size(), 11 * kRecordSize);
    EXPECT_EQ(CSocketWindow::Lingering(), 1u) << "the lingering connection closed before the peer finished";
    // Once the peer has finished too, the connection closes.
    flooding.reset();
    EXPECT_TRUE(WaitFor([] { return CSocketWindow::Lingering() == 0; }));
}

}  // namespace
