#include "net/MySocket.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTimer>

#include <chrono>
#include <cstring>
#include <utility>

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

NativeAddress CMySocket::BindAddress() const
{
    return ToNative(m_bindAddress);
}

bool CMySocket::Listen()
{
    auto* listener = new QTcpServer(this);
    listener->setListenBacklogSize(5);
    if (!listener->listen(m_bindAddress, static_cast<quint16>(m_nPort))) {
        delete listener;
        return false;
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
    return true;
}

NativeSocket CMySocket::ListeningDescriptor() const
{
    return m_pListener == nullptr ? kNoSocket : static_cast<NativeSocket>(m_pListener->socketDescriptor());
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
    EndStream(*connection);
    if (QCoreApplication::instance() != nullptr && connection->IsConnected())
        connection->Linger(m_nLingerMs);  // deletes itself
    else
        delete connection;
}

void CMySocket::TakeConnection(NativeSocket descriptor, bool accepted)
{
    auto* connection = new CTcpConnection(descriptor, this);
    m_pSocket = connection;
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
    StartStream(*connection);
}
