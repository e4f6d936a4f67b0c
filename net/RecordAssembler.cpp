/*
 * Implements the receive queue, the arrival log and record assembly. CArrivalLog notes byte counts
 * with their times and keeps the stream offsets that follow a pause. Each read step of
 * CRecordAssembler asks the log for the pauses at its offset; that sets where the bytes go and how
 * many may be read. EndReadStep then advances the offset and either keeps a partial record or puts
 * a complete one into RecordRing. Feed drives one whole receive notification from a piece in
 * memory.
 */
#include "net/RecordAssembler.h"

#include <algorithm>
#include <cstring>

HRESULT RecordRing::Put(const MessageRecord* record)
{
    if (record == nullptr || m_bFull)
        return E_FAIL;
    m_slots[m_nWrite] = *record;
    // The index wraps from 49 back to 0.
    m_nWrite = static_cast<std::uint8_t>((m_nWrite + 1) % kSlotCount);
    // The read index stays 0, so the 50th Put moves the write index from 49 to 0 and sets the full
    // flag.
    if (m_nRead == m_nWrite)
        m_bFull = 1;
    return S_OK;
}

void CArrivalLog::Note(std::uint64_t received, std::int64_t nowMs)
{
    const std::lock_guard lock(m_mutex);
    NoteLocked(received, nowMs);
}

void CArrivalLog::NoteDated(std::uint64_t received, std::int64_t arrivedMs)
{
    const std::lock_guard lock(m_mutex);
    // The first note is never clamped, because there is no earlier arrival.
    if (m_nReceived > 0 && arrivedMs < m_lastArrivalMs)
        arrivedMs = m_lastArrivalMs;
    NoteLocked(received, arrivedMs);
}

void CArrivalLog::NoteLocked(std::uint64_t received, std::int64_t arrivedMs)
{
    if (received <= m_nReceived)
        return;
    // Unsigned difference: a clock that went back gives a huge value and also
    // counts as a pause. Nothing comes before the first byte.
    const std::uint64_t gapMs = static_cast<std::uint64_t>(arrivedMs) - static_cast<std::uint64_t>(m_lastArrivalMs);
    // The pause is stored at the offset of the first new byte. For example, 40 bytes noted at 1000
    // ms and then 80 at 1150 ms give a gap of 150 ms and a pause at offset 40.
    if (m_nReceived > 0 && gapMs >= kPauseMs)
        m_pauses.push_back(m_nReceived);
    m_nReceived = received;
    m_lastArrivalMs = arrivedMs;
}

CArrivalLog::Pauses CArrivalLog::PausesFrom(std::uint64_t offset)
{
    const std::lock_guard lock(m_mutex);
    while (!m_pauses.empty() && m_pauses.front() < offset)
        m_pauses.pop_front();
    Pauses pauses{false, kNoPause};
    auto next = m_pauses.begin();
    // A pause exactly at `offset` is reported and skipped, so `next` is always beyond the offset.
    if (next != m_pauses.end() && *next == offset) {
        pauses.atOffset = true;
        ++next;
    }
    if (next != m_pauses.end())
        pauses.next = *next;
    return pauses;
}

std::uint64_t CArrivalLog::Received() const
{
    const std::lock_guard lock(m_mutex);
    return m_nReceived;
}

void CArrivalLog::Reset()
{
    const std::lock_guard lock(m_mutex);
    m_nReceived = 0;
    m_lastArrivalMs = 0;
    m_pauses.clear();
}

CRecordAssembler::ReadStep CRecordAssembler::BeginReadStep()
{
    const CArrivalLog::Pauses pauses = m_arrivals.PausesFrom(m_nOffset);
    // After a pause the read starts a fresh record at byte 0, overwriting the pending bytes.
    const std::size_t at = pauses.atOffset ? 0 : m_nPending;
    // For example, with 10 pending bytes and no pause, 30 bytes are wanted; with a pause 5 bytes
    // ahead, only 5 are wanted. kNoPause leaves 40 minus `at`.
    const std::uint64_t wanted = std::min<std::uint64_t>(kRecordSize - at, pauses.next - m_nOffset);
    return {at, static_cast<std::size_t>(wanted)};
}

void CRecordAssembler::EndReadStep(const ReadStep& step, std::size_t count)
{
    assert(count <= step.wanted);
    // The pending bytes survive a pause at this offset until at least one byte is actually read.
    if (count == 0)
        return;
    m_nOffset += count;
    const std::size_t total = step.at + count;
    if (total < kRecordSize) {
        m_nPending = static_cast<std::uint32_t>(total);
        return;
    }
    if (m_queue.Put(&m_recvBuf) == S_OK)
        m_nFlags |= 1;
    // The buffer is emptied whether or not the queue took the record.
    m_nPending = 0;
}

void CRecordAssembler::Feed(const std::uint8_t* piece, std::size_t size, std::int64_t nowMs)
{
    // Appends `size` to the count already noted. A piece of 0 bytes still runs one read step,
    // which reads nothing.
    m_arrivals.Note(m_arrivals.Received() + size, nowMs);
    std::size_t offset = 0;
    ReceiveNotification(
        [&](std::uint8_t* dst, std::size_t maxBytes) {
            const std::size_t count = std::min(maxBytes, size - offset);
            if (count > 0)
                std::memcpy(dst, piece + offset, count);
            offset += count;
            return static_cast<long long>(count);
        },
        [&] { return offset < size; });
}
