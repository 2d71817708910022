// A process that claims a name as a player claims its disk (platform/instance_lock.h),
// for the tests of the claim between processes:
//   instance_claim_probe NAME            claims, says how it went, ends
//   instance_claim_probe NAME serve MS   ... and when it holds the claim, answers
//                                        later claims for MS milliseconds (saying
//                                        "shown" for each), then gives it up
//   instance_claim_probe NAME refuse MS  ... answers that it cannot show itself
//                                        (a player that is ending), then gives it up
// The first line of output is "claimed", "handed-over" or "unclaimed".
#include "platform/instance_lock.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>

using namespace quiltmark;

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const InstanceClaim claim = claim_instance(QString::fromLocal8Bit(argv[1]));
    const char* said = claim == InstanceClaim::Claimed ? "claimed"
        : claim == InstanceClaim::HandedOver           ? "handed-over"
                                                       : "unclaimed";
    std::printf("%s\n", said);
    std::fflush(stdout);
    if (claim != InstanceClaim::Claimed || argc < 4)
        return 0;
    const bool shows = std::strcmp(argv[2], "serve") == 0;
    QCoreApplication app(argc, argv);
    answer_show_requests([shows] {
        std::printf("%s\n", shows ? "shown" : "refused");
        std::fflush(stdout);
        return shows;
    });
    QTimer::singleShot(std::atoi(argv[3]), &app, &QCoreApplication::quit);
    QCoreApplication::exec();
    release_instance_claim();
    return 0;
}
