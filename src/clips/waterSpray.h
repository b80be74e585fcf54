#pragma once

#include "platform/media/Sound.h"

// A hissing spray of water: a ready sound compiled into the program, made to loop without a seam.
class waterSpray : public platform::media::Sound {
public:
    waterSpray();
};
