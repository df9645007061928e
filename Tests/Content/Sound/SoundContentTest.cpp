// Checks the sound content the build generated into the data folder, decoded back with libvorbisfile:
// every tag plays a real file, every tag the game forms has a line, nothing clips, loudness is
// balanced, the music is long enough and loops without a click, and generation is reproducible.

#include "SoundCatalogue.h"
#include "SoundGenerator.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using content::sound::SoundCatalogue;
using content::sound::SoundGenerator;

namespace
{
const fs::path kTd = fs::path(GEMHOLD_BIN_DIR) / "td";

struct Decoded
{
    bool ok = false;
    int channels = 0;
    long rate = 0;
    std::vector<std::vector<float>> samples;
};

Decoded Decode(const fs::path& path)
{
    Decoded d;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0)
        return d;
    // Passing -1 asks for the info of the current bitstream, which is the first one before any
    // read, so channel count and rate are taken once for the whole file.
    const vorbis_info* info = ov_info(&file, -1);
    d.channels = info->channels;
    d.rate = info->rate;
    d.samples.resize(static_cast<std::size_t>(d.channels));
    d.ok = true;
    for (;;)
    {
        float** pcm = nullptr;
        int section = 0;
        // Returns frames per channel, at most 4096 here: 0 at end of stream, negative on a decode
        // error. pcm points into the decoder's own buffers, so each channel is copied out before
        // the next call.
        const long n = ov_read_float(&file, &pcm, 4096, &section);
        if (n == 0)
            break;
        if (n < 0)
        {
            d.ok = false;
            break;
        }
        for (int c = 0; c < d.channels; ++c)
            d.samples[static_cast<std::size_t>(c)].insert(d.samples[static_cast<std::size_t>(c)].end(),
                                                          pcm[c], pcm[c] + n);
    }
    // Reached only after a successful ov_fopen, so the handle is always open here; this closes the
    // file.
    ov_clear(&file);
    return d;
}

/// Loudness as the pipeline states it: RMS over 10 ms blocks within 30 dB of the loudest block.
double GatedRmsDb(const std::vector<float>& x)
{
    // 441 samples is 10 ms at 44.1 kHz. The last block may be shorter and is averaged over its own
    // length.
    const std::size_t block = 441;
    std::vector<double> energy;
    for (std::size_t s = 0; s < x.size(); s += block)
    {
        const std::size_t e = std::min(x.size(), s + block);
        double sum = 0;
        for (std::size_t i = s; i < e; ++i)
            sum += double(x[i]) * x[i];
        energy.push_back(sum / double(e - s));
    }
    const double loudest = *std::max_element(energy.begin(), energy.end());
    double sum = 0;
    int count = 0;
    for (double e : energy)
        if (e >= loudest * 1e-3 && e > 0)
        {
            sum += e;
            ++count;
        }
    // The kept blocks' energies are squared amplitudes, so 10*log10 gives dB; a mean of 0.01 gives
    // -20 dB.
    return 10.0 * std::log10(sum / count);
}

float PeakOf(const std::vector<float>& x)
{
    float p = 0;
    for (float s : x)
        p = std::max(p, std::fabs(s));
    return p;
}

// Reads the whole file unchanged in binary mode; a file that cannot be opened gives an empty
// string.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Keeps fields 1, 2 and 4 of a sheet line; field 3 is not used by these tests.
struct SheetLine
{
    std::string tag, file;
    int group = 0;
};

/// Reads the sheet the way the game does: spaces removed, ';' fields, '#' tags are comments.
std::vector<SheetLine> ReadSoundSheet()
{
    std::vector<SheetLine> lines;
    std::istringstream text(ReadBytes(kTd / "sounds_sheet.csv"));
    std::string line;
    while (std::getline(text, line))
    {
        line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::istringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, ';'))
            fields.push_back(cell);
        // A short line fails the test but is skipped, so the lines after it are still checked.
        EXPECT_GE(fields.size(), 4u) << line;
        if (fields.size() < 4)
            continue;
        // atoi turns a non-numeric group cell into group 0.
        lines.push_back({fields[0], fields[1], std::atoi(fields[3].c_str())});
    }
    return lines;
}

/// Rows of a generated data sheet (towers, units or ammo): 48 ';' cells, "#" comment rows.
std::vector<std::vector<std::string>> ReadDataSheet(const std::string& name)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream text(ReadBytes(kTd / name));
    std::string line;
    while (std::getline(text, line))
    {
        // Drops a trailing carriage return so files with CRLF line ends split the same way.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> cells;
        std::istringstream in(line);
        std::string cell;
        while (std::getline(in, cell, ';'))
        {
            // Trims spaces and tabs at both ends; a cell of only blanks becomes empty.
            const auto a = cell.find_first_not_of(" \t"), b = cell.find_last_not_of(" \t");
            cells.push_back(a == std::string::npos ? std::string() : cell.substr(a, b - a + 1));
        }
        // Rows with fewer than 41 cells are dropped, so row[40] is always in range. A row whose
        // first cell is "#" is a comment.
        if (cells.size() >= 41 && cells[0] != "#")
            rows.push_back(cells);
    }
    return rows;
}

// SetUp skips every test when the sheet was not generated. Otherwise it parses the sheet once per
// test into mSheet.
class SoundContent : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!fs::exists(kTd / "sounds_sheet.csv"))
            GTEST_SKIP() << "no generated sound content in " << kTd << " (GEMHOLD_CONTENT off?)";
        mSheet = ReadSoundSheet();
    }
    std::vector<SheetLine> mSheet;
};
} // namespace

TEST_F(SoundContent, EveryTagPlaysAnExistingDecodableFile)
{
    ASSERT_FALSE(mSheet.empty());
    std::set<std::string> tags;
    for (const SheetLine& line : mSheet)
    {
        // insert().second is false when the tag was already seen.
        EXPECT_TRUE(tags.insert(line.tag).second) << "tag listed twice: " << line.tag;
        const fs::path path = kTd / "data" / "sound" / line.file;
        // Stops this test at the first missing file, since decoding it could tell nothing.
        ASSERT_TRUE(fs::exists(path)) << line.tag << " -> " << line.file;
        const Decoded d = Decode(path);
        EXPECT_TRUE(d.ok) << line.file;
        EXPECT_EQ(d.rate, 44100) << line.file;
        // Sizes are samples per channel: 1000 is about 23 ms and 5 * 44100 is five seconds at 44.1
        // kHz.
        EXPECT_GT(d.samples.at(0).size(), 1000u) << line.file;
        EXPECT_LT(d.samples.at(0).size(), 5u * 44100) << line.file << " is too long for an effect";
    }
    for (const char* tag :
         {"simple", "context_in", "context_out", "buySpot", "spell0", "spell1", "spell2", "spell3", "spell4",
          "winSound", "loseSound", "buildTower", "sellTower", "upgradeTower", "teleportEnemy"})
        EXPECT_TRUE(tags.count(tag)) << "missing tag " << tag;
}

TEST_F(SoundContent, EveryTagTheSimulationFormsHasALine)
{
    const auto towers = ReadDataSheet("towers_sheet.csv");
    const auto units = ReadDataSheet("units_sheet.csv");
    const auto ammo = ReadDataSheet("ammo_sheet.csv");
    if (towers.empty() || units.empty() || ammo.empty())
        GTEST_SKIP() << "the data sheets are not generated in this build";
    std::set<std::string> tags;
    for (const SheetLine& line : mSheet)
        tags.insert(line.tag);
    // Cells: 2 id, 32 parent, 41 onHit (counted from 1).
    for (const auto& row : towers)
        EXPECT_TRUE(tags.count("tower" + row[1] + "shot")) << "tower " << row[1];
    // Only rows whose parent cell is -1 must have die and hit tags.
    for (const auto& row : units)
        if (row[31] == "-1")
        {
            EXPECT_TRUE(tags.count("enemy" + row[1] + "die")) << "enemy kind " << row[1];
            EXPECT_TRUE(tags.count("enemy" + row[1] + "hit")) << "enemy kind " << row[1];
        }
    const auto spells = ReadBytes(kTd / "spells_sheet.csv");
    for (const auto& row : ammo)
    {
        // An empty onHit cell requires no impact tag.
        if (!row[40].empty())
        {
            EXPECT_TRUE(tags.count("ammo" + row[1] + "hit")) << "ammo " << row[1];
        }
        // Searches the raw spells text, so ";id;" in any cell of that sheet counts as a spell.
        if (spells.find(";" + row[1] + ";") != std::string::npos)
        {
            EXPECT_TRUE(tags.count("spell" + row[1])) << "spell " << row[1];
        }
    }
}

TEST_F(SoundContent, EffectsNeverClipAndSitInTheirLoudnessBand)
{
    // Every effect: decoded peak below 0.97 (full scale is 1), gated loudness within 1.5 dB of its
    // group's level and between -24 and -15 dBFS overall.
    std::set<std::string> seen;
    for (const SheetLine& line : mSheet)
    {
        // A file shared by several tags is measured once, against the group of the first line
        // naming it.
        if (!seen.insert(line.file).second)
            continue;
        const Decoded d = Decode(kTd / "data" / "sound" / line.file);
        ASSERT_TRUE(d.ok) << line.file;
        // Only channel 0 is measured.
        const auto& x = d.samples[0];
        EXPECT_LT(PeakOf(x), 0.97f) << line.file;
        const double loudness = GatedRmsDb(x);
        EXPECT_NEAR(loudness, SoundCatalogue::GroupTargetDb(line.group), 1.5) << line.file;
        EXPECT_GE(loudness, -24.0) << line.file;
        EXPECT_LE(loudness, -15.0) << line.file;
    }
}

TEST_F(SoundContent, MusicIsLongAndLoopsWithoutAClick)
{
    for (const char* name : {"main_menu.ogg", "ingame.ogg"})
    {
        const Decoded d = Decode(kTd / "data" / "music" / name);
        ASSERT_TRUE(d.ok) << name;
        EXPECT_EQ(d.channels, 2) << name;
        // Each channel is checked on its own, since the join can click in either one.
        for (const auto& x : d.samples)
        {
            const std::size_t n = x.size();
            // 60 * 44100 = 2,646,000 samples. The ASSERT also keeps n - 2 positive below.
            ASSERT_GE(n, 60u * 44100) << name << " is shorter than a minute";
            EXPECT_LT(PeakOf(x), 0.97f) << name;
            const double loudness = GatedRmsDb(x);
            EXPECT_GT(loudness, -24.0) << name;
            EXPECT_LT(loudness, -12.0) << name;
            // The join from the last sample to the first must look like any other step of the track:
            // neither the jump nor the change of slope may stand out from the track's own steps.
            double step = 0, curve = 0;
            // step is the RMS of the first difference and curve the RMS of the second. Starting at
            // 2 keeps x[i - 2] valid.
            for (std::size_t i = 2; i < n; ++i)
            {
                const double d1 = x[i] - x[i - 1], d2 = x[i] - 2.0 * x[i - 1] + x[i - 2];
                step += d1 * d1;
                curve += d2 * d2;
            }
            step = std::sqrt(step / double(n - 2));
            curve = std::sqrt(curve / double(n - 2));
            // jump is the step a player makes wrapping from the last sample to the first; bend is
            // the change of slope across that join.
            const double jump = std::fabs(x[0] - x[n - 1]);
            const double bend = std::fabs((x[1] - x[0]) - (x[n - 1] - x[n - 2]));
            // The 1e-3 floor keeps a near-silent track from failing on tiny noise. With step =
            // 0.01, a jump must stay under 0.041.
            EXPECT_LT(jump, 4.0 * step + 1e-3) << name << ": the loop join jumps";
            EXPECT_LT(bend, 4.0 * curve + 1e-3) << name << ": the loop join bends";
            EXPECT_LT(jump, 0.05) << name;
        }
    }
}

TEST_F(SoundContent, GenerationIsReproducible)
{
    // The build rendered these in its own process; rendering them again must give the same bytes.
    const SoundCatalogue catalogue = SoundCatalogue::FromDesign(GEMHOLD_DESIGN_DIR, std::cerr);
    ASSERT_FALSE(catalogue.Files().empty());
    for (const auto& file : catalogue.Files())
    {
        // Equal bytes require the rendering and the Vorbis encoding to be deterministic.
        const std::string bytes = SoundGenerator::RenderEffect(file);
        EXPECT_EQ(bytes, ReadBytes(kTd / "data" / "sound" / file.name)) << file.name;
    }
    // Of the two tracks, only the menu music is rendered again.
    EXPECT_EQ(SoundGenerator::RenderMusic("main_menu"), ReadBytes(kTd / "data" / "music" / "main_menu.ogg"));
}
