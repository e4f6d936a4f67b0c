#pragma once
// A peer on a thread of its own that sends records for as long as the server
// takes them and, once told to, reads everything that comes until the
// server's end-of-stream or a reset: the busy peer of the removal tests of
// every edition. Plain sockets of the system, no Qt, no window.

#include "NetCases.h"
#include "net/NativeSocket.h"

#ifdef _WIN32
#include <winsock2.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

class FloodingPeer
{
public:
    // Takes over `connected`, the peer's end of a connection (kNoSocket: it
    // could not connect). sendAfterEndMs: how long the peer goes on sending
    // once it has seen the server's end of the stream.
    FloodingPeer(NativeSocket connected, bool readFromTheStart, int sendAfterEndMs = 0)
        : m_socket(connected), m_bReading(readFromTheStart), m_nSendAfterEndMs(sendAfterEndMs)
    {
        if (m_socket != kNoSocket && SetNonBlocking(m_socket))
            m_thread = std::thread([this] { Run(); });
    }

    ~FloodingPeer()
    {
        m_bStop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_socket != kNoSocket)
            NativeClose(m_socket);
    }

    FloodingPeer(const FloodingPeer&) = delete;
    FloodingPeer& operator=(const FloodingPeer&) = delete;

    bool IsConnected() const { return m_thread.joinable(); }
    void StartReading() { m_bReading = true; }
    bool Done() const { return m_bDone; }
    // After Done only.
    const std::string& Received() const { return m_received; }
    std::uint64_t SentBytes() const { return m_nSent; }
    // The server reset the connection (a send or receive failed); after Done only.
    bool SawReset() const { return m_bSawReset; }

private:
    static bool SetNonBlocking(NativeSocket socket)
    {
#ifdef _WIN32
        u_long on = 1;
        return ioctlsocket(static_cast<SOCKET>(socket), FIONBIO, &on) == 0;
#else
        const int flags = ::fcntl(socket, F_GETFL);
        return flags >= 0 && ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0;
#endif
    }

    // Waits up to 10 ms until the socket can be read or written, as asked.
    bool Wait(bool reading, bool sending, bool* readable, bool* writable) const
    {
#ifdef _WIN32
        WSAPOLLFD entry{static_cast<SOCKET>(m_socket),
                        static_cast<SHORT>((reading ? POLLRDNORM : 0) | (sending ? POLLWRNORM : 0)), 0};
        if (WSAPoll(&entry, 1, 10) < 0)
            return false;
        *readable = (entry.revents & (POLLRDNORM | POLLHUP | POLLERR)) != 0;
        *writable = (entry.revents & POLLWRNORM) != 0;
#else
        pollfd entry{m_socket, static_cast<short>((reading ? POLLIN : 0) | (sending ? POLLOUT : 0)), 0};
        if (::poll(&entry, 1, 10) < 0)
            return false;
        *readable = (entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
        *writable = (entry.revents & POLLOUT) != 0;
#endif
        return true;
    }

    // Whether the send or receive that just failed met a reset or a closed connection.
    static bool FailedOnAReset()
    {
#ifdef _WIN32
        return WSAGetLastError() == WSAECONNRESET;
#else
        return errno == ECONNRESET || errno == EPIPE;
#endif
    }

    void Run()
    {
        const std::string records = Stream(500, 100);
        std::size_t at = 0;
        bool sending = true;
        std::chrono::steady_clock::time_point sendUntil{};
        bool ended = false;
        std::string buffer(65536, '\0');
        while (!m_bStop) {
            if (ended && (!sending || std::chrono::steady_clock::now() >= sendUntil))
                break;
            bool readable = false;
            bool writable = false;
            if (!Wait(m_bReading, sending, &readable, &writable))
                break;
            if (writable) {
                const std::ptrdiff_t count = NativeSend(m_socket, records.data() + at, records.size() - at);
                if (count > 0) {
                    m_nSent += static_cast<std::uint64_t>(count);
                    at = (at + static_cast<std::size_t>(count)) % records.size();
                } else if (count == kNativeFailed) {
                    sending = false;  // the server has closed or reset its end
                    m_bSawReset = m_bSawReset || FailedOnAReset();
                }
            }
            if (m_bReading && !ended && readable) {
                const std::ptrdiff_t count = NativeReceive(m_socket, buffer.data(), buffer.size());
                if (count > 0) {
                    m_received.append(buffer.data(), static_cast<std::size_t>(count));
                } else if (count == 0) {
                    ended = true;  // end-of-stream: go on sending for a while if asked to
                    sendUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_nSendAfterEndMs);
                } else if (count == kNativeFailed) {
                    m_bSawReset = true;  // a reset after what was delivered
                    break;
                }
            }
        }
        m_bDone = true;
    }

    NativeSocket m_socket;
    std::atomic<bool> m_bReading;
    int m_nSendAfterEndMs;
    bool m_bSawReset = false;
    std::atomic<bool> m_bStop = false;
    std::atomic<bool> m_bDone = false;
    std::atomic<std::uint64_t> m_nSent = 0;
    std::string m_received;
    std::thread m_thread;
};
