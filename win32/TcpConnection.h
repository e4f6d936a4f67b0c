#pragma once
// One TCP connection (CStreamConnection) driven by the window messages that
// WSAAsyncSelect sends to the socket window: FD_READ and FD_CLOSE make it
// read, FD_WRITE makes it send what is left.

#include "net/StreamConnection.h"
#include "win32/SocketWindow.h"

#include <functional>

class CTcpConnection : public CStreamConnection, private CSocketSink
{
public:
    // Takes over `descriptor` (non-blocking), connected or only bound.
    explicit CTcpConnection(NativeSocket descriptor);
    // Stops the window messages, then closes the descriptor at once.
    ~CTcpConnection() override;

    // Lingers as CStreamConnection says, kept by the socket window from now
    // on, so that it is gone at exit at the latest; the calls below end.
    void Linger(int lingerMs) override;

    // New input was taken from the system; may delete this connection.
    std::function<void()> m_onInput;
    // The peer has finished sending or the connection broke: called from the
    // message loop, once, after the input notification of the last input.
    std::function<void()> m_onDeparture;

    // Calls m_onDeparture once the message loop runs: for a connection that
    // went away before it was taken.
    void TellDepartureLater();

protected:
    void WatchReading(bool on) override;
    void WatchWriting(bool on) override;
    void InputArrived() override;
    void PeerDeparted() override;
    void LingeringEnded() override;

private:
    void OnSocketEvent(long event, int error) override;
    void OnSinkTimer() override { CheckLingering(); }

    bool m_bReading = false;
    bool m_bWriting = false;
};
