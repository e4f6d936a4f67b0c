#pragma once
// Shared pieces of the tests of the Windows edition's message server: a
// window that records the window messages it gets, a count of every such
// message the thread's loop delivers, the thread's message loop run until a
// condition holds (with a bound), plain blocking sockets as peers, and a
// server that listens on 127.0.0.1 with a port of the system's choice and a
// clock the test sets by hand.

#include "NetCases.h"
#include "win32/Server.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

inline bool IsClientNotification(UINT message)
{
    return message == WM_CLIENT_RECEIVE || message == WM_CLIENT_ACCEPT || message == WM_CLIENT_REMOVE
           || message == WM_CLIENT_CLOSE;
}

// Client notifications the message loop of WaitFor delivered to any window.
inline int g_nNotificationsSeen = 0;

// Runs the thread's message loop until the condition holds or timeoutMs have
// passed; it looks after every message (a flood of them must not hide the
// condition) and at least every 5 ms.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        MSG message;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            g_nNotificationsSeen += IsClientNotification(message.message) ? 1 : 0;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
    }
}

// Stalls the message loop of the test's thread, which is the server's, as a
// busy handler would: nothing is read or accepted meanwhile. Returns once the
// condition holds, checked every millisecond, or after timeoutMs with false.
inline bool StallUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

struct Notification
{
    UINT message;
    CClient* client;
};

// Stands in for the window that a server notifies: a message-only window.
class NotifyRecorder
{
public:
    NotifyRecorder()
    {
        static const ATOM registered = [] {
            WNDCLASSW windowClass = {};
            windowClass.lpfnWndProc = &Procedure;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.lpszClassName = L"CrepuloTestNotifyWindow";
            return RegisterClassW(&windowClass);
        }();
        (void)registered;
        m_window = CreateWindowExW(0, L"CrepuloTestNotifyWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~NotifyRecorder() { DestroyWindow(m_window); }
    NotifyRecorder(const NotifyRecorder&) = delete;
    NotifyRecorder& operator=(const NotifyRecorder&) = delete;

    HWND Handle() const { return m_window; }
    int Count(UINT message) const
    {
        const auto found = m_counts.find(message);
        return found == m_counts.end() ? 0 : found->second;
    }

    std::vector<Notification> m_received;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<NotifyRecorder*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self == nullptr || !IsClientNotification(message))
            return DefWindowProcW(window, message, wParam, lParam);
        EXPECT_EQ(lParam, 0);
        self->m_received.push_back({message, reinterpret_cast<CClient*>(wParam)});
        ++self->m_counts[message];
        return 0;
    }

    HWND m_window = nullptr;
    std::map<UINT, int> m_counts;
};

inline NativeAddress Loopback()
{
    NativeAddress address;
    address.bytes[0] = 127;
    address.bytes[3] = 1;
    return address;
}

// The test's end of a connection to 127.0.0.1:port: a plain blocking socket
// that sends small pieces at once. INVALID_SOCKET when it cannot connect.
inline SOCKET ConnectLoopback(std::uint16_t port)
{
    const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (socket == INVALID_SOCKET)
        return INVALID_SOCKET;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        closesocket(socket);
        return INVALID_SOCKET;
    }
    const BOOL on = TRUE;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    return socket;
}

// Closes `socket` with a reset instead of an orderly end.
inline void Reset(SOCKET socket)
{
    const linger hard{1, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard), sizeof hard);
    closesocket(socket);
}

inline bool SendAll(SOCKET socket, const std::string& bytes)
{
    return ::send(socket, bytes.data(), static_cast<int>(bytes.size()), 0) == static_cast<int>(bytes.size());
}

// Everything the peer reads until the server ends the stream (or resets it,
// or nothing comes for 10 s).
inline std::string ReadToEnd(SOCKET socket)
{
    const DWORD bound = 10'000;
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&bound), sizeof bound);
    std::string received;
    char buffer[4096];
    for (;;) {
        const int count = ::recv(socket, buffer, sizeof buffer, 0);
        if (count <= 0)
            return received;
        received.append(buffer, static_cast<std::size_t>(count));
    }
}

// The test's end of one connection and the client the server accepted for it.
struct Peer
{
    SOCKET socket = INVALID_SOCKET;
    CClient* client = nullptr;

    Peer() = default;
    Peer(Peer&& other) noexcept : socket(std::exchange(other.socket, INVALID_SOCKET)), client(other.client) {}
    ~Peer()
    {
        if (socket != INVALID_SOCKET)
            closesocket(socket);
    }
    void Send(const std::string& bytes) { EXPECT_TRUE(SendAll(socket, bytes)); }
};

// What the tests look at on a client's connection. Windows tells no count of
// the bytes the peer has not acknowledged.
inline std::int64_t BytesWaitingToGoOut(const CClient* client) { return client->m_pSocket->BytesToWrite(); }
inline std::int64_t BytesNotAcknowledged(const CClient* client)
{
    return NativeUnacknowledgedBytes(client->m_pSocket->Descriptor());
}

class LoopbackServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_server.m_bindAddress = Loopback();
        m_server.m_nPort = 0;
        m_server.m_clock = [this] { return m_nowMs.load(); };
        m_server.m_pNotifyWnd = m_window.Handle();
        ASSERT_EQ(m_server.Open(CMySocket::modeListen), S_OK);
        m_nPort = NativeLocalPort(m_server.m_listener);
    }

    // Connects a new peer and waits until the server has listed its client.
    Peer Connect()
    {
        Peer peer;
        const std::size_t listed = m_server.m_clients.size();
        peer.socket = ConnectLoopback(m_nPort);
        EXPECT_NE(peer.socket, INVALID_SOCKET);
        const bool accepted = WaitFor([&] { return m_server.m_clients.size() > listed; });
        EXPECT_TRUE(accepted) << "no connection accepted within the time";
        if (accepted)
            peer.client = m_server.m_clients.back();
        return peer;
    }

    // The clock of the server and its clients, held still unless a test moves
    // it; atomic, as the thread that watches arrivals reads it too.
    std::atomic<std::int64_t> m_nowMs = 1000;
    std::uint16_t m_nPort = 0;
    NotifyRecorder m_window;  // outlives the server, which notifies it when destroyed
    CServer m_server;
};
