#pragma once

#include "platform/media/Sound.h"

// Wind in gusts: a ready sound compiled into the program, made to loop without a seam.
class wind3 : public platform::media::Sound {
public:
    wind3();
};
