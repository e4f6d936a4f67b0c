// Removing clients of the Windows edition's server: the farewell in list
// order, one client or all, also while the peer is still busy sending; a
// removed connection lingers until everything sent before has gone out, a
// peer that never reads is cut off within the lingering time, and a peer
// that goes on sending after the end of the stream gets no reset.

#include "ServerTestSupport.h"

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

// A peer on a thread of its own that sends records for as long as the server
// takes them and, once told to, reads everything that comes until the
// server's end-of-stream or a reset.
class FloodingPeer
{
public:
    // sendAfterEndMs: how long the peer goes on sending once it has seen the
    // server's end of the stream.
    FloodingPeer(std::uint16_t port, bool readFromTheStart, int sendAfterEndMs = 0)
        : m_socket(ConnectLoopback(port)), m_bReading(readFromTheStart), m_nSendAfterEndMs(sendAfterEndMs)
    {
        u_long nonBlocking = 1;
        if (m_socket != INVALID_SOCKET && ioctlsocket(m_socket, FIONBIO, &nonBlocking) == 0)
            m_thread = std::thread([this] { Run(); });
    }

    ~FloodingPeer()
    {
        m_bStop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_socket != INVALID_SOCKET)
            closesocket(m_socket);
    }

    bool IsConnected() const { return m_thread.joinable(); }
    void StartReading() { m_bReading = true; }
    bool Done() const { return m_bDone; }
    // After Done only.
    const std::string& Received() const { return m_received; }
    std::uint64_t SentBytes() const { return m_nSent; }
    // The server reset the connection (a send or receive failed); after Done only.
    bool SawReset() const { return m_bSawReset; }

private:
    void Run()
    {
        const std::string records = Stream(500, 100);
        std::size_t at = 0;
        bool sending = true;
        std::chrono::steady_clock::time_point sendUntil{};
        bool ended = false;
        char buffer[65536];
        while (!m_bStop) {
            if (ended && (!sending || std::chrono::steady_clock::now() >= sendUntil))
                break;
            WSAPOLLFD poll{m_socket, static_cast<SHORT>((m_bReading ? POLLRDNORM : 0) | (sending ? POLLWRNORM : 0)), 0};
            if (WSAPoll(&poll, 1, 10) < 0)
                break;
            if (sending && (poll.revents & (POLLWRNORM | POLLERR | POLLHUP))) {
                const int count = ::send(m_socket, records.data() + at, static_cast<int>(records.size() - at), 0);
                if (count > 0) {
                    m_nSent += static_cast<std::uint64_t>(count);
                    at = (at + static_cast<std::size_t>(count)) % records.size();
                } else if (count < 0 && WSAGetLastError() != WSAEWOULDBLOCK) {
                    sending = false;  // the server has closed or reset its end
                    m_bSawReset = m_bSawReset || WSAGetLastError() == WSAECONNRESET;
                }
            }
            if (m_bReading && !ended && (poll.revents & (POLLRDNORM | POLLHUP | POLLERR))) {
                const int count = ::recv(m_socket, buffer, sizeof buffer, 0);
                if (count > 0) {
                    m_received.append(buffer, static_cast<std::size_t>(count));
                } else if (count == 0) {
                    ended = true;  // end-of-stream: go on sending for a while if asked to
                    sendUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_nSendAfterEndMs);
                } else if (WSAGetLastError() != WSAEWOULDBLOCK) {
                    m_bSawReset = true;  // a reset after what was delivered
                    break;
                }
            }
        }
        m_bDone = true;
    }

    SOCKET m_socket;
    std::atomic<bool> m_bReading;
    int m_nSendAfterEndMs;
    bool m_bSawReset = false;
    std::atomic<bool> m_bStop = false;
    std::atomic<bool> m_bDone = false;
    std::atomic<std::uint64_t> m_nSent = 0;
    std::string m_received;
    std::thread m_thread;
};

std::int64_t BytesWaitingToGoOut(const CClient* client) { return client->m_pSocket->BytesToWrite(); }

class RemovedClient : public LoopbackServer, public ::testing::WithParamInterface<FarewellCase> {};

TEST_P(RemovedClient, FarewellArrivesInFullWhileThePeerKeepsSending)
{
    const FarewellCase& c = GetParam();
    FloodingPeer peer(m_nPort, c.waiting == Waiting::Nowhere);
    ASSERT_TRUE(peer.IsConnected());
    ASSERT_TRUE(WaitFor([&] { return m_server.m_clients.size() == 1; }));
    CClient* client = m_server.m_clients.front();
    // The server reads what the peer sends, up to the end of this wait.
    ASSERT_TRUE(WaitFor([&] { return client->m_queue.m_bFull == 1; }));

    const MessageRecord record = MakeRecord(3);
    std::int64_t sent = 0;
    if (c.waiting == Waiting::InTheClientsBuffer) {
        // The peer reads nothing yet: the system's buffers fill up, then the client's.
        for (; BytesWaitingToGoOut(client) == 0 && sent < 1'000'000; ++sent)
            ASSERT_EQ(client->SendRecord(&record), S_OK);
        ASSERT_GT(BytesWaitingToGoOut(client), 0) << "the connection never filled up";
    } else {
        for (; sent < 10; ++sent)
            ASSERT_EQ(client->SendRecord(&record), S_OK);
    }
    // The peer's input has piled up unread since the last wait.
    EXPECT_EQ(m_server.RemoveClient(client), S_OK);
    peer.StartReading();

    ASSERT_TRUE(WaitFor([&] { return peer.Done(); }, 30'000)) << "the peer never saw the connection end";
    const std::string& received = peer.Received();
    std::cout << "[ farewell ] " << received.size() << " of " << (sent + 1) * 40 << " bytes reached a peer that sent "
              << peer.SentBytes() << " bytes meanwhile\n";
    EXPECT_GT(peer.SentBytes(), 0u);
    ASSERT_EQ(received.size(), static_cast<std::size_t>(sent + 1) * kRecordSize)
        << "of " << sent << " records and the farewell";
    EXPECT_EQ(received.substr(0, kRecordSize), Bytes(record));
    EXPECT_EQ(received.substr(received.size() - kRecordSize), Bytes(kFarewellRecord));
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
    auto flooding = std::make_unique<FloodingPeer>(m_nPort, true, kSendAfterEndMs);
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
