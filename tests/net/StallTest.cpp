// A server whose event loop stalls in the middle of a record: framing follows
// when the peer's pieces arrived, not when the busy server read them, so a
// record whose pieces came quickly stays whole however late it is read, while
// a peer that itself paused in the middle of a record is still resynchronised.
// Also the cases every edition plays (SharedServerTests.h).

#include "NetTestSupport.h"
#include "SharedServerTests.h"

#include <QElapsedTimer>

namespace {

// The same on the real clock, with the thread that watches arrivals dating
// them for real: the server reads the first 20 bytes of a record, then its
// loop stalls for stallMs while the peer sends the rest 5 ms later. Should
// this machine hold the test itself up so long between the two pieces that
// the peer has really paused, the run does not count and is repeated.
class ServerSideStallOnTheRealClock : public ::testing::TestWithParam<int> {};

TEST_P(ServerSideStallOnTheRealClock, LeavesAHealthyConnectionFramed)
{
    const int stallMs = GetParam();
    constexpr int kAttempts = 5;
    constexpr qint64 kMostPeerGapMs = 50;  // well below a pause, leaving the watcher 50 ms
    const std::string stream = Stream(100, 11);
    int counted = 0;
    for (int attempt = 0; attempt < kAttempts && counted == 0; ++attempt) {
        NotifyRecorder window;
        CServer server;
        server.m_bindAddress = QHostAddress(QHostAddress::LocalHost);
        server.m_nPort = 0;
        server.m_pNotifyWnd = &window;
        ASSERT_EQ(server.Open(CMySocket::modeListen), S_OK);
        QTcpSocket peer;
        peer.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        peer.connectToHost(QHostAddress(QHostAddress::LocalHost), server.m_pListener->serverPort());
        ASSERT_TRUE(WaitFor([&] { return peer.state() == QAbstractSocket::ConnectedState && server.m_clients.size() == 1; }));
        CClient* client = server.m_clients.front();

        peer.write(stream.data(), 20);
        peer.flush();
        ASSERT_TRUE(WaitFor([&] { return client->m_nPending == 20; }));
        QElapsedTimer stall;
        stall.start();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        peer.write(stream.data() + 20, static_cast<qint64>(stream.size()) - 20);
        peer.flush();
        const qint64 peerGapMs = stall.elapsed();
        StallUntil([&] { return stall.elapsed() >= stallMs; });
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

INSTANTIATE_TEST_SUITE_P(Receive, ServerSideStallOnTheRealClock, ::testing::Values(150, 400),
                         [](const auto& info) { return "Stall" + std::to_string(info.param) + "Ms"; });

// The reader's own note dated the input by when it was read: with the
// watching thread held up, a stall of the event loop between two quick
// pieces of a record counted as the peer's pause (0 of 11 records intact,
// every later one shifted by 20 bytes). The reader now dates its note from
// the system too. A socket without any watching thread stands in for one
// whose thread is held up; the case is otherwise the one above.
TEST(ReaderWithoutAWatch, DatesAStalledRecordFromTheSystem)
{
    constexpr int kAttempts = 5;
    constexpr int kStallMs = 150;
    constexpr qint64 kMostPeerGapMs = 50;
    const std::string stream = Stream(100, 11);
    int counted = 0;
    for (int attempt = 0; attempt < kAttempts && counted == 0; ++attempt) {
        CMySocket listener;
        listener.m_bindAddress = QHostAddress(QHostAddress::LocalHost);
        listener.m_nPort = 0;
        ASSERT_EQ(listener.Open(CMySocket::modeListen), S_OK);
        QTcpSocket peer;
        peer.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        peer.connectToHost(QHostAddress(QHostAddress::LocalHost), listener.m_pListener->serverPort());
        CMySocket reader;  // no arrival watch: only its own notes date the input
        ASSERT_TRUE(WaitFor([&] { return listener.Accept(reader); }));
        ASSERT_EQ(reader.Open(CMySocket::modeAccepted), S_OK);
        ASSERT_TRUE(WaitFor([&] { return peer.state() == QAbstractSocket::ConnectedState; }));

        peer.write(stream.data(), 20);
        peer.flush();
        ASSERT_TRUE(WaitFor([&] { return reader.m_nPending == 20; }));
        QElapsedTimer stall;
        stall.start();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        peer.write(stream.data() + 20, static_cast<qint64>(stream.size()) - 20);
        peer.flush();
        const qint64 peerGapMs = stall.elapsed();
        StallUntil([&] { return stall.elapsed() >= kStallMs; });
        ASSERT_TRUE(WaitFor([&] { return reader.m_nOffset == stream.size(); }));
        if (peerGapMs >= kMostPeerGapMs)
            continue;
        ++counted;
        ASSERT_EQ(reader.m_queue.m_nWrite, 11) << "peer gap " << peerGapMs << " ms";
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(Bytes(reader.m_queue.m_slots[i]), Bytes(MakeRecord(100 + i))) << "record " << i;
    }
    ASSERT_EQ(counted, 1) << "this machine never sent two pieces within " << kMostPeerGapMs << " ms";
}

}  // namespace
