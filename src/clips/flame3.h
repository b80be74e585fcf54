#pragma once

#include "platform/media/Sound.h"

// A fire's roar and crackle: a ready sound compiled into the program, made to loop without a seam.
class flame3 : public platform::media::Sound {
public:
    flame3();
};
