#pragma once
// The message socket on Qt's event loop: a TCP stream socket that sends and
// receives 40-byte records and keeps the received ones in its queue (the
// rules are CRecordSocket's). Base of the listening CServer and of the
// per-connection CClient.
//
// Runs on the thread that created it, on that thread's event loop: new input
// on the connection is the receive notification, a waiting connection on the
// listener the accept notification. The connection's own read buffer, limited
// to 4096 bytes, holds the input that has arrived but is not read yet; every
// record sent is handed to the connection at once.

#include "net/RecordSocket.h"
#include "net/TcpConnection.h"

#include <QHostAddress>
#include <QObject>

#include <cstdint>

class QDateTime;
class QSocketNotifier;
class QTcpServer;
class QTimer;

// A local calendar time, the fields in the order of the Windows SYSTEMTIME record.
struct SystemTime
{
    std::uint16_t wYear = 0;
    std::uint16_t wMonth = 0;         // 1..12
    std::uint16_t wDayOfWeek = 0;     // 0 = Sunday .. 6 = Saturday
    std::uint16_t wDay = 0;           // 1..31
    std::uint16_t wHour = 0;
    std::uint16_t wMinute = 0;
    std::uint16_t wSecond = 0;
    std::uint16_t wMilliseconds = 0;
};

// The local time now, to the whole second (wMilliseconds is 0). E_FAIL for a
// null `out`. The second form converts the given moment instead of reading the
// clock; a year before 1900 gives the local time of 1970-01-01 00:00:00 UTC.
HRESULT GetCurrentLocalTime(SystemTime* out);
HRESULT GetCurrentLocalTime(SystemTime* out, const QDateTime& now);

class CMySocket : public QObject, public CRecordSocket
{
    Q_OBJECT

public:
    explicit CMySocket(QObject* parent = nullptr);
    ~CMySocket() override;

    void PauseAccepting(int pauseMs) override;
    void Close() override;
    CStreamConnection* Connection() const override { return m_pSocket; }

    // Address that modePlain and modeListen bind to: every IPv4 address of the
    // machine unless set otherwise (tests use 127.0.0.1).
    QHostAddress m_bindAddress = QHostAddress(QHostAddress::AnyIPv4);

    // The socket itself: a connection or a listener, at most one of them, owned.
    CTcpConnection* m_pSocket = nullptr;
    QTcpServer* m_pListener = nullptr;

protected:
    NativeAddress BindAddress() const override;
    bool Listen() override;
    NativeSocket ListeningDescriptor() const override;
    void TakeConnection(NativeSocket descriptor, bool accepted) override;

private:
    QSocketNotifier* m_pAcceptNotifier = nullptr;  // with m_pListener
    QTimer* m_pAcceptPause = nullptr;              // ends a pause of accepting
};
