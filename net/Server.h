#pragma once
// The message server on Qt's event loop: a listening socket that accepts every
// connection into a CClient of its own, and the notifications both post to a
// window as events (the rules are ServerRules.h's).

#include "net/MySocket.h"
#include "net/ServerRules.h"

#include <QEvent>
#include <QList>
#include <QPointer>

class CClient;

// Notifications posted to the window of a server or client.
inline constexpr QEvent::Type WM_CLIENT_RECEIVE = static_cast<QEvent::Type>(ClientNotice::Receive);
inline constexpr QEvent::Type WM_CLIENT_ACCEPT = static_cast<QEvent::Type>(ClientNotice::Accept);
inline constexpr QEvent::Type WM_CLIENT_REMOVE = static_cast<QEvent::Type>(ClientNotice::Remove);
inline constexpr QEvent::Type WM_CLIENT_CLOSE = static_cast<QEvent::Type>(ClientNotice::Close);

// A posted notification. m_pClient is the client for WM_CLIENT_RECEIVE and
// WM_CLIENT_CLOSE, null for the other two; it stays valid only while the
// client is in its server's list.
class CClientNotifyEvent : public QEvent
{
public:
    explicit CClientNotifyEvent(QEvent::Type type, CClient* client = nullptr)
        : QEvent(type), m_pClient(client)
    {
    }

    CClient* m_pClient;
};

// How the server and its clients reach their window on Qt: an object that
// gets each notification as a posted CClientNotifyEvent.
struct CQtServerEdition
{
    using Socket = CMySocket;
    using Window = QPointer<QObject>;
    template <class T>
    using List = QList<T>;
    static void Notify(QObject* window, ClientNotice notice, CClient* client);
};

// One accepted connection (CClientRules).
class CClient : public CClientRules<CQtServerEdition, CClient>
{
    Q_OBJECT

public:
    CClient() = default;
};

// The listening socket (CServerRules).
class CServer : public CServerRules<CQtServerEdition, CClient>
{
    Q_OBJECT

public:
    CServer() = default;
};

// The application's server. It is never opened: it holds no socket, accepts
// nothing and posts nothing, and its destruction at exit touches no socket.
extern CServer theServer;
