#pragma once
// The cases that the server's tests play in every edition (Qt on Linux, the
// Windows edition under Wine): the records a peer sends, how its stream is
// cut and when the server stalls, where the records sent before a farewell
// wait. Free of Qt and of Windows.

#include "net/RecordAssembler.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// A record whose 40 bytes all differ from those of records with another seed.
inline MessageRecord MakeRecord(int seed)
{
    MessageRecord record;
    for (std::size_t i = 0; i < kRecordSize; ++i)
        record.bytes[i] = static_cast<std::uint8_t>(seed * 41 + static_cast<int>(i) * 7 + 1);
    return record;
}

inline std::string Bytes(const MessageRecord& record)
{
    return std::string(reinterpret_cast<const char*>(record.bytes), kRecordSize);
}

inline std::string Stream(int firstSeed, int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += Bytes(MakeRecord(firstSeed + i));
    return bytes;
}

// Whole records in one piece: all of them arrive in the queue.
struct WholeRecordsCase
{
    const char* name;
    int records;
};

inline void PrintTo(const WholeRecordsCase& c, std::ostream* os) { *os << c.name; }

inline const WholeRecordsCase kWholeRecords[] = {
    {"FortyBytesOneRecord", 1},
    {"HundredTwentyBytesThreeRecords", 3},
};

// A record sent in two pieces, the first arriving (and read) at firstMs and
// the second at secondMs on the socket's clock.
struct SplitCase
{
    const char* name;
    std::int64_t firstMs;
    std::int64_t secondMs;
    bool joined;
};

inline void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

inline const SplitCase kSplits[] = {
    {"FiveMsApart", 1200, 1205, true},
    {"FiveMsApartAcrossASecondBoundary", 1998, 2003, true},
    {"NinetyNineMsApart", 1000, 1099, true},
    {"HundredMsApart", 1000, 1100, false},
    {"TwoSecondsApart", 1000, 3000, false},
};

// One piece of the peer's stream: its byte count, the clock when it arrives,
// and whether the server reads it at once or its loop stands still until the
// end of the case.
struct Piece
{
    std::size_t bytes;
    std::int64_t arrivesAtMs;
    bool readAtOnce;
};

// A server whose event loop stalls in the middle of a record.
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

inline void PrintTo(const StallCase& c, std::ostream* os) { *os << c.name; }

// The peer sends 20 bytes, which the server reads; 5 ms later the rest of the
// record and 10 bytes more, then the other ten records; the server is busy
// meanwhile and reads them only at readAtMs.
inline std::vector<Piece> ReadLate() { return {{20, 1000, true}, {30, 1005, false}, {390, 1010, false}}; }

// `total` bytes in pieces of pieceBytes, one every 5 ms from 1000 on; the
// server reads one at once every readEveryMs and is busy in between.
inline std::vector<Piece> EveryFiveMs(std::size_t total, std::size_t pieceBytes, std::int64_t readEveryMs)
{
    std::vector<Piece> pieces;
    for (std::size_t sent = 0; sent < total; sent += pieceBytes) {
        const std::int64_t atMs = 1000 + 5 * static_cast<std::int64_t>(pieces.size());
        pieces.push_back({std::min(pieceBytes, total - sent), atMs, (atMs - 1000) % readEveryMs == 0});
    }
    return pieces;
}

inline const StallCase kStalls[] = {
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

// Where the records sent before the farewell wait when a client is removed
// while its peer keeps sending.
enum class Waiting
{
    InTheClientsBuffer,  // the system takes no more: records wait in the client's own buffer
    InTheSystem,         // all handed to the system, much of it not acknowledged by the peer
    Nowhere,             // a peer that reads all along has them already
};

struct FarewellCase
{
    const char* name;
    Waiting waiting;
};

inline void PrintTo(const FarewellCase& c, std::ostream* os) { *os << c.name; }

inline const FarewellCase kFarewells[] = {
    {"RecordsWaitingInTheClientsBuffer", Waiting::InTheClientsBuffer},
    {"RecordsWaitingInTheSystem", Waiting::InTheSystem},
    {"PeerReadingAllAlong", Waiting::Nowhere},
};

// Peers that connect and go away, each with an orderly close or a reset.
struct DepartureCase
{
    const char* name;
    int cycles;
    bool reset;
};

inline void PrintTo(const DepartureCase& c, std::ostream* os) { *os << c.name; }

// Names a parameterised case after its name field.
struct CaseName
{
    template <class Info>
    std::string operator()(const Info& info) const
    {
        return info.param.name;
    }
};
