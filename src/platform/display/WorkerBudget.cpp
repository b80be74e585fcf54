#include "platform/display/WorkerBudget.h"

#include <algorithm>

namespace platform::display {

namespace {
// Each job's share of the running mean: smooths out one job whose thread slept a while.
constexpr double JOB_WEIGHT = 1.0 / 8;
}  // namespace

WorkerBudget::WorkerBudget(int threads) : pool_(std::max(threads, 1)), threads_(pool_) {}

void WorkerBudget::shared(std::chrono::nanoseconds callerDrawing, int callerBands, int bands,
                          std::chrono::nanoseconds whole) {
    // The caller drew no band (the others took them all): nothing to scale from.
    if (callerBands <= 0 || bands <= 0 || whole.count() <= 0) return;
    const double aloneEstimate = static_cast<double>(callerDrawing.count()) * bands / callerBands;
    gain_ += (aloneEstimate / static_cast<double>(whole.count()) - gain_) * JOB_WEIGHT;
    ++judged_;
    ++sinceChange_;
    if (judged_ < JUDGED_AFTER) return;
    if (gain_ < 1) {
        moveTo(threads_ - 1);
    } else if (threads_ < pool_ && sinceChange_ >= RETRIED_AFTER) {
        moveTo(threads_ + 1);
    }
}

void WorkerBudget::alone() {
    if (threads_ < pool_ && ++sinceChange_ >= RETRIED_AFTER) moveTo(threads_ + 1);
}

void WorkerBudget::moveTo(int threads) {
    threads_ = std::clamp(threads, 1, pool_);
    gain_ = 1;
    judged_ = 0;
    sinceChange_ = 0;
}

}  // namespace platform::display
