/*
 * Turns a lingering connection's state and an accept's outcome into the next step, with no socket
 * calls.
 */
#include "net/ConnectionRules.h"

LingerStep NextLingerStep(const LingerState& state)
{
    if (!state.connected)
        return LingerStep::Close;  // nothing can go out any more
    if (state.bytesToWrite == 0 && !state.sendShutDown)
        return LingerStep::ShutDownSending;
    if (state.bytesToWrite == 0 && state.peerFinished)
        return LingerStep::Close;
    // Checked after the orderly cases, so a drained connection whose peer has finished closes
    // rather than resets, even past the deadline.
    if (state.deadlinePassed)
        return LingerStep::Reset;
    return LingerStep::Wait;
}

bool PausesAccepting(AcceptOutcome outcome)
{
    switch (outcome) {
    case AcceptOutcome::OutOfResources:
    case AcceptOutcome::Unexpected:
        return true;
    case AcceptOutcome::Accepted:
    case AcceptOutcome::NoneWaiting:
    case AcceptOutcome::Failed:
        break;
    }
    return false;
}
