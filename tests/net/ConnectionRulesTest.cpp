// The decisions of a record connection and its listener, the same on every
// system: what a lingering connection does next, and after which accept
// failures the listener pauses.

#include "net/ConnectionRules.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <cerrno>
#endif

#include <string>

namespace {

struct LingerCase
{
    const char* name;
    LingerState state;
    LingerStep expected;
};

void PrintTo(const LingerCase& c, std::ostream* os) { *os << c.name; }

class LingerRule : public ::testing::TestWithParam<LingerCase> {};

// On Windows, where the system does not tell what the peer has acknowledged,
// a lingering connection always waited the full bound; elsewhere it closed
// once the peer had acknowledged everything, and a peer still sending then
// got a reset. Now it closes once the peer has finished, on every system.
TEST_P(LingerRule, ClosesOnceThePeerHasFinishedAndResetsOnlyAtTheBound)
{
    const LingerCase& c = GetParam();
    EXPECT_EQ(NextLingerStep(c.state), c.expected);
}

//                                    connected, to write, shut down, peer finished, deadline
const LingerCase kLingerCases[] = {
    {"StillHandingOver", {true, 40, false, false, false}, LingerStep::Wait},
    {"AllHandedOverSendsTheEndOfStream", {true, 0, false, false, false}, LingerStep::ShutDownSending},
    {"PeerStillSendingIsWaitedFor", {true, 0, true, false, false}, LingerStep::Wait},
    {"PeerFinishedCloses", {true, 0, true, true, false}, LingerStep::Close},
    {"PeerFinishedBeforeTheEndOfStreamGetsItFirst", {true, 0, false, true, false}, LingerStep::ShutDownSending},
    {"PeerFinishedButNotAllHandedOverWaits", {true, 40, false, true, false}, LingerStep::Wait},
    {"PeerThatNeverFinishesIsResetAtTheBound", {true, 0, true, false, true}, LingerStep::Reset},
    {"PeerThatNeverReadsIsResetAtTheBound", {true, 40, false, false, true}, LingerStep::Reset},
    {"BrokenConnectionCloses", {false, 40, false, false, false}, LingerStep::Close},
};
INSTANTIATE_TEST_SUITE_P(Linger, LingerRule, ::testing::ValuesIn(kLingerCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct AcceptCase
{
    const char* name;
    int systemError;
    AcceptOutcome outcome;
    bool pauses;
};

void PrintTo(const AcceptCase& c, std::ostream* os) { *os << c.name; }

class AcceptRule : public ::testing::TestWithParam<AcceptCase> {};

// A peer that reset its connection before it was taken (WSAECONNRESET from
// accept on Windows) paused accepting for 250 ms, so such a peer four times a
// second kept the listener paused. Only running out of descriptors or memory,
// or an error nobody expects, pauses now.
TEST_P(AcceptRule, PausesOnlyWhenTheSystemRunsShort)
{
    const AcceptCase& c = GetParam();
    EXPECT_EQ(AcceptOutcomeOfError(c.systemError), c.outcome);
    EXPECT_EQ(PausesAccepting(c.outcome), c.pauses);
}

#ifdef _WIN32
const AcceptCase kAcceptCases[] = {
    {"NothingWaiting", WSAEWOULDBLOCK, AcceptOutcome::NoneWaiting, false},
    {"ResetBeforeTaken", WSAECONNRESET, AcceptOutcome::Failed, false},
    {"AbortedBeforeTaken", WSAECONNABORTED, AcceptOutcome::Failed, false},
    {"OutOfDescriptors", WSAEMFILE, AcceptOutcome::OutOfResources, true},
    {"OutOfBuffers", WSAENOBUFS, AcceptOutcome::OutOfResources, true},
    {"NotASocket", WSAENOTSOCK, AcceptOutcome::Unexpected, true},
};
#else
const AcceptCase kAcceptCases[] = {
    {"NothingWaiting", EAGAIN, AcceptOutcome::NoneWaiting, false},
    {"AbortedBeforeTaken", ECONNABORTED, AcceptOutcome::Failed, false},
    {"NetworkErrorOfTheConnection", EHOSTUNREACH, AcceptOutcome::Failed, false},
    {"OutOfDescriptors", EMFILE, AcceptOutcome::OutOfResources, true},
    {"SystemOutOfDescriptors", ENFILE, AcceptOutcome::OutOfResources, true},
    {"OutOfMemory", ENOMEM, AcceptOutcome::OutOfResources, true},
    {"NotASocket", ENOTSOCK, AcceptOutcome::Unexpected, true},
};
#endif
INSTANTIATE_TEST_SUITE_P(Accept, AcceptRule, ::testing::ValuesIn(kAcceptCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AcceptRule, AcceptedPausesNothing) { EXPECT_FALSE(PausesAccepting(AcceptOutcome::Accepted)); }

}  // namespace
