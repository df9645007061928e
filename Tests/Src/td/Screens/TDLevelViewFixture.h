/*
 * A level session with a headless 1024 x 768 renderer: SetUp loads the inline particle text
 * through a blank atlas and writes small layer layouts for units, towers, spots, a spell, the UI
 * and UI parts into the test folder. Tests then build a map through the inherited Start, usually
 * by way of StartView, which also creates the view and calls its OnLevelStarted. DrawFrame and
 * DrawIndex both read `view`, so StartView must run before either of them. Walker supplies sheet
 * rows for units, and Layer writes the XML for each layout entry.
 */
#pragma once
// A level session with a headless renderer, a small particle file and small animation layouts (layer
// lists only: their pictures are missing, so draws are planned but no image is drawn).

#include "../TDSimFixture.h"
#include "Tests/Core/Render/RenderTestUtil.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/RenderHeadless.h"
#include "td/Screens/TDDrawEntry.h"
#include "td/Screens/TDLevelView.h"

#include <memory>
#include <string>

class TDLevelViewFixture : public TDSimFixture
{
protected:
    // Seven emitters share the atlas frame "dot". t_line and trail_smoke loop and emit at a steady
    // rate. The others burst a few particles over a short duration, and hammer also loops.
    static constexpr const char* kEffects = R"(ptc 1
atlas fx.png 16 16
  frame dot 0 0 8 8
end
emitter t_line
  loop loop
  particles p
    rate 30
    life 0.2
    frame dot
  end
end
emitter hit_dart
  duration 0.1
  particles p
    burst 0 4
    life 0.3
    frame dot
  end
end
emitter build
  duration 0.1
  particles p
    burst 0 4
    life 0.5
    frame dot
  end
end
emitter muzzle_dart
  duration 0.05
  particles p
    burst 0 2
    life 0.1
    frame dot
  end
end
emitter hammer
  duration 0.3
  loop loop
  particles p
    burst 0 2
    life 0.2
    frame dot
  end
end
emitter spell_x
  duration 0.5
  particles p
    burst 0 4
    life 0.5
    frame dot
  end
end
emitter trail_smoke
  loop loop
  particles p
    rate 40
    life 0.3
    frame dot
  end
end
)";

    void SetUp() override
    {
        render = std::make_unique<render::RenderHeadless>();
        render::RenderInitParam p;
        p.width = 1024;
        p.height = 768;
        ASSERT_EQ(render->InitRender(nullptr, p), VN_OK);
        auto& particles = render::ParticleSystem::Instance();
        // The blank atlas loader is installed before LoadText, so fx.png never has to exist on
        // disk.
        particles.SetImageLoader(render::test::BlankAtlas);
        ASSERT_EQ(particles.LoadText(kEffects, "view.ptc", *render), VN_OK);

        // Units: a walker and a flyer, frames 40 x 50 with the pivot at their feet.
        std::string units = "<Layers>";
        // Each unit gets three walk frames, one death frame and a zero-size pivot at (20, 48) near
        // the bottom of its 40 x 50 frame.
        for (const char* unit : {"unit01", "unit02"})
        {
            for (int i = 0; i < 3; ++i)
                units += Layer(std::string(unit) + "/walk/" + std::to_string(i), 0, 0, 40, 50);
            units += Layer(std::string(unit) + "/death/0", 0, 0, 40, 50);
            // A pivot has zero width and height: it is a point mark, not a picture.
            units += Layer(std::string(unit) + "/pivot/0", 20, 48, 0, 0);
        }
        folder.Write("td/units/t1units/layers.xml", units + "</Layers>");
        // A tower 80 x 100 standing on its base mark (40, 90).
        folder.Write("td/towers/dart/layers.xml", "<Layers>" + Layer("tower1_1/idle/0", 0, 0, 80, 100) +
                                                      Layer("tower1_1/base_point/0", 40, 90, 0, 0) +
                                                      Layer("tower1_1/s_point/0", 60, 20, 0, 0) +
                                                      "</Layers>");
        // Six spot pictures, all 96 x 64 and all at offset 0, 0.
        folder.Write("td/spots/layers.xml",
                     "<Layers>" + Layer("spots/s", 0, 0, 96, 64) + Layer("spots/g", 0, 0, 96, 64) +
                         Layer("spots/p", 0, 0, 96, 64) + Layer("spots/ws", 0, 0, 96, 64) +
                         Layer("spots/wg", 0, 0, 96, 64) + Layer("spots/wp", 0, 0, 96, 64) + "</Layers>");
        // A spell's cast animation: a layout of its own, frames directly in it.
        folder.Write("td/spell_x/layers.xml", "<Layers>" + Layer("00", 0, 0, 32, 32) +
                                                  Layer("01", 0, 0, 32, 32) + Layer("02", 0, 0, 32, 32) +
                                                  Layer("pivot/0", 16, 28, 0, 0) + "</Layers>");
        folder.Write("td/ui/layers.xml", "<Layers>" + Layer("ui/wave_hint", 0, 0, 40, 30) + "</Layers>");
        std::string parts = "<Layers>";
        // Four 16 x 16 frames each for mob_dot and mob_heal, interleaved in one layout.
        for (int i = 0; i < 4; ++i)
            parts += Layer("mob_dot/" + std::to_string(i), 0, 0, 16, 16) +
                     Layer("mob_heal/" + std::to_string(i), 0, 0, 16, 16);
        folder.Write("td/data/ui_parts/layers.xml", parts + "</Layers>");
    }

    void TearDown() override
    {
        // The view is released before the particle system singleton is destroyed.
        view.reset();
        render::ParticleSystem::Destroy();
    }

    static std::string Layer(const std::string& name, int x, int y, int w, int h)
    {
        // Builds one self-closing Layer element; the name goes in as given, so it must not contain
        // a double quote.
        return "<Layer name=\"" + name + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
               "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"/>";
    }
    static std::string Walker(int id, const std::string& psd, const std::string& air = "0")
    {
        // A sheet row with fixed health, speed, fps and a parent of -1; `air` defaults to "0", and
        // the flyer passes a different value.
        return SheetRow({{col::id, std::to_string(id)},
                         {col::psd, psd},
                         {col::health, "100"},
                         {col::speed, "40"},
                         {col::fps, "10"},
                         {col::air, air},
                         {col::parent, "-1"}});
    }

    // Starts the level and the view over it.
    void StartView(const std::string& level, int episode = 0)
    {
        Start(level, episode);
        view = std::make_unique<TDLevelView>(*map);
        // The view needs the renderer at level start.
        view->OnLevelStarted(*render);
    }

    // One frame of drawing, played back on the headless device; returns the device calls.
    std::vector<std::string> DrawFrame()
    {
        // Clearing mCalls first means the returned list holds only this frame's calls.
        render->mCalls.clear();
        EXPECT_EQ(render->BeginFrame(), VN_OK);
        {
            // The Graphics object goes out of scope before EndFrame is called.
            render::Graphics graphics(*render);
            view->DrawLevel(graphics);
            view->DrawEffects(graphics);
        }
        EXPECT_EQ(render->EndFrame(), VN_OK);
        // Playback replays the recorded frame on the headless device, which fills mCalls.
        EXPECT_EQ(render->Playback(), VN_OK);
        return render->mCalls;
    }

    // Position of the entry showing `source` in the ground list then the upper list (drawing order).
    int DrawIndex(const void* source, TDDrawEntry::Kind kind) const
    {
        // The index runs on across both lists. If the ground list holds 5 entries, the first upper
        // entry gets index 5. An unmatched source and kind pair gives -1.
        int i = 0;
        for (const auto* list : {&view->GroundList(), &view->UpperList()})
            for (const auto& entry : *list)
            {
                if (entry.source == source && entry.kind == kind)
                    return i;
                ++i;
            }
        return -1;
    }

    std::unique_ptr<render::RenderHeadless> render;
    std::unique_ptr<TDLevelView> view;
};
