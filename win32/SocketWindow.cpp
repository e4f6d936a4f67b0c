/*
 * Routes socket network events, self-posted events and timers through one hidden message-only
 * window to CSocketSink objects, and holds lingering stream connections until they are released.
 * All state sits in g_state, which the first Handle call creates; a sink's Register calls Handle.
 * A sink lists itself under its serial, and a watched socket maps to that serial. The window
 * procedure looks the serial up again for each message, so messages for a sink that has been
 * destroyed are dropped. A kept connection is deleted when its posted release message is handled,
 * or when g_state is destroyed.
 */
#include "win32/SocketWindow.h"

#include "net/StreamConnection.h"

#include <winsock2.h>

#include <map>
#include <memory>
#include <set>

namespace {

// The window's own messages: a network event of a watched socket (wParam the
// socket, lParam the event and its error, as WSAAsyncSelect sends them), and
// an event a sink posted to itself (wParam the event, lParam its serial).
constexpr UINT kSocketMessage = WM_APP + 1;
constexpr UINT kPostedMessage = WM_APP + 2;
// A kept connection to delete (lParam: its serial).
constexpr UINT kReleaseMessage = WM_APP + 3;

constexpr wchar_t kClassName[] = L"CrepuloSocketWindow";

// Starts at 1 and only the sink constructor increments it, so each sink gets a serial that no
// earlier sink had.
std::uint64_t g_nextSerial = 1;

struct WindowState
{
    HWND window = nullptr;
    std::map<std::uint64_t, CSocketSink*> sinks;
    std::map<NativeSocket, std::uint64_t> sockets;           // watched socket -> its sink
    std::map<std::uint64_t, CStreamConnection*> kept;         // serial of the connection's sink -> it
    // Reverse of kept, so that Release can find the serial from the connection pointer. Keep, the
    // release message and the destructor change both maps together.
    std::map<const CStreamConnection*, std::uint64_t> keptSerials;

    ~WindowState()
    {
        // The program ends: connections still lingering close now.
        std::map<std::uint64_t, CStreamConnection*> left;
        // Moved into a local first, so the loop walks a map that nothing else reaches while the
        // connections are deleted.
        left.swap(kept);
        keptSerials.clear();
        for (auto& [serial, connection] : left)
            delete connection;
        if (window != nullptr)
            DestroyWindow(window);
    }
};

// Made with the first socket; null until then.
std::unique_ptr<WindowState> g_state;

}  // namespace

// The window procedure. It is nested in CSocketWindow, which CSocketSink befriends, so it can call
// a sink's protected handlers.
class CSocketWindow::Dispatch
{
public:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The window is created before g_state exists, so messages sent during CreateWindowExW in
        // Handle arrive here with no state and get default handling.
        if (g_state == nullptr)
            return DefWindowProcW(window, message, wParam, lParam);
        switch (message) {
        case kSocketMessage: {
            // An event for a socket that is no longer in the map is dropped, for example one that
            // was queued before Unwatch.
            const auto socket = g_state->sockets.find(static_cast<NativeSocket>(wParam));
            if (socket != g_state->sockets.end())
                Deliver(socket->second, WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam), false);
            return 0;
        }
        case kPostedMessage:
            Deliver(static_cast<std::uint64_t>(lParam), static_cast<long>(wParam), 0, false);
            return 0;
        case WM_TIMER:
            // SetSinkTimer uses the sink's serial as the timer id, so wParam is the serial.
            Deliver(static_cast<std::uint64_t>(wParam), 0, 0, true);
            return 0;
        case kReleaseMessage: {
            const auto kept = g_state->kept.find(static_cast<std::uint64_t>(lParam));
            if (kept != g_state->kept.end()) {
                CStreamConnection* connection = kept->second;
                // Both maps are cleared before the delete, so a later Release for the same pointer
                // finds nothing.
                g_state->keptSerials.erase(connection);
                g_state->kept.erase(kept);
                delete connection;
            }
            return 0;
        }
        default:
            return DefWindowProcW(window, message, wParam, lParam);
        }
    }

    // Looks the serial up afresh. If sink 5 posts an event and is destroyed before the message
    // arrives, the lookup finds no entry 5 and nothing is called.
    static void Deliver(std::uint64_t serial, long event, int error, bool timer)
    {
        const auto sink = g_state->sinks.find(serial);
        if (sink == g_state->sinks.end())
            return;  // gone meanwhile
        if (timer)
            sink->second->OnSinkTimer();
        else
            sink->second->OnSocketEvent(event, error);
    }
};

bool CSocketWindow::Exists()
{
    return g_state != nullptr && g_state->window != nullptr;
}

HWND CSocketWindow::Handle()
{
    if (Exists())
        return g_state->window;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = &Dispatch::Procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClassName;
    // An already registered class is accepted, so a failure here means registration really failed.
    if (RegisterClassW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return nullptr;
    // With HWND_MESSAGE as parent the window is message-only: it is never shown and receives no
    // broadcasts.
    const HWND window = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    if (window == nullptr)
        return nullptr;
    if (g_state == nullptr)
        g_state = std::make_unique<WindowState>();
    g_state->window = window;
    return window;
}

// Keyed by the sink's serial, which the release message carries. Without a window state nothing
// would ever delete the connection, so it goes at once.
void CSocketWindow::Keep(CStreamConnection* connection, const CSocketSink& sink)
{
    if (g_state == nullptr) {
        delete connection;
        return;
    }
    g_state->kept[sink.m_nSerial] = connection;
    g_state->keptSerials[connection] = sink.m_nSerial;
}

// Deletion is deferred to the message loop because CTcpConnection::LingeringEnded passes this. A
// pointer that is not kept is ignored.
void CSocketWindow::Release(const CStreamConnection* connection)
{
    if (g_state == nullptr)
        return;
    const auto kept = g_state->keptSerials.find(connection);
    if (kept != g_state->keptSerials.end())
        PostMessageW(g_state->window, kReleaseMessage, 0, static_cast<LPARAM>(kept->second));
}

std::size_t CSocketWindow::Lingering()
{
    return g_state == nullptr ? 0 : g_state->kept.size();
}

CSocketSink::CSocketSink()
    : m_nSerial(g_nextSerial++)
{
}

// Stops socket messages and the timer, then drops the entry, so messages still queued find no
// sink.
CSocketSink::~CSocketSink()
{
    Unwatch();
    KillSinkTimer();
    if (m_bRegistered && g_state != nullptr)
        g_state->sinks.erase(m_nSerial);
}

bool CSocketSink::Register()
{
    if (m_bRegistered)
        return true;
    if (CSocketWindow::Handle() == nullptr)
        return false;
    g_state->sinks[m_nSerial] = this;
    m_bRegistered = true;
    return true;
}

// Unwatch first, so a sink watches at most one socket. If Windows refuses, the sink stays
// registered but watches nothing.
bool CSocketSink::Watch(NativeSocket socket, long events)
{
    Unwatch();
    if (!Register())
        return false;
    if (WSAAsyncSelect(static_cast<SOCKET>(socket), g_state->window, kSocketMessage, events) != 0)
        return false;
    m_watched = socket;
    // If another sink had this handle, the handle now maps to this one.
    g_state->sockets[socket] = m_nSerial;
    return true;
}

void CSocketSink::Unwatch()
{
    if (m_watched == kNoSocket || g_state == nullptr)
        return;
    // The handle may already be closed (Windows then forgets it by itself).
    WSAAsyncSelect(static_cast<SOCKET>(m_watched), g_state->window, 0, 0);
    const auto socket = g_state->sockets.find(m_watched);
    // Only removed while it still maps to this sink, since another sink may since have watched the
    // same handle value.
    if (socket != g_state->sockets.end() && socket->second == m_nSerial)
        g_state->sockets.erase(socket);
    m_watched = kNoSocket;
}

void CSocketSink::PostEvent(long event)
{
    if (Register())
        PostMessageW(g_state->window, kPostedMessage, static_cast<WPARAM>(event), static_cast<LPARAM>(m_nSerial));
}

// The timer id is the serial, so calling again replaces the existing timer's period instead of
// adding a second timer.
void CSocketSink::SetSinkTimer(unsigned periodMs)
{
    if (Register() && SetTimer(g_state->window, static_cast<UINT_PTR>(m_nSerial), periodMs, nullptr) != 0)
        m_bTimer = true;
}

void CSocketSink::KillSinkTimer()
{
    if (m_bTimer && g_state != nullptr)
        KillTimer(g_state->window, static_cast<UINT_PTR>(m_nSerial));
    m_bTimer = false;
}
