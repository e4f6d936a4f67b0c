// The Windows edition's server with its message loop stalled in the middle of
// a record: framing follows when the peer's pieces arrived, not when the busy
// server read them, so a record whose pieces came quickly stays whole however
// late it is read, while a peer that itself paused in the middle of a record
// is still resynchronised. The cases are those of the Linux server.

#include "ServerTestSupport.h"

namespace {

class ServerSideStall : public LoopbackServer, public ::testing::WithParamInterface<StallCase> {};

TEST_P(ServerSideStall, LeavesTheFramingToWhenThePiecesArrived)
{
    const StallCase& c = GetParam();
    const std::string stream = std::string(static_cast<std::size_t>(c.junkBytes), 'j') + Stream(100, c.records);
    Peer peer = Connect();
    ASSERT_NE(peer.client, nullptr);

    std::size_t sent = 0;
    for (const Piece& piece : c.pieces) {
        m_nowMs = piece.arrivesAtMs;
        peer.Send(stream.substr(sent, piece.bytes));
        sent += piece.bytes;
        const bool seen = piece.readAtOnce
                              ? Pump([&] { return peer.client->m_nOffset == sent; })
                              // The server is busy: only the thread that watches arrivals sees the piece come in.
                              : StallUntil([&] { return peer.client->m_arrivals.Received() == sent; });
        ASSERT_TRUE(seen) << (piece.readAtOnce ? "not read at " : "arrival not noted at ") << sent;
    }
    m_nowMs = c.readAtMs;
    ASSERT_TRUE(Pump([&] { return peer.client->m_nOffset == stream.size(); }));

    const RecordRing& queue = peer.client->m_queue;
    ASSERT_EQ(queue.m_nWrite, c.expectedRecords);
    for (int i = 0; i < c.expectedRecords; ++i)
        EXPECT_EQ(Bytes(queue.m_slots[i]), Bytes(MakeRecord(c.expectedFirstSeed + i))) << "record " << i;
    EXPECT_EQ(peer.client->m_nPending, 0u);
}

INSTANTIATE_TEST_SUITE_P(Receive, ServerSideStall, ::testing::ValuesIn(kStalls), CaseName());

// The same on the real clock, with the thread that watches arrivals dating
// them for real: the server reads the first 20 bytes of a record, then its
// loop stalls for 150 ms while the peer sends the rest 5 ms later. Should
// this machine hold the test itself up so long between the two pieces that
// the peer has really paused, the run does not count and is repeated.
TEST(ServerSideStallOnTheRealClock, Of150MsLeavesAHealthyConnectionFramed)
{
    constexpr int kAttempts = 5;
    constexpr int kStallMs = 150;
    constexpr std::int64_t kMostPeerGapMs = 50;  // well below a pause, leaving the watcher 50 ms
    const std::string stream = Stream(100, 11);
    int counted = 0;
    for (int attempt = 0; attempt < kAttempts && counted == 0; ++attempt) {
        NotifyRecorder window;
        CServer server;
        server.m_bindAddress = Loopback();
        server.m_nPort = 0;
        server.m_pNotifyWnd = window.Handle();
        ASSERT_EQ(server.Open(CMySocket::modeListen), S_OK);
        Peer peer;
        peer.socket = ConnectLoopback(NativeLocalPort(server.m_listener));
        ASSERT_TRUE(Pump([&] { return server.m_clients.size() == 1; }));
        CClient* client = server.m_clients.front();

        peer.Send(stream.substr(0, 20));
        ASSERT_TRUE(Pump([&] { return client->m_nPending == 20; }));
        const auto stallStart = std::chrono::steady_clock::now();
        const auto elapsedMs = [&] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - stallStart)
                .count();
        };
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        peer.Send(stream.substr(20));
        const std::int64_t peerGapMs = elapsedMs();
        StallUntil([&] { return elapsedMs() >= kStallMs; });
        ASSERT_TRUE(Pump([&] { return client->m_nOffset == stream.size(); }));
        if (peerGapMs >= kMostPeerGapMs)
            continue;
        ++counted;
        ASSERT_EQ(client->m_queue.m_nWrite, 11) << "peer gap " << peerGapMs << " ms";
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(Bytes(client->m_queue.m_slots[i]), Bytes(MakeRecord(100 + i))) << "record " << i;
    }
    ASSERT_EQ(counted, 1) << "this machine never sent two pieces within " << kMostPeerGapMs << " ms";
}

}  // namespace
