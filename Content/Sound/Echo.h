#pragma once
// Feedback delay with a darkening filter in the loop: each repeat is quieter and duller.

#include "Signal.h"

namespace content::sound
{

class Echo
{
public:
    Echo(float delaySeconds, float feedback, float cutoff);

    /// Adds the echoes to the buffer in place and lengthens it until they have died away.
    void Apply(Buffer& buffer, float wet);

private:
    float mDelay;
    float mFeedback;
    float mCutoff;
};

} // namespace content::sound
