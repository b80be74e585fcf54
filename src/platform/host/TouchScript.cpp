/*
 * Reads a text of scripted touches, one a line, and plays them into a touch tracker frame by
 * frame. Parsing checks each line, stops at the first bad one with its line number, and leaves the
 * touches sorted by frame. Sending relies on that order to find a frame's touches by binary
 * search, and looks up named targets only then, so that a name stands for where its target is at
 * that frame.
 */
#include "platform/host/TouchScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "platform/core/ErrorHook.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/TouchTargets.h"
#include "platform/host/TouchTracker.h"
#include "platform/io/FileStore.h"

namespace platform::host {
namespace {

// Splits at runs of spaces and tabs, so no field is ever empty and front() is safe on each. The
// views point into the line and are valid only as long as its text.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> found;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        // The last field has no blank after it: the search gives npos, which min turns into the
        // line's length.
        const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        found.push_back(line.substr(start, end - start));
        at = end;
    }
    return found;
}

// Empty when the line is good, else what is wrong with it.
std::string readTouch(std::string_view line, TouchScript::Touch& touch) {
    const auto parts = fields(line);
    // A lone "@" names nothing and is refused. "5 @ok begin" is a named touch; "5 @ok 3 begin" has
    // the four fields of a plain one, but its "@" rules it out.
    const bool named = parts.size() == 3 && parts[1].size() > 1 && parts[1].front() == '@';
    const bool looksNamed = parts.size() > 1 && parts[1].front() == '@';
    if ((parts.size() != 4 || looksNamed) && !named) return "a touch is: frame x y phase, or frame @target phase";

    const std::string_view frame = parts[0];
    const auto [frameEnd, frameError] = std::from_chars(frame.data(), frame.data() + frame.size(), touch.frame);
    // from_chars stops at the first character it can't use, so the end is compared too: "12a"
    // would otherwise pass as 12. A number too large for an int comes back as an error.
    if (frameError != std::errc() || frameEnd != frame.data() + frame.size() || touch.frame < 1) {
        return "the frame is a whole number from 1 to " + std::to_string(std::numeric_limits<int>::max());
    }

    if (named) touch.target = std::string(parts[1].substr(1));
    const char* names[] = {"x", "y"};
    double* coordinates[] = {&touch.x, &touch.y};
    // A named touch has no coordinates to read, and its x and y stay unused: the target's point
    // replaces them when it is sent.
    for (int i = 0; i < (named ? 0 : 2); ++i) {
        const std::string_view text = parts[static_cast<std::size_t>(i) + 1];
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *coordinates[i]);
        if (error == std::errc::result_out_of_range) return std::string(names[i]) + " is out of range";
        if (error != std::errc() || end != text.data() + text.size()) return std::string(names[i]) + " is not a number";
        // from_chars accepts "inf" and "nan" as numbers. A NaN would also slip through the range
        // check below, as every comparison with it is false.
        if (!std::isfinite(*coordinates[i])) return std::string(names[i]) + " is not a finite number";
        if (std::fabs(*coordinates[i]) > TouchScript::MAX_COORDINATE) {
            return std::string(names[i]) + " is beyond " +
                   std::to_string(static_cast<int>(TouchScript::MAX_COORDINATE)) + " either way";
        }
    }

    const std::string_view phase = parts.back();
    if (phase == "begin") {
        touch.phase = TouchScript::Phase::Begin;
    } else if (phase == "move") {
        touch.phase = TouchScript::Phase::Move;
    } else if (phase == "end") {
        touch.phase = TouchScript::Phase::End;
    } else {
        return "the phase is begin, move or end";
    }
    return {};
}

bool earlierFrame(const TouchScript::Touch& a, const TouchScript::Touch& b) { return a.frame < b.frame; }

}  // namespace

std::optional<TouchScript> TouchScript::parse(std::string_view text, std::string& error) {
    // Editors that save UTF-8 with a byte order mark put it before the first line.
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    if (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());
    TouchScript script;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the one an editor shows.
        ++lineNumber;
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // Without a final newline the rest of the text is the last line, and removing all of it
        // ends the loop.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        // Lines ending in CR LF would otherwise leave the CR stuck to the phase, and "end" would
        // not match.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;
        Touch touch;
        const std::string problem = readTouch(line, touch);
        if (!problem.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + problem;
            return std::nullopt;
        }
        script.touches_.push_back(touch);
    }
    // Stable, because touches of one frame must keep the order they were written in: a begin and
    // an end both at frame 5 make a tap only that way round.
    std::stable_sort(script.touches_.begin(), script.touches_.end(), earlierFrame);
    return script;
}

std::optional<TouchScript> TouchScript::load(const std::filesystem::path& path, std::string& error) {
    io::FileStore::FileError failure;
    const auto text = io::FileStore::readText(path, MAX_BYTES, &failure);
    if (!text) {
        error = "cannot read " + path.string() + ": " + failure.message;
        return std::nullopt;
    }
    auto script = parse(*text, error);
    if (!script) error = path.string() + ": " + error;
    return script;
}

void TouchScript::send(int frame, HeadlessHost& host, TouchTargets* targets) const {
    send(frame, host.touches(), targets);
}

void TouchScript::send(int frame, TouchTracker& touches, TouchTargets* targets) const {
    Touch key;
    key.frame = frame;
    // Only the key's frame is compared. With touches at frames 1, 3, 3 and 7, frame 3 gives the
    // middle two and frame 4 an empty range, which sends nothing.
    const auto [first, last] = std::equal_range(touches_.begin(), touches_.end(), key, earlierFrame);
    // Every name is located before the frame's first touch goes out, so that a tap's end
    // lands where its begin did even when the begin takes the target away.
    std::map<std::string, std::optional<display::Point>> located;
    for (auto touch = first; touch != last; ++touch) {
        // A name that was not found is in the map as well, with no point, so each name is looked
        // up once a frame at most.
        if (touch->target.empty() || located.count(touch->target) != 0) continue;
        located[touch->target] = targets != nullptr ? targets->locate(touch->target) : std::nullopt;
    }
    for (auto touch = first; touch != last; ++touch) {
        display::Point at(touch->x, touch->y);
        if (!touch->target.empty()) {
            const auto& point = located[touch->target];
            if (!point) {
                core::ErrorHook::report("touch script: nothing named " + touch->target + " to touch at frame " +
                                        std::to_string(frame));
                // Only this touch is dropped; the frame's others still go out.
                continue;
            }
            at = *point;
        }
        switch (touch->phase) {
            case Phase::Begin: touches.begin(TOUCH_ID, at.x, at.y); break;
            case Phase::Move: touches.move(TOUCH_ID, at.x, at.y); break;
            case Phase::End: touches.end(TOUCH_ID, at.x, at.y); break;
        }
    }
}

}  // namespace platform::host
