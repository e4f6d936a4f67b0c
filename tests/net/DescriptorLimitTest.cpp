// The server out of file descriptors: it cannot take a waiting connection, so
// it posts the accept notification, waits quietly instead of trying again and
// again, and takes the connection by itself once a descriptor is free.

#include "NetTestSupport.h"

#include <QElapsedTimer>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Lowers the process's limit of open descriptors to the lowest free number
// plus `spare`, so that no more than `spare` new descriptors can be had, and
// restores it when it goes.
class NoFreeDescriptor
{
public:
    explicit NoFreeDescriptor(int spare = 0)
    {
        m_bActive = ::getrlimit(RLIMIT_NOFILE, &m_saved) == 0;
        const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        m_bActive = m_bActive && lowestFree >= 0;
        if (lowestFree >= 0)
            ::close(lowestFree);
        rlimit lowered = m_saved;
        lowered.rlim_cur = static_cast<rlim_t>(lowestFree + spare);
        m_bActive = m_bActive && ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~NoFreeDescriptor()
    {
        if (m_bActive)
            ::setrlimit(RLIMIT_NOFILE, &m_saved);
    }

    bool IsActive() const
    {
        if (!m_bActive)
            return false;
        const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (probe >= 0)
            ::close(probe);
        return probe < 0;
    }

private:
    rlimit m_saved{};
    bool m_bActive = false;
};

double CpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

using OutOfDescriptors = LoopbackServer;

TEST_F(OutOfDescriptors, ServerWaitsQuietlyNotifiesAndAcceptsAgain)
{
    constexpr int kWaitMs = 1000;
    Peer first = Connect();  // the listener has taken a connection before
    ASSERT_NE(first.client, nullptr);
    ASSERT_TRUE(WaitFor([&] { return m_window.Count(WM_CLIENT_ACCEPT) == 1; }));

    // The next peer's connection is made by the system alone, before the
    // descriptors run out; the server has not taken it yet.
    const int peer = ConnectLoopback(m_nPort);
    ASSERT_GE(peer, 0);

    double cpuShare = 0;
    int notifications = 0;
    {
        NoFreeDescriptor limit;
        ASSERT_TRUE(limit.IsActive());
        const double cpuBefore = CpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QTest::qWait(kWaitMs);
        cpuShare = (CpuSeconds() - cpuBefore) / (static_cast<double>(wall.elapsed()) / 1000.0);
        notifications = m_window.Count(WM_CLIENT_ACCEPT) - 1;
        EXPECT_EQ(m_server.m_clients.size(), 1);
    }
    QElapsedTimer freed;
    freed.start();
    const bool accepted = WaitFor([&] { return m_server.m_clients.size() == 2; });
    const qint64 acceptMs = freed.elapsed();
    std::cout << "[ descriptors ] out of descriptors for " << kWaitMs << " ms: " << cpuShare * 100 << " % of a core, "
              << notifications << " accept notifications; accepted " << acceptMs << " ms after one was free\n";

    // Retrying accept without a pause takes half a core or more; the waiting
    // server takes under 1 % on a quiet machine (the line above reports it).
    // The bound leaves room for sanitizer builds on a busy two-core machine.
    EXPECT_LT(cpuShare, 0.25) << "the server does not wait quietly";
    EXPECT_GE(notifications, 1) << "the failed accept was not notified";
    EXPECT_LE(notifications, kWaitMs / CMySocket::kDefaultAcceptPauseMs + 2) << "accept was retried without a pause";
    ASSERT_TRUE(accepted) << "the waiting connection was never taken";

    // The late client works like any other.
    const std::string record = Bytes(MakeRecord(7));
    ASSERT_EQ(::send(peer, record.data(), record.size(), 0), static_cast<ssize_t>(record.size()));
    CClient* client = m_server.m_clients.last();
    EXPECT_TRUE(WaitFor([&] { return client->m_queue.m_nWrite == 1; }));
    ::close(peer);
}

// With one descriptor left at the first accept, the connection took it and
// the thread that watches arrivals could not be started; that failure stood
// for the server's life, and a later 150 ms stall of the event loop in the
// middle of a record lost every record (10 queued, 0 intact). The watch is
// now tried again at the next accept.
TEST_F(OutOfDescriptors, AtTheFirstAcceptLeavesLaterArrivalsWatched)
{
    // The sanitizer build checks an object's type the first time it meets
    // its class at a call, with a probe of the memory that needs a pipe, two
    // descriptors of its own: with none to spare the probe fails and it
    // reports a false "invalid vptr" in the middle of the accept. Another
    // server set up like this one accepts once first, so that the types on
    // the accept path are met while descriptors are plentiful; this test's
    // server still has its first accept ahead of it.
    {
        NotifyRecorder window;
        CServer other;
        other.m_bindAddress = QHostAddress(QHostAddress::LocalHost);
        other.m_nPort = 0;
        other.m_clock = m_server.m_clock;
        other.m_pNotifyWnd = &window;
        ASSERT_EQ(other.Open(CMySocket::modeListen), S_OK);
        const int peer = ConnectLoopback(other.m_pListener->serverPort());
        ASSERT_GE(peer, 0);
        ASSERT_TRUE(WaitFor([&] { return other.m_clients.size() == 1; }));
        ::close(peer);
    }

    const int first = ConnectLoopback(m_nPort);  // waits in the system until the server takes it
    ASSERT_GE(first, 0);
    {
        NoFreeDescriptor limit(1);
        ASSERT_TRUE(WaitFor([&] { return m_server.m_clients.size() == 1; })) << "the first peer was not taken";
    }

    // Descriptors are plentiful again. The server reads the first 20 bytes of
    // a record; 5 ms later the rest and ten more records come in while its
    // event loop stands still, and it reads them 150 ms after the first piece.
    Peer peer = Connect();
    ASSERT_NE(peer.client, nullptr);
    const std::string stream = Stream(100, 11);
    m_nowMs = 1000;
    peer.Send(stream.substr(0, 20));
    ASSERT_TRUE(WaitFor([&] { return peer.client->m_nOffset == 20; }));
    m_nowMs = 1005;
    peer.Send(stream.substr(20));
    ASSERT_TRUE(StallUntil([&] { return peer.client->m_arrivals.Received() >= stream.size(); }))
        << "the arrival was not noted while the event loop stood still";
    m_nowMs = 1150;
    ASSERT_TRUE(WaitFor([&] { return peer.client->m_nOffset == stream.size(); }));
    const RecordRing& queue = peer.client->m_queue;
    ASSERT_EQ(queue.m_nWrite, 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(Bytes(queue.m_slots[i]), Bytes(MakeRecord(100 + i))) << "record " << i;
    ::close(first);
}

}  // namespace
