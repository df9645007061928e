#pragma once
// State-variable filter (topology-preserving transform): one structure gives low-, band- and
// high-pass outputs and stays stable while its cutoff is swept every sample.

namespace content::sound
{

class Filter
{
public:
    struct Output
    {
        float low;
        float band;
        float high;
    };

    Filter(float cutoff = 1000.0f, float resonance = 0.707f) { Set(cutoff, resonance); }

    /// cutoff in Hz (clamped to the usable range), resonance as Q (0.5 = soft, 5+ = ringing).
    void Set(float cutoff, float resonance);
    Output Process(float input);
    float Low(float input) { return Process(input).low; }
    float Band(float input) { return Process(input).band; }
    float High(float input) { return Process(input).high; }

private:
    float mA1 = 0, mA2 = 0, mA3 = 0, mK = 0;
    float mIc1 = 0, mIc2 = 0;
};

} // namespace content::sound
