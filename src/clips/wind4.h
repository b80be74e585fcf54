#pragma once

#include "platform/media/Sound.h"

// A deeper, gustier wind: a ready sound compiled into the program, made to loop without a seam.
class wind4 : public platform::media::Sound {
public:
    wind4();
};
