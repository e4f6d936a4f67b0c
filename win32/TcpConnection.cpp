#include "win32/TcpConnection.h"

namespace {

// Posted by the connection to itself: its peer has gone.
constexpr long kDeparture = 1L << 16;

}  // namespace

CTcpConnection::CTcpConnection(NativeSocket descriptor)
    : CStreamConnection(descriptor)
{
    Watch(descriptor, FD_READ | FD_WRITE | FD_CLOSE);
    m_bReading = IsConnected();
    // Input or the peer's end may have come before the watch began; a look
    // that finds nothing costs one read.
    if (m_bReading)
        PostEvent(FD_READ);
}

CTcpConnection::~CTcpConnection()
{
    // The window messages stop before the descriptor goes.
    Unwatch();
}

void CTcpConnection::Linger(int lingerMs)
{
    m_onInput = nullptr;
    m_onDeparture = nullptr;
    CSocketWindow::Keep(this, *this);
    SetSinkTimer(kLingerCheckMs);
    CStreamConnection::Linger(lingerMs);
}

void CTcpConnection::WatchReading(bool on)
{
    // Windows posts FD_READ again only after a read; input that came while
    // reading was not watched is looked for at once.
    if (on && !m_bReading)
        PostEvent(FD_READ);
    m_bReading = on;
}

void CTcpConnection::WatchWriting(bool on)
{
    if (on && !m_bWriting)
        PostEvent(FD_WRITE);
    m_bWriting = on;
}

void CTcpConnection::InputArrived()
{
    if (m_onInput)
        m_onInput();
}

void CTcpConnection::PeerDeparted()
{
    // Told from the message loop: the departure is noticed inside the
    // connection's own handlers, and the one told may delete it.
    TellDepartureLater();
}

void CTcpConnection::TellDepartureLater()
{
    PostEvent(kDeparture);
}

void CTcpConnection::LingeringEnded()
{
    KillSinkTimer();
    Unwatch();
    CSocketWindow::Release(this);
}

void CTcpConnection::OnSocketEvent(long event, int /*error*/)
{
    switch (event) {
    case FD_READ:
    case FD_CLOSE:
        // The peer's end or a reset shows in the reads as well.
        if (m_bReading)
            OnReadable();
        break;
    case FD_WRITE:
        if (m_bWriting)
            OnWritable();
        break;
    case kDeparture:
        if (m_onDeparture)
            m_onDeparture();
        break;
    default:
        break;
    }
}
