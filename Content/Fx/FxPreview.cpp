/*
 * Renders a PNG contact sheet of effects. The atlas appears at twice its size at the top, then
 * each selected emitter gets a block with its name, length or loop flag, peak particle count and
 * zoom, and six cells showing the effect at chosen moments. Collect gathers emitters from the
 * folder tree, filtered by name prefixes, and Moments picks the six times. WriteContactSheet steps
 * each emitter once through those times and stores the quads of each moment. Only then does it
 * draw them with DrawQuads, a software rasterizer that samples the atlas with Sample and blends
 * into the sheet's pixels through Pixels.
 */
#include "FxPreview.h"

#include "Core/Render/Particles/Emitter.h"
#include "PngWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace fx
{
namespace
{
// Side of one preview cell in pixels; the effect's origin sits at its centre.
constexpr int kCell = 150;
// Width of the text column to the left of each block's cells.
constexpr int kLabel = 110;
// Cells per effect; Moments returns exactly this many times in both of its cases.
constexpr int kSlices = 6;
constexpr int kColumns = 2; // effects side by side
// Simulation step of 1/60 s; Update receives it times 1000.
constexpr float kStep = 1.0f / 60.0f;

// An emitter to show, and whether it lies in or under a folder named "menu", which gets a
// different background.
struct Entry
{
    std::shared_ptr<const ptc::EmitterDesc> desc;
    bool menu;
};

// Depth first: a folder's own emitters come before its subfolders, and the menu flag passes down
// to every subfolder.
void Collect(const ptc::EffectFile::Folder& folder, bool menu, const std::string& only,
             std::vector<Entry>& out)
{
    const bool isMenu = menu || folder.name == "menu";
    for (const auto& e : folder.emitters)
    {
        // only is a comma-separated list of name prefixes, and an empty list selects everything.
        // E.g. for "fire,smoke" the first pass compares the name's first 4 characters with "fire",
        // the next starts at 5 and compares with "smoke", and the loop ends once at passes the
        // end. A name shorter than a piece never matches it.
        bool wanted = only.empty();
        for (size_t at = 0; at <= only.size() && !wanted;)
        {
            const size_t comma = std::min(only.find(',', at), only.size());
            wanted = e->name.compare(0, comma - at, only, at, comma - at) == 0;
            at = comma + 1;
        }
        if (wanted)
            out.push_back({e, isMenu});
    }
    for (const auto& sub : folder.folders)
        Collect(sub, isMenu, only, out);
}

// Premultiplied ARGB32 pixels of an image surface, read and written as floats in 0..1.
struct Pixels
{
    // stride is the byte length of a row, which may exceed width * 4.
    unsigned char* data;
    int width, height, stride;
    // ARGB32 is one native 32-bit word per pixel with alpha in the top byte; out receives red,
    // green, blue, alpha.
    void Read(int x, int y, float out[4]) const
    {
        uint32_t p;
        std::memcpy(&p, data + y * stride + x * 4, 4);
        out[0] = ((p >> 16) & 0xff) / 255.0f;
        out[1] = ((p >> 8) & 0xff) / 255.0f;
        out[2] = (p & 0xff) / 255.0f;
        out[3] = (p >> 24) / 255.0f;
    }
    void Write(int x, int y, const float in[4])
    {
        auto c = [](float v)
        { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        const uint32_t p = c(in[3]) << 24 | c(in[0]) << 16 | c(in[1]) << 8 | c(in[2]);
        std::memcpy(data + y * stride + x * 4, &p, 4);
    }
};

// Bilinear sample of the atlas at texture coordinates (u, v).
void Sample(const Pixels& tex, float u, float v, float out[4])
{
    // Texel centres lie at half-pixel positions, hence the -0.5: u = 0.125 on a 512-wide atlas
    // gives x = 63.5, an even blend of columns 63 and 64. Neighbours past the image edge are
    // clamped to it.
    const float x = u * tex.width - 0.5f, y = v * tex.height - 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    std::fill(out, out + 4, 0.0f);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
        {
            const int sx = std::clamp(x0 + i, 0, tex.width - 1), sy = std::clamp(y0 + j, 0, tex.height - 1);
            const float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            float s[4];
            tex.Read(sx, sy, s);
            for (int c = 0; c < 4; ++c)
                out[c] += s[c] * w;
        }
}

// Draws the quads into the cell whose centre is (cx, cy), the effect's origin, scaled by `zoom`.
void DrawQuads(Pixels& dst, const Pixels& tex, const std::vector<ptc::RenderBatch>& batches,
               const std::vector<ptc::ParticleQuad>& quads, int left, int top, float cx, float cy, float zoom)
{
    // Only the quads each batch names, first up to first + count, are drawn, batch by batch, so
    // later quads land over earlier ones.
    for (const ptc::RenderBatch& b : batches)
        for (uint32_t qi = b.first; qi < b.first + b.count; ++qi)
        {
            const ptc::ParticleQuad& q = quads[qi];
            float x[4], y[4];
            for (int k = 0; k < 4; ++k)
            {
                x[k] = cx + q.x[k] * zoom;
                y[k] = cy + q.y[k] * zoom;
            }
            // The quad is a parallelogram: corner 0 plus s along edge 0-1 and t along edge 0-3.
            const float ex = x[1] - x[0], ey = y[1] - y[0], fx = x[3] - x[0], fy = y[3] - y[0];
            // A zero determinant means parallel edges: the quad has no area and no inverse
            // mapping.
            const float det = ex * fy - ey * fx;
            if (std::fabs(det) < 1e-6f)
                continue;
            // The corners' bounding box, cut to this cell so that a particle never paints into a
            // neighbouring one.
            const int x0 = std::max(left, static_cast<int>(std::floor(*std::min_element(x, x + 4))));
            const int x1 =
                std::min(left + kCell - 1, static_cast<int>(std::ceil(*std::max_element(x, x + 4))));
            const int y0 = std::max(top, static_cast<int>(std::floor(*std::min_element(y, y + 4))));
            const int y1 =
                std::min(top + kCell - 1, static_cast<int>(std::ceil(*std::max_element(y, y + 4))));
            const float col[4] = {((q.argb >> 16) & 0xff) / 255.0f, ((q.argb >> 8) & 0xff) / 255.0f,
                                  (q.argb & 0xff) / 255.0f, (q.argb >> 24) / 255.0f};
            for (int py = y0; py <= y1; ++py)
                for (int px = x0; px <= x1; ++px)
                {
                    const float rx = px + 0.5f - x[0], ry = py + 0.5f - y[0];
                    // Solves pixel centre = corner 0 + s * edge01 + t * edge03 by Cramer's rule; a
                    // pixel with s or t outside 0..1 lies outside the quad.
                    const float s = (rx * fy - ry * fx) / det, t = (ex * ry - ey * rx) / det;
                    if (s < 0 || s > 1 || t < 0 || t > 1)
                        continue;
                    // u follows edge 0-1 and v follows edge 0-3, so the texture rectangle is read
                    // from corners 0, 1 and 3.
                    const float u = q.u[0] + (q.u[1] - q.u[0]) * s, v = q.v[0] + (q.v[3] - q.v[0]) * t;
                    float src[4], d[4];
                    Sample(tex, u, v, src);
                    // Coverage is the texel's alpha times the particle's alpha.
                    const float a = src[3] * col[3];
                    dst.Read(px, py, d);
                    for (int c = 0; c < 3; ++c)
                    {
                        const float p = src[c] * col[c] * col[3]; // premultiplied by the texture already
                        // Additive batches add light and leave the destination alpha as it is; the
                        // others use the premultiplied over operator, d = p + d * (1 - a).
                        d[c] = b.additive ? d[c] + p : p + d[c] * (1 - a);
                    }
                    if (!b.additive)
                        d[3] = a + d[3] * (1 - a);
                    dst.Write(px, py, d);
                }
        }
}

// Moments to show: a looping effect from its start onwards, a one-shot spread over its life.
std::vector<float> Moments(const ptc::EmitterDesc& desc, float& length)
{
    // A looping effect has no end to measure, so it is shown at fixed times and length stays 0.
    if (desc.loop)
    {
        length = 0;
        return {0.1f, 0.4f, 1.0f, 2.0f, 3.5f, 5.0f};
    }
    // A separate probe runs the one-shot until Update returns false or 20 s have passed, and the
    // time stepped so far is its length.
    ptc::Emitter probe(std::make_shared<ptc::EmitterDesc>(desc), 1);
    probe.ToInterval1();
    float t = 0;
    while (t < 20.0f && probe.Update(kStep * 1000.0f))
        t += kStep;
    length = t;
    std::vector<float> m;
    for (float f : {0.04f, 0.12f, 0.25f, 0.42f, 0.62f, 0.82f})
        m.push_back(std::max(kStep, f * t));
    return m;
}
} // namespace

bool WriteContactSheet(const ptc::EffectFile& file, const art::Canvas& atlas, const std::string& path,
                       const std::string& only)
{
    std::vector<Entry> entries;
    Collect(file.Root(), false, only, entries);
    // 1020 pixels: the label column, six cells and a 10-pixel margin.
    const int blockWidth = kLabel + kSlices * kCell + 10;
    // Two effects per row, rounded up.
    const int rows = (static_cast<int>(entries.size()) + kColumns - 1) / kColumns;
    // The atlas itself heads the sheet, twice its size, over the dark and over the green.
    const int header = atlas.Height() * 2 + 12;
    // At least one row of height is kept below the header, even when no emitter matches.
    art::Canvas sheet(blockWidth * kColumns, header + std::max(1, rows) * (kCell + 6));
    cairo_t* cr = cairo_create(sheet.Surface());
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
    cairo_paint(cr);
    // Side 1 gets the same green as the non-menu cells, so the atlas can be judged over both
    // backgrounds.
    for (int side = 0; side < 2; ++side)
    {
        const double x = 10 + side * (atlas.Width() * 2 + 20);
        if (side == 1)
        {
            cairo_set_source_rgb(cr, 0.36, 0.55, 0.23);
            cairo_rectangle(cr, x, 4, atlas.Width() * 2, atlas.Height() * 2);
            cairo_fill(cr);
        }
        cairo_save(cr);
        cairo_translate(cr, x, 4);
        cairo_scale(cr, 2, 2);
        cairo_set_source_surface(cr, atlas.Surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }

    // The atlas is only read through tex.
    Pixels tex{const_cast<unsigned char*>(atlas.Pixels()), atlas.Width(), atlas.Height(), atlas.Stride()};
    std::vector<ptc::RenderBatch> batches;
    std::vector<ptc::ParticleQuad> quads;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const Entry& entry = entries[i];
        // Entry i goes to column i % 2 and row i / 2, and each row is one cell plus 6 pixels of
        // gap.
        const int bx = static_cast<int>(i) % kColumns * blockWidth;
        const int by = header + static_cast<int>(i) / kColumns * (kCell + 6);
        float length = 0;
        const std::vector<float> moments = Moments(*entry.desc, length);

        // Simulate once up front to find how far the particles reach, so big effects fit their cells.
        const bool moving = entry.desc->name.rfind("trail", 0) == 0;
        // Fixed seed 7, so the sheet shows the same particles on each run; moving above is a
        // prefix test for names starting with "trail".
        ptc::Emitter emitter(entry.desc, 7);
        emitter.ToInterval1();
        std::vector<std::vector<ptc::ParticleQuad>> frames;
        std::vector<std::vector<ptc::RenderBatch>> frameBatches;
        // reach starts at 10, so the zoom below never divides by zero.
        float reach = 10.0f, now = 0.0f;
        size_t peak = 0;
        for (float m : moments)
        {
            // Steps until the time nearest to m, e.g. 6 steps for m = 0.1 s; a trail's emitter
            // moves around a circle of radius 45 at 3 radians per second before each step.
            while (now + kStep * 0.5f < m)
            {
                // A trail rides its projectile: circle the emitter so the particles it leaves show.
                if (moving)
                    emitter.SetPosition(45.0f * std::cos(now * 3.0f), 45.0f * std::sin(now * 3.0f));
                emitter.Update(kStep * 1000.0f);
                now += kStep;
                // Highest particle count over all steps, not just at the shown moments.
                peak = std::max(peak, emitter.ParticleCount());
            }
            batches.clear();
            quads.clear();
            // The same vectors serve every moment, so they are emptied first and their contents
            // copied into frames and frameBatches.
            emitter.CollectQuads(batches, quads);
            for (const auto& q : quads)
                for (int k = 0; k < 4; ++k)
                    reach = std::max({reach, std::fabs(q.x[k]), std::fabs(q.y[k])});
            frames.push_back(quads);
            frameBatches.push_back(batches);
        }
        // Half a cell less a 4-pixel margin, over the furthest corner seen; capped at 1, so
        // effects shrink but never grow. E.g. a reach of 142 gives zoom 0.5.
        const float zoom = std::min(1.0f, (kCell * 0.5f - 4.0f) / reach);

        cairo_set_source_rgb(cr, 0.9, 0.9, 0.85);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 13);
        cairo_move_to(cr, bx + 6, by + 20);
        cairo_show_text(cr, entry.desc->name.c_str());
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 11);
        // to_string prints six decimals, and substr(0, 4) keeps e.g. "2.35" from "2.350000".
        const std::string lines[] = {
            entry.desc->loop ? std::string("loop") : "once " + std::to_string(length).substr(0, 4) + " s",
            "peak " + std::to_string(peak), "zoom " + std::to_string(zoom).substr(0, 4)};
        for (int l = 0; l < 3; ++l)
        {
            cairo_move_to(cr, bx + 6, by + 40 + l * 16);
            cairo_show_text(cr, lines[l].c_str());
        }
        for (int s = 0; s < kSlices; ++s)
        {
            const int left = bx + kLabel + s * kCell, top = by;
            // Menu effects go on purple and the others on grass green.
            if (entry.menu)
                cairo_set_source_rgb(cr, 0.22, 0.2, 0.32);
            else
                cairo_set_source_rgb(cr, 0.36, 0.55, 0.23);
            cairo_rectangle(cr, left, top, kCell - 2, kCell - 2);
            cairo_fill(cr);
            // Tufts of darker grass, so that the background is not a flat colour.
            if (!entry.menu)
                for (int g = 0; g < 6; ++g)
                {
                    cairo_set_source_rgba(cr, 0.22, 0.4, 0.14, 0.5);
                    // Tuft positions come from fixed multiples wrapped into the cell, so every
                    // cell has the same pattern.
                    cairo_arc(cr, left + 15 + (g * 53) % (kCell - 30), top + 20 + (g * 37) % (kCell - 40), 8,
                              0, 6.283);
                    cairo_fill(cr);
                }
            // Flush before writing the pixels directly and mark the surface dirty afterwards, so
            // cairo's later drawing here, the time label, stays consistent with them.
            cairo_surface_flush(sheet.Surface());
            Pixels dst{cairo_image_surface_get_data(sheet.Surface()), sheet.Width(), sheet.Height(),
                       sheet.Stride()};
            // Slice s shows the quads stored for moment s, centred in the cell at the zoom shared
            // by all six slices.
            DrawQuads(dst, tex, frameBatches[static_cast<size_t>(s)], frames[static_cast<size_t>(s)], left,
                      top, left + kCell * 0.5f, top + kCell * 0.5f, zoom);
            cairo_surface_mark_dirty(sheet.Surface());
            cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
            cairo_set_font_size(cr, 10);
            cairo_move_to(cr, left + 4, top + kCell - 6);
            cairo_show_text(cr,
                            (std::to_string(moments[static_cast<size_t>(s)]).substr(0, 4) + " s").c_str());
        }
    }
    cairo_destroy(cr);
    return art::WritePng(sheet, path);
}
} // namespace fx
