/*
 * Decides whether a scripted run counts and words the outcome; line() asks reached() first, so the
 * text cannot disagree with the verdict.
 */
#include "playthrough/ScriptEnd.h"

namespace playthrough {

bool ScriptEnd::reached() const { return missedTargets == 0 && completed && ending == title; }

std::string ScriptEnd::line() const {
    if (reached()) return "script: reached its end";
    return "script: did not reach its end (" + std::to_string(missedTargets) + " named targets not found, the game " +
           (completed ? "completed" : "not completed") + ", ending on \"" + ending + "\"): no goal is measured";
}

}  // namespace playthrough
