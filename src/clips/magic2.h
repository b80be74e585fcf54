#pragma once

#include "platform/media/Sound.h"

// A magic shimmer with sparkles: a ready sound compiled into the program, made to loop without a seam.
class magic2 : public platform::media::Sound {
public:
    magic2();
};
