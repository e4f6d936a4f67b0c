#pragma once
// One TCP connection (CStreamConnection) driven by the event loop of the
// thread that created it through socket notifiers.

#include "net/StreamConnection.h"

#include <QObject>

class QSocketNotifier;
class QTimer;

class CTcpConnection : public QObject, public CStreamConnection
{
    Q_OBJECT

public:
    // Takes over `descriptor` (non-blocking), connected or only bound.
    explicit CTcpConnection(NativeSocket descriptor, QObject* parent = nullptr);
    // Stops watching the descriptor, which then closes at once.
    ~CTcpConnection() override;

    // Lingers as CStreamConnection says, belonging to the application from
    // now on, so that it is gone at exit at the latest.
    void Linger(int lingerMs) override;

signals:
    void readyRead();  // new input was taken from the system
    // The peer has finished sending or the connection broke; once, after the
    // readyRead of the last input. Not while lingering.
    void departed();

protected:
    void WatchReading(bool on) override;
    void WatchWriting(bool on) override;
    void InputArrived() override { emit readyRead(); }
    void PeerDeparted() override { emit departed(); }
    void LingeringEnded() override;

private:
    QSocketNotifier* m_pReadNotifier = nullptr;
    QSocketNotifier* m_pWriteNotifier = nullptr;
    QTimer* m_pLingerCheck = nullptr;
};
