#pragma once
// What the message socket does, free of any toolkit: opening by mode, the
// streams, sending a record, the receive notification that reads records
// into the queue, and taking a waiting connection. Each edition's CMySocket
// (Qt on Linux, Windows Sockets with window messages on Windows) derives
// from it and adds only how its event loop watches the sockets; its CServer
// and CClient take their rules from ServerRules.h.

#include "net/ArrivalWatch.h"
#include "net/HResult.h"
#include "net/NativeSocket.h"
#include "net/RecordAssembler.h"
#include "net/StreamConnection.h"

#include <cstdint>
#include <functional>

// A monotonic clock in milliseconds, which dates the arrival of input (see
// CArrivalLog); tests hold it still or step it by hand. It is also called on
// the thread that watches arrivals, so it must be safe to call from there.
using MonotonicClock = std::function<std::int64_t()>;

// Whether `clock` is SteadyClockMs (ArrivalWatch.h), the clock of every
// socket unless replaced, on which the system's own dates of arrivals apply.
bool IsSteadyClock(const MonotonicClock& clock);

class CRecordSocket : public CRecordAssembler
{
public:
    enum OpenMode : std::int32_t
    {
        modePlain = 1,     // a new unconnected socket on a port the system chooses
        modeAccepted = 2,  // the connection that Accept gave this object
        modeListen = 3,    // a new socket listening on m_nPort, backlog 5
    };

    // Result of a receive that failed, as from ShutdownAndDrain.
    static constexpr int kSocketError = -1;
    // Input that has arrived but is not read yet is held up to this many bytes;
    // beyond that the peer waits.
    static constexpr std::int64_t kReadBufferBytes = CStreamConnection::kReadBufferBytes;
    // A closed connection lingers this long at most to get out what it was
    // given and to see the peer finish, then it is reset (see Close).
    static constexpr int kDefaultLingerMs = 5000;
    // After an accept that failed for want of descriptors or memory, the
    // listener waits this long before it tries again.
    static constexpr int kDefaultAcceptPauseMs = 250;

    CRecordSocket() = default;
    // The edition's destructor closes the socket (CloseStreams, then Close).
    virtual ~CRecordSocket() = default;
    CRecordSocket(const CRecordSocket&) = delete;
    CRecordSocket& operator=(const CRecordSocket&) = delete;

    // Drops the old streams, then opens by `mode` (m_nMode keeps `mode` even on
    // failure) and builds the streams over the connection. E_FAIL when the
    // socket cannot be created or listen fails, or there is no connection to
    // build streams on. A listening socket carries no data, so it gets no
    // streams: SendRecord refuses it and it reads nothing.
    HRESULT Open(int mode);

    // Drops the streams; leaves the socket itself open. A listening socket is
    // first shut down and drained.
    void CloseStreams();

    // Shuts the connection down in both directions and throws away the input
    // still buffered. Returns kSocketError, the result of a read from a
    // connection shut down; also kSocketError at once without a connection, as
    // on a listening socket, which stays open and listening.
    int ShutdownAndDrain();

    // Writes the 40 bytes at `record` and hands them to the connection. S_OK
    // once the record is handed over; a peer that has finished sending may
    // still read, so it is sent to as well. E_FAIL when it was not: no
    // streams, a null record, the record does not fit into the connection's
    // write buffer (CStreamConnection::kWriteBufferBytes; a peer that does not
    // read), or the connection is broken, which also drops the streams.
    HRESULT SendRecord(const MessageRecord* record);

    // The receive notification: reads records from the buffered input into the
    // queue until none remains. First notes what has arrived, in case the
    // watching thread has not noted it yet: what the system has received,
    // dated by the system where it tells, and everything buffered as arrived
    // by now at the latest. Returns at once without streams; a read error
    // drops the streams and ends it. The error code is not looked at.
    virtual void OnReceive(int errorCode);

    // The accept notification of a listening socket; does nothing here.
    virtual void OnAccept(int errorCode);

    // The close notification: the peer has finished sending, or the connection
    // broke. Called from the event loop after the receive notification of the
    // last input. Closes this socket (Close), so that its descriptor is free
    // as soon as what is left to send has gone out; the object itself stays.
    // The error code is not looked at.
    virtual void OnClose(int errorCode);

    // Takes the next waiting connection of this listening socket into
    // `connected`, which then holds it instead of any connection of its own.
    // False when none could be taken or this socket does not listen;
    // m_lastAccept tells why.
    virtual bool Accept(CRecordSocket& connected);

    // The first half of Accept: takes the next waiting connection as a
    // descriptor, for Adopt. False when none could be taken or this socket
    // does not listen; m_lastAccept tells why. Virtual, so that tests can
    // make it fail as the system seldom does.
    virtual bool TakeWaitingConnection(NativeSocket* accepted);

    // The second half: holds the connected descriptor from now on, instead of
    // any connection of its own.
    void Adopt(NativeSocket accepted);

    // Stops taking connections for pauseMs, then goes on by itself. Connections
    // that come meanwhile wait in the system's queue.
    virtual void PauseAccepting(int pauseMs) = 0;

    // Drops the streams with the socket and closes it. A connection closes
    // without losing what it was given: it keeps reading and throwing away
    // input (unread input would make the system reset the connection and drop
    // what it still had to send), sends what is left, then its end-of-stream,
    // and is closed once the peer has finished too (so that input still on
    // its way draws no reset), or reset after m_nLingerMs at the latest.
    virtual void Close() = 0;

    // The connection this socket holds, or null (none, or a listener).
    virtual CStreamConnection* Connection() const = 0;

    std::uint32_t m_nPort = 700;     // port of modeListen
    std::int32_t m_nMode = modePlain;
    MonotonicClock m_clock = SteadyClockMs;
    int m_nLingerMs = kDefaultLingerMs;
    int m_nAcceptPauseMs = kDefaultAcceptPauseMs;
    // Watches the arrivals on this socket's connection, when set; not owned.
    CArrivalWatch* m_pArrivalWatch = nullptr;
    // What the last Accept came to.
    AcceptOutcome m_lastAccept = AcceptOutcome::NoneWaiting;

    // Loading and storing streams: the connection while the streams exist, else null.
    CStreamConnection* m_pArIn = nullptr;
    CStreamConnection* m_pArOut = nullptr;

protected:
    // The address that modePlain and modeListen bind to.
    virtual NativeAddress BindAddress() const = 0;
    // Listens on BindAddress() and m_nPort (at most 0xFFFF) with a backlog
    // of 5, after Close; false when that fails.
    virtual bool Listen() = 0;
    // The listening descriptor, or kNoSocket when this socket does not listen.
    virtual NativeSocket ListeningDescriptor() const = 0;
    // Holds `descriptor` as this socket's connection from now on, watched by
    // the event loop; accepted: it came from a listener, so without a peer it
    // is one that went away before it was taken, whose departure the edition
    // notifies once the event loop runs. Calls StartStream.
    virtual void TakeConnection(NativeSocket descriptor, bool accepted) = 0;

    // A new stream on `connection`: its offsets start again at 0, and its
    // arrivals are watched when this socket has a watch.
    void StartStream(const CStreamConnection& connection);
    // Stops watching the arrivals on `connection` before it goes.
    void EndStream(const CStreamConnection& connection);
};
