#pragma once
// The server's tests that every edition plays alike, on its own fixture:
// whole records, a record in two pieces, and a server whose event loop
// stalls in the middle of a record. An edition's test support header
// defines, before this one is included (in one source file of its tests):
// LoopbackServer (a listening server on 127.0.0.1 with a clock m_nowMs the
// test sets, a window m_window that counts notifications, and Connect(),
// which gives a Peer with its client and Send), and WaitFor (runs the event
// loop until a condition holds) and StallUntil (holds the event loop still
// until a condition holds).

#include "NetCases.h"

namespace {

class WholeRecords : public LoopbackServer, public ::testing::WithParamInterface<WholeRecordsCase> {};

TEST_P(WholeRecords, ArriveInTheQueueAndSetTheFlag)
{
    const int count = GetParam().records;
    Peer peer = Connect();
    ASSERT_NE(peer.client, nullptr);
    EXPECT_EQ(peer.client->m_nFlags, 0);

    peer.Send(Stream(10, count));
    ASSERT_TRUE(WaitFor([&] { return peer.client->m_queue.m_nWrite == count; }));
    EXPECT_EQ(peer.client->m_nFlags, 1);
    EXPECT_EQ(peer.client->m_nPending, 0u);
    EXPECT_EQ(peer.client->m_queue.m_bFull, 0);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(Bytes(peer.client->m_queue.m_slots[i]), Bytes(MakeRecord(10 + i))) << "record " << i;
}

INSTANTIATE_TEST_SUITE_P(Receive, WholeRecords, ::testing::ValuesIn(kWholeRecords), CaseName());

class SplitRecord : public LoopbackServer, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitRecord, IsJoinedUnlessTheSecondPieceComesTooLate)
{
    const SplitCase& c = GetParam();
    const std::string record = Bytes(MakeRecord(5));
    constexpr std::size_t kFirstBytes = 25;
    Peer peer = Connect();
    ASSERT_NE(peer.client, nullptr);

    m_nowMs = c.firstMs;
    peer.Send(record.substr(0, kFirstBytes));
    ASSERT_TRUE(WaitFor([&] { return peer.client->m_nPending == kFirstBytes; }));
    const int notified = m_window.Count(WM_CLIENT_RECEIVE);

    m_nowMs = c.secondMs;
    peer.Send(record.substr(kFirstBytes));
    if (c.joined) {
        ASSERT_TRUE(WaitFor([&] { return peer.client->m_queue.m_nWrite == 1; }));
        EXPECT_EQ(Bytes(peer.client->m_queue.m_slots[0]), record);
        EXPECT_EQ(peer.client->m_nPending, 0u);
    } else {
        // The late piece starts a new record of its own.
        ASSERT_TRUE(WaitFor([&] { return m_window.Count(WM_CLIENT_RECEIVE) > notified; }));
        EXPECT_EQ(peer.client->m_nPending, record.size() - kFirstBytes);
        EXPECT_EQ(peer.client->m_queue.m_nWrite, 0);
        EXPECT_EQ(peer.client->m_nFlags, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Receive, SplitRecord, ::testing::ValuesIn(kSplits), CaseName());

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

INSTANTIATE_TEST_SUITE_P(Receive, ServerSideStall, ::testing::ValuesIn(kStalls), CaseName());

}  // namespace
