#pragma once
// Shared pieces of the socket tests: a window that records the notifications
// it gets, a spy on every notification delivered anywhere, a server that
// listens on 127.0.0.1 with a port of the system's choice and a clock the test
// sets by hand, and a way to stall the event loop on purpose.

#include "NetCases.h"
#include "net/Server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

inline bool IsClientNotification(QEvent::Type type)
{
    return type == WM_CLIENT_RECEIVE || type == WM_CLIENT_ACCEPT || type == WM_CLIENT_REMOVE
           || type == WM_CLIENT_CLOSE;
}

struct Notification
{
    QEvent::Type type;
    CClient* client;
};

// Stands in for the window that a server notifies.
class NotifyRecorder : public QObject
{
public:
    int Count(QEvent::Type type) const
    {
        const auto found = m_counts.find(type);
        return found == m_counts.end() ? 0 : found->second;
    }

    std::vector<Notification> m_received;

protected:
    bool event(QEvent* e) override
    {
        if (!IsClientNotification(e->type()))
            return QObject::event(e);
        m_received.push_back({e->type(), static_cast<CClientNotifyEvent*>(e)->m_pClient});
        ++m_counts[e->type()];
        return true;
    }

private:
    std::map<QEvent::Type, int> m_counts;
};

// Counts the client notifications delivered to any object of the application.
class AppNotificationSpy : public QObject
{
public:
    AppNotificationSpy() { QCoreApplication::instance()->installEventFilter(this); }
    ~AppNotificationSpy() override { QCoreApplication::instance()->removeEventFilter(this); }

    int m_nSeen = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        m_nSeen += IsClientNotification(e->type()) ? 1 : 0;
        return false;
    }
};

inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

// The test's end of a connection on a plain blocking socket, for peers that
// QTcpSocket cannot play: one that never reads, one on a thread of its own,
// one the server has not taken yet. -1 when it cannot connect.
inline int ConnectLoopback(quint16 port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (socket >= 0 && ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

// Stalls the event loop of the test's thread, which is the server's, as a
// busy handler would: nothing is read or accepted meanwhile. Returns once the
// condition holds, checked every millisecond, or after timeoutMs with false.
inline bool StallUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() >= timeoutMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The descriptors the process holds open now.
inline int OpenDescriptors()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Runs the event loop, deleting what was left for deletion, until the
// condition holds or timeoutMs have passed. Unlike WaitFor it does not sleep
// 10 ms between rounds but wakes with every event (and a 5 ms tick), so that
// thousands of short waits stay quick.
inline bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    QTimer tick;
    tick.start(5);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// What the tests look at on a client's connection.
inline std::int64_t BytesWaitingToGoOut(const CClient* client) { return client->m_pSocket->BytesToWrite(); }
inline std::int64_t BytesNotAcknowledged(const CClient* client)
{
    return NativeUnacknowledgedBytes(client->m_pSocket->Descriptor());
}

// The test's end of one connection and the client the server accepted for it.
struct Peer
{
    std::unique_ptr<QTcpSocket> socket;
    CClient* client = nullptr;

    void Send(const std::string& bytes)
    {
        socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
        socket->flush();
    }
};

class LoopbackServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_server.m_bindAddress = QHostAddress(QHostAddress::LocalHost);
        m_server.m_nPort = 0;
        m_server.m_clock = [this] { return m_nowMs.load(); };
        m_server.m_pNotifyWnd = &m_window;
        ASSERT_EQ(m_server.Open(CMySocket::modeListen), S_OK);
        m_nPort = m_server.m_pListener->serverPort();
    }

    // Connects a new peer and waits until the server has listed its client.
    Peer Connect()
    {
        Peer peer{std::make_unique<QTcpSocket>()};
        const qsizetype listed = m_server.m_clients.size();
        peer.socket->connectToHost(QHostAddress(QHostAddress::LocalHost), m_nPort);
        const bool accepted = WaitFor([&] {
            return peer.socket->state() == QAbstractSocket::ConnectedState && m_server.m_clients.size() > listed;
        });
        EXPECT_TRUE(accepted) << "no connection accepted within the time";
        if (accepted)
            peer.client = m_server.m_clients.last();
        peer.socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);  // small pieces go out at once
        return peer;
    }

    // The clock of the server and its clients, held still unless a test moves
    // it; atomic, as the thread that watches arrivals reads it too.
    std::atomic<std::int64_t> m_nowMs = 1000;
    quint16 m_nPort = 0;
    NotifyRecorder m_window;      // outlives the server, which notifies it when destroyed
    CServer m_server;
};
