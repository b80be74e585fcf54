#include "NameTakeOut.h"

#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <span>
#include <string_view>

#include "LibraryRename.h"
#include "TextRename.h"
#include "orvanta/prizes/RobotState.h"

namespace tools::sweep {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view OR = " or ";
constexpr std::string_view SOUND = "sound";
// A scene's own sound list, beside its level file, and the one every scene plays from.
constexpr std::string_view SCENE_SOUNDS = "soundData";
constexpr std::string_view LEVEL_FILE = "lev";
constexpr std::string_view ROBOT_PIECE = "robot piece";
constexpr std::string_view ROBOT_CHILD = "robot's child";

std::optional<std::string> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text of the level file's <soundCommons>, the list its place shares: empty for none.
std::string sharedSoundList(const std::string& level) {
    constexpr std::string_view open = "<soundCommons>";
    const std::size_t start = level.find(open);
    if (start == std::string::npos) return {};
    const std::size_t end = level.find("</soundCommons>", start);
    if (end == std::string::npos) return {};
    return level.substr(start + open.size(), end - start - open.size());
}

// The sound lists a look-up of a sound searches: a scene's are named by its level file.
std::vector<std::string> soundLists(const std::vector<std::string>& files, const fs::path& application) {
    std::set<std::string> lists;
    for (const std::string& file : files) {
        const fs::path path(file);
        if (path.filename() != LEVEL_FILE) {
            lists.insert(file);
            continue;
        }
        const fs::path folder = path.parent_path();
        lists.insert((folder / SCENE_SOUNDS).lexically_normal().string());
        lists.insert(std::string(SCENE_SOUNDS));
        const std::string shared = sharedSoundList(bytesOf(application / path).value_or(""));
        if (!shared.empty()) lists.insert((folder / shared).lexically_normal().string());
    }
    return {lists.begin(), lists.end()};
}

bool insideApplication(const fs::path& path) {
    return !path.empty() && path.is_relative() && *path.lexically_normal().begin() != "..";
}

// The kinds defined by a record of their file, and how the record spells the name it
// defines; any other name is taken out wherever it stands whole.
struct Definition {
    std::string_view kind;
    std::string_view open;
    std::string_view close;
};
constexpr std::array<Definition, 3> DEFINITIONS = {{
    {SOUND, "id=\"", "\""},
    {"item", "name=\"", "\""},
    // A state's record begins its part of the entity's record: "%Open,0,,,,###...".
    {"state", "%", ","},
}};

std::span<const std::uint8_t> rawOf(const std::string& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

std::optional<std::string> fromLibrary(const std::string& bytes, const LookUp& lookUp) {
    const auto library = LibraryRename::rename(rawOf(bytes), lookUp.name, TextRename::damaged(lookUp.name));
    if (!library) return std::nullopt;
    return std::string(library->begin(), library->end());
}

std::optional<std::string> fromText(const std::string& bytes, const LookUp& lookUp) {
    for (const Definition& definition : DEFINITIONS) {
        if (lookUp.kind == definition.kind) {
            return TextRename::framed(bytes, definition.open, lookUp.name, definition.close);
        }
    }
    return TextRename::tokens(bytes, lookUp.name);
}
}  // namespace

std::vector<std::string> NameTakeOut::filesOf(const LookUp& lookUp) {
    std::vector<std::string> files;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = lookUp.file.find(OR, from);
        const std::string file = lookUp.file.substr(from, at == std::string::npos ? std::string::npos : at - from);
        if (insideApplication(file)) files.push_back(fs::path(file).lexically_normal().string());
        if (at == std::string::npos) return files;
        from = at + OR.size();
    }
}

std::vector<NameTakeOut::EditedFile> NameTakeOut::edits(const LookUp& lookUp, const fs::path& application) {
    // The menu's data names a robot piece by its number; the robot, in the extras screen's
    // library, holds it as its child "piece<number>".
    if (lookUp.kind == ROBOT_PIECE) {
        const std::string library = fs::path(orvanta::prizes::RobotState::LIBRARY_FILE).relative_path().string();
        return edits({std::string(ROBOT_CHILD), library, "piece" + lookUp.name}, application);
    }
    std::vector<std::string> files = filesOf(lookUp);
    if (lookUp.kind == SOUND) files = soundLists(files, application);
    std::vector<EditedFile> libraries;
    std::vector<EditedFile> texts;
    for (const std::string& file : files) {
        const std::optional<std::string> bytes = bytesOf(application / file);
        if (!bytes) continue;
        const bool library = LibraryRename::isLibrary(rawOf(*bytes));
        if (auto out = library ? fromLibrary(*bytes, lookUp) : fromText(*bytes, lookUp)) {
            (library ? libraries : texts).push_back({file, std::move(*out)});
        }
    }
    // A library that holds the piece is where it is defined: the list that names it keeps
    // the name, and leads nowhere.
    return libraries.empty() ? texts : libraries;
}

}  // namespace tools::sweep
