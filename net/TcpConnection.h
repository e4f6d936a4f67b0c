#pragma once
// One TCP connection on a native descriptor, driven by the event loop of the
// thread that created it through socket notifiers. Unlike QTcpSocket it keeps
// a connection whose peer has finished sending open for sending (the peer may
// still read), can shut its own sending side down, and can close without
// losing what it was given (Linger).

#include "net/ConnectionRules.h"
#include "net/NativeSocket.h"

#include <QDeadlineTimer>
#include <QObject>

#include <atomic>
#include <cstdint>
#include <string>

class QSocketNotifier;
class QTimer;

class CTcpConnection : public QObject
{
    Q_OBJECT

public:
    // Input taken from the system and not read yet is held up to this many
    // bytes; beyond that the system holds it and the peer waits.
    static constexpr std::int64_t kReadBufferBytes = 4096;
    // Bytes written but not handed to the system yet are held up to this many;
    // a write that does not fit is refused whole.
    static constexpr std::int64_t kWriteBufferBytes = ::kWriteBufferBytes;

    // Takes over `descriptor` (non-blocking), connected or only bound.
    explicit CTcpConnection(NativeSocket descriptor, QObject* parent = nullptr);
    // Closes the descriptor at once; what was not handed to the system yet is lost.
    ~CTcpConnection() override;

    NativeSocket Descriptor() const { return m_descriptor; }
    // Has a peer and no send or receive has failed.
    bool IsConnected() const { return m_bConnected && !m_bFailed; }
    bool HasFailed() const { return m_bFailed; }
    // The peer has finished sending: reads give 0 bytes from now on.
    bool PeerFinished() const { return m_bPeerFinished; }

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
    // belongs to itself (and to the application, so that it is gone at exit
    // at the latest), throws away all input, hands over what is left to send,
    // then shuts its sending side down, and closes once the peer has finished
    // too or the connection failed (NextLingerStep). After lingerMs it is
    // reset whatever is left.
    void Linger(int lingerMs);

    std::uint16_t LocalPort() const { return NativeLocalPort(m_descriptor); }
    std::uint16_t PeerPort() const { return NativePeerPort(m_descriptor); }

signals:
    void readyRead();  // new input was taken from the system
    // The peer has finished sending or the connection broke; once, after the
    // readyRead of the last input. Not while lingering.
    void departed();

private:
    // Lets the system's input in again while the peer may still send.
    void ResumeReading();
    void OnReadable();
    void OnWritable();
    void Flush();
    void Fail();
    void TellDeparture();
    void CheckLingering();
    // Ends lingering: closes the descriptor (reset: with a reset) and deletes
    // this object later.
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
    QSocketNotifier* m_pReadNotifier = nullptr;
    QSocketNotifier* m_pWriteNotifier = nullptr;
    QTimer* m_pLingerCheck = nullptr;
    QDeadlineTimer m_lingerDeadline;
};
