#pragma once

#include <string>
#include <vector>

namespace com::kovra::loader {

// What a caller loses when a piece it looks up by name is nowhere to be found, in the
// words of the line the person running the program hears then. Every lookup by name in
// the libraries takes one, so that no miss goes untold and each says what it costs.
struct PieceNeed {
    // Whether the whole cannot be played without the piece, or plays on without it (a
    // look lost, a stand-in in its place).
    enum class Weight { CannotBePlayed, PlaysWithout };

    // What suffers: "the game", "the scene harbour", "the place lava".
    std::string whole{};
    Weight weight = Weight::CannotBePlayed;
    // What the whole goes without ("its completion panel"); when empty, the piece itself.
    std::string part{};
    // The file the name should lead into, and its role ("the common library"): the library
    // that holds the piece, or the list that named it.
    std::string role{};
    std::string file{};
    // When `file` is not the library itself but a list that names the pieces, the libraries
    // they are looked for in. A library lost, this one or one of these, is told as such,
    // not as every piece it would have held.
    std::vector<std::string> libraries{};
};

}  // namespace com::kovra::loader
