/*
 * Implements the calls declared in NativeSocket.h twice, once over Winsock and once over POSIX
 * sockets, with the choice made at compile time by _WIN32 and the address conversion shared by
 * both. Every descriptor created or accepted here is made non-blocking before it is returned, so
 * receive, send and accept report "nothing now" as kNativeWouldBlock or AcceptOutcome::NoneWaiting
 * instead of waiting. On POSIX, calls that a signal interrupts with EINTR are retried, and
 * descriptors are also marked close-on-exec. Where the system does not give a count, the functions
 * return -1 or false.
 */
#include "net/NativeSocket.h"

#include <cstring>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/sockios.h>
#include <linux/tcp.h>
#endif
#endif

namespace {

// `address` and `port` as the system's socket address in `storage`; returns
// the length of the address in bytes.
int SocketAddressOf(const NativeAddress& address, std::uint16_t port, sockaddr_storage& storage)
{
    // Both callers pass a zero-initialised storage, so the fields not set here (IPv6 flow info,
    // the IPv4 padding) stay 0.
    if (address.ipv6) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        // The address bytes are already in network order and are copied as they are; only the port
        // needs converting. For example, port 8080 (0x1F90) is stored as the bytes 1F 90.
        in6->sin6_port = htons(port);
        std::memcpy(&in6->sin6_addr, address.bytes, 16);
        in6->sin6_scope_id = address.scopeId;
        return int(sizeof(sockaddr_in6));
    }
    auto* in4 = reinterpret_cast<sockaddr_in*>(&storage);
    in4->sin_family = AF_INET;
    in4->sin_port = htons(port);
    std::memcpy(&in4->sin_addr, address.bytes, 4);
    return int(sizeof(sockaddr_in));
}

// Any family other than AF_INET6 is read with the IPv4 layout. Callers return 0 themselves when
// the system call that should fill `storage` fails.
std::uint16_t PortOf(const sockaddr_storage& storage)
{
    if (storage.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&storage)->sin6_port);
    return ntohs(reinterpret_cast<const sockaddr_in*>(&storage)->sin_port);
}

}  // namespace

#ifdef _WIN32

namespace {

// The socket library must be started once before the first socket call; Qt
// does this too, and the counts of both simply add up.
bool StartSockets()
{
    // The static initialiser runs once, on the first call from any thread; a failed start is
    // remembered, and every later call returns false without trying again.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

SOCKET Handle(NativeSocket socket) { return static_cast<SOCKET>(socket); }

// A nonzero FIONBIO value turns non-blocking mode on.
bool SetNonBlocking(SOCKET socket)
{
    u_long on = 1;
    return ioctlsocket(socket, FIONBIO, &on) == 0;
}

}  // namespace

NativeSocket NativeBind(const NativeAddress& address, std::uint16_t port)
{
    // Started here because binding may be the first socket call the process makes.
    if (!StartSockets())
        return kNoSocket;
    sockaddr_storage storage{};
    const int length = SocketAddressOf(address, port, storage);
    const SOCKET socket = ::socket(storage.ss_family, SOCK_STREAM, IPPROTO_TCP);
    if (socket == INVALID_SOCKET)
        return kNoSocket;
    // On either failure the new socket is closed, so the caller gets a bound socket or kNoSocket
    // and never a half-prepared descriptor.
    if (!SetNonBlocking(socket) || ::bind(socket, reinterpret_cast<sockaddr*>(&storage), length) != 0) {
        closesocket(socket);
        return kNoSocket;
    }
    return static_cast<NativeSocket>(socket);
}

AcceptOutcome AcceptOutcomeOfError(int systemError)
{
    switch (systemError) {
    // The listener is non-blocking, so an empty queue of waiting connections shows up as this
    // error.
    case WSAEWOULDBLOCK:
        return AcceptOutcome::NoneWaiting;
    case WSAEMFILE:
    case WSAENOBUFS:
        return AcceptOutcome::OutOfResources;
    // The peer reset the connection before it was taken (a documented case).
    case WSAECONNRESET:
    case WSAECONNABORTED:
        return AcceptOutcome::Failed;
    default:
        return AcceptOutcome::Unexpected;
    }
}

NativeSocket NativeListen(const NativeAddress& address, std::uint16_t port, int backlog)
{
    // NativeBind already made the socket non-blocking. When binding failed, kNoSocket skips the
    // listen call and is passed straight on.
    const NativeSocket socket = NativeBind(address, port);
    if (socket != kNoSocket && ::listen(Handle(socket), backlog) != 0) {
        closesocket(Handle(socket));
        return kNoSocket;
    }
    return socket;
}

AcceptOutcome NativeAccept(NativeSocket listener, NativeSocket* accepted)
{
    // No peer address is asked for here; NativePeerPort reads it later.
    const SOCKET socket = ::accept(Handle(listener), nullptr, nullptr);
    if (socket == INVALID_SOCKET)
        return AcceptOutcomeOfError(WSAGetLastError());
    // If the accepted socket cannot be made non-blocking, it is closed and reported as Failed, so
    // the caller can go on to the next connection. `accepted` is written only on success.
    if (!SetNonBlocking(socket)) {
        closesocket(socket);
        return AcceptOutcome::Failed;
    }
    *accepted = static_cast<NativeSocket>(socket);
    return AcceptOutcome::Accepted;
}

std::ptrdiff_t NativeReceive(NativeSocket socket, void* buffer, std::size_t size)
{
    const int count = ::recv(Handle(socket), static_cast<char*>(buffer), static_cast<int>(size), 0);
    // A count of 0 is the peer's end of stream and is returned as it is.
    if (count >= 0)
        return count;
    return WSAGetLastError() == WSAEWOULDBLOCK ? kNativeWouldBlock : kNativeFailed;
}

std::ptrdiff_t NativeSend(NativeSocket socket, const void* buffer, std::size_t size)
{
    const int count = ::send(Handle(socket), static_cast<const char*>(buffer), static_cast<int>(size), 0);
    if (count >= 0)
        return count;
    return WSAGetLastError() == WSAEWOULDBLOCK ? kNativeWouldBlock : kNativeFailed;
}

bool NativeShutdownSend(NativeSocket socket) { return ::shutdown(Handle(socket), SD_SEND) == 0; }
bool NativeShutdownBoth(NativeSocket socket) { return ::shutdown(Handle(socket), SD_BOTH) == 0; }
void NativeClose(NativeSocket socket) { closesocket(Handle(socket)); }

void NativeAbort(NativeSocket socket)
{
    // Linger on with a timeout of 0 makes closesocket reset the connection and drop unsent data.
    // The result of setsockopt is not checked, so the descriptor is closed either way.
    linger hard{1, 0};
    ::setsockopt(Handle(socket), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard), sizeof hard);
    closesocket(Handle(socket));
}

bool NativeIsConnected(NativeSocket socket)
{
    // getpeername succeeds only while the socket has a peer; a socket that is only bound, or is
    // listening, gets an error, so the result is false.
    sockaddr_storage storage{};
    int length = sizeof storage;
    return ::getpeername(Handle(socket), reinterpret_cast<sockaddr*>(&storage), &length) == 0;
}

std::uint16_t NativeLocalPort(NativeSocket socket)
{
    sockaddr_storage storage{};
    int length = sizeof storage;
    // 0 is returned when the local address cannot be read.
    if (::getsockname(Handle(socket), reinterpret_cast<sockaddr*>(&storage), &length) != 0)
        return 0;
    return PortOf(storage);
}

std::uint16_t NativePeerPort(NativeSocket socket)
{
    sockaddr_storage storage{};
    int length = sizeof storage;
    if (::getpeername(Handle(socket), reinterpret_cast<sockaddr*>(&storage), &length) != 0)
        return 0;
    return PortOf(storage);
}

std::int64_t NativeBytesWaiting(NativeSocket socket)
{
    // FIONREAD gives the bytes that can be read now without blocking.
    u_long count = 0;
    if (ioctlsocket(Handle(socket), FIONREAD, &count) != 0)
        return -1;
    return static_cast<std::int64_t>(count);
}

// Winsock tells neither in a way that works on every supported version.
std::int64_t NativeUnacknowledgedBytes(NativeSocket) { return -1; }
bool NativeReceiveState(NativeSocket, ReceiveState*) { return false; }

#else  // POSIX

namespace {

bool SetNonBlockingAndCloseOnExec(int socket)
{
    // The current status flags are read first so that O_NONBLOCK is added without clearing the
    // others. The && chain stops at the first step that fails.
    const int flags = ::fcntl(socket, F_GETFL);
    return flags >= 0 && ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0
           && ::fcntl(socket, F_SETFD, FD_CLOEXEC) == 0;
}

}  // namespace

NativeSocket NativeBind(const NativeAddress& address, std::uint16_t port)
{
    sockaddr_storage storage{};
    const socklen_t length = socklen_t(SocketAddressOf(address, port, storage));
    // Protocol 0 lets the system choose TCP for a stream socket of this family.
    const int socket = ::socket(storage.ss_family, SOCK_STREAM, 0);
    if (socket < 0)
        return kNoSocket;
    // On failure the socket is closed, so only a fully prepared descriptor or kNoSocket is
    // returned.
    if (!SetNonBlockingAndCloseOnExec(socket) || ::bind(socket, reinterpret_cast<sockaddr*>(&storage), length) != 0) {
        ::close(socket);
        return kNoSocket;
    }
    return socket;
}

AcceptOutcome AcceptOutcomeOfError(int systemError)
{
    switch (systemError) {
    // On many systems EWOULDBLOCK equals EAGAIN; the #if keeps the switch from having the same
    // case label twice, which would not compile.
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
        return AcceptOutcome::NoneWaiting;
    // EMFILE is the per-process descriptor limit and ENFILE the system-wide one; ENOBUFS and
    // ENOMEM are lack of memory.
    case EMFILE:
    case ENFILE:
    case ENOBUFS:
    case ENOMEM:
        return AcceptOutcome::OutOfResources;
    // The connection went away before it was taken, or (Linux) it carries a
    // network error of its own: the next one may be fine.
    case ECONNABORTED:
    case EPROTO:
    case EPERM:
    case ENETDOWN:
    case ENOPROTOOPT:
    case EHOSTDOWN:
#ifdef ENONET
    case ENONET:
#endif
    case EHOSTUNREACH:
    case EOPNOTSUPP:
    case ENETUNREACH:
        return AcceptOutcome::Failed;
    default:
        return AcceptOutcome::Unexpected;
    }
}

NativeSocket NativeListen(const NativeAddress& address, std::uint16_t port, int backlog)
{
    const NativeSocket socket = NativeBind(address, port);
    if (socket != kNoSocket && ::listen(socket, backlog) != 0) {
        ::close(socket);
        return kNoSocket;
    }
    return socket;
}

AcceptOutcome NativeAccept(NativeSocket listener, NativeSocket* accepted)
{
    // Retries only on EINTR. Every other error ends the loop through AcceptOutcomeOfError.
    for (;;) {
#ifdef __linux__
        // accept4 sets both flags in the same call that creates the descriptor, so the descriptor
        // is never without close-on-exec.
        const int socket = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
#else
        const int socket = ::accept(listener, nullptr, nullptr);
#endif
        if (socket >= 0) {
#ifndef __linux__
            if (!SetNonBlockingAndCloseOnExec(socket)) {
                ::close(socket);
                return AcceptOutcome::Failed;
            }
#endif
            *accepted = socket;
            return AcceptOutcome::Accepted;
        }
        if (errno != EINTR)
            return AcceptOutcomeOfError(errno);
    }
}

std::ptrdiff_t NativeReceive(NativeSocket socket, void* buffer, std::size_t size)
{
    // An interrupted recv is retried; any other error is reported as would-block or failed.
    for (;;) {
        const ssize_t count = ::recv(socket, buffer, size, 0);
        if (count >= 0)
            return count;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? kNativeWouldBlock : kNativeFailed;
    }
}

std::ptrdiff_t NativeSend(NativeSocket socket, const void* buffer, std::size_t size)
{
#ifdef MSG_NOSIGNAL
    constexpr int kFlags = MSG_NOSIGNAL;  // a broken connection is a result, not a signal
#else
    constexpr int kFlags = 0;
#endif
    for (;;) {
        // As in NativeReceive, EINTR retries the send. Any nonnegative count is returned,
        // including a count below `size`.
        const ssize_t count = ::send(socket, buffer, size, kFlags);
        if (count >= 0)
            return count;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? kNativeWouldBlock : kNativeFailed;
    }
}

bool NativeShutdownSend(NativeSocket socket) { return ::shutdown(socket, SHUT_WR) == 0; }
bool NativeShutdownBoth(NativeSocket socket) { return ::shutdown(socket, SHUT_RDWR) == 0; }
void NativeClose(NativeSocket socket) { ::close(socket); }

void NativeAbort(NativeSocket socket)
{
    // As on Windows: linger with a zero timeout turns the close into a reset, and the close
    // happens whether or not the option could be set.
    const linger hard{1, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(socket);
}

bool NativeIsConnected(NativeSocket socket)
{
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    return ::getpeername(socket, reinterpret_cast<sockaddr*>(&storage), &length) == 0;
}

std::uint16_t NativeLocalPort(NativeSocket socket)
{
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&storage), &length) != 0)
        return 0;
    return PortOf(storage);
}

std::uint16_t NativePeerPort(NativeSocket socket)
{
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&storage), &length) != 0)
        return 0;
    return PortOf(storage);
}

std::int64_t NativeBytesWaiting(NativeSocket socket)
{
    // The ioctl fills an int here, where Winsock fills a u_long.
    int count = 0;
    if (::ioctl(socket, FIONREAD, &count) != 0)
        return -1;
    return count;
}

std::int64_t NativeUnacknowledgedBytes(NativeSocket socket)
{
#ifdef __linux__
    int count = 0;
    // On Linux, SIOCOUTQ gives the bytes still held in the send queue. Elsewhere, or when the call
    // fails, the result is -1.
    if (::ioctl(socket, SIOCOUTQ, &count) == 0)
        return count;
#else
    (void)socket;
#endif
    return -1;
}

bool NativeReceiveState(NativeSocket socket, ReceiveState* state)
{
#ifdef __linux__
    // The kernel fills tcp_info and reports in `length` how many bytes of it are valid, which the
    // check below depends on.
    tcp_info info{};
    socklen_t length = sizeof info;
    // Kernels before 4.1 fill a shorter record without the byte count.
    if (::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0
        || length < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received)
        return false;
    state->received = info.tcpi_bytes_received;
    // tcpi_last_data_recv is given in milliseconds and is copied unchanged.
    state->msSinceLastData = info.tcpi_last_data_recv;
    return true;
#else
    (void)socket;
    (void)state;
    return false;
#endif
}

#endif
