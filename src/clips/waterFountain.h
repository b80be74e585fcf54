#pragma once

#include "platform/media/Sound.h"

// A splashing fountain: a ready sound compiled into the program, made to loop without a seam.
class waterFountain : public platform::media::Sound {
public:
    waterFountain();
};
