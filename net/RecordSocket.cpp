#include "net/RecordSocket.h"

bool IsSteadyClock(const MonotonicClock& clock)
{
    const auto* function = clock.target<std::int64_t (*)()>();
    return function != nullptr && *function == &SteadyClockMs;
}

HRESULT CRecordSocket::Open(int mode)
{
    CloseStreams();
    m_nMode = mode;
    switch (mode) {
    case modePlain: {
        Close();  // a new socket replaces whatever this object held
        const NativeSocket socket = NativeBind(BindAddress(), 0);
        if (socket == kNoSocket)
            return E_FAIL;
        TakeConnection(socket, false);
        break;
    }
    case modeListen:
        Close();
        return m_nPort <= 0xFFFF && Listen() ? S_OK : E_FAIL;
    default:
        break;  // the connection that Accept gave this object
    }
    if (Connection() == nullptr)
        return E_FAIL;
    m_pArIn = Connection();
    m_pArOut = Connection();
    return S_OK;
}

void CRecordSocket::CloseStreams()
{
    if (m_nMode == modeListen)
        ShutdownAndDrain();
    // Every record was handed to the connection when it was sent, so nothing
    // waits in the streams.
    m_pArIn = nullptr;
    m_pArOut = nullptr;
}

int CRecordSocket::ShutdownAndDrain()
{
    // A listening socket has no connection to shut down, and reading from it fails.
    CStreamConnection* connection = Connection();
    if (connection == nullptr || !connection->IsConnected())
        return kSocketError;
    connection->ShutdownBoth();
    connection->Discard();
    return kSocketError;
}

HRESULT CRecordSocket::SendRecord(const MessageRecord* record)
{
    if (m_pArOut == nullptr || record == nullptr)
        return E_FAIL;
    switch (m_pArOut->Write(reinterpret_cast<const char*>(record->bytes), kRecordSize)) {
    case CStreamConnection::WriteResult::Taken:
        return S_OK;
    case CStreamConnection::WriteResult::Full:
        return E_FAIL;  // the peer reads too slowly; later records may fit again
    case CStreamConnection::WriteResult::Refused:
        break;
    }
    // A broken connection takes nothing; the record did not go out.
    CloseStreams();
    return E_FAIL;
}

void CRecordSocket::OnReceive(int /*errorCode*/)
{
    if (m_pArIn == nullptr)
        return;
    CStreamConnection* input = m_pArIn;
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

void CRecordSocket::OnAccept(int /*errorCode*/)
{
}

void CRecordSocket::OnClose(int /*errorCode*/)
{
    Close();
}

bool CRecordSocket::Accept(CRecordSocket& connected)
{
    NativeSocket socket = kNoSocket;
    if (&connected == this || !TakeWaitingConnection(&socket))
        return false;
    connected.Adopt(socket);
    return true;
}

bool CRecordSocket::TakeWaitingConnection(NativeSocket* accepted)
{
    const NativeSocket listener = ListeningDescriptor();
    if (listener == kNoSocket) {
        m_lastAccept = AcceptOutcome::NoneWaiting;
        return false;
    }
    m_lastAccept = NativeAccept(listener, accepted);
    return m_lastAccept == AcceptOutcome::Accepted;
}

void CRecordSocket::Adopt(NativeSocket accepted)
{
    Close();
    TakeConnection(accepted, true);
}

void CRecordSocket::StartStream(const CStreamConnection& connection)
{
    // A new stream: its offsets start again at 0.
    m_arrivals.Reset();
    m_nOffset = 0;
    m_nPending = 0;
    if (m_pArrivalWatch != nullptr)
        m_pArrivalWatch->Add(connection.Descriptor(), &m_arrivals, connection.ReceivedCounter());
}

void CRecordSocket::EndStream(const CStreamConnection& connection)
{
    if (m_pArrivalWatch != nullptr)
        m_pArrivalWatch->Remove(connection.Descriptor());
}
