#pragma once
// Notes when data arrives on connections, on a thread of its own, so that the
// times in their arrival logs are those at which the bytes came in, even while
// the thread that reads them is busy elsewhere. Only the system's count of
// received bytes is looked at; nothing is read, so the reading thread's view
// of the stream is untouched.
//
// Linux: one thread waits in epoll (edge-triggered, so it wakes once for each
// arrival) and reads each connection's received-byte count from TCP_INFO. On
// the real clock a note is dated when the system says the newest data came
// in, so that even this thread being held up a while does not make quick
// pieces look far apart. Elsewhere Add refuses, and the reading thread's own
// notes are all there is.

#include "net/NativeSocket.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

class CArrivalLog;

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

    // Notes the arrivals on `socket` in `log` from now on, until Remove. The
    // first call starts the thread. False when arrivals cannot be watched here.
    bool Add(NativeSocket socket, CArrivalLog* log);

    // Stops watching `socket`; afterwards its log is not touched any more. Call
    // it before the descriptor is closed.
    void Remove(NativeSocket socket);

private:
    void Run();
    // Notes what the system has received on `socket`; false if it does not tell.
    bool NoteArrivals(NativeSocket socket, CArrivalLog* log);

    std::function<std::int64_t()> m_clock;
    bool m_bRealClock;
    std::mutex m_mutex;                        // guards m_logs and every note made from the thread
    std::map<NativeSocket, CArrivalLog*> m_logs;
    std::thread m_thread;
    int m_nPoll = -1;                          // epoll descriptor
    int m_nWake = -1;                          // eventfd that tells the thread to stop
    bool m_bUnavailable = false;               // the thread could not be set up
};
