#pragma once
// The decisions a record connection and its listener take, free of any
// toolkit, so that every edition of the server takes them alike: what a
// lingering connection does next, and when accepting pauses.

#include "net/NativeSocket.h"

#include <cstdint>

// Bytes written but not handed to the system yet are held up to this many for
// one connection; a record that does not fit any more is refused whole, so a
// peer that never reads cannot make the buffer grow without end.
inline constexpr std::int64_t kWriteBufferBytes = 1 << 20;

// What a closed connection that still has things to finish knows about itself.
struct LingerState
{
    bool connected;          // has a peer and nothing has failed
    std::int64_t bytesToWrite;  // written, not handed to the system yet
    bool sendShutDown;       // its end-of-stream has been handed to the system
    bool peerFinished;       // the peer's end-of-stream has come in
    bool deadlinePassed;     // the lingering time is over
};

enum class LingerStep
{
    Wait,             // go on throwing input away and handing over what is left
    ShutDownSending,  // everything handed over: send the end-of-stream, then look again
    Close,            // an orderly close: nothing is left to send, and no input can come any more
    Reset,            // the time is over: reset, so that the descriptor is free again
};

// The next step of a lingering connection. It closes only once the peer has
// finished too: closing while the peer still sends would make the system
// answer its data with a reset, and a peer may drop what it has not read yet
// on a reset. Whether the peer has acknowledged what was sent does not
// matter: the system delivers it after the close as well.
LingerStep NextLingerStep(const LingerState& state);

// Whether the listener pauses before it tries again after an accept that came
// to `outcome`: only when the system ran out of descriptors or memory, or
// failed in a way nobody expects, as trying again at once would fail again at
// once. A connection that went away before it was taken is no reason to wait.
bool PausesAccepting(AcceptOutcome outcome);
