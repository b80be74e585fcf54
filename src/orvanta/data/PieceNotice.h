#pragma once

namespace orvanta::data {

// The game's words for a piece a lookup by name did not find in the libraries: a damaged
// record of the file the lookup names (the library that should hold the piece, or the
// list that named it), told once a run with what it costs, as every name that leads
// nowhere is (NameResolver).
class PieceNotice {
public:
    PieceNotice() = delete;

    // Into the framework's place for it (com::kovra::loader::PieceMisses), for the run.
    static void install();
};

}  // namespace orvanta::data
