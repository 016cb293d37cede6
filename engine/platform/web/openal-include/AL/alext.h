#pragma once
// Emscripten's OpenAL (Web Audio underneath) ships al.h and alc.h but no alext.h. The
// shared OpenAL output only names the loopback extension (ALC_SOFT_loopback), which it asks
// for at run time and which the browser never offers, so its names are declared here as
// the extension defines them, and nothing else.

#include <AL/alc.h>

#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_STEREO_SOFT 0x1501
#define ALC_FLOAT_SOFT 0x1406

typedef ALCdevice* (*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar*);
typedef ALCboolean (*LPALCISRENDERFORMATSUPPORTEDSOFT)(ALCdevice*, ALCsizei, ALCenum, ALCenum);
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
