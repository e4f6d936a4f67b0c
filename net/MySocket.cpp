#include "net/MySocket.h"

#include "net/ArrivalWatch.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTimer>

#include <chrono>
#include <cstring>
#include <utility>

bool IsSteadyClock(const MonotonicClock& clock)
{
    const auto* function = clock.target<std::int64_t (*)()>();
    return function != nullptr && *function == &SteadyClockMs;
}

HRESULT GetCurrentLocalTime(SystemTime* out)
{
    return GetCurrentLocalTime(out, QDateTime::currentDateTime());
}

HRESULT GetCurrentLocalTime(SystemTime* out, const QDateTime& now)
{
    if (out == nullptr)
        return E_FAIL;
    QDateTime local = now.toLocalTime();
    // The calendar time value starts in 1900: earlier clock readings count as its zero.
    if (local.date().year() < 1900)
        local = QDateTime::fromSecsSinceEpoch(0);  // 1970-01-01 00:00:00 UTC in local time
    const QDate date = local.date();
    const QTime time = local.time();
    *out = SystemTime{};
    out->wYear = static_cast<std::uint16_t>(date.year());
    out->wMonth = static_cast<std::uint16_t>(date.month());
    out->wDayOfWeek = static_cast<std::uint16_t>(date.dayOfWeek() % 7);  // Qt counts Sunday as 7
    out->wDay = static_cast<std::uint16_t>(date.day());
    out->wHour = static_cast<std::uint16_t>(time.hour());
    out->wMinute = static_cast<std::uint16_t>(time.minute());
    out->wSecond = static_cast<std::uint16_t>(time.second());
    return S_OK;
}

namespace {

NativeAddress ToNative(const QHostAddress& address)
{
    NativeAddress native;
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    if (isIPv4 || address.protocol() != QAbstractSocket::IPv6Protocol) {
        native.bytes[0] = static_cast<std::uint8_t>(ipv4 >> 24);
        native.bytes[1] = static_cast<std::uint8_t>(ipv4 >> 16);
        native.bytes[2] = static_cast<std::uint8_t>(ipv4 >> 8);
        native.bytes[3] = static_cast<std::uint8_t>(ipv4);
        return native;
    }
    native.ipv6 = true;
    const Q_IPV6ADDR ipv6 = address.toIPv6Address();
    std::memcpy(native.bytes, ipv6.c, 16);
    native.scopeId = address.scopeId().toUInt();
    return native;
}

}  // namespace

CMySocket::CMySocket(QObject* parent)
    : QObject(parent)
{
}

CMySocket::~CMySocket()
{
    CloseStreams();
    Close();
}

HRESULT CMySocket::Open(int mode)
{
    CloseStreams();
    m_nMode = mode;
    switch (mode) {
    case modePlain: {
        Close();  // a new socket replaces whatever this object held
        const NativeSocket socket = NativeBind(ToNative(m_bindAddress), 0);
        if (socket == kNoSocket)
            return E_FAIL;
        TakeConnection(new CTcpConnection(socket), false);
        break;
    }
    case modeListen: {
        Close();
        if (m_nPort > 0xFFFF)
            return E_FAIL;
        auto* listener = new QTcpServer(this);
        listener->setListenBacklogSize(5);
        if (!listener->listen(m_bindAddress, static_cast<quint16>(m_nPort))) {
            delete listener;
            return E_FAIL;
        }
        // Connections are taken here rather than by the listener itself, which
        // would not say when taking one failed and might keep trying at once.
        listener->pauseAccepting();
        m_pListener = listener;
        m_pAcceptNotifier = new QSocketNotifier(listener->socketDescriptor(), QSocketNotifier::Read, this);
        connect(m_pAcceptNotifier, &QSocketNotifier::activated, this, [this] { OnAccept(0); });
        m_pAcceptNotifier->setEnabled(true);
        // Made now rather than when accepting fails: by then there may be no
        // descriptor or memory to spare.
        m_pAcceptPause = new QTimer(this);
        m_pAcceptPause->setSingleShot(true);
        connect(m_pAcceptPause, &QTimer::timeout, m_pAcceptNotifier, [notifier = m_pAcceptNotifier] {
            notifier->setEnabled(true);
        });
        return S_OK;
    }
    default:
        break;  // the connection that Accept gave this object
    }
    if (m_pSocket == nullptr)
        return E_FAIL;
    m_pArIn = m_pSocket;
    m_pArOut = m_pSocket;
    return S_OK;
}

void CMySocket::CloseStreams()
{
    if (m_nMode == modeListen)
        ShutdownAndDrain();
    // Every record was handed to the connection when it was sent, so nothing
    // waits in the streams.
    m_pArIn = nullptr;
    m_pArOut = nullptr;
}

int CMySocket::ShutdownAndDrain()
{
    // A listening socket has no connection to shut down, and reading from it fails.
    if (m_pSocket == nullptr || !m_pSocket->IsConnected())
        return kSocketError;
    m_pSocket->ShutdownBoth();
    m_pSocket->Discard();
    return kSocketError;
}

HRESULT CMySocket::SendRecord(const MessageRecord* record)
{
    if (m_pArOut == nullptr || record == nullptr)
        return E_FAIL;
    switch (m_pArOut->Write(reinterpret_cast<const char*>(record->bytes), kRecordSize)) {
    case CTcpConnection::WriteResult::Taken:
        return S_OK;
    case CTcpConnection::WriteResult::Full:
        return E_FAIL;  // the peer reads too slowly; later records may fit again
    case CTcpConnection::WriteResult::Refused:
        break;
    }
    // A broken connection takes nothing; the record did not go out.
    CloseStreams();
    return E_FAIL;
}

void CMySocket::OnReceive(int /*errorCode*/)
{
    if (m_pArIn == nullptr)
        return;
    CTcpConnection* input = m_pArIn;
    const std::int64_t nowMs = m_clock();
    // Dated by the system, input read late after a stall of this thread keeps
    // the time it came in, even when the watching thread is held up too.
    NoteSystemArrivals(input->Descriptor(), m_arrivals, nowMs, IsSteadyClock(m_clock));
    // Everything the connection holds has arrived by now at the latest.
    m_arrivals.Note(input->ReceivedBytes(), nowMs);
    const bool readOk = ReceiveNotification(
        [input](std::uint8_t* dst, std::size_t maxBytes) -> long long {
            const std::int64_t count = input->Read(reinterpret_cast<char*>(dst), static_cast<std::int64_t>(maxBytes));
            return count == 0 && input->HasFailed() ? -1 : count;
        },
        [input] { return input->BytesAvailable() > 0; });
    if (!readOk)
        CloseStreams();
}

void CMySocket::OnAccept(int /*errorCode*/)
{
}

void CMySocket::OnClose(int /*errorCode*/)
{
    Close();
}

bool CMySocket::Accept(CMySocket& connected)
{
    NativeSocket socket = kNoSocket;
    if (&connected == this || !TakeWaitingConnection(&socket))
        return false;
    connected.Adopt(socket);
    return true;
}

bool CMySocket::TakeWaitingConnection(NativeSocket* accepted)
{
    if (m_pListener == nullptr) {
        m_lastAccept = AcceptOutcome::NoneWaiting;
        return false;
    }
    m_lastAccept = NativeAccept(static_cast<NativeSocket>(m_pListener->socketDescriptor()), accepted);
    return m_lastAccept == AcceptOutcome::Accepted;
}

void CMySocket::Adopt(NativeSocket accepted)
{
    Close();
    TakeConnection(new CTcpConnection(accepted), true);
}

void CMySocket::PauseAccepting(int pauseMs)
{
    if (m_pAcceptNotifier == nullptr)
        return;
    m_pAcceptNotifier->setEnabled(false);
    m_pAcceptPause->start(pauseMs);
}

void CMySocket::Close()
{
    m_pArIn = nullptr;
    m_pArOut = nullptr;
    delete std::exchange(m_pAcceptPause, nullptr);
    delete std::exchange(m_pAcceptNotifier, nullptr);
    delete std::exchange(m_pListener, nullptr);
    CTcpConnection* connection = std::exchange(m_pSocket, nullptr);
    if (connection == nullptr)
        return;
    disconnect(connection, nullptr, this, nullptr);
    if (m_pArrivalWatch != nullptr)
        m_pArrivalWatch->Remove(connection->Descriptor());
    if (QCoreApplication::instance() != nullptr && connection->IsConnected())
        connection->Linger(m_nLingerMs);  // deletes itself
    else
        delete connection;
}

void CMySocket::TakeConnection(CTcpConnection* connection, bool accepted)
{
    m_pSocket = connection;
    connection->setParent(this);
    connect(connection, &CTcpConnection::readyRead, this, [this] { OnReceive(0); });
    // Queued: the connection tells of the departure from inside its own
    // handlers, and the close notification may delete it.
    const auto departed = [this, which = QPointer<CTcpConnection>(connection)] {
        if (which != nullptr && which == m_pSocket)
            OnClose(0);
    };
    connect(connection, &CTcpConnection::departed, this, departed, Qt::QueuedConnection);
    // A peer may reset its connection before it is accepted: it is gone already.
    if (accepted && !connection->IsConnected())
        QMetaObject::invokeMethod(this, departed, Qt::QueuedConnection);
    // A new stream: its offsets start again at 0.
    m_arrivals.Reset();
    m_nOffset = 0;
    m_nPending = 0;
    if (m_pArrivalWatch != nullptr)
        m_pArrivalWatch->Add(connection->Descriptor(), &m_arrivals, connection->ReceivedCounter());
}
