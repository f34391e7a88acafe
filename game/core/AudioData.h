// Stored volumes.
#pragma once

struct AudioData {
    float sFXvolume = 1.0f;
    float musicvolume = 1.0f;
};
