#pragma once

#include "platform/media/Sound.h"

// Rain: a ready sound compiled into the program, made to loop without a seam.
class rain2 : public platform::media::Sound {
public:
    rain2();
};
