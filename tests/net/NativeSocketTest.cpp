// The system's sockets as the message server uses them, over loopback, on
// every system (for Windows under Wine): a listener takes a connection, bytes
// go both ways, the peer's end of stream reads as 0, and the arrival watch
// notes input that comes in while the reader stalls, so that a record whose
// pieces came quickly stays whole however late it is read.

#include "NetCases.h"

#include "net/ArrivalWatch.h"
#include "net/NativeSocket.h"
#include "net/RecordAssembler.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

NativeAddress Loopback()
{
    NativeAddress address;
    address.bytes[0] = 127;
    address.bytes[3] = 1;
    return address;
}

// The test's end of a connection to 127.0.0.1:port: a plain blocking socket
// that sends small pieces at once. kNoSocket when it cannot connect.
NativeSocket ConnectTo(std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
#ifdef _WIN32
    const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (socket == INVALID_SOCKET)
        return kNoSocket;
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        closesocket(socket);
        return kNoSocket;
    }
    const BOOL on = TRUE;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    return static_cast<NativeSocket>(socket);
#else
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return kNoSocket;
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        NativeClose(socket);
        return kNoSocket;
    }
    const int on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return socket;
#endif
}

template <class Condition>
bool WaitUntil(Condition condition, int timeoutMs = 5000)
{
    const auto deadline = Clock::now() + milliseconds(timeoutMs);
    while (!condition()) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(milliseconds(1));
    }
    return true;
}

// A listener on 127.0.0.1, a peer connected to it and the connection the
// listener took for it.
struct LoopbackConnection
{
    LoopbackConnection()
    {
        listener = NativeListen(Loopback(), 0, 5);
        if (listener == kNoSocket)
            return;
        peer = ConnectTo(NativeLocalPort(listener));
        if (peer == kNoSocket)
            return;
        WaitUntil([&] { return NativeAccept(listener, &accepted) == AcceptOutcome::Accepted; });
    }
    ~LoopbackConnection()
    {
        for (const NativeSocket socket : {accepted, peer, listener}) {
            if (socket != kNoSocket)
                NativeClose(socket);
        }
    }
    bool IsOpen() const { return accepted != kNoSocket; }

    NativeSocket listener = kNoSocket;
    NativeSocket peer = kNoSocket;
    NativeSocket accepted = kNoSocket;
};

bool SendAll(NativeSocket socket, const std::string& bytes)
{
    return NativeSend(socket, bytes.data(), bytes.size()) == static_cast<std::ptrdiff_t>(bytes.size());
}

// Record `index` (from 0) of a stream of records.
std::string RecordOf(const std::string& stream, int index)
{
    return stream.substr(static_cast<std::size_t>(index) * kRecordSize, kRecordSize);
}

// Reads as the server does: takes what the system holds, counting it in
// `taken`, notes the arrivals, then joins records, until `total` bytes of the
// stream are read. False when that takes longer than 5 s.
bool ReadUntil(NativeSocket socket, CRecordAssembler& assembler, std::atomic<std::uint64_t>& taken,
               std::uint64_t total)
{
    return WaitUntil([&] {
        char buffer[4096];
        const std::ptrdiff_t count = NativeReceive(socket, buffer, sizeof buffer);
        if (count > 0) {
            taken += static_cast<std::uint64_t>(count);
            const std::int64_t nowMs = SteadyClockMs();
            NoteSystemArrivals(socket, assembler.m_arrivals, nowMs, true);
            assembler.m_arrivals.Note(taken, nowMs);
            std::size_t at = 0;
            assembler.ReceiveNotification(
                [&](std::uint8_t* dst, std::size_t maxBytes) {
                    const std::size_t n = std::min(maxBytes, static_cast<std::size_t>(count) - at);
                    std::memcpy(dst, buffer + at, n);
                    at += n;
                    return static_cast<long long>(n);
                },
                [&] { return at < static_cast<std::size_t>(count); });
        }
        return assembler.m_nOffset >= total;
    });
}

TEST(NativeSocket, CarriesBytesBothWaysAndReadsThePeersEndAsZero)
{
    LoopbackConnection connection;
    ASSERT_TRUE(connection.IsOpen());
    const std::string record = Stream(1, 1);
    ASSERT_TRUE(SendAll(connection.peer, record));
    ASSERT_TRUE(WaitUntil([&] { return NativeBytesWaiting(connection.accepted) == 40; }));
    char buffer[64] = {};
    EXPECT_EQ(NativeReceive(connection.accepted, buffer, sizeof buffer), 40);
    EXPECT_EQ(std::string(buffer, 40), record);
    EXPECT_EQ(NativeReceive(connection.accepted, buffer, sizeof buffer), kNativeWouldBlock);

    ASSERT_TRUE(SendAll(connection.accepted, record));
    EXPECT_EQ(NativeReceive(connection.peer, buffer, sizeof buffer), 40);  // the peer's socket blocks
    EXPECT_EQ(std::string(buffer, 40), record);

    ASSERT_TRUE(NativeShutdownSend(connection.peer));
    std::ptrdiff_t count = kNativeWouldBlock;
    ASSERT_TRUE(WaitUntil([&] {
        count = NativeReceive(connection.accepted, buffer, sizeof buffer);
        return count != kNativeWouldBlock;
    }));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(NativeIsConnected(connection.accepted));
}

// Windows had no arrival watch: a stall of the reader between two quick
// pieces of a record looked like the peer's pause, and the record was lost.
// The reader takes the first 20 bytes of a record; 5 ms later the rest and
// ten more records come in, and it reads them only 150 ms after the first
// piece. Should this machine hold the test itself up so long between the two
// pieces that the peer has really paused, the run does not count.
TEST(ArrivalWatch, KeepsARecordWholeThatIsReadLateAfterAStall)
{
    constexpr int kAttempts = 5;
    constexpr auto kStall = milliseconds(150);
    constexpr auto kMostPeerGap = milliseconds(50);
    const std::string stream = Stream(100, 11);
    int counted = 0;
    for (int attempt = 0; attempt < kAttempts && counted == 0; ++attempt) {
        LoopbackConnection connection;
        ASSERT_TRUE(connection.IsOpen());
        CRecordAssembler assembler;
        std::atomic<std::uint64_t> taken = 0;
        CArrivalWatch watch(SteadyClockMs, true);
        ASSERT_TRUE(watch.Add(connection.accepted, &assembler.m_arrivals, &taken))
            << "arrivals are not watched on this system";

        ASSERT_TRUE(SendAll(connection.peer, stream.substr(0, 20)));
        ASSERT_TRUE(ReadUntil(connection.accepted, assembler, taken, 20));
        const auto start = Clock::now();
        std::this_thread::sleep_for(milliseconds(5));
        ASSERT_TRUE(SendAll(connection.peer, stream.substr(20)));
        const auto peerGap = Clock::now() - start;
        std::this_thread::sleep_until(start + kStall);  // the reader is busy elsewhere
        ASSERT_TRUE(ReadUntil(connection.accepted, assembler, taken, stream.size()));
        watch.Remove(connection.accepted);
        if (peerGap >= kMostPeerGap)
            continue;
        ++counted;
        ASSERT_EQ(assembler.m_queue.m_nWrite, 11);
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(Bytes(assembler.m_queue.m_slots[i]), RecordOf(stream, i)) << "record " << i;
    }
    ASSERT_EQ(counted, 1) << "this machine never sent two pieces within 50 ms";
}

// Only a peer that pauses itself in the middle of a record has the record
// given up: the watch does not hide a real pause.
TEST(ArrivalWatch, StillSeesThePeersOwnPause)
{
    LoopbackConnection connection;
    ASSERT_TRUE(connection.IsOpen());
    CRecordAssembler assembler;
    std::atomic<std::uint64_t> taken = 0;
    CArrivalWatch watch(SteadyClockMs, true);
    ASSERT_TRUE(watch.Add(connection.accepted, &assembler.m_arrivals, &taken));
    const std::string junk(20, 'j');
    const std::string stream = Stream(100, 3);
    ASSERT_TRUE(SendAll(connection.peer, junk));
    std::this_thread::sleep_for(milliseconds(250));
    ASSERT_TRUE(SendAll(connection.peer, stream));
    std::this_thread::sleep_for(milliseconds(50));  // both pieces wait unread
    ASSERT_TRUE(ReadUntil(connection.accepted, assembler, taken, junk.size() + stream.size()));
    watch.Remove(connection.accepted);
    ASSERT_EQ(assembler.m_queue.m_nWrite, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Bytes(assembler.m_queue.m_slots[i]), RecordOf(stream, i)) << "record " << i;
}

}  // namespace
