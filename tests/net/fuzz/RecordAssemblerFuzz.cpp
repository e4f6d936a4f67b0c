// libFuzzer target for the record assembly: arbitrary sequences of arriving
// pieces, each with its own clock value, and of receive notifications with
// arbitrary read sizes, where pieces may also arrive between two read steps
// of one notification. After every notification the assembler is checked
// against a plain model of the stream that knows nothing of reads: a string
// that grows byte by byte in arrival order, is emptied where the bytes
// arrived 100 ms or more after the ones before, and is cut every 40 bytes.
// However the reads fall, the records must come out the same.
//
// Input: a sequence of operations, each starting with a tag byte:
//   tag % 3 == 0  a piece arrives:      [tag] [length] [clock step, int16 LE] [length bytes]
//   tag % 3 == 1  receive notification: [tag] [readSize]
//   tag % 3 == 2  a piece arrives during the notification before it, between
//                 two of its read steps; same layout as an arrival
// readSize 0 makes the first read of the notification fail; otherwise reads
// return at most readSize bytes. A clock step of -32768 is followed by eight
// bytes giving the clock outright, so the extremes of the range come up too.

#include "net/RecordAssembler.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

class Input
{
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool AtEnd() const { return m_at >= m_size; }
    int PeekTag() const { return AtEnd() ? -1 : m_data[m_at] % 3; }
    std::size_t Left() const { return m_size - m_at; }
    std::uint8_t Byte() { return m_data[m_at++]; }
    std::string Bytes(std::size_t count)
    {
        count = std::min(count, Left());
        std::string bytes(reinterpret_cast<const char*>(m_data + m_at), count);
        m_at += count;
        return bytes;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// The connection: what has arrived, when, and the model's view of it.
struct Stream
{
    std::string arrived;
    std::int64_t nowMs = 0;
    std::vector<std::uint64_t> pauses;  // offsets that follow a gap of 100 ms or more
    std::int64_t lastArrivalMs = 0;

    // Reads one arrival operation (its tag already taken); false at the end of the input.
    bool Arrive(Input& input, CArrivalLog& log)
    {
        if (input.Left() < 3)
            return false;
        const std::size_t length = input.Byte();
        const std::uint8_t low = input.Byte();
        const auto step = static_cast<std::int16_t>(low | (input.Byte() << 8));
        if (step == INT16_MIN) {
            if (input.Left() < 8)
                return false;
            std::uint64_t clock = 0;
            for (int i = 0; i < 8; ++i)
                clock |= static_cast<std::uint64_t>(input.Byte()) << (8 * i);
            nowMs = static_cast<std::int64_t>(clock);
        } else {
            nowMs = static_cast<std::int64_t>(static_cast<std::uint64_t>(nowMs) + static_cast<std::uint64_t>(step));
        }
        const std::string piece = input.Bytes(length);
        if (!piece.empty()) {
            const std::uint64_t gapMs = static_cast<std::uint64_t>(nowMs) - static_cast<std::uint64_t>(lastArrivalMs);
            if (!arrived.empty() && gapMs >= CArrivalLog::kPauseMs)
                pauses.push_back(arrived.size());
            lastArrivalMs = nowMs;
            arrived += piece;
        }
        log.Note(arrived.size(), nowMs);
        return true;
    }
};

struct Model
{
    std::string pending;
    std::vector<std::string> queued;
    std::uint64_t offset = 0;
    bool flag = false;

    // Takes the bytes up to `to` in stream order.
    void ReadUpTo(const Stream& stream, std::uint64_t to)
    {
        for (; offset < to; ++offset) {
            if (std::binary_search(stream.pauses.begin(), stream.pauses.end(), offset))
                pending.clear();
            pending += stream.arrived[offset];
            if (pending.size() == kRecordSize) {
                if (queued.size() < RecordRing::kSlotCount) {
                    queued.push_back(pending);
                    flag = true;
                }
                pending.clear();
            }
        }
    }
};

void CheckSame(const CRecordAssembler& assembler, const Model& model)
{
    Check(assembler.m_nOffset == model.offset);
    Check(assembler.m_nPending < kRecordSize);
    Check(assembler.m_nPending == model.pending.size());
    Check(std::memcmp(assembler.m_recvBuf.bytes, model.pending.data(), model.pending.size()) == 0);
    Check(assembler.m_nFlags == (model.flag ? 1 : 0));
    const RecordRing& queue = assembler.m_queue;
    Check(queue.m_nRead == 0);
    Check(queue.m_nWrite == model.queued.size() % RecordRing::kSlotCount);
    Check(queue.m_bFull == (model.queued.size() == RecordRing::kSlotCount ? 1 : 0));
    for (std::size_t i = 0; i < model.queued.size(); ++i)
        Check(std::memcmp(queue.m_slots[i].bytes, model.queued[i].data(), kRecordSize) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CRecordAssembler assembler;
    Stream stream;
    Model model;
    Input input(data, size);
    while (!input.AtEnd()) {
        const int tag = input.Byte() % 3;
        if (tag != 1) {
            if (!stream.Arrive(input, assembler.m_arrivals))
                break;
            continue;
        }
        if (input.AtEnd())
            break;
        const std::size_t readSize = input.Byte();
        std::uint64_t readTo = assembler.m_nOffset;
        bool endOfInput = false;
        const bool readOk = assembler.ReceiveNotification(
            [&](std::uint8_t* dst, std::size_t maxBytes) -> long long {
                if (readSize == 0)
                    return -1;
                const std::size_t count = std::min({maxBytes, readSize, static_cast<std::size_t>(stream.arrived.size() - readTo)});
                std::memcpy(dst, stream.arrived.data() + readTo, count);
                readTo += count;
                return static_cast<long long>(count);
            },
            [&] {
                // Between two read steps of this notification the clock moves
                // on and more may arrive, as the watching thread notes it.
                while (!endOfInput && input.PeekTag() == 2) {
                    input.Byte();
                    endOfInput = !stream.Arrive(input, assembler.m_arrivals);
                }
                return readTo < stream.arrived.size() && !endOfInput;
            });
        Check(readOk == (readSize != 0));
        model.ReadUpTo(stream, readTo);
        CheckSame(assembler, model);
        if (endOfInput)
            break;
    }
    return 0;
}
