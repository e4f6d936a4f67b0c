#include "net/ArrivalWatch.h"

#include "net/RecordAssembler.h"

#include <chrono>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <winsock2.h>
#elif defined(__linux__)
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#endif

std::int64_t SteadyClockMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool NoteSystemArrivals(NativeSocket socket, CArrivalLog& log, std::int64_t nowMs, bool realClock)
{
    ReceiveState state;
    if (!NativeReceiveState(socket, &state))
        return false;
    if (realClock)
        log.NoteDated(state.received, nowMs - static_cast<std::int64_t>(state.msSinceLastData));
    else
        log.Note(state.received, nowMs);
    return true;
}

CArrivalWatch::CArrivalWatch(std::function<std::int64_t()> clock, bool realClock)
    : m_clock(std::move(clock)), m_bRealClock(realClock)
{
}

#ifdef _WIN32

namespace {

// How often connections with unread input are looked at, and how long the
// thread waits for the others before it looks whether connections came or
// went, in milliseconds.
constexpr int kUnreadLookMs = 5;
constexpr int kIdleWaitMs = 20;

}  // namespace

CArrivalWatch::~CArrivalWatch()
{
    m_bStop = true;
    if (m_thread.joinable())
        m_thread.join();
}

bool CArrivalWatch::Start()
{
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

bool CArrivalWatch::Add(NativeSocket socket, CArrivalLog* log, const std::atomic<std::uint64_t>* taken)
{
    const std::lock_guard lock(m_mutex);
    if (taken == nullptr || NativeBytesWaiting(socket) < 0)
        return false;
    if (!m_thread.joinable() && !Start())
        return false;
    Watched& watched = m_logs.insert_or_assign(socket, Watched{log, taken}).first->second;
    NoteArrivals(socket, watched);  // what came in before the watch began
    return true;
}

void CArrivalWatch::Remove(NativeSocket socket)
{
    const std::lock_guard lock(m_mutex);
    m_logs.erase(socket);
}

bool CArrivalWatch::NoteArrivals(NativeSocket socket, Watched& watched)
{
    // The taken count first: bytes the reader takes in between then count in
    // neither, never in both, so a note never runs ahead of what came in.
    const std::uint64_t taken = watched.taken->load();
    const std::int64_t waiting = NativeBytesWaiting(socket);
    if (waiting < 0)
        return false;
    watched.unread = waiting > 0;
    watched.log->Note(taken + static_cast<std::uint64_t>(waiting), m_clock());
    return true;
}

void CArrivalWatch::Run()
{
    std::vector<WSAPOLLFD> polled;
    while (!m_bStop) {
        polled.clear();
        bool unread = false;
        {
            const std::lock_guard lock(m_mutex);
            for (const auto& [socket, watched] : m_logs) {
                if (watched.ended)
                    continue;
                if (watched.unread)
                    unread = true;  // waiting unread would wake the poll at once: looked at by the tick
                else
                    polled.push_back(WSAPOLLFD{static_cast<SOCKET>(socket), POLLRDNORM, 0});
            }
        }
        const int waitMs = unread ? kUnreadLookMs : kIdleWaitMs;
        const int ready = polled.empty() ? 0 : WSAPoll(polled.data(), static_cast<ULONG>(polled.size()), waitMs);
        // Nothing to wait on, or the poll failed (a connection closed meanwhile): wait the tick.
        if (polled.empty() || ready < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));

        const std::lock_guard lock(m_mutex);
        for (const WSAPOLLFD& entry : polled) {
            if (entry.revents == 0)
                continue;
            // A connection removed since the poll began is not in the map any more.
            const auto found = m_logs.find(static_cast<NativeSocket>(entry.fd));
            if (found == m_logs.end())
                continue;
            NoteArrivals(found->first, found->second);
            if (entry.revents & (POLLHUP | POLLERR | POLLNVAL))
                found->second.ended = true;
        }
        for (auto& [socket, watched] : m_logs) {
            if (watched.unread && !watched.ended)
                NoteArrivals(socket, watched);
        }
    }
}

#elif defined(__linux__)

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

bool CArrivalWatch::Start()
{
    m_nPoll = ::epoll_create1(EPOLL_CLOEXEC);
    m_nWake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.fd = m_nWake;
    bool started = m_nPoll >= 0 && m_nWake >= 0 && ::epoll_ctl(m_nPoll, EPOLL_CTL_ADD, m_nWake, &wake) == 0;
    if (started) {
        try {
            m_thread = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            started = false;
        }
    }
    if (!started) {
        // Perhaps only a descriptor was short for a moment: the next
        // connection tries again from nothing.
        if (m_nWake >= 0)
            ::close(m_nWake);
        if (m_nPoll >= 0)
            ::close(m_nPoll);
        m_nWake = m_nPoll = -1;
    }
    return started;
}

bool CArrivalWatch::Add(NativeSocket socket, CArrivalLog* log, const std::atomic<std::uint64_t>* taken)
{
    const std::lock_guard lock(m_mutex);
    // Without a count of received bytes there is nothing to note.
    ReceiveState probe;
    if (!NativeReceiveState(socket, &probe))
        return false;
    if (!m_thread.joinable() && !Start())
        return false;
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP | EPOLLET;  // once for each arrival, read or not
    event.data.fd = socket;
    if (::epoll_ctl(m_nPoll, EPOLL_CTL_ADD, socket, &event) != 0)
        return false;
    Watched& watched = m_logs.insert_or_assign(socket, Watched{log, taken}).first->second;
    NoteArrivals(socket, watched);  // what came in before the watch began
    return true;
}

void CArrivalWatch::Remove(NativeSocket socket)
{
    const std::lock_guard lock(m_mutex);
    if (m_logs.erase(socket) > 0)
        ::epoll_ctl(m_nPoll, EPOLL_CTL_DEL, socket, nullptr);
}

bool CArrivalWatch::NoteArrivals(NativeSocket socket, Watched& watched)
{
    return NoteSystemArrivals(socket, *watched.log, m_clock(), m_bRealClock);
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
bool CArrivalWatch::Start() { return false; }
bool CArrivalWatch::Add(NativeSocket, CArrivalLog*, const std::atomic<std::uint64_t>*) { return false; }
void CArrivalWatch::Remove(NativeSocket) {}
bool CArrivalWatch::NoteArrivals(NativeSocket, Watched&) { return false; }
void CArrivalWatch::Run() {}

#endif
