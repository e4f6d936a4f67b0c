#pragma once
// What the server and its clients do, free of any toolkit, for the CServer
// and CClient of every edition: how an accepted connection becomes a listed
// client, how clients are taken out, what a client does when its peer has
// gone, and which notification goes to the window when. An edition supplies
// only how a notification reaches its window, as a class with
//   Socket           its CMySocket (a CRecordSocket);
//   Window           what names the notified window; a null one is none;
//   List<T>          a list kept in order of appending (push_back, begin,
//                    end, erase);
//   static void Notify(const Window&, ClientNotice, Client*)
//                    posts the notification, with the client or null.

#include "net/ArrivalWatch.h"
#include "net/RecordSocket.h"

#include <cstdint>
#include <memory>
#include <new>

// The notifications posted to the window of a server or client, with the
// numbers of their window messages (WM_APP + 0x1DB ...).
enum class ClientNotice : std::uint32_t
{
    Receive = 0x81DB,  // a client had input; with the client
    Accept = 0x81DC,   // the server had a connection waiting
    Remove = 0x81DD,   // RemoveClient has run
    Close = 0x81DE,    // a client's peer has gone; with the client
};

// The record sent to a client just before its server deletes it: all 40 bytes
// zero, so its first 32-bit word is 0.
inline constexpr MessageRecord kFarewellRecord{};

// One accepted connection. Receives records as the edition's CMySocket does
// and notifies its window after every receive notification.
template <class Edition, class Client>
class CClientRules : public Edition::Socket
{
public:
    ~CClientRules() override { this->CloseStreams(); }

    // The CMySocket receive notification, then ClientNotice::Receive to the
    // window, whether or not a record was queued.
    void OnReceive(int errorCode) override
    {
        Edition::Socket::OnReceive(errorCode);
        Edition::Notify(m_pNotifyWnd, ClientNotice::Receive, static_cast<Client*>(this));
    }

    // The peer has gone: a peer that has only finished sending may still
    // read, so it gets the farewell record now (after what was sent before),
    // and the connection is closed once that has gone out, which frees its
    // descriptor; then ClientNotice::Close to the window. The client stays
    // listed until the window removes it; it cannot be sent to any more, and
    // its removal sends no second farewell.
    void OnClose(int errorCode) override
    {
        this->SendRecord(&kFarewellRecord);  // fails for a broken connection, which nobody reads
        Edition::Socket::OnClose(errorCode);
        Edition::Notify(m_pNotifyWnd, ClientNotice::Close, static_cast<Client*>(this));
    }

    typename Edition::Window m_pNotifyWnd{};  // not owned; set by the server that accepted this client
};

// The listening socket. Open it with modeListen; it then accepts every
// connection into a new Client that it lists and owns.
template <class Edition, class Client>
class CServerRules : public Edition::Socket
{
public:
    // Removes every client (each gets the farewell record), then closes.
    ~CServerRules() override
    {
        RemoveClient(nullptr);
        m_clients.clear();
    }

    // Accepts the waiting connection, then notifies the window
    // (ClientNotice::Accept), also when accepting failed. After a failure
    // that PausesAccepting names, such as running out of descriptors,
    // accepting pauses for m_nAcceptPauseMs, so that a connection that cannot
    // be taken is not tried again and again at once; it is tried again after
    // the pause.
    void OnAccept(int errorCode) override
    {
        Edition::Socket::OnAccept(errorCode);
        if (AcceptClient() != S_OK && PausesAccepting(this->m_lastAccept))
            this->PauseAccepting(this->m_nAcceptPauseMs);
        Edition::Notify(m_pNotifyWnd, ClientNotice::Accept, nullptr);
    }

    // Accepts the waiting connection into a new client and lists it. With a
    // window the client is opened and notifies that window; without one it is
    // listed but not opened, so it reads nothing and cannot be sent to. E_FAIL
    // when no connection could be accepted, or no client could be made for it
    // (the connection is then closed). The client takes over the server's
    // clock and lingering time, and the arrivals on its connection are watched.
    HRESULT AcceptClient()
    {
        // The connection is taken before its client is made: while the system
        // has no descriptor to spare, a failed attempt makes and destroys nothing.
        NativeSocket socket = kNoSocket;
        if (!this->TakeWaitingConnection(&socket))
            return E_FAIL;
        auto* client = new (std::nothrow) Client;
        if (client == nullptr) {
            NativeClose(socket);
            this->m_lastAccept = AcceptOutcome::OutOfResources;
            return E_FAIL;
        }
        client->m_clock = this->m_clock;
        client->m_nLingerMs = this->m_nLingerMs;
        if (m_pClientWatch == nullptr) {
            // The system dates arrivals on the real clock only.
            m_pClientWatch = std::make_unique<CArrivalWatch>(this->m_clock, IsSteadyClock(this->m_clock));
        }
        client->m_pArrivalWatch = m_pClientWatch.get();
        client->Adopt(socket);
        if (m_pNotifyWnd != nullptr) {
            client->m_pNotifyWnd = m_pNotifyWnd;
            client->Open(CRecordSocket::modeAccepted);
        }
        m_clients.push_back(client);
        return S_OK;
    }

    // Takes out and deletes every client (target null) in list order, or only
    // the first entry that holds target, sending each the farewell record
    // first. Then notifies the window (ClientNotice::Remove), also when
    // target was not listed. Always S_OK.
    HRESULT RemoveClient(Client* target)
    {
        for (auto entry = m_clients.begin(); entry != m_clients.end();) {
            Client* client = *entry;
            if (target != nullptr && client != target) {
                ++entry;
                continue;
            }
            entry = m_clients.erase(entry);
            client->SendRecord(&kFarewellRecord);
            delete client;
            if (target != nullptr)
                break;
        }
        Edition::Notify(m_pNotifyWnd, ClientNotice::Remove, nullptr);
        return S_OK;
    }

    typename Edition::Window m_pNotifyWnd{};  // not owned; nothing is posted while null
    typename Edition::template List<Client*> m_clients;  // owned, in order of acceptance
    // Watches the arrivals on the clients' connections; made with the first
    // client, on the server's clock, and outlives every client.
    std::unique_ptr<CArrivalWatch> m_pClientWatch;
};
