#pragma once
// animation::AnimData: keyframed tracks exported from a 3D package (the animation data file), each a
// set of LightWave motion envelopes, optionally bound to a mesh of a mesh library beside the file.

#include "Core/Animation/Envelope.h"
#include "Core/Resource/ResourceKind.h"
#include "Core/Resource/SharedPtr.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace render
{
class Render;
}

namespace lightwave
{
class MeshLibrary;
struct Mesh;
} // namespace lightwave

namespace animation
{
enum TrackEnvelope : size_t
{
    ENV_POSITION_X = 0,
    ENV_POSITION_Y,
    ENV_POSITION_Z,
    ENV_HEADING,
    ENV_PITCH,
    ENV_BANK,
    ENV_SCALE_X,
    ENV_SCALE_Y,
    ENV_SCALE_Z,
    ENV_DISSOLVE,
    ENV_MOTION_COUNT
};

struct AnimTrack
{
    std::string name;
    std::string libraryName;
    std::string meshName;
    std::optional<uint32_t> parent; // index of the parent track
    bool flags[2] = {false, false}; // stored by the exporter; unused here
    bool hasColour = false;
    std::array<Envelope, 4> colour; // red, green, blue, tint amount
    std::array<Envelope, ENV_MOTION_COUNT> motion;
    const lightwave::Mesh* mesh = nullptr;
};

class AnimData : public resource::ResourceKind<AnimData>
{
public:
    AnimData();
    ~AnimData() override;

    // Set by the owner before Load; the mesh libraries make their textures with it.
    void SetRender(render::Render* render) { mRender = render; }
    float GetStartTime() const { return mStartTime; }
    float GetEndTime() const { return mEndTime; }
    const std::vector<AnimTrack>& GetTracks() const { return mTracks; }

    // Reads the file format from memory; `source` names it in log lines. Used by DoLoad.
    VNResultEnum Parse(const std::vector<uint8_t>& bytes, const WString& source);

protected:
    VNResultEnum DoLoad() override;
    VNResultEnum DoUnLoad() override;

private:
    VNResultEnum BindMeshes();

    render::Render* mRender = nullptr;
    float mStartTime = 0.0f;
    float mEndTime = 0.0f;
    std::vector<AnimTrack> mTracks;
    std::map<std::string, SharedPtr<lightwave::MeshLibrary>> mLibraries;
};
} // namespace animation
