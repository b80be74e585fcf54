/*
 * Attributes main-thread syncs to phases of a run by differences of one running total, which is
 * never reset.
 */
#include "playthrough/RunSyncs.h"

#include "support/MainThreadSyncs.h"

namespace playthrough {
namespace {

// The syncs `work` made on the main thread.
int syncsOf(const std::function<void()>& work) {
    const int before = bench_support::mainThreadSyncs();
    work();
    return bench_support::mainThreadSyncs() - before;
}

}  // namespace

RunSyncs::RunSyncs() : start_(bench_support::mainThreadSyncs()) {}

// Measured from construction, so call it before the first inFrame(), or that frame's syncs are
// counted twice.
void RunSyncs::framesBegin() { beforeFirstFrame_ = bench_support::mainThreadSyncs() - start_; }

int RunSyncs::inFrame(const std::function<void()>& frame) {
    const int syncs = syncsOf(frame);
    inFrames_ += syncs;
    return syncs;
}

void RunSyncs::stop(const std::function<void()>& stop) { atStop_ += syncsOf(stop); }

}  // namespace playthrough
