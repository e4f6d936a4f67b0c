// The Windows edition's server with its message loop stalled in the middle of
// a record: framing follows when the peer's pieces arrived, not when the busy
// server read them, so a record whose pieces came quickly stays whole however
// late it is read, while a peer that itself paused in the middle of a record
// is still resynchronised. Also whole records and a record in two pieces:
// the cases every edition plays (SharedServerTests.h).

#include "ServerTestSupport.h"
#include "SharedServerTests.h"

namespace {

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
        ASSERT_TRUE(WaitFor([&] { return server.m_clients.size() == 1; }));
        CClient* client = server.m_clients.front();

        peer.Send(stream.substr(0, 20));
        ASSERT_TRUE(WaitFor([&] { return client->m_nPending == 20; }));
        const auto stallStart = std::chrono::steady_clock::now();
        const auto elapsedMs = [&] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - stallStart)
                .count();
        };
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        peer.Send(stream.substr(20));
        const std::int64_t peerGapMs = elapsedMs();
        StallUntil([&] { return elapsedMs() >= kStallMs; });
        ASSERT_TRUE(WaitFor([&] { return client->m_nOffset == stream.size(); }));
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
