#pragma once
// A client removed while its peer keeps sending, as every edition plays it:
// the farewell and everything sent before it reach the peer in full, wherever
// the records waited when the client was removed. An edition's test support
// header defines, before this one is included (in one source file of its
// tests), LoopbackServer, WaitFor, ConnectLoopback, BytesWaitingToGoOut and
// BytesNotAcknowledged (-1 where the system does not tell), and instantiates
// the test with the cases of kFarewells its system can tell.

#include "FloodingPeer.h"
#include "NetCases.h"

#include <iostream>

namespace {

class RemovedClient : public LoopbackServer, public ::testing::WithParamInterface<FarewellCase> {};

TEST_P(RemovedClient, FarewellArrivesInFullWhileThePeerKeepsSending)
{
    const FarewellCase& c = GetParam();
    FloodingPeer peer(ConnectLoopback(m_nPort), c.waiting == Waiting::Nowhere);
    ASSERT_TRUE(peer.IsConnected());
    ASSERT_TRUE(WaitFor([&] { return m_server.m_clients.size() == 1; }));
    CClient* client = m_server.m_clients.front();
    // The server reads what the peer sends, up to the end of this wait.
    ASSERT_TRUE(WaitFor([&] { return client->m_queue.m_bFull == 1; }));

    const MessageRecord record = MakeRecord(3);
    std::int64_t sent = 0;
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

}  // namespace
