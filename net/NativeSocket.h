#pragma once
// The few calls on the system's own socket descriptors that the message server
// makes itself. QTcpSocket cannot do what a record connection needs: it closes
// the whole connection as soon as the peer has finished sending (a peer that
// only shut down its sending side could no longer be sent to), it cannot shut
// down one direction, and it cannot tell how much of what was sent the peer
// has not acknowledged yet. Plain C++ with the system's socket headers only.

#include <cstddef>
#include <cstdint>

#ifdef _WIN32
using NativeSocket = std::uintptr_t;  // SOCKET
#else
using NativeSocket = int;
#endif
inline constexpr NativeSocket kNoSocket = static_cast<NativeSocket>(-1);

// An IPv4 or IPv6 address in network byte order.
struct NativeAddress
{
    bool ipv6 = false;
    std::uint8_t bytes[16] = {};  // IPv4: the first four
    std::uint32_t scopeId = 0;
};

// Result codes of NativeReceive and NativeSend besides a byte count.
inline constexpr std::ptrdiff_t kNativeWouldBlock = -2;
inline constexpr std::ptrdiff_t kNativeFailed = -1;

enum class AcceptOutcome
{
    Accepted,
    NoneWaiting,     // nothing to accept (any more)
    OutOfResources,  // no descriptor or memory left: the connection stays waiting
    Failed,          // this one connection could not be taken (the peer reset it first, ...)
    Unexpected,      // any other error: the listener itself may be at fault
};

// What an accept that failed with the system's error code `systemError`
// (errno; WSAGetLastError on Windows) comes to.
AcceptOutcome AcceptOutcomeOfError(int systemError);

// A new non-blocking TCP socket bound to address and port (0: the system
// chooses), not connected. kNoSocket on failure.
NativeSocket NativeBind(const NativeAddress& address, std::uint16_t port);

// A new non-blocking TCP socket listening on address and port (0: the system
// chooses) with room for `backlog` waiting connections. kNoSocket on failure.
NativeSocket NativeListen(const NativeAddress& address, std::uint16_t port, int backlog);

// Takes the next waiting connection of `listener` as a non-blocking descriptor.
AcceptOutcome NativeAccept(NativeSocket listener, NativeSocket* accepted);

// Up to `size` bytes into `buffer`: their count, 0 once the peer has finished
// sending, kNativeWouldBlock when nothing is there yet, kNativeFailed on error.
std::ptrdiff_t NativeReceive(NativeSocket socket, void* buffer, std::size_t size);

// Hands up to `size` bytes to the system: their count, kNativeWouldBlock when
// it takes nothing now, kNativeFailed when the connection is broken.
std::ptrdiff_t NativeSend(NativeSocket socket, const void* buffer, std::size_t size);

// Ends the sending direction (the peer reads end-of-stream after what was
// sent) or both directions.
bool NativeShutdownSend(NativeSocket socket);
bool NativeShutdownBoth(NativeSocket socket);

// Closes the descriptor; what was sent still goes out.
void NativeClose(NativeSocket socket);
// Resets the connection and closes the descriptor at once; unsent data is dropped.
void NativeAbort(NativeSocket socket);

// Whether the socket has a peer.
bool NativeIsConnected(NativeSocket socket);
std::uint16_t NativeLocalPort(NativeSocket socket);
std::uint16_t NativePeerPort(NativeSocket socket);

// Bytes that have come in and are not read yet, or -1 where the system does not tell.
std::int64_t NativeBytesWaiting(NativeSocket socket);

// Bytes sent but not yet acknowledged by the peer (its end-of-stream mark
// included), or -1 where the system does not tell.
std::int64_t NativeUnacknowledgedBytes(NativeSocket socket);

// What the system has received on this connection since it was opened, read
// or not: the byte count (its end-of-stream mark counts as one byte) and how
// many milliseconds ago the newest data came in, to the system's clock tick.
// False where the system does not tell.
struct ReceiveState
{
    std::uint64_t received = 0;
    std::uint32_t msSinceLastData = 0;
};
bool NativeReceiveState(NativeSocket socket, ReceiveState* state);
