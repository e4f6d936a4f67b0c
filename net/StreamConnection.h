#pragma once
// One TCP connection on a native non-blocking descriptor, free of any
// toolkit: what it reads and buffers, what it writes and keeps until the
// system takes it, when the peer has gone, and how it closes without losing
// what it was given (Linger). Unlike QTcpSocket it keeps a connection whose
// peer has finished sending open for sending (the peer may still read) and
// can shut its own sending side down.
//
// A binding drives it from its event loop: it calls OnReadable and
// OnWritable when the system says the descriptor is ready, CheckLingering
// from a timer while it lingers, and it watches the descriptor as the hooks
// ask (Qt: socket notifiers; Windows: window messages of WSAAsyncSelect).

#include "net/ConnectionRules.h"
#include "net/NativeSocket.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

class CStreamConnection
{
public:
    // Input taken from the system and not read yet is held up to this many
    // bytes; beyond that the system holds it and the peer waits.
    static constexpr std::int64_t kReadBufferBytes = 4096;
    // Bytes written but not handed to the system yet are held up to this many;
    // a write that does not fit is refused whole.
    static constexpr std::int64_t kWriteBufferBytes = ::kWriteBufferBytes;
    // How often a lingering connection looks whether its time is over;
    // arrivals, sends and failures make it look at once as well.
    static constexpr int kLingerCheckMs = 50;

    // Takes over `descriptor` (non-blocking), connected or only bound.
    explicit CStreamConnection(NativeSocket descriptor);
    // Closes the descriptor at once; what was not handed to the system yet is
    // lost. A binding stops watching the descriptor in its own destructor,
    // which runs first.
    virtual ~CStreamConnection();
    CStreamConnection(const CStreamConnection&) = delete;
    CStreamConnection& operator=(const CStreamConnection&) = delete;

    NativeSocket Descriptor() const { return m_descriptor; }
    // Has a peer and no send or receive has failed.
    bool IsConnected() const { return m_bConnected && !m_bFailed; }
    bool HasFailed() const { return m_bFailed; }
    // The peer has finished sending: reads give 0 bytes from now on.
    bool PeerFinished() const { return m_bPeerFinished; }
    bool IsLingering() const { return m_bLingering; }

    // Bytes taken from the system since the connection was opened; the
    // counter may be read from another thread (CArrivalWatch).
    std::uint64_t ReceivedBytes() const { return m_nReceived; }
    const std::atomic<std::uint64_t>* ReceivedCounter() const { return &m_nReceived; }
    // Input taken from the system that has not been read.
    std::int64_t BytesAvailable() const { return static_cast<std::int64_t>(m_readBuffer.size() - m_nReadOffset); }
    // Up to maxBytes of that input; 0 when there is none.
    std::int64_t Read(char* dst, std::int64_t maxBytes);
    // Throws away the input taken so far.
    void Discard();

    enum class WriteResult
    {
        Taken,    // handed to the system or kept until it takes them
        Full,     // taken nothing: they would not fit under kWriteBufferBytes
        Refused,  // taken nothing: no peer, failed or shut down for sending; or broke now
    };
    // Hands the bytes to the system, keeping what it cannot take yet.
    WriteResult Write(const char* data, std::int64_t size);
    // Bytes written but not handed to the system yet.
    std::int64_t BytesToWrite() const { return static_cast<std::int64_t>(m_writeBuffer.size() - m_nWriteOffset); }

    // Shuts down both directions at once (what is not handed over yet is lost).
    void ShutdownBoth();

    // Closes without losing what was written: from now on the connection
    // belongs to itself (the binding keeps it until it is done, or until the
    // program ends), throws away all input, hands over what is left to send,
    // then shuts its sending side down, and closes once the peer has finished
    // too or the connection failed (NextLingerStep). After lingerMs it is
    // reset whatever is left. The binding calls CheckLingering every
    // kLingerCheckMs meanwhile.
    virtual void Linger(int lingerMs);

    // The system says input or the peer's end has come (readable), or there
    // is room to send again (writable). The input notification may delete
    // this connection.
    void OnReadable();
    void OnWritable();
    // A lingering connection takes its next step (NextLingerStep).
    void CheckLingering();

    std::uint16_t LocalPort() const { return NativeLocalPort(m_descriptor); }
    std::uint16_t PeerPort() const { return NativePeerPort(m_descriptor); }

protected:
    // The binding watches the descriptor for input, or for room to send, as
    // long as these were last called with true.
    virtual void WatchReading(bool on) = 0;
    virtual void WatchWriting(bool on) = 0;
    // New input was taken from the system. The receiver may delete this
    // connection. Not while lingering.
    virtual void InputArrived() = 0;
    // The peer has finished sending or the connection broke; once, after the
    // notification of the last input. Not while lingering.
    virtual void PeerDeparted() = 0;
    // Lingering is over and the descriptor closed: the binding deletes this
    // connection once its event loop next runs (it may be inside one of the
    // calls above now).
    virtual void LingeringEnded() = 0;

private:
    // Lets the system's input in again while the peer may still send.
    void ResumeReading();
    void Flush();
    void Fail();
    void TellDeparture();
    // Ends lingering: closes the descriptor (reset: with a reset).
    void CloseDescriptor(bool reset);

    NativeSocket m_descriptor;
    bool m_bConnected = false;
    bool m_bFailed = false;
    bool m_bPeerFinished = false;
    bool m_bSendShutDown = false;
    bool m_bLingering = false;
    bool m_bDepartureTold = false;
    std::atomic<std::uint64_t> m_nReceived = 0;
    std::string m_readBuffer;
    std::size_t m_nReadOffset = 0;   // bytes at the front of m_readBuffer already read
    std::string m_writeBuffer;
    std::size_t m_nWriteOffset = 0;  // bytes at the front of m_writeBuffer already handed over
    std::chrono::steady_clock::time_point m_lingerDeadline;
    // Goes with the connection: tells OnReadable whether the input
    // notification deleted it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
