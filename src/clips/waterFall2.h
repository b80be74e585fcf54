#pragma once

#include "platform/media/Sound.h"

// A brighter waterfall: a ready sound compiled into the program, made to loop without a seam.
class waterFall2 : public platform::media::Sound {
public:
    waterFall2();
};
