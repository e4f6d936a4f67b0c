// Peers that go away: the window hears of each one, and the client's
// descriptor is freed at once, while the client stays listed until the window
// removes it. A peer that has only finished sending still gets what was sent
// to it and its farewell before the end of the stream.

#include "NetTestSupport.h"

#include <set>

namespace {

// Closes `socket` with a reset instead of an orderly end.
void Reset(int socket)
{
    const linger hard{1, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(socket);
}

class DepartedPeers : public LoopbackServer, public ::testing::WithParamInterface<DepartureCase> {};

// Departed peers kept their descriptors for good and the window never heard
// of them: with a limit of 64 descriptors the 58th peer was not accepted.
TEST_P(DepartedPeers, LeaveNoDescriptorAndAreEachNotified)
{
    const DepartureCase& c = GetParam();
    constexpr int kBatch = 4;  // connect no faster than the listen backlog of 5 takes them
    // A first peer, so that what the server sets up once for all its clients
    // (the thread that watches arrivals) is in the count.
    ::close(ConnectLoopback(m_nPort));
    ASSERT_TRUE(PumpUntil([&] { return m_window.Count(WM_CLIENT_CLOSE) == 1; })) << "the departure was not notified";
    ASSERT_TRUE(PumpUntil([&] { return m_server.m_clients.front()->m_pSocket == nullptr; }));
    const int before = OpenDescriptors();

    int departed = 1;
    for (int cycle = 0; cycle < c.cycles; cycle += kBatch) {
        int peers[kBatch];
        for (int& peer : peers) {
            peer = ConnectLoopback(m_nPort);
            ASSERT_GE(peer, 0) << "cycle " << cycle;
        }
        for (const int peer : peers)
            c.reset ? Reset(peer) : static_cast<void>(::close(peer));
        departed += kBatch;
        ASSERT_TRUE(PumpUntil([&] { return m_window.Count(WM_CLIENT_CLOSE) == departed; }))
            << "after " << cycle << " cycles " << m_window.Count(WM_CLIENT_CLOSE) << " of " << departed
            << " departures notified, " << m_server.m_clients.size() << " clients listed";
    }
    // Connections that earlier tests left lingering may close meanwhile.
    const bool freed = PumpUntil([&] { return OpenDescriptors() <= before; });
    std::cout << "[ departures ] " << c.cycles << " peers gone, " << OpenDescriptors() - before
              << " descriptors more than before them, " << m_server.m_clients.size() << " clients listed\n";
    EXPECT_TRUE(freed);

    // Only the window removes clients; each departure names one of them, once.
    EXPECT_EQ(m_server.m_clients.size(), c.cycles + 1);
    std::set<CClient*> named;
    for (const Notification& n : m_window.m_received)
        if (n.type == WM_CLIENT_CLOSE)
            named.insert(n.client);
    EXPECT_EQ(named, std::set<CClient*>(m_server.m_clients.begin(), m_server.m_clients.end()));
}

const DepartureCase kDepartures[] = {
    {"TenThousandConnectClose", 10'000, false},
    {"ThousandConnectReset", 1'000, true},
};
INSTANTIATE_TEST_SUITE_P(Departure, DepartedPeers, ::testing::ValuesIn(kDepartures), CaseName());

using DepartingPeer = LoopbackServer;

// A peer that has finished sending may still read: it gets what was sent to
// it before, then its farewell, then the end of the stream; the window hears
// of its last record before its departure, and its descriptor is freed before
// the window removes it, which sends nothing more.
TEST_F(DepartingPeer, ThatStillReadsGetsItsFarewellBeforeTheDescriptorIsFreed)
{
    const int peer = ConnectLoopback(m_nPort);
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(WaitFor([&] { return m_server.m_clients.size() == 1; }));
    CClient* client = m_server.m_clients.front();
    const int before = OpenDescriptors();

    const MessageRecord record = MakeRecord(2);
    ASSERT_EQ(client->SendRecord(&record), S_OK);
    const std::string last = Bytes(MakeRecord(1));
    ASSERT_EQ(::send(peer, last.data(), last.size(), 0), static_cast<ssize_t>(last.size()));
    ASSERT_EQ(::shutdown(peer, SHUT_WR), 0);

    ASSERT_TRUE(WaitFor([&] { return m_window.Count(WM_CLIENT_CLOSE) == 1; }));
    std::vector<QEvent::Type> heard;
    for (const Notification& n : m_window.m_received) {
        if (n.client == client)
            heard.push_back(n.type);
    }
    EXPECT_EQ(heard, (std::vector<QEvent::Type>{WM_CLIENT_RECEIVE, WM_CLIENT_CLOSE}));
    EXPECT_EQ(client->m_queue.m_nWrite, 1);
    EXPECT_TRUE(WaitFor([&] { return OpenDescriptors() <= before - 1; })) << "the client's descriptor is still open";
    EXPECT_EQ(m_server.m_clients.size(), 1);

    const timeval bound{10, 0};  // a server that never ends the stream fails the test, not the run
    ::setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    std::string received;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::recv(peer, buffer, sizeof buffer, 0);
        if (count <= 0)
            break;
        received.append(buffer, static_cast<std::size_t>(count));
    }
    EXPECT_EQ(received, Bytes(record) + Bytes(kFarewellRecord));

    EXPECT_EQ(client->SendRecord(&record), E_FAIL);
    EXPECT_EQ(m_server.RemoveClient(client), S_OK);
    EXPECT_TRUE(m_server.m_clients.isEmpty());
    ::close(peer);
}

}  // namespace
