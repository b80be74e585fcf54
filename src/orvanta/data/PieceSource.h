#pragma once

#include <string>
#include <vector>

#include "com/kovra/loader/PieceNeed.h"

namespace orvanta::data {

// The file a piece the game asks for by name leads into (the library that holds it) or
// comes from (the list that names it), and what a piece that is nowhere costs: the line
// then names that file in its role, and the piece.
class PieceSource {
public:
    // `whole` is what suffers ("the game", "the scene harbour"), `role` the file's role
    // ("the title's library") and `file` the file. When the file is a list, `libraries`
    // are those its names are looked for in.
    PieceSource(std::string whole, std::string role, std::string file, std::vector<std::string> libraries = {});

    // The common library, kept for the run: the panels and buttons every screen shares.
    static PieceSource commons();
    // The list of common parts, which names the pictures the game makes once for the run.
    static PieceSource commonParts();
    // The running scene's inventory, which names its items' pictures.
    static PieceSource sceneInventory();
    // The running scene's level file, which names the libraries its pieces come from.
    static PieceSource scene();
    // The libraries the running scene takes its pieces from.
    static std::vector<std::string> sceneLibraries();
    // The extras library of the place `place`: the pictures of the extras it hides.
    static PieceSource placeExtras(const std::string& place);

    // A piece the whole plays on without: a look is lost, or a stand-in takes its place.
    com::kovra::loader::PieceNeed playsWithout(std::string part) const;
    // A piece without which the whole cannot be played.
    com::kovra::loader::PieceNeed cannotPlayWithout(std::string part = {}) const;

private:
    com::kovra::loader::PieceNeed need(com::kovra::loader::PieceNeed::Weight weight, std::string part) const;

    std::string whole_;
    std::string role_;
    std::string file_;
    std::vector<std::string> libraries_;
};

}  // namespace orvanta::data
