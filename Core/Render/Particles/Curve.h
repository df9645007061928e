#pragma once
// A value over a particle's life (t from 0 at birth to 1 at death), linear between its keys.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ptc
{
class Curve
{
public:
    struct Key
    {
        float t;
        float value;
    };

    Curve() = default;
    explicit Curve(float constant) { mKeys.push_back({0.0f, constant}); }

    // Keys must have strictly increasing t in 0..1 (the parser checks this).
    void SetKeys(std::vector<Key> keys) { mKeys = std::move(keys); }
    const std::vector<Key>& Keys() const { return mKeys; }

    // Before the first key the first value holds, after the last key the last value.
    float Evaluate(float t) const
    {
        if (mKeys.empty())
            return 0.0f;
        if (t <= mKeys.front().t)
            return mKeys.front().value;
        for (size_t i = 1; i < mKeys.size(); ++i)
        {
            const Key& b = mKeys[i];
            if (t < b.t)
            {
                const Key& a = mKeys[i - 1];
                return a.value + (b.value - a.value) * ((t - a.t) / (b.t - a.t));
            }
        }
        return mKeys.back().value;
    }

private:
    std::vector<Key> mKeys;
};
} // namespace ptc
