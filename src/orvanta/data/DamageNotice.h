#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvanta::data {

// The one line the person running the program hears when a file of the game's own is
// lost: what it takes from the player, the file and why. Every loss is told this way,
// quiet run or not, once a run for each file however a path spells it and each thing it
// costs (its weight and part: a file first told for a look lost is told again when it
// breaks a scene). A loss the game cannot be played without also marks the run, and a run
// that ends by itself says in its status whether it told one.
class DamageNotice {
public:
    // What the loss costs: the game (or a scene, a place, a screen) cannot be played, or
    // it plays on without a part of it.
    enum class Weight { CannotBePlayed, PlaysWithout };
    // What the file did: a library cannot be loaded, any other file cannot be read, or
    // it was read and one of its records was rejected or leads nowhere.
    enum class Fault { CannotBeRead, CannotBeLoaded, HasADamagedRecord };

    // What a lost file takes, in the words of its line:
    //   "<whole> cannot be played[ without <part>]: <role> <file> cannot be read[ (<why>)]"
    //   "<whole> plays without <part>: <role> <file> cannot be loaded[ (<why>)]"
    //   "<whole> cannot be played: <role> <file> has a damaged record[ (<why>)]"
    // as in "the scene harbour cannot be played: its inventory /game/levels/harbour/inventory
    // cannot be read (it has no items)".
    struct Loss {
        // "the game", "the scene <id>", "the place <id>".
        std::string whole{};
        Weight weight = Weight::CannotBePlayed;
        // What the whole goes without: needed with PlaysWithout, optional otherwise.
        std::string part{};
        // The file's role: "the title's library", "its ground file".
        std::string role{};
        Fault fault = Fault::CannotBeRead;
    };

    DamageNotice() = delete;

    static void tell(const Loss& loss, std::string_view file, std::string_view why);
    // The file as a line names it and as it is told once: a scene reaches a file of the
    // place through "..", and "levels/a/../b/x" is "levels/b/x".
    static std::string fileName(std::string_view file);
    // Whether this run told that something cannot be played.
    static bool toldUnplayable();
    // Whether this run told that `file` leaves something that cannot be played.
    static bool toldUnplayable(std::string_view file);
    // Every line this run told, in order.
    static std::vector<std::string> toldLines();
};

}  // namespace orvanta::data
