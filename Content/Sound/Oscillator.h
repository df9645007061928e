#pragma once
// Phase-accumulating oscillator. Saw and square are band-limited with PolyBLEP corrections so that
// high notes and fast sweeps do not alias into harsh whistles.

namespace content::sound
{

enum class Wave
{
    Sine,
    Triangle,
    Saw,
    Square,
};

class Oscillator
{
public:
    /// phase in cycles [0, 1); pulseWidth only matters for Square.
    explicit Oscillator(Wave wave, double phase = 0.0, float pulseWidth = 0.5f);

    /// The current sample, then advances by one sample at the given frequency (may change every call).
    float Next(double frequency);
    void SetPulseWidth(float width) { mWidth = width; }

private:
    Wave mWave;
    double mPhase;
    float mWidth;
};

} // namespace content::sound
