#pragma once
// One running program per thing it shows (here: per disk), for one user on one
// display. The first process to claim a name holds it for as long as it runs; a
// later claim of the same name asks the holder to show itself and, once it has
// answered, gives up: the later process ends without having started anything.
//
// The name is the caller's (a disk's real path, say); the service adds the user
// and the display the process is about to show its windows on, so the same disk
// runs once per user and display, and a different disk, user or display runs side
// by side. A holder that ended however it ended (killed, crashed) holds nothing:
// the system lets go of the claim with the process. A holder that does not answer
// (it hangs) keeps its claim, and the later process starts without one after
// kHandOverWaitMs.
//
// Thread rules: the user-interface thread (the main thread, before the application
// object exists for claim_instance). Errors: none is raised; whatever keeps the
// service from working here (no display to key the claim by, no private folder for
// it) makes the claim Unclaimed, and the program starts as it would without it.
#include <QString>
#include <functional>

namespace quiltmark {

// The longest a later claim waits for the holder's answer (or for a holder that is
// ending to let go), in milliseconds.
inline constexpr int kHandOverWaitMs = 1500;

enum class InstanceClaim {
    Claimed,    // this process holds the claim: it is the first
    HandedOver, // another process holds it and has shown itself: end at once
    Unclaimed,  // no claim (no service here, or a holder that does not answer): start anyway
};

// Claims `name` for this process. Waits at most kHandOverWaitMs, and only when
// another process holds the claim. Call once, early, before anything is made that
// a handed-over process would have to take back.
InstanceClaim claim_instance(const QString& name);

// From now on each later claim runs `show` on this thread's event loop: it shows
// and raises the program's window and returns true, or returns false when it
// cannot (the program is ending), and the later process then waits for the claim
// to come free. Call once the application object exists; nothing without a claim.
void answer_show_requests(std::function<bool()> show);

// Gives the claim up: later claims of the name are the first again. Removes the
// claim's files. Safe to call more than once and without a claim.
void release_instance_claim();

} // namespace quiltmark
