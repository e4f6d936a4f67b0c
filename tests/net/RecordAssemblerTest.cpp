// The record queue and the assembly of records from pieces, without a socket.

#include "NetCases.h"

#include "net/RecordAssembler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

MessageRecord Numbered(int n)
{
    MessageRecord record;
    std::memset(record.bytes, n, kRecordSize);
    record.bytes[0] = static_cast<std::uint8_t>(n);
    record.bytes[39] = static_cast<std::uint8_t>(~n);
    return record;
}

const std::uint8_t* Data(const std::string& s)
{
    return reinterpret_cast<const std::uint8_t*>(s.data());
}

}  // namespace

TEST(RecordRing, FiftyRecordsFillItForGoodAndTheFiftyFirstIsRefused)
{
    RecordRing ring;
    for (int i = 0; i < 49; ++i) {
        const MessageRecord record = Numbered(i);
        ASSERT_EQ(ring.Put(&record), S_OK);
    }
    EXPECT_EQ(ring.m_nWrite, 49);
    EXPECT_EQ(ring.m_bFull, 0);

    const MessageRecord fiftieth = Numbered(49);
    ASSERT_EQ(ring.Put(&fiftieth), S_OK);
    EXPECT_EQ(ring.m_nWrite, 0);
    EXPECT_EQ(ring.m_bFull, 1);

    const MessageRecord extra = Numbered(50);
    EXPECT_EQ(ring.Put(&extra), E_FAIL);
    EXPECT_EQ(ring.m_nWrite, 0);
    EXPECT_EQ(ring.m_nRead, 0);
    EXPECT_EQ(ring.m_bFull, 1);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Bytes(ring.m_slots[i]), Bytes(Numbered(i))) << "slot " << i;
}

TEST(RecordRing, PutOfNullChangesNothing)
{
    RecordRing ring;
    const MessageRecord first = Numbered(1);
    ASSERT_EQ(ring.Put(&first), S_OK);
    EXPECT_EQ(ring.Put(nullptr), E_FAIL);
    EXPECT_EQ(ring.m_nWrite, 1);
    EXPECT_EQ(ring.m_bFull, 0);
    EXPECT_EQ(Bytes(ring.m_slots[0]), Bytes(first));
    EXPECT_EQ(Bytes(ring.m_slots[1]), std::string(kRecordSize, '\0'));
}

// Every piece size from one byte to more than two records cuts the same
// stream differently; each must give back the same three records.
TEST(RecordAssembler, AnyPieceSizeJoinsTheSameRecords)
{
    const std::string stream = Bytes(Numbered(1)) + Bytes(Numbered(2)) + Bytes(Numbered(3));
    for (std::size_t pieceSize = 1; pieceSize <= 2 * kRecordSize + 1; ++pieceSize) {
        CRecordAssembler assembler;
        for (std::size_t offset = 0; offset < stream.size(); offset += pieceSize)
            assembler.Feed(Data(stream) + offset, std::min(pieceSize, stream.size() - offset), 5000);
        ASSERT_EQ(assembler.m_queue.m_nWrite, 3) << "pieces of " << pieceSize;
        EXPECT_EQ(assembler.m_nPending, 0u) << "pieces of " << pieceSize;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Bytes(assembler.m_queue.m_slots[i]), Bytes(Numbered(i + 1))) << "pieces of " << pieceSize;
    }
}

// A clock that went back (a steady clock never does) counts as a long pause.
TEST(RecordAssembler, ClockGoingBackGivesUpTheIncompleteRecord)
{
    const std::string record = Bytes(Numbered(7));
    CRecordAssembler assembler;
    assembler.Feed(Data(record), 30, 10'000);
    ASSERT_EQ(assembler.m_nPending, 30u);
    assembler.Feed(Data(record) + 30, 10, 9'999);
    EXPECT_EQ(assembler.m_nPending, 10u);
    EXPECT_EQ(assembler.m_queue.m_nWrite, 0);
    EXPECT_EQ(assembler.m_nFlags, 0);
}

// The flag says a record was queued; one the full queue dropped does not set it.
TEST(RecordAssembler, RecordDroppedByFullQueueLeavesFlagUnset)
{
    CRecordAssembler assembler;
    assembler.m_queue.m_bFull = 1;
    const std::string record = Bytes(Numbered(3));
    assembler.Feed(Data(record), record.size(), 0);
    EXPECT_EQ(assembler.m_nFlags, 0);
    EXPECT_EQ(assembler.m_nPending, 0u);
}

namespace {

// A stream that arrives in timed pieces and is read in notifications that
// each take everything arrived so far, wherever they fall.
struct TimedPiece
{
    std::size_t bytes;
    std::int64_t arrivesAtMs;
    bool readAfter;  // a notification reads everything arrived so far after this piece
};

struct ArrivalCase
{
    const char* name;
    std::vector<TimedPiece> pieces;
    int junkBytes;  // of a broken record before the whole ones
    int records;
    int expectedFirst;  // the records expected intact in the queue, from this one on
    int expectedRecords;
    std::uint32_t expectedPending;
};

void PrintTo(const ArrivalCase& c, std::ostream* os) { *os << c.name; }

class ArrivalTimes : public ::testing::TestWithParam<ArrivalCase> {};

TEST_P(ArrivalTimes, NotReadTimesDecideWhereARecordIsGivenUp)
{
    const ArrivalCase& c = GetParam();
    std::string stream(static_cast<std::size_t>(c.junkBytes), 'j');
    for (int i = 0; i < c.records; ++i)
        stream += Bytes(Numbered(i + 1));
    CRecordAssembler assembler;
    std::size_t arrived = 0;
    std::size_t read = 0;
    for (const TimedPiece& piece : c.pieces) {
        arrived += piece.bytes;
        assembler.m_arrivals.Note(arrived, piece.arrivesAtMs);
        if (!piece.readAfter)
            continue;
        assembler.ReceiveNotification(
            [&](std::uint8_t* dst, std::size_t maxBytes) {
                const std::size_t count = std::min(maxBytes, arrived - read);
                std::memcpy(dst, stream.data() + read, count);
                read += count;
                return static_cast<long long>(count);
            },
            [&] { return read < arrived; });
    }
    ASSERT_EQ(arrived, stream.size());
    ASSERT_EQ(read, stream.size());
    ASSERT_EQ(assembler.m_queue.m_nWrite, c.expectedRecords);
    for (int i = 0; i < c.expectedRecords; ++i)
        EXPECT_EQ(Bytes(assembler.m_queue.m_slots[i]), Bytes(Numbered(c.expectedFirst + i))) << "record " << i;
    EXPECT_EQ(assembler.m_nPending, c.expectedPending);
}

const ArrivalCase kArrivals[] = {
    {"QuickPiecesReadTogether", {{20, 0, true}, {30, 5, false}, {30, 10, true}}, 0, 2, 1, 2, 0},
    {"QuickPiecesReadOneByOne", {{20, 0, true}, {30, 5, true}, {30, 10, true}}, 0, 2, 1, 2, 0},
    {"Pieces99MsApart", {{20, 0, true}, {20, 99, true}}, 0, 1, 1, 1, 0},
    {"Pieces100MsApart", {{20, 0, true}, {40, 100, true}}, 20, 1, 1, 1, 0},
    // A trickle whose gaps stay below 100 ms is one record, however long it takes.
    {"TrickleOf80MsGaps", {{10, 0, true}, {10, 80, true}, {10, 160, true}, {10, 240, true}}, 0, 1, 1, 1, 0},
    // The pause lies between two pieces that one notification reads: the read
    // step stops at the pause and the next one starts the record afresh.
    {"PauseInsideOneNotification", {{20, 0, false}, {40, 200, true}}, 20, 1, 1, 1, 0},
    {"PauseInsideOneNotificationMidRecord", {{30, 0, true}, {15, 50, false}, {35, 250, true}}, 0, 2, 1, 1, 35},
    {"ClockGoingBackIsAPause", {{20, 1000, true}, {40, 999, true}}, 20, 1, 1, 1, 0},
};
INSTANTIATE_TEST_SUITE_P(RecordAssembler, ArrivalTimes, ::testing::ValuesIn(kArrivals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// A read that fails or finds nothing after a pause gives nothing up: the
// pending bytes stay until a byte after the pause is read.
TEST(RecordAssembler, ReadStepThatReadsNothingAfterAPauseKeepsThePendingBytes)
{
    const std::string record = Bytes(Numbered(4));
    CRecordAssembler assembler;
    assembler.Feed(Data(record), 25, 0);
    assembler.m_arrivals.Note(40, 500);
    EXPECT_FALSE(assembler.ReceiveNotification([](std::uint8_t*, std::size_t) { return -1LL; }, [] { return false; }));
    EXPECT_EQ(assembler.m_nPending, 25u);
    EXPECT_TRUE(assembler.ReceiveNotification([](std::uint8_t*, std::size_t) { return 0LL; }, [] { return false; }));
    EXPECT_EQ(assembler.m_nPending, 25u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(assembler.m_recvBuf.bytes), 25), record.substr(0, 25));
}

// The system dates arrivals to its coarser clock tick: a date a little before
// the previous arrival is no pause, and a later gap counts from that arrival.
TEST(ArrivalLog, SystemDateBeforeThePreviousArrivalIsNoPause)
{
    CArrivalLog log;
    log.Note(20, 1000);
    log.NoteDated(40, 996);
    const CArrivalLog::Pauses afterCoarseDate = log.PausesFrom(20);
    EXPECT_FALSE(afterCoarseDate.atOffset);
    EXPECT_EQ(afterCoarseDate.next, CArrivalLog::kNoPause);
    log.NoteDated(60, 1099);
    EXPECT_FALSE(log.PausesFrom(40).atOffset);
    log.NoteDated(80, 1199);
    EXPECT_TRUE(log.PausesFrom(60).atOffset);
    EXPECT_EQ(log.Received(), 80u);
}
