#include "net/StreamConnection.h"

#include <algorithm>
#include <utility>

namespace {

// A lingering connection throws input away as fast as it comes, but hands the
// thread back after this many chunks to a peer that floods it.
constexpr int kLingerChunksPerNotification = 64;

}  // namespace

CStreamConnection::CStreamConnection(NativeSocket descriptor)
    : m_descriptor(descriptor), m_bConnected(NativeIsConnected(descriptor))
{
}

CStreamConnection::~CStreamConnection()
{
    if (m_descriptor != kNoSocket)
        NativeClose(m_descriptor);
}

std::int64_t CStreamConnection::Read(char* dst, std::int64_t maxBytes)
{
    const std::size_t count =
        std::min(m_readBuffer.size() - m_nReadOffset, static_cast<std::size_t>(std::max<std::int64_t>(maxBytes, 0)));
    std::copy_n(m_readBuffer.data() + m_nReadOffset, count, dst);
    // Small reads only move the offset; the buffer is emptied once all is read.
    m_nReadOffset += count;
    if (m_nReadOffset == m_readBuffer.size()) {
        m_readBuffer.clear();
        m_nReadOffset = 0;
    }
    // Room again for what the system holds.
    if (count > 0)
        ResumeReading();
    return static_cast<std::int64_t>(count);
}

void CStreamConnection::Discard()
{
    m_readBuffer.clear();
    m_nReadOffset = 0;
    ResumeReading();
}

void CStreamConnection::ResumeReading()
{
    if (IsConnected() && !m_bPeerFinished)
        WatchReading(true);
}

CStreamConnection::WriteResult CStreamConnection::Write(const char* data, std::int64_t size)
{
    if (!IsConnected() || m_bSendShutDown || size < 0)
        return WriteResult::Refused;
    // A peer that does not read must not make the buffer grow without end.
    if (size > kWriteBufferBytes - BytesToWrite())
        return WriteResult::Full;
    m_writeBuffer.append(data, static_cast<std::size_t>(size));
    Flush();
    return m_bFailed ? WriteResult::Refused : WriteResult::Taken;
}

void CStreamConnection::ShutdownBoth()
{
    if (m_bConnected)
        NativeShutdownBoth(m_descriptor);
    m_bSendShutDown = true;
    m_writeBuffer.clear();
    m_nWriteOffset = 0;
    WatchWriting(false);
}

void CStreamConnection::Linger(int lingerMs)
{
    m_bLingering = true;
    m_lingerDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(lingerMs, 0));
    // Input keeps being taken and thrown away, so that unread input never
    // makes the system reset the connection and drop what is still to go out.
    Discard();
    CheckLingering();
}

void CStreamConnection::OnReadable()
{
    if (m_descriptor == kNoSocket)
        return;  // closed after lingering, deletion pending
    bool gotBytes = false;
    bool broken = false;
    char chunk[kReadBufferBytes];
    // What was read already leaves the buffer before more comes in.
    m_readBuffer.erase(0, std::exchange(m_nReadOffset, 0));
    int chunksLeft = kLingerChunksPerNotification;
    while (m_bLingering ? chunksLeft-- > 0 : m_readBuffer.size() < static_cast<std::size_t>(kReadBufferBytes)) {
        const std::size_t room = m_bLingering ? sizeof chunk : kReadBufferBytes - m_readBuffer.size();
        const std::ptrdiff_t count = NativeReceive(m_descriptor, chunk, room);
        if (count > 0) {
            m_nReceived += static_cast<std::uint64_t>(count);
            if (!m_bLingering)
                m_readBuffer.append(chunk, static_cast<std::size_t>(count));
            gotBytes = true;
            continue;
        }
        if (count == 0) {
            // The peer has finished sending; it may still read what we send.
            m_bPeerFinished = true;
            WatchReading(false);
        } else if (count == kNativeFailed) {
            broken = true;
        }
        break;
    }
    // Full: the system keeps the rest until it is read.
    if (!m_bLingering && m_readBuffer.size() >= static_cast<std::size_t>(kReadBufferBytes))
        WatchReading(false);

    if (m_bLingering) {
        if (broken)
            Fail();
        else
            CheckLingering();
        return;
    }
    const std::weak_ptr<bool> alive = m_alive;
    if (gotBytes)
        InputArrived();  // its receiver may delete this connection
    if (alive.expired())
        return;
    if (broken)
        Fail();
    else if (m_bPeerFinished)
        TellDeparture();
}

void CStreamConnection::OnWritable()
{
    if (m_descriptor == kNoSocket)
        return;
    Flush();
    if (m_bLingering && !m_bFailed)
        CheckLingering();
}

void CStreamConnection::Flush()
{
    while (BytesToWrite() > 0) {
        const std::ptrdiff_t count =
            NativeSend(m_descriptor, m_writeBuffer.data() + m_nWriteOffset, m_writeBuffer.size() - m_nWriteOffset);
        if (count == kNativeWouldBlock || count == 0) {
            // Keep the buffer compact while a slow peer holds it up.
            if (m_nWriteOffset > 65536 && m_nWriteOffset * 2 > m_writeBuffer.size()) {
                m_writeBuffer.erase(0, m_nWriteOffset);
                m_nWriteOffset = 0;
            }
            WatchWriting(true);
            return;
        }
        if (count < 0) {
            Fail();
            return;
        }
        m_nWriteOffset += static_cast<std::size_t>(count);
    }
    m_writeBuffer.clear();
    m_nWriteOffset = 0;
    WatchWriting(false);
}

void CStreamConnection::Fail()
{
    if (m_bFailed)
        return;
    m_bFailed = true;
    WatchReading(false);
    WatchWriting(false);
    if (m_bLingering)
        CheckLingering();
    else
        TellDeparture();
}

void CStreamConnection::TellDeparture()
{
    if (m_bLingering || std::exchange(m_bDepartureTold, true))
        return;
    PeerDeparted();
}

void CStreamConnection::CheckLingering()
{
    for (;;) {
        if (m_descriptor == kNoSocket)
            return;  // already closed, deletion pending
        const LingerStep step = NextLingerStep({IsConnected(), BytesToWrite(), m_bSendShutDown, m_bPeerFinished,
                                                std::chrono::steady_clock::now() >= m_lingerDeadline});
        switch (step) {
        case LingerStep::Wait:
            return;
        case LingerStep::ShutDownSending:
            NativeShutdownSend(m_descriptor);
            m_bSendShutDown = true;
            continue;  // the peer may have finished already
        case LingerStep::Close:
            if (IsConnected()) {
                // Take what is left of the peer's input, so that the close
                // is an orderly one.
                char scratch[kReadBufferBytes];
                for (int chunk = 0; chunk < kLingerChunksPerNotification; ++chunk) {
                    if (NativeReceive(m_descriptor, scratch, sizeof scratch) <= 0)
                        break;
                }
            }
            CloseDescriptor(false);
            return;
        case LingerStep::Reset:
            // The peer takes nothing or never finishes: reset, so that the
            // descriptor is free again.
            CloseDescriptor(true);
            return;
        }
    }
}

void CStreamConnection::CloseDescriptor(bool reset)
{
    // The binding stops watching before the descriptor goes; the descriptor
    // is free at once, the object goes when the event loop next runs.
    WatchReading(false);
    WatchWriting(false);
    const NativeSocket descriptor = std::exchange(m_descriptor, kNoSocket);
    if (reset)
        NativeAbort(descriptor);
    else
        NativeClose(descriptor);
    LingeringEnded();
}
