/*
 * Wraps a non-blocking socket descriptor in a read notifier and a write notifier, so that the
 * event loop of the owning thread tells the CStreamConnection base when the descriptor can be read
 * or written. The base switches each notifier on and off through WatchReading and WatchWriting.
 * Linger moves the object under the application and starts a periodic timer that calls
 * CheckLingering. When the base reports LingeringEnded, the timer stops and the object deletes
 * itself on the next event-loop pass.
 */
#include "net/TcpConnection.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <utility>

CTcpConnection::CTcpConnection(NativeSocket descriptor, QObject* parent)
    : QObject(parent), CStreamConnection(descriptor)
{
    const auto handle = static_cast<qintptr>(descriptor);
    m_pReadNotifier = new QSocketNotifier(handle, QSocketNotifier::Read, this);
    // Reading is watched from the start only when the descriptor is already connected; a
    // descriptor that is only bound waits for WatchReading.
    m_pReadNotifier->setEnabled(IsConnected());
    connect(m_pReadNotifier, &QSocketNotifier::activated, this, [this] { OnReadable(); });
    m_pWriteNotifier = new QSocketNotifier(handle, QSocketNotifier::Write, this);
    // Writing is watched only once the base asks for it through WatchWriting.
    m_pWriteNotifier->setEnabled(false);
    connect(m_pWriteNotifier, &QSocketNotifier::activated, this, [this] { OnWritable(); });
}

CTcpConnection::~CTcpConnection()
{
    // The notifiers go before the descriptor they watch.
    delete std::exchange(m_pReadNotifier, nullptr);
    delete std::exchange(m_pWriteNotifier, nullptr);
}

void CTcpConnection::Linger(int lingerMs)
{
    // Every receiver of readyRead is dropped, so no input is reported while lingering.
    disconnect(this, &CTcpConnection::readyRead, nullptr, nullptr);
    if (QCoreApplication* app = QCoreApplication::instance())
        setParent(app);
    m_pLingerCheck = new QTimer(this);
    connect(m_pLingerCheck, &QTimer::timeout, this, [this] { CheckLingering(); });
    // The timer exists before the base starts lingering, because the base may end lingering at
    // once and LingeringEnded stops this timer.
    m_pLingerCheck->start(kLingerCheckMs);
    CStreamConnection::Linger(lingerMs);
}

void CTcpConnection::WatchReading(bool on)
{
    if (m_pReadNotifier != nullptr)
        m_pReadNotifier->setEnabled(on);
}

void CTcpConnection::WatchWriting(bool on)
{
    if (m_pWriteNotifier != nullptr)
        m_pWriteNotifier->setEnabled(on);
}

void CTcpConnection::LingeringEnded()
{
    // The notifiers may be the very ones that called here, so they go with
    // this object when the event loop next runs.
    m_pLingerCheck->stop();
    deleteLater();
}
