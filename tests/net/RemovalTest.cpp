// Removing a client while its peer is still busy: the farewell and everything
// sent before it reach a peer that keeps sending, a peer that never reads is
// cut off within the lingering time, and a peer that goes on sending after
// the end of the stream gets no reset.

#include "NetTestSupport.h"

#include <QElapsedTimer>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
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

// A peer on a thread of its own that sends records for as long as the server
// takes them and, once told to, reads everything that comes until the
// server's end-of-stream or a reset.
class FloodingPeer
{
public:
    // sendAfterEndMs: how long the peer goes on sending once it has seen the
    // server's end of the stream.
    explicit FloodingPeer(quint16 port, bool readFromTheStart, int sendAfterEndMs = 0)
        : m_socket(ConnectLoopback(port)), m_bReading(readFromTheStart), m_nSendAfterEndMs(sendAfterEndMs)
    {
        if (m_socket >= 0)
            m_thread = std::thread([this] { Run(); });
    }

    ~FloodingPeer()
    {
        m_bStop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_socket >= 0)
            ::close(m_socket);
    }

    bool IsConnected() const { return m_socket >= 0; }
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
            pollfd poll{m_socket, static_cast<short>((m_bReading ? POLLIN : 0) | (sending ? POLLOUT : 0)), 0};
            if (::poll(&poll, 1, 10) < 0)
                break;
            if (poll.revents & POLLOUT) {
                const ssize_t count = ::send(m_socket, records.data() + at, records.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
                if (count > 0) {
                    m_nSent += static_cast<std::uint64_t>(count);
                    at = (at + static_cast<std::size_t>(count)) % records.size();
                } else if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                    sending = false;  // the server has closed or reset its end
                    m_bSawReset = m_bSawReset || errno == ECONNRESET || errno == EPIPE;
                }
            }
            if (m_bReading && !ended && (poll.revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t count = ::recv(m_socket, buffer, sizeof buffer, MSG_DONTWAIT);
                if (count > 0) {
                    m_received.append(buffer, static_cast<std::size_t>(count));
                } else if (count == 0) {
                    ended = true;  // end-of-stream: go on sending for a while if asked to
                    sendUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_nSendAfterEndMs);
                } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
                    m_bSawReset = true;  // a reset after what was delivered
                    break;
                }
            }
        }
        m_bDone = true;
    }

    int m_socket;
    std::atomic<bool> m_bReading;
    int m_nSendAfterEndMs;
    bool m_bSawReset = false;
    std::atomic<bool> m_bStop = false;
    std::atomic<bool> m_bDone = false;
    std::atomic<std::uint64_t> m_nSent = 0;
    std::string m_received;
    std::thread m_thread;
};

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
    qint64 sent = 0;
    // The peer reads nothing yet: the system's buffers fill up, then the client's.
    switch (c.waiting) {
    case Waiting::InTheClientsBuffer:
        for (; BytesWaitingToGoOut(client) == 0 && sent < 1'000'000; ++sent)
            ASSERT_EQ(client->SendRecord(&record), S_OK);
        ASSERT_GT(BytesWaitingToGoOut(client), 0) << "the connection never filled up";
        break;
    case Waiting::InTheSystem:
        for (; BytesNotAcknowledged(client) < 65536 && sent < 1'000'000; ++sent)
            ASSERT_EQ(client->SendRecord(&record), S_OK);
        ASSERT_EQ(BytesWaitingToGoOut(client), 0);
        ASSERT_GE(BytesNotAcknowledged(client), 65536);
        break;
    case Waiting::Nowhere:
        for (; sent < 10; ++sent)
            ASSERT_EQ(client->SendRecord(&record), S_OK);
        break;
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
    auto flooding = std::make_unique<FloodingPeer>(m_nPort, true, kSendAfterEndMs);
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
