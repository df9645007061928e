#include "DialogAnims.h"

#include <filesystem>
#include <iostream>
#include <tinyxml2.h>
#include <vector>

namespace extras
{
namespace
{
using animation::AnimTrack;
using animation::Envelope;
using animation::EnvelopeKey;

constexpr float kCentreX = 512.0f;
constexpr float kCentreY = 384.0f;

// One keyframe of the dialog's motion: the drop (vertical offset), the scale and the dissolve.
// Tension 1 makes a key a resting point (flat tangent), 0 lets the curve pass through it.
struct Pose
{
    float time;
    float drop;
    float scale;
    float dissolve;
    float tension;
};

Envelope Constant(float v)
{
    Envelope e;
    e.keys.push_back({v, 0.0f, animation::SHAPE_LINEAR});
    return e;
}

// TCB keys of one quantity of the poses. TCB tangents are linear in the key values, so envelopes that
// share times and tensions stay in a fixed linear relation between the keys too: the position keys
// made from the scale keys keep the screen centre fixed all along the curve, not only at the keys.
template <class Value> Envelope Curve(const std::vector<Pose>& poses, Value value)
{
    Envelope e;
    for (const Pose& p : poses)
    {
        EnvelopeKey k;
        k.value = value(p);
        k.time = p.time;
        k.shape = animation::SHAPE_TCB;
        k.tension = p.tension;
        e.keys.push_back(k);
    }
    return e;
}

animation::AnimDataWriter Build(const char* source, const std::vector<Pose>& poses,
                                const std::vector<std::pair<float, float>>& dissolve)
{
    AnimTrack track;
    track.name = "dialog";
    track.libraryName = "null";
    track.meshName = "null";
    using namespace animation;
    track.motion[ENV_POSITION_X] = Curve(poses, [](const Pose& p) { return kCentreX * (1.0f - p.scale); });
    track.motion[ENV_POSITION_Y] =
        Curve(poses, [](const Pose& p) { return kCentreY * (1.0f - p.scale) + p.drop; });
    track.motion[ENV_POSITION_Z] = Constant(0.0f);
    track.motion[ENV_HEADING] = Constant(0.0f);
    track.motion[ENV_PITCH] = Constant(0.0f);
    track.motion[ENV_BANK] = Constant(0.0f);
    track.motion[ENV_SCALE_X] = Curve(poses, [](const Pose& p) { return p.scale; });
    track.motion[ENV_SCALE_Y] = track.motion[ENV_SCALE_X];
    track.motion[ENV_SCALE_Z] = Constant(1.0f);
    // The fade is linear: an eased fade reads as a delay at these lengths.
    Envelope& fade = track.motion[ENV_DISSOLVE];
    for (const auto& [time, value] : dissolve)
        fade.keys.push_back({value, time, SHAPE_LINEAR});
    AnimDataWriter writer(source, poses.front().time, poses.back().time);
    writer.AddTrack(track);
    return writer;
}

bool WriteFile(const animation::AnimDataWriter& writer, const std::string& path)
{
    if (writer.Save(path))
        return true;
    std::cerr << "gemhold_extras: cannot write " << path << "\n";
    return false;
}
} // namespace

animation::AnimDataWriter BuildDialogShow()
{
    // Falls from 96 px above, passes its place by 9 px at 0.22 s and settles; grows from 94 % with a
    // 1.5 % overshoot on the same beat; fully opaque after 0.2 s.
    const std::vector<Pose> poses = {{0.0f, -96.0f, 0.94f, 1.0f, -0.3f},
                                     {0.22f, 9.0f, 1.015f, 0.0f, 1.0f},
                                     {kDialogShowTime, 0.0f, 1.0f, 0.0f, 1.0f}};
    return Build("dialog_show", poses, {{0.0f, 1.0f}, {0.2f, 0.0f}, {kDialogShowTime, 0.0f}});
}

animation::AnimDataWriter BuildDialogHide()
{
    // Shrinks to 80 % accelerating (a resting first key, a free last one) and fades out linearly.
    const std::vector<Pose> poses = {{0.0f, 0.0f, 1.0f, 0.0f, 1.0f},
                                     {kDialogHideTime, 0.0f, 0.8f, 1.0f, 0.0f}};
    return Build("dialog_hide", poses, {{0.0f, 0.0f}, {kDialogHideTime, 1.0f}});
}

bool WriteGameConfig(const std::string& binDir)
{
    namespace fs = std::filesystem;
    const fs::path root(binDir);
    std::error_code ec;
    fs::create_directories((root / kDialogShowAnim).parent_path(), ec);
    fs::create_directories((root / kGameConfig).parent_path(), ec);
    bool ok = WriteFile(BuildDialogShow(), (root / kDialogShowAnim).string());
    ok = WriteFile(BuildDialogHide(), (root / kDialogHideAnim).string()) && ok;

    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    doc.InsertEndChild(
        doc.NewComment(" Engine configuration, written by the content pipeline (gemhold_extras). "));
    tinyxml2::XMLElement* game = doc.NewElement("Game");
    doc.InsertEndChild(game);
    tinyxml2::XMLElement* effects = game->InsertNewChildElement("DialogEffects");
    tinyxml2::XMLElement* data = effects->InsertNewChildElement("Data");
    tinyxml2::XMLElement* drop = data->InsertNewChildElement("Anim");
    drop->SetAttribute("name", "drop");
    drop->SetAttribute("show_anim_data", kDialogShowAnim);
    drop->SetAttribute("hide_anim_data", kDialogHideAnim);
    // Loaded at start-up: the first opening does not wait for the files, and a broken file is
    // reported in the log at once.
    drop->SetAttribute("preload", "1");
    tinyxml2::XMLElement* dialogs = effects->InsertNewChildElement("Dialogs");
    dialogs->InsertNewChildElement("Options")->SetAttribute("effects", "drop");
    const std::string path = (root / kGameConfig).string();
    if (doc.SaveFile(path.c_str()) != tinyxml2::XML_SUCCESS)
    {
        std::cerr << "gemhold_extras: cannot write " << path << "\n";
        ok = false;
    }
    return ok;
}
} // namespace extras
