#pragma once
// Notes when data arrives on connections, on a thread of its own, so that the
// times in their arrival logs are those at which the bytes came in, even while
// the thread that reads them is busy elsewhere. Nothing is read, so the
// reading thread's view of the stream is untouched.
//
// Linux: one thread waits in epoll (edge-triggered, so it wakes once for each
// arrival) and reads each connection's received-byte count from TCP_INFO. On
// the real clock a note is dated when the system says the newest data came
// in, so that even this thread being held up a while does not make quick
// pieces look far apart.
//
// Windows: the system tells neither a received-byte count nor when data came
// in, only how much waits unread. One thread waits in WSAPoll for connections
// with nothing unread and looks at those with unread input every few
// milliseconds; the bytes that have come in are those the reading thread has
// taken plus those waiting. Notes are dated when they are made.

#include "net/NativeSocket.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

class CArrivalLog;

// std::chrono::steady_clock in milliseconds: the real clock, on which the
// system's own dates of arrivals apply.
std::int64_t SteadyClockMs();

// Notes in `log` what the system says has come in on `socket`, dated by the
// system where it tells (realClock: nowMs is on the steady clock, on which
// the system's own dates apply) and at nowMs otherwise. False where the
// system tells no received-byte count (Windows).
bool NoteSystemArrivals(NativeSocket socket, CArrivalLog& log, std::int64_t nowMs, bool realClock);

class CArrivalWatch
{
public:
    // `clock` gives the time of each note in milliseconds; it is called on the
    // watching thread, so it must be safe to call from there. realClock: it is
    // the steady clock, on which the system's own dates of arrivals apply;
    // otherwise (a test's clock) a note is dated when it is made.
    CArrivalWatch(std::function<std::int64_t()> clock, bool realClock);
    // Stops the watching thread. Every connection must have been removed.
    ~CArrivalWatch();
    CArrivalWatch(const CArrivalWatch&) = delete;
    CArrivalWatch& operator=(const CArrivalWatch&) = delete;

    // Notes the arrivals on `socket` in `log` from now on, until Remove.
    // `taken` counts the bytes the reading thread has taken from the system
    // on this socket (it must outlive the watch of the socket); Windows
    // needs it, as the system there tells only what waits unread. The first
    // call starts the thread; when that fails (no descriptor or thread to be
    // had), the next call tries again. False when arrivals cannot be watched.
    bool Add(NativeSocket socket, CArrivalLog* log, const std::atomic<std::uint64_t>* taken);

    // Stops watching `socket`; afterwards its log is not touched any more. Call
    // it before the descriptor is closed.
    void Remove(NativeSocket socket);

private:
    struct Watched
    {
        CArrivalLog* log;
        const std::atomic<std::uint64_t>* taken;
        bool unread = false;  // Windows: input was waiting unread at the last look
        bool ended = false;   // Windows: the connection has ended; nothing more comes in
    };

    void Run();
    // Notes what has come in on `socket`; false if the system does not tell.
    bool NoteArrivals(NativeSocket socket, Watched& watched);
    // Starts the thread and what it waits on; false, holding nothing, on failure.
    bool Start();

    std::function<std::int64_t()> m_clock;
    bool m_bRealClock;
    std::mutex m_mutex;                        // guards m_logs and every note made from the thread
    std::map<NativeSocket, Watched> m_logs;
    std::thread m_thread;
    std::atomic<bool> m_bStop = false;
    int m_nPoll = -1;                          // Linux: epoll descriptor
    int m_nWake = -1;                          // Linux: eventfd that tells the thread to stop
};
