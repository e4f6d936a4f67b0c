// The Windows edition's server and its clients over real loopback
// connections, driven by the window messages of WSAAsyncSelect: accepting
// with and without a window, the full queue, the notifications, peers that
// reset before they are taken or depart, and the idle global server.

#include "ServerTestSupport.h"

#include <set>

// Whether the socket window existed when main() began: set by main.
extern bool g_bSocketWindowAtStart;

namespace {

using Accept = LoopbackServer;

TEST_F(Accept, WithAWindowOpensTheClientAndNotifies)
{
    Peer peer = Connect();
    ASSERT_NE(peer.client, nullptr);
    EXPECT_EQ(m_server.m_clients.size(), 1u);
    EXPECT_NE(peer.client->m_pArIn, nullptr);
    EXPECT_EQ(peer.client->m_pNotifyWnd, m_window.Handle());
    ASSERT_TRUE(WaitFor([&] { return m_window.Count(WM_CLIENT_ACCEPT) == 1; }));
    EXPECT_EQ(m_window.m_received.front().client, nullptr);

    peer.Send(Bytes(MakeRecord(4)));
    ASSERT_TRUE(WaitFor([&] { return m_window.Count(WM_CLIENT_RECEIVE) == 1; }));
    EXPECT_EQ(m_window.m_received.back().client, peer.client);
    EXPECT_EQ(peer.client->m_queue.m_nWrite, 1);
    EXPECT_EQ(Bytes(peer.client->m_queue.m_slots[0]), Bytes(MakeRecord(4)));
}

TEST_F(Accept, WithoutAWindowListsTheClientButNeitherOpensItNorNotifies)
{
    m_server.m_pNotifyWnd = nullptr;
    const int seen = g_nNotificationsSeen;
    Peer peer = Connect();
    ASSERT_NE(peer.client, nullptr);
    EXPECT_EQ(m_server.m_clients.size(), 1u);
    EXPECT_EQ(peer.client->m_pArIn, nullptr);
    EXPECT_EQ(peer.client->m_pNotifyWnd, nullptr);

    // The bytes arrive in the connection's buffer; the client has no streams to read them.
    peer.Send(Bytes(MakeRecord(4)));
    ASSERT_TRUE(WaitFor([&] { return peer.client->m_pSocket->BytesAvailable() == 40; }));
    WaitFor([] { return false; }, 50);  // anything still posted is delivered
    EXPECT_EQ(peer.client->m_queue.m_nWrite, 0);
    EXPECT_EQ(g_nNotificationsSeen, seen);

    const MessageRecord record = MakeRecord(1);
    EXPECT_EQ(peer.client->SendRecord(&record), E_FAIL);
}

using ClientReceive = LoopbackServer;

TEST_F(ClientReceive, FiftyRecordsFillTheQueueAndTheWindowHearsAlsoOfNothingQueued)
{
    Peer peer = Connect();
    ASSERT_NE(peer.client, nullptr);
    // Ten bytes after the 51 records show when everything before them is read.
    peer.Send(Stream(0, 51) + std::string(10, 'x'));
    ASSERT_TRUE(WaitFor([&] { return peer.client->m_nPending == 10; }));
    const RecordRing& queue = peer.client->m_queue;
    EXPECT_EQ(queue.m_bFull, 1);
    EXPECT_EQ(queue.m_nWrite, 0);
    for (int i = 0; i < RecordRing::kSlotCount; ++i)
        EXPECT_EQ(Bytes(queue.m_slots[i]), Bytes(MakeRecord(i))) << "slot " << i;

    // The queue is full: the next record is dropped, and the window hears of it all the same.
    const int notified = m_window.Count(WM_CLIENT_RECEIVE);
    peer.Send(std::string(30, 'y'));
    ASSERT_TRUE(WaitFor([&] { return m_window.Count(WM_CLIENT_RECEIVE) > notified; }));
    EXPECT_EQ(m_window.m_received.back().client, peer.client);
    EXPECT_EQ(peer.client->m_nPending, 0u);
    EXPECT_EQ(queue.m_nWrite, 0);
}

using Send = LoopbackServer;

TEST_F(Send, RecordsReachThePeerWholeAndASocketWithoutStreamsRefuses)
{
    Peer peer = Connect();
    ASSERT_NE(peer.client, nullptr);
    const MessageRecord first = MakeRecord(1);
    const MessageRecord second = MakeRecord(2);
    EXPECT_EQ(peer.client->SendRecord(&first), S_OK);
    EXPECT_EQ(peer.client->SendRecord(&second), S_OK);
    std::string received(80, '\0');
    EXPECT_EQ(::recv(peer.socket, received.data(), 80, MSG_WAITALL), 80);
    EXPECT_EQ(received, Bytes(first) + Bytes(second));

    peer.client->CloseStreams();
    EXPECT_EQ(peer.client->SendRecord(&first), E_FAIL);
    CMySocket neverOpened;
    EXPECT_EQ(neverOpened.SendRecord(&first), E_FAIL);
    EXPECT_EQ(neverOpened.Open(CMySocket::modeAccepted), E_FAIL);
}

TEST(Open, ListenFailsOnABusyPortOrOneOutOfRange)
{
    CServer first;
    first.m_bindAddress = Loopback();
    first.m_nPort = 0;
    ASSERT_EQ(first.Open(CMySocket::modeListen), S_OK);
    CServer second;
    second.m_bindAddress = Loopback();
    second.m_nPort = NativeLocalPort(first.m_listener);
    EXPECT_EQ(second.Open(CMySocket::modeListen), E_FAIL);
    EXPECT_EQ(second.m_nMode, CMySocket::modeListen);
    EXPECT_EQ(second.m_listener, kNoSocket);
    second.m_nPort = 70000;
    EXPECT_EQ(second.Open(CMySocket::modeListen), E_FAIL);
}

// A peer resets its connection (SO_LINGER 0) before the server has taken it.
// Windows' accept then fails with WSAECONNRESET, Wine's may hand over the
// dead connection: either way the window hears of the accept, a client made
// for it is told of its departure and holds no socket, and the next peer is
// taken at once, without a pause (the pause here is a minute, so that
// waiting for it would show).
TEST_F(Accept, AfterAPeerThatResetFirstTakesTheNextAtOnce)
{
    m_server.m_nAcceptPauseMs = 60'000;
    const SOCKET resetting = ConnectLoopback(m_nPort);
    ASSERT_NE(resetting, INVALID_SOCKET);
    Reset(resetting);
    ASSERT_TRUE(WaitFor([&] { return m_window.Count(WM_CLIENT_ACCEPT) == 1; }));
    for (CClient* client : m_server.m_clients) {
        EXPECT_TRUE(WaitFor([&] { return m_window.Count(WM_CLIENT_CLOSE) == 1; })) << "the departure was not told";
        EXPECT_EQ(m_window.m_received.back().client, client);
        EXPECT_EQ(client->m_pSocket, nullptr);
    }
    std::cout << "[ reset before accept ] " << m_server.m_clients.size() << " client(s) listed for the reset peer\n";

    const std::size_t listed = m_server.m_clients.size();
    Peer next = Connect();
    ASSERT_NE(next.client, nullptr) << "accepting paused after a peer that reset";
    EXPECT_EQ(m_server.m_clients.size(), listed + 1);
    next.Send(Bytes(MakeRecord(7)));
    EXPECT_TRUE(WaitFor([&] { return next.client->m_queue.m_nWrite == 1; }));
}

// A server whose next accepts fail as on Windows for a peer that reset its
// connection before it was taken (WSAECONNRESET), whatever Wine does with one:
// the connection is taken and reset, and the accept reported as failed.
class ServerWithResetPeers : public CServer
{
public:
    bool TakeWaitingConnection(NativeSocket* accepted) override
    {
        if (!CServer::TakeWaitingConnection(accepted) || m_nResetsLeft == 0)
            return m_lastAccept == AcceptOutcome::Accepted;
        --m_nResetsLeft;
        NativeAbort(*accepted);
        m_lastAccept = AcceptOutcomeOfError(WSAECONNRESET);
        return false;
    }

    int m_nResetsLeft = 0;
};

TEST(AcceptAfterAResetPeer, NotifiesTheFailureAndTakesTheNextConnectionWithoutAPause)
{
    NotifyRecorder window;
    ServerWithResetPeers server;
    server.m_bindAddress = Loopback();
    server.m_nPort = 0;
    server.m_pNotifyWnd = window.Handle();
    server.m_nAcceptPauseMs = 60'000;
    ASSERT_EQ(server.Open(CMySocket::modeListen), S_OK);
    server.m_nResetsLeft = 1;
    Peer reset;
    reset.socket = ConnectLoopback(NativeLocalPort(server.m_listener));
    ASSERT_TRUE(WaitFor([&] { return window.Count(WM_CLIENT_ACCEPT) == 1; }));
    EXPECT_TRUE(server.m_clients.empty());
    Peer next;
    next.socket = ConnectLoopback(NativeLocalPort(server.m_listener));
    ASSERT_NE(next.socket, INVALID_SOCKET);
    EXPECT_TRUE(WaitFor([&] { return server.m_clients.size() == 1; })) << "accepting paused after a reset peer";
    EXPECT_TRUE(WaitFor([&] { return window.Count(WM_CLIENT_ACCEPT) == 2; }));
}

class DepartedPeers : public LoopbackServer, public ::testing::WithParamInterface<DepartureCase> {};

// Each departed peer is told to the window once, naming its client, whose
// socket is closed at once; the client stays listed until the window removes it.
TEST_P(DepartedPeers, AreEachNotifiedAndLeaveNoSocket)
{
    const DepartureCase& c = GetParam();
    constexpr int kBatch = 4;  // connect no faster than the listen backlog of 5 takes them
    int departed = 0;
    for (int cycle = 0; cycle < c.cycles; cycle += kBatch) {
        SOCKET peers[kBatch];
        for (SOCKET& peer : peers) {
            peer = ConnectLoopback(m_nPort);
            ASSERT_NE(peer, INVALID_SOCKET) << "cycle " << cycle;
        }
        for (const SOCKET peer : peers)
            c.reset ? Reset(peer) : static_cast<void>(closesocket(peer));
        departed += kBatch;
        // Each peer is a departure told, or (Windows, for a reset) an accept that failed.
        ASSERT_TRUE(WaitFor([&] {
            const int failedAccepts = m_window.Count(WM_CLIENT_ACCEPT) - static_cast<int>(m_server.m_clients.size());
            return m_window.Count(WM_CLIENT_CLOSE) + failedAccepts == departed;
        })) << "after " << cycle << " cycles " << m_window.Count(WM_CLIENT_CLOSE) << " of " << departed
            << " departures notified, " << m_server.m_clients.size() << " clients listed";
    }
    std::cout << "[ departures ] " << c.cycles << " peers gone, " << m_server.m_clients.size() << " clients listed\n";
    ASSERT_EQ(m_server.m_clients.size(), static_cast<std::size_t>(m_window.Count(WM_CLIENT_CLOSE)));
    std::set<CClient*> named;
    for (const Notification& n : m_window.m_received)
        if (n.message == WM_CLIENT_CLOSE)
            named.insert(n.client);
    EXPECT_EQ(named, std::set<CClient*>(m_server.m_clients.begin(), m_server.m_clients.end()));
    for (CClient* client : m_server.m_clients)
        EXPECT_EQ(client->m_pSocket, nullptr) << "a departed client still holds its socket";
}

const DepartureCase kDepartures[] = {
    {"TwoThousandConnectClose", 2000, false},
    {"FiveHundredConnectReset", 500, true},
};
INSTANTIATE_TEST_SUITE_P(Departure, DepartedPeers, ::testing::ValuesIn(kDepartures), CaseName());

using DepartingPeer = LoopbackServer;

// A peer that has finished sending may still read: it gets what was sent to
// it before, then its farewell, then the end of the stream; the window hears
// of its last record before its departure, and the client cannot be sent to
// any more.
TEST_F(DepartingPeer, ThatStillReadsGetsItsFarewellAndTheWindowHearsOfIt)
{
    Peer peer = Connect();
    ASSERT_NE(peer.client, nullptr);
    CClient* client = peer.client;
    const MessageRecord record = MakeRecord(2);
    ASSERT_EQ(client->SendRecord(&record), S_OK);
    peer.Send(Bytes(MakeRecord(1)));
    ASSERT_EQ(::shutdown(peer.socket, SD_SEND), 0);

    ASSERT_TRUE(WaitFor([&] { return m_window.Count(WM_CLIENT_CLOSE) == 1; }));
    std::vector<UINT> heard;
    for (const Notification& n : m_window.m_received) {
        if (n.client == client)
            heard.push_back(n.message);
    }
    EXPECT_EQ(heard, (std::vector<UINT>{WM_CLIENT_RECEIVE, WM_CLIENT_CLOSE}));
    EXPECT_EQ(client->m_queue.m_nWrite, 1);
    EXPECT_EQ(client->m_pSocket, nullptr);
    EXPECT_EQ(m_server.m_clients.size(), 1u);

    std::string received;
    std::thread reader([&] { received = ReadToEnd(peer.socket); });
    EXPECT_TRUE(WaitFor([&] { return CSocketWindow::Lingering() == 0; }, 15'000)) << "the connection never closed";
    reader.join();
    EXPECT_EQ(received, Bytes(record) + Bytes(kFarewellRecord));

    EXPECT_EQ(client->SendRecord(&record), E_FAIL);
    EXPECT_EQ(m_server.RemoveClient(client), S_OK);
    EXPECT_TRUE(m_server.m_clients.empty());
}

TEST(TheServer, IsIdle)
{
    EXPECT_EQ(theServer.m_listener, kNoSocket);
    EXPECT_EQ(theServer.m_pSocket, nullptr);
    EXPECT_TRUE(theServer.m_clients.empty());
    EXPECT_EQ(theServer.m_pNotifyWnd, nullptr);
    EXPECT_EQ(theServer.m_nPort, 700u);
    EXPECT_EQ(theServer.m_nMode, CMySocket::modePlain);
    EXPECT_EQ(theServer.m_pClientWatch, nullptr);
    // Constructed before main(), it made no window, so it can post nothing.
    EXPECT_FALSE(g_bSocketWindowAtStart);
}

// A program that ends with only the idle server left: its destruction after
// main() must pass without a fault and without a word.
TEST(TheServer, IsDestroyedAtExitWithoutASocketOperation)
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring program = self;
    program = program.substr(0, program.find_last_of(L"\\/") + 1) + L"win32_idle_server_exit.exe";
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process));
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 30'000), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(exitCode, 0u);
}

}  // namespace
