#include "net/Server.h"

#include <QCoreApplication>

#include <new>

CServer theServer;

namespace {

void Notify(QObject* window, QEvent::Type type, CClient* client = nullptr)
{
    if (window != nullptr)
        QCoreApplication::postEvent(window, new CClientNotifyEvent(type, client));
}

}  // namespace

CClient::~CClient()
{
    CloseStreams();
}

void CClient::OnReceive(int errorCode)
{
    CMySocket::OnReceive(errorCode);
    Notify(m_pNotifyWnd, WM_CLIENT_RECEIVE, this);
}

void CClient::OnClose(int errorCode)
{
    SendRecord(&kFarewellRecord);  // fails for a broken connection, which nobody reads
    CMySocket::OnClose(errorCode);
    Notify(m_pNotifyWnd, WM_CLIENT_CLOSE, this);
}

CServer::~CServer()
{
    RemoveClient(nullptr);
    m_clients.clear();
}

void CServer::OnAccept(int errorCode)
{
    CMySocket::OnAccept(errorCode);
    if (AcceptClient() != S_OK && PausesAccepting(m_lastAccept))
        PauseAccepting(m_nAcceptPauseMs);
    Notify(m_pNotifyWnd, WM_CLIENT_ACCEPT);
}

HRESULT CServer::AcceptClient()
{
    // The connection is taken before its client is made: while the system
    // has no descriptor to spare, a failed attempt makes and destroys nothing.
    NativeSocket socket = kNoSocket;
    if (!TakeWaitingConnection(&socket))
        return E_FAIL;
    auto* client = new (std::nothrow) CClient;
    if (client == nullptr) {
        NativeClose(socket);
        m_lastAccept = AcceptOutcome::OutOfResources;
        return E_FAIL;
    }
    client->m_clock = m_clock;
    client->m_nLingerMs = m_nLingerMs;
    if (m_pClientWatch == nullptr) {
        // The system dates arrivals on the real clock only.
        m_pClientWatch = std::make_unique<CArrivalWatch>(m_clock, IsSteadyClock(m_clock));
    }
    client->m_pArrivalWatch = m_pClientWatch.get();
    client->Adopt(socket);
    if (m_pNotifyWnd != nullptr) {
        client->m_pNotifyWnd = m_pNotifyWnd;
        client->Open(modeAccepted);
    }
    m_clients.append(client);
    return S_OK;
}

HRESULT CServer::RemoveClient(CClient* target)
{
    for (qsizetype i = 0; i < m_clients.size();) {
        CClient* client = m_clients.at(i);
        if (target != nullptr && client != target) {
            ++i;
            continue;
        }
        m_clients.removeAt(i);
        client->SendRecord(&kFarewellRecord);
        delete client;
        if (target != nullptr)
            break;
    }
    Notify(m_pNotifyWnd, WM_CLIENT_REMOVE);
    return S_OK;
}
