#pragma once
// The record side of the message socket, free of any socket: the 40-byte
// record, the receive queue, the times at which the bytes of a connection
// arrived, and the assembly of records from the byte pieces that are read.
// The socket feeds it what arrives and what it reads; tests and the fuzz
// target feed it pieces from memory.

#include "net/HResult.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

// Bytes of one record on the wire. Records follow one another with no header,
// length or separator, so their boundaries follow from the byte count alone.
inline constexpr std::size_t kRecordSize = 40;

// One record. Its content is opaque to the socket; the one defined value is the
// farewell record, whose first 32-bit word (bytes 0..3, little-endian) is 0.
struct MessageRecord
{
    std::uint8_t bytes[kRecordSize] = {};
};
static_assert(sizeof(MessageRecord) == kRecordSize);

// The receive queue: 50 slots filled in order of arrival. Nothing takes records
// out (the read index stays 0), so after 50 records the queue is full for good.
struct RecordRing
{
    static constexpr std::uint8_t kSlotCount = 50;

    // Copies the record into the next slot. E_FAIL, changing nothing, for a null
    // record or a full queue.
    HRESULT Put(const MessageRecord* record);

    std::uint8_t m_nRead = 0;    // slot of the oldest record
    std::uint8_t m_nWrite = 0;   // slot the next record goes to
    std::int32_t m_bFull = 0;    // 1 once the write index has caught up with the read index
    MessageRecord m_slots[kSlotCount];
};

// When the bytes of one connection's stream arrived, as far as framing needs
// it: the stream offsets at which the peer had paused, that is where a byte
// arrived 100 ms or more after the byte before it.
//
// Arrivals are noted by whoever sees them first: a watcher thread that wakes
// as data comes in, and the reading thread before it reads. So the times are
// those at which the bytes came in, not those at which a busy reader got round
// to them. Safe to use from several threads.
class CArrivalLog
{
public:
    // A gap of this many milliseconds or more between two bytes is a pause.
    static constexpr std::uint64_t kPauseMs = 100;
    static constexpr std::uint64_t kNoPause = UINT64_MAX;

    // Notes that the first `received` bytes of the stream have arrived by
    // nowMs (a monotonic clock). The bytes beyond those noted before arrived
    // at nowMs; when that is kPauseMs or more after the previous arrival, or
    // the clock went back, the first of them follows a pause. A count not
    // above the one already noted changes nothing.
    void Note(std::uint64_t received, std::int64_t nowMs);

    // The same for a count whose newest bytes the system itself dated at
    // arrivedMs on the same clock. Its clock is coarser than a millisecond, so
    // a date before the previous arrival counts as that arrival.
    void NoteDated(std::uint64_t received, std::int64_t arrivedMs);

    // The pauses from stream offset `offset` on: whether the peer paused just
    // before that byte, and the first pause after it (kNoPause if none is
    // known yet). Pauses before `offset` are forgotten: offsets are only ever
    // asked for in rising order.
    struct Pauses
    {
        bool atOffset;
        std::uint64_t next;
    };
    Pauses PausesFrom(std::uint64_t offset);

    // The count of bytes noted as arrived.
    std::uint64_t Received() const;

    // Forgets everything, for a new stream.
    void Reset();

private:
    void NoteLocked(std::uint64_t received, std::int64_t arrivedMs);

    mutable std::mutex m_mutex;
    std::uint64_t m_nReceived = 0;
    std::int64_t m_lastArrivalMs = 0;
    std::deque<std::uint64_t> m_pauses;  // rising offsets not yet passed by the reader
};

// Joins the pieces of the byte stream into records and puts every complete one
// into the queue. Bytes of an incomplete record wait in m_recvBuf; a piece
// continues where they end. An incomplete record is given up where the peer
// paused for 100 ms or more in the middle of it (m_arrivals), so that a peer
// that stopped in the middle of a record does not misframe everything it sends
// afterwards, while a record whose pieces came in quickly stays whole however
// late they are read. A read step never reads across such a pause.
class CRecordAssembler
{
public:
    // Where a read step stores its bytes in m_recvBuf, and how many it reads
    // at most.
    struct ReadStep
    {
        std::size_t at;
        std::size_t wanted;
    };

    // Starts a read step at stream offset m_nOffset. Normally the bytes go
    // after the pending ones and complete the record; when the peer paused
    // just before this byte they start a new record instead, and the pending
    // bytes are given up as soon as one byte is read. Never reads beyond the
    // next pause.
    ReadStep BeginReadStep();

    // Ends the read step after `count` bytes (at most step.wanted) were stored
    // at step.at. A complete record goes into the queue and sets bit 0 of
    // m_nFlags when the queue took it; a full queue drops it without a report.
    // A step that read nothing changes nothing.
    void EndReadStep(const ReadStep& step, std::size_t count);

    // One receive notification: read steps until no buffered input remains,
    // at least one. read(dst, maxBytes) stores up to maxBytes at dst and
    // returns their count (0 when nothing is there) or a negative value on a
    // read error, which ends the notification with false and leaves the
    // pending bytes counted; moreBuffered() tells whether input remains.
    template <class Read, class MoreBuffered>
    bool ReceiveNotification(Read&& read, MoreBuffered&& moreBuffered)
    {
        do {
            const ReadStep step = BeginReadStep();
            const long long count = read(m_recvBuf.bytes + step.at, step.wanted);
            if (count < 0)
                return false;
            assert(static_cast<unsigned long long>(count) <= step.wanted);
            EndReadStep(step, static_cast<std::size_t>(count));
        } while (moreBuffered());
        return true;
    }

    // One piece of `size` bytes at `piece` arrives at nowMs and is read at once
    // in one receive notification.
    void Feed(const std::uint8_t* piece, std::size_t size, std::int64_t nowMs);

    MessageRecord m_recvBuf;       // bytes of the record being assembled
    std::uint64_t m_nOffset = 0;   // stream offset of the next byte to read
    std::uint32_t m_nPending = 0;  // bytes of an incomplete record in m_recvBuf, 0..39
    RecordRing m_queue;            // received records
    std::int32_t m_nFlags = 0;     // bit 0: a received record has been queued
    CArrivalLog m_arrivals;        // when the bytes of the stream arrived
};
