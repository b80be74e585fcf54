#pragma once

#include "platform/media/Sound.h"

// A mechanism moving: clicks over a whirr: a ready sound compiled into the program, made to loop without a seam.
class mechanicMove18 : public platform::media::Sound {
public:
    mechanicMove18();
};
