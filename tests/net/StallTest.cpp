// A server whose event loop stalls in the middle of a record: framing follows
// when the peer's pieces arrived, not when the busy server read them, so a
// record whose pieces came quickly stays whole however late it is read, while
// a peer that itself paused in the middle of a record is still resynchronised.

#include "NetTestSupport.h"

#include <QElapsedTimer>

namespace {

// One piece of the peer's stream: its byte count, the clock when it arrives,
// and whether the server reads it at once or its loop stands still until the
// end of the case.
struct Piece
{
    std::size_t bytes;
    std::int64_t arrivesAtMs;
    bool readAtOnce;
};

struct StallCase
{
    const char* name;
    int junkBytes;             // bytes of a broken record before the records
    int records;               // whole records after them (seeds 100, 101, ...)
    std::vector<Piece> pieces; // cut the stream in this order
    std::int64_t readAtMs;     // the clock when the stalled loop runs again
    int expectedFirstSeed;     // the records expected in the queue, in order
    int expectedRecords;
};

void PrintTo(const StallCase& c, std::ostream* os) { *os << c.name; }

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
        if (piece.readAtOnce) {
            ASSERT_TRUE(WaitFor([&] { return peer.client->m_nOffset == sent; })) << "not read at " << sent;
        } else {
            // The server is busy: only the thread that watches arrivals sees the piece come in.
            ASSERT_TRUE(StallUntil([&] { return peer.client->m_arrivals.Received() == sent; }))
                << "arrival not noted at " << sent;
        }
    }
    ASSERT_EQ(sent, stream.size());
    m_nowMs = c.readAtMs;
    ASSERT_TRUE(WaitFor([&] { return peer.client->m_nOffset == sent; }));

    const RecordRing& queue = peer.client->m_queue;
    ASSERT_EQ(queue.m_nWrite, c.expectedRecords);
    for (int i = 0; i < c.expectedRecords; ++i)
        EXPECT_EQ(Bytes(queue.m_slots[i]), Bytes(MakeRecord(c.expectedFirstSeed + i))) << "record " << i;
    EXPECT_EQ(peer.client->m_nPending, 0u);
}

// The peer sends 20 bytes, which the server reads; 5 ms later the rest of the
// record and 10 bytes more, then the other ten records; the server is busy
// meanwhile and reads them only at readAtMs.
std::vector<Piece> ReadLate() { return {{20, 1000, true}, {30, 1005, false}, {390, 1010, false}}; }

// `total` bytes in pieces of pieceBytes, one every 5 ms from 1000 on; the
// server reads one at once every readEveryMs and is busy in between.
std::vector<Piece> EveryFiveMs(std::size_t total, std::size_t pieceBytes, std::int64_t readEveryMs)
{
    std::vector<Piece> pieces;
    for (std::size_t sent = 0; sent < total; sent += pieceBytes) {
        const std::int64_t atMs = 1000 + 5 * static_cast<std::int64_t>(pieces.size());
        pieces.push_back({std::min(pieceBytes, total - sent), atMs, (atMs - 1000) % readEveryMs == 0});
    }
    return pieces;
}

const StallCase kStalls[] = {
    {"Stall150MsMidRecord", 0, 11, ReadLate(), 1150, 100, 11},
    {"Stall400MsMidRecord", 0, 11, ReadLate(), 1400, 100, 11},
    {"Stall1sMidRecord", 0, 11, ReadLate(), 2000, 100, 11},
    // Pieces 90 ms apart are still one record, however late they are read.
    {"Pieces90MsApartRead1sLate", 0, 2, {{20, 1000, true}, {30, 1090, false}, {30, 1180, false}}, 2200, 100, 2},
    // Seven-byte pieces 5 ms apart; the loop stands still for 150 ms at a time.
    {"RepeatedStallsOf150Ms", 0, 16, EveryFiveMs(16 * kRecordSize, 7, 150), 1500, 100, 16},
    // The peer stops for 200 ms after 20 bytes of a record and starts afresh:
    // those 20 bytes are given up and the records after them framed rightly,
    // whether the server read the first piece at once or only with the rest.
    {"PeerPause200MsResynchronises", 20, 3, {{20, 1000, true}, {120, 1200, true}}, 1200, 100, 3},
    {"PeerPause200MsDuringAStallResynchronises", 20, 3, {{20, 1000, false}, {120, 1200, false}}, 1400, 100, 3},
    {"PeerPause200MsAfterAPieceReadLate", 20, 3, {{10, 1000, true}, {10, 1005, false}, {120, 1205, false}}, 1500, 100,
     3},
};
INSTANTIATE_TEST_SUITE_P(Receive, ServerSideStall, ::testing::ValuesIn(kStalls),
                         [](const auto& info) { return std::string(info.param.name); });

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
