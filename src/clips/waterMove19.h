#pragma once

#include "platform/media/Sound.h"

// Stirred water with gurgles: a ready sound compiled into the program, made to loop without a seam.
class waterMove19 : public platform::media::Sound {
public:
    waterMove19();
};
