/*
 * Turns the sound catalogue into files on disk. Each effect is rendered, levelled and
 * Vorbis-encoded, and the stream is decoded again to check its peaks. The result is written only
 * when the file's bytes differ from the new ones. Seeding and the Ogg serial both come from the
 * file name, so an unchanged recipe gives identical bytes and leaves its file untouched.
 * WriteEffects also removes .ogg files that the catalogue no longer makes, then writes the tag
 * sheet; WriteMusic writes the two tracks.
 */
#include "SoundGenerator.h"

#include "Composer.h"
#include "VorbisCodec.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <stdexcept>

namespace content::sound
{
namespace
{
namespace fs = std::filesystem;

// Decoded peaks above this are encoded again a little quieter: Vorbis can overshoot the input's
// peaks on sharp transients.
constexpr float kDecodedCeiling = 0.95f;

std::uint32_t SerialOf(const std::string& name)
{
    // The serial comes from the name, so repeated runs give identical bytes. It is masked to 31
    // bits so the later cast to int stays non-negative.
    return static_cast<std::uint32_t>(Random::Hash(name) & 0x7fffffff);
}

bool WriteIfChanged(const fs::path& path, const std::string& bytes, std::ostream& log)
{
    std::error_code error;
    // A failure to create the folders is ignored here; it surfaces when the write fails.
    fs::create_directories(path.parent_path(), error);
    {
        // The reading stream is scoped so the file is closed before it is opened for writing.
        std::ifstream in(path, std::ios::binary);
        if (in)
        {
            const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == bytes)
                return true;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
    {
        log << "gemhold_sound: cannot write " << path.string() << "\n";
        return false;
    }
    return true;
}

// channels is taken by value, so the scaling below never touches the caller's buffers.
std::string EncodeChecked(std::vector<Buffer> channels, float quality, const std::string& name)
{
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        std::vector<const Buffer*> pointers;
        for (const Buffer& c : channels)
            pointers.push_back(&c);
        // A stream that fails to decode throws at once rather than being retried.
        std::string bytes = EncodeVorbis(pointers, quality, SerialOf(name));
        std::vector<Buffer> decoded;
        if (!DecodeVorbis(bytes, decoded))
            throw std::runtime_error(name + ": the encoded stream does not decode");
        float peak = 0.0f;
        for (const Buffer& c : decoded)
            peak = std::max(peak, Peak(c));
        if (peak <= kDecodedCeiling)
            return bytes;
        for (Buffer& c : channels)
            content::sound::Scale(c, 0.97f * kDecodedCeiling / peak);
    }
    throw std::runtime_error(name + ": cannot keep the encoded peaks below full scale");
}
} // namespace

SoundGenerator::SoundGenerator(std::string designFolder, std::string tdFolder)
    : mDesign(std::move(designFolder)), mTd(std::move(tdFolder))
{
}

std::string SoundGenerator::RenderEffect(const SoundFile& file)
{
    // Each effect gets its own generator seeded from its name, so it does not depend on the order
    // of the files.
    Random rng(Random::Hash(file.name));
    Buffer samples = file.make(rng);
    TrimTail(samples);
    FadeIn(samples, 0.001);
    Normalise(samples, SoundCatalogue::GroupTargetDb(file.group), SoundCatalogue::kCeiling);
    return EncodeChecked({std::move(samples)}, 0.5f, file.name);
}

std::string SoundGenerator::RenderMusic(const std::string& name)
{
    // Any name other than "main_menu" gets the battle theme.
    Track track = name == "main_menu" ? Composer::MenuTheme() : Composer::BattleTheme();
    return EncodeChecked({std::move(track.left), std::move(track.right)}, 0.4f, name);
}

bool SoundGenerator::WriteEffects(std::ostream& log)
{
    const SoundCatalogue catalogue = SoundCatalogue::FromDesign(mDesign, log);
    const fs::path folder = fs::path(mTd) / "data" / "sound";
    std::set<std::string> made;
    bool ok = true;
    for (const SoundFile& file : catalogue.Files())
    {
        try
        {
            // WriteIfChanged sits left of && ok, so it runs even after an earlier failure. A
            // render that throws is logged and the loop goes on.
            ok = WriteIfChanged(folder / file.name, RenderEffect(file), log) && ok;
            made.insert(file.name);
        }
        catch (const std::exception& e)
        {
            log << "gemhold_sound: " << e.what() << "\n";
            ok = false;
        }
    }
    // Effects of towers or enemies that were designed away must not linger in the data folder.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == ".ogg" && !made.count(entry.path().filename().string()))
            fs::remove(entry.path(), error);
    ok = WriteIfChanged(fs::path(mTd) / "sounds_sheet.csv", catalogue.SheetText(), log) && ok;
    return ok;
}

bool SoundGenerator::WriteMusic(std::ostream& log)
{
    bool ok = true;
    for (const char* name : {"main_menu", "ingame"})
    {
        try
        {
            ok = WriteIfChanged(fs::path(mTd) / "data" / "music" / (std::string(name) + ".ogg"),
                                RenderMusic(name), log) &&
                 ok;
        }
        catch (const std::exception& e)
        {
            log << "gemhold_sound: " << e.what() << "\n";
            ok = false;
        }
    }
    return ok;
}

} // namespace content::sound
