#pragma once
// The hidden window through which the message server's sockets hear from
// Windows, as MFC's socket classes do: WSAAsyncSelect delivers the network
// events of each socket (FD_ACCEPT, FD_READ, FD_WRITE, FD_CLOSE) to it as
// window messages, and it also carries the sockets' timers and the calls they
// post to themselves. One message-only window for the thread that made the
// first socket, made then and not before: a server that is never opened makes
// no window. Every socket lives on that thread.

#include "net/NativeSocket.h"

#include <winsock2.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>

class CStreamConnection;

// Something that hears from the socket window: the events of its socket, its
// timer and what it posted to itself. It is known to the window by a serial
// number of its own, so that a message still queued for one that has gone
// finds nobody instead of another object at the same address or on the same
// socket handle.
class CSocketSink
{
public:
    CSocketSink();
    // Stops its socket's events and its timer; what is still queued for it is dropped.
    virtual ~CSocketSink();
    CSocketSink(const CSocketSink&) = delete;
    CSocketSink& operator=(const CSocketSink&) = delete;

protected:
    // A network event (FD_READ, ...) of the watched socket with its error
    // code, or an event posted with PostEvent (error 0).
    virtual void OnSocketEvent(long event, int error) = 0;
    // The timer has run out (it keeps running until KillSinkTimer).
    virtual void OnSinkTimer() {}

    // Delivers the events `events` of `socket` from now on; false when the
    // window cannot be made or Windows refuses. The socket must stay open
    // until Unwatch.
    bool Watch(NativeSocket socket, long events);
    // No more events of the watched socket (call it before the socket closes).
    void Unwatch();
    // Calls OnSocketEvent(event, 0) once the thread's message loop next runs.
    void PostEvent(long event);
    // Calls OnSinkTimer every periodMs from now on.
    void SetSinkTimer(unsigned periodMs);
    void KillSinkTimer();

private:
    friend class CSocketWindow;
    // Makes the window when there is none yet and lists this sink with it.
    bool Register();

    std::uint64_t m_nSerial;
    NativeSocket m_watched = kNoSocket;
    bool m_bRegistered = false;
    bool m_bTimer = false;
};

class CSocketWindow
{
public:
    // Whether the thread's socket window has been made (tests: a server that
    // is never opened makes none).
    static bool Exists();

    // The window, made now if there is none yet; null when it cannot be made.
    static HWND Handle();

    // Keeps a lingering connection, whose sink is `sink`, until it says it is
    // done (Release) or the program ends.
    static void Keep(CStreamConnection* connection, const CSocketSink& sink);
    // Deletes a kept connection once the message loop next runs.
    static void Release(const CStreamConnection* connection);
    // How many connections are kept: lingering, or done and not deleted yet.
    static std::size_t Lingering();

private:
    class Dispatch;
};
