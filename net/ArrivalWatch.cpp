#include "net/ArrivalWatch.h"

#include "net/RecordAssembler.h"

#ifdef __linux__
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#endif

CArrivalWatch::CArrivalWatch(std::function<std::int64_t()> clock, bool realClock)
    : m_clock(std::move(clock)), m_bRealClock(realClock)
{
}

bool CArrivalWatch::NoteArrivals(NativeSocket socket, CArrivalLog* log)
{
    ReceiveState state;
    if (!NativeReceiveState(socket, &state))
        return false;
    if (m_bRealClock)
        log->NoteDated(state.received, m_clock() - static_cast<std::int64_t>(state.msSinceLastData));
    else
        log->Note(state.received, m_clock());
    return true;
}

#ifdef __linux__

CArrivalWatch::~CArrivalWatch()
{
    if (m_thread.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_nWake, &one, sizeof one);
        m_thread.join();
    }
    if (m_nWake >= 0)
        ::close(m_nWake);
    if (m_nPoll >= 0)
        ::close(m_nPoll);
}

bool CArrivalWatch::Add(NativeSocket socket, CArrivalLog* log)
{
    const std::lock_guard lock(m_mutex);
    if (m_bUnavailable)
        return false;
    // Without a count of received bytes there is nothing to note.
    ReceiveState probe;
    if (!NativeReceiveState(socket, &probe))
        return false;
    if (!m_thread.joinable()) {
        m_nPoll = ::epoll_create1(EPOLL_CLOEXEC);
        m_nWake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        epoll_event wake{};
        wake.events = EPOLLIN;
        wake.data.fd = m_nWake;
        if (m_nPoll < 0 || m_nWake < 0 || ::epoll_ctl(m_nPoll, EPOLL_CTL_ADD, m_nWake, &wake) != 0) {
            m_bUnavailable = true;
            return false;
        }
        m_thread = std::thread([this] { Run(); });
    }
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP | EPOLLET;  // once for each arrival, read or not
    event.data.fd = socket;
    if (::epoll_ctl(m_nPoll, EPOLL_CTL_ADD, socket, &event) != 0)
        return false;
    m_logs[socket] = log;
    NoteArrivals(socket, log);  // what came in before the watch began
    return true;
}

void CArrivalWatch::Remove(NativeSocket socket)
{
    const std::lock_guard lock(m_mutex);
    if (m_logs.erase(socket) > 0)
        ::epoll_ctl(m_nPoll, EPOLL_CTL_DEL, socket, nullptr);
}

void CArrivalWatch::Run()
{
    epoll_event events[64];
    for (;;) {
        const int count = ::epoll_wait(m_nPoll, events, 64, -1);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        const std::lock_guard lock(m_mutex);
        for (int i = 0; i < count; ++i) {
            if (events[i].data.fd == m_nWake)
                return;
            // A connection removed since the event was queued is not in the
            // map any more; its descriptor number may even belong to a newer
            // connection by now, which a note only brings up to date.
            const auto found = m_logs.find(events[i].data.fd);
            if (found != m_logs.end())
                NoteArrivals(found->first, found->second);
        }
    }
}

#else  // no watching thread: the reading thread notes arrivals itself

CArrivalWatch::~CArrivalWatch() = default;
bool CArrivalWatch::Add(NativeSocket, CArrivalLog*) { return false; }
void CArrivalWatch::Remove(NativeSocket) {}
void CArrivalWatch::Run() {}

#endif
