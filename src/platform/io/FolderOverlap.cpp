#include "platform/io/FolderOverlap.h"

#include <algorithm>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include "platform/io/FolderIdentity.h"
#include "platform/io/FolderTree.h"

namespace platform::io {
namespace {

namespace fs = std::filesystem;

// A folder's full name as the system resolves it: links, "." and ".." lead where they
// lead, and a part still to be made stays as written.
fs::path resolved(const fs::path& folder) {
    std::error_code error;
    fs::path full = fs::absolute(folder, error);
    if (error) full = folder;
    fs::path result = fs::weakly_canonical(full, error);
    return error ? full.lexically_normal() : result;
}

std::vector<fs::path> namesOf(const fs::path& resolvedFolder) {
    std::vector<fs::path> names;
    for (const fs::path& name : resolvedFolder) {
        if (!name.empty() && name != ".") names.push_back(name);
    }
    return names;
}

bool startsWith(const std::vector<fs::path>& names, const std::vector<fs::path>& start) {
    return names.size() >= start.size() && std::equal(start.begin(), start.end(), names.begin());
}

// Whether any of `some` is one of `others`.
bool shareAny(const auto& some, const std::set<FolderIdentity>& others) {
    return std::any_of(some.begin(), some.end(),
                       [&others](const FolderIdentity& identity) { return others.contains(identity); });
}

// The identities of a folder and of each of its ancestors up to the root, the folder's
// own first; `self` is the folder's own, none when it does not exist (yet).
struct Lineage {
    std::optional<FolderIdentity> self;
    std::vector<FolderIdentity> all;

    bool holds(const std::optional<FolderIdentity>& identity) const {
        return identity && std::find(all.begin(), all.end(), *identity) != all.end();
    }
    bool holdsAnyOf(const std::set<FolderIdentity>& identities) const { return shareAny(all, identities); }
};

Lineage lineageOf(const fs::path& resolvedFolder) {
    Lineage lineage;
    fs::path step = resolvedFolder;
    for (bool first = true;; first = false) {
        const auto identity = FolderIdentity::of(step);
        if (identity) lineage.all.push_back(*identity);
        if (first) lineage.self = identity;
        if (!step.has_relative_path()) break;
        step = step.parent_path();
    }
    return lineage;
}

}  // namespace

FolderOverlap::Kind FolderOverlap::of(const fs::path& folder, const fs::path& other) {
    const fs::path folderResolved = resolved(folder);
    const fs::path otherResolved = resolved(other);
    const auto folderNames = namesOf(folderResolved);
    const auto otherNames = namesOf(otherResolved);
    if (folderNames == otherNames) return Kind::Same;
    if (startsWith(folderNames, otherNames)) return Kind::Inside;
    if (startsWith(otherNames, folderNames)) return Kind::Holds;

    const Lineage folderLineage = lineageOf(folderResolved);
    const Lineage otherLineage = lineageOf(otherResolved);
    if (folderLineage.self && folderLineage.self == otherLineage.self) return Kind::Same;
    if (folderLineage.holds(otherLineage.self)) return Kind::Inside;
    if (otherLineage.holds(folderLineage.self)) return Kind::Holds;
    // A bind mount's ancestors lie in the tree it was mounted from: a folder bound from
    // inside the other is found only by walking the other's folders, and a folder of one
    // tree bound onto a folder of the other, below both roots, only by comparing the two
    // walks. A folder not made yet has none to walk, and its nearest existing ancestor is
    // compared, not walked. Part of `folder` that is part of `other` has what is kept
    // there land among the other's files: that is lying inside it.
    const std::set<FolderIdentity> otherTree = FolderTree::identities(otherResolved);
    if (folderLineage.holdsAnyOf(otherTree)) return Kind::Inside;
    const std::set<FolderIdentity> folderTree = FolderTree::identities(folderResolved);
    if (otherLineage.holdsAnyOf(folderTree)) return Kind::Holds;
    if (shareAny(folderTree, otherTree)) return Kind::Inside;
    return Kind::Apart;
}

}  // namespace platform::io
