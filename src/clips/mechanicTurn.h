#pragma once

#include "platform/media/Sound.h"

// A mechanism turning: slow clicks over a grind: a ready sound compiled into the program, made to loop without a seam.
class mechanicTurn : public platform::media::Sound {
public:
    mechanicTurn();
};
