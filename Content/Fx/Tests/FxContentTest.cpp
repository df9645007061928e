// The generated td/fx/fx2.ptc as the game loads it through render::ParticleSystem: it loads with its
// atlas, every effect name the game or the ammo sheet asks for exists, looping effects keep playing,
// one-shot effects end in time, and impacts stay within their particle budget.

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/RenderHeadless.h"
#include "Tests/Support/GeneratedContent.h"
#include "Tests/Support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using render::ParticleEmitter;
using render::ParticleSystem;

namespace
{
// The names the game starts by fixed name, and whether each is meant to loop.
const std::map<std::string, bool> kFixedNames = {
    {"build", false},    {"upgrade", false}, {"hammer", true}, {"damage_h", false}, {"portal_1", true},
    {"blow_bub", false}, {"t_line", true},   {"active", true}, {"btfly", true},     {"sh_snow", true},
    {"fog_01", true},    {"blik_1", true},   {"blik_2", true}, {"blik_4", true},
};

using testsupport::CaptureOutput;

struct SheetEffects
{
    std::set<std::string> names; // every onFire, onAmmo and onHit name
    std::set<std::string> fire;  // muzzle and portal names
    std::set<std::string> ammo;  // trails and spell casts
    std::set<std::string> hit;
    std::map<std::string, float> spellSeconds; // a spell's cast effect -> the spell's base duration
};

std::vector<std::string> SplitRow(const std::string& line)
{
    std::vector<std::string> cells;
    std::stringstream s(line);
    for (std::string cell; std::getline(s, cell, ';');)
        cells.push_back(cell);
    if (!line.empty() && line.back() == ';')
        cells.emplace_back();
    return cells;
}

// The effect columns of the built ammo sheet, found by their header names.
SheetEffects ReadAmmoSheet(const std::string& path)
{
    SheetEffects out;
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line))
        return out;
    const std::vector<std::string> header = SplitRow(line);
    auto column = [&](const char* name)
    { return static_cast<size_t>(std::find(header.begin(), header.end(), name) - header.begin()); };
    const size_t type = column("type"), speed = column("speed"), fire = column("onFire"),
                 ammo = column("onAmmo"), hit = column("onHit");
    while (std::getline(in, line))
    {
        const std::vector<std::string> c = SplitRow(line);
        if (c.size() <= std::max({type, speed, fire, ammo, hit}))
            continue;
        for (auto [col, set] : {std::pair{fire, &out.fire}, {ammo, &out.ammo}, {hit, &out.hit}})
            if (!c[col].empty())
            {
                set->insert(c[col]);
                out.names.insert(c[col]);
            }
        if (c[type] == "3" && !c[ammo].empty())
            out.spellSeconds[c[ammo]] = std::stof(c[speed]);
    }
    return out;
}

class FxContent : public testsupport::GeneratedContentTest
{
protected:
    FxContent() : GeneratedContentTest("td/fx/fx2.ptc") {}
    void SetUp() override
    {
        GeneratedContentTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        base::MainLog::Instance().AddTextOutput(std::make_unique<CaptureOutput>(&mLog));
        mRender = std::make_unique<render::RenderHeadless>();
        render::RenderInitParam p;
        p.width = 64;
        p.height = 48;
        ASSERT_EQ(mRender->InitRender(nullptr, p), VN_OK);
        System().SetFolder("td/fx/");
        ASSERT_EQ(System().Load("fx2.ptc", *mRender), VN_OK) << mLog;
        mSheet = ReadAmmoSheet("td/ammo_sheet.csv");
    }
    void TearDown() override
    {
        ParticleSystem::Destroy();
        base::MainLog::Instance().CloseOutputs();
    }
    static ParticleSystem& System() { return ParticleSystem::Instance(); }

    std::set<std::string> AllNames() const
    {
        std::set<std::string> names = mSheet.names;
        for (const auto& [name, loop] : kFixedNames)
            names.insert(name);
        return names;
    }

    // Plays the named effect as the game does and returns the seconds until it ended (or `limit`),
    // with the most particles alive at once.
    float Play(const std::string& name, float limit, size_t& peak) const
    {
        std::unique_ptr<ParticleEmitter> e = System().CreateEmitter(name);
        peak = 0;
        if (!e)
            return 0.0f;
        e->SetPosition(100, 100, false);
        e->SetState(ParticleEmitter::STATE_PLAYING);
        const float dt = 1.0f / 60.0f;
        float t = 0.0f;
        while (t < limit && e->GetState() != ParticleEmitter::STATE_STOPPED)
        {
            e->Update(dt);
            t += dt;
            peak = std::max(peak, e->GetEmitter().ParticleCount());
        }
        return t;
    }

    std::string mLog;
    std::unique_ptr<render::RenderHeadless> mRender;
    SheetEffects mSheet;
};
} // namespace

TEST_F(FxContent, LoadsWithItsAtlasAndNoComplaint)
{
    ASSERT_GE(System().GetAtlasCount(), 1u);
    for (size_t i = 0; i < System().GetAtlasCount(); ++i)
        EXPECT_NE(System().GetAtlas(static_cast<int32_t>(i)), nullptr) << "atlas " << i;
    EXPECT_EQ(mLog.find("Particles:"), std::string::npos) << mLog;
}

TEST_F(FxContent, EveryNameTheGameUsesExists)
{
    // The sheet must name muzzles, trails and impacts at all, or this check would pass on nothing.
    ASSERT_FALSE(mSheet.fire.empty());
    ASSERT_FALSE(mSheet.ammo.empty());
    ASSERT_FALSE(mSheet.hit.empty());
    ASSERT_FALSE(mSheet.spellSeconds.empty());
    for (const std::string& name : AllNames())
        EXPECT_TRUE(System().HasEmitter(name)) << "missing effect '" << name << "'";
}

TEST_F(FxContent, LoopingEffectsKeepPlayingAndOthersEndInTime)
{
    std::set<std::string> looping;
    for (const auto& [name, loop] : kFixedNames)
        if (loop)
            looping.insert(name);
    // Trails fly with their projectile and a summoner's portal stays open: both loop until stopped.
    looping.insert(mSheet.ammo.begin(), mSheet.ammo.end());
    for (const auto& [name, seconds] : mSheet.spellSeconds)
        looping.erase(name);
    for (const std::string& name : mSheet.fire)
        if (name.rfind("portal", 0) == 0)
            looping.insert(name);

    for (const std::string& name : AllNames())
    {
        std::unique_ptr<ParticleEmitter> e = System().CreateEmitter(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->GetEmitter().Loops(), looping.count(name) == 1) << name;
        size_t peak = 0;
        if (looping.count(name))
        {
            EXPECT_GE(Play(name, 5.0f, peak), 5.0f) << name << " stopped";
            EXPECT_GT(peak, 0u) << name;
            continue;
        }
        // A spell's cast effect lasts about its spell; every other one-shot effect is brief.
        const auto spell = mSheet.spellSeconds.find(name);
        const float limit = spell == mSheet.spellSeconds.end() ? 3.0f : std::max(3.0f, spell->second + 1.5f);
        EXPECT_LT(Play(name, limit, peak), limit) << name << " still playing";
        EXPECT_GT(peak, 0u) << name << " shows nothing";
    }
}

TEST_F(FxContent, ImpactsAndMuzzleFlashesStayBriefAndLight)
{
    // Busy levels run dozens of these at once.
    std::set<std::string> impacts = mSheet.hit;
    for (const std::string& name : mSheet.fire)
        if (name.rfind("muzzle", 0) == 0)
            impacts.insert(name);
    impacts.insert({"build", "damage_h", "blow_bub"});
    for (const std::string& name : impacts)
    {
        size_t peak = 0;
        const float seconds = Play(name, 3.0f, peak);
        EXPECT_LE(seconds, 0.9f) << name;
        EXPECT_LT(peak, 40u) << name;
    }
}
