/*
 * Checks the renderer's record-then-play pipeline on the headless back end. Between BeginFrame and
 * EndFrame, SetState and the draw calls are written as codes into a command buffer. Playback
 * replays that buffer, and the headless device logs each call as a string in mCalls, which the
 * tests match against. The recorder compares each state with the previous one, so state that has
 * not changed is not sent again, and consecutive draws that share state and follow on from each
 * other are merged. Further tests cover failed and unready playback, command-buffer growth and the
 * screen projection.
 */
#include "RenderTestUtil.h"

#include "Core/Render/Image.h"
#include "Core/Render/Shaders/Shader.h"

#include <cstring>

using namespace render;
using namespace render::test;

namespace
{
const float kBlack[4] = {0, 0, 0, 1};

class RenderRecording : public ::testing::Test
{
protected:
    // Every draw here uses the textured-mult shader with alpha blending. Its projection is set so
    // the draw has a matrix to send as Mult.Proj.
    void SetUp() override
    {
        r = MakeHeadless();
        state.shader = r->TexturedMultShader()->Impl();
        state.blendMode = BLEND_ALPHA;
        r->TexturedMultShader()->SetProjection(&r->ScreenProjection());
    }

    // Records and plays one frame made by `body`; returns the device calls.
    template <class F> std::vector<std::string> Frame(F body)
    {
        // mCalls is cleared first so that only this frame's calls come back. The device sees
        // nothing until Playback, and Present is recorded as well, which is why it appears among
        // the returned calls.
        r->mCalls.clear();
        EXPECT_TRUE(r->CheckReady());
        EXPECT_EQ(r->BeginFrame(), VN_OK);
        body();
        EXPECT_EQ(r->EndFrame(), VN_OK);
        EXPECT_EQ(r->Present(), VN_OK);
        EXPECT_EQ(r->Playback(), VN_OK);
        return r->mCalls;
    }

    std::unique_ptr<RenderHeadless> r;
    RenderState state;
};
} // namespace

TEST_F(RenderRecording, ConsecutiveQuadsWithSameStateBecomeOneDraw)
{
    auto calls = Frame(
        [&]
        {
            DrawQuad(*r, state);
            DrawQuad(*r, state, false);
            DrawQuad(*r, state, true); // forced but unchanged: still the same batch
        });
    // Three quads of 2 triangles and 4 vertices each merge into one draw. It starts at index 0 and
    // vertex 0 and covers 6 primitives and 12 vertices.
    ASSERT_EQ(CountPrefix(calls, "DrawIndexedPrimitive"), 1u);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "DrawIndexedPrimitive 3 4 0 6 0 12"), calls.end());
    EXPECT_EQ(r->DrawCallsLastFrame(), 1u);
    // The stream sets every state the draw needs once, in the fixed order.
    std::vector<std::string> expectOrder = {"BeginScene",
                                            "SetShader Mult",
                                            "SetVertexFormat 0",
                                            "SetVertexBuffer",
                                            "SetIndexBuffer",
                                            "SetBlendMode 1",
                                            "SetMatrix Mult.Proj",
                                            "SetTexture Mult.TextureSampler",
                                            "DrawIndexedPrimitive",
                                            "EndScene",
                                            "Present"};
    ASSERT_EQ(calls.size(), expectOrder.size());
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(calls[i].compare(0, expectOrder[i].size(), expectOrder[i]), 0) << calls[i];
}

TEST_F(RenderRecording, BlendChangeEndsTheBatch)
{
    auto calls = Frame(
        [&]
        {
            DrawQuad(*r, state);
            state.blendMode = BLEND_ADDITIVE;
            DrawQuad(*r, state);
        });
    // The additive quad can't join the first batch. The first draw covers 2 primitives from index
    // 0 and 4 vertices from vertex 0. Then comes SetBlendMode, then a draw starting at index 6 and
    // vertex 4, where the second quad's space was allocated.
    auto first = std::find(calls.begin(), calls.end(), "DrawIndexedPrimitive 3 4 0 2 0 4");
    auto blend = std::find(calls.begin(), calls.end(), "SetBlendMode 2");
    auto second = std::find(calls.begin(), calls.end(), "DrawIndexedPrimitive 3 4 6 2 4 4");
    ASSERT_NE(first, calls.end());
    ASSERT_NE(second, calls.end());
    EXPECT_TRUE(first < blend && blend < second);
}

TEST_F(RenderRecording, OnlyListsOfContiguousPrimitivesMerge)
{
    auto calls = Frame(
        [&]
        {
            SVertexGeom* v = nullptr;
            BufferRange<VertexBuffer<SVertexGeom>> range;
            // 64 vertices are allocated from the geometry cache so every offset below lies in one
            // buffer. No index buffer is set because these are non-indexed draws.
            ASSERT_EQ(r->GetVertexCacheGeom()->Alloc(64, v, range), VN_OK);
            state.shader = r->GeomShader()->Impl();
            state.vertexBuffer = range.buffer->Impl();
            state.indexBuffer = nullptr;
            r->GeomShader()->SetProjection(&r->ScreenProjection());
            r->SetState(state, true);
            r->DrawPrimitive(PT_TRIANGLE_STRIP, 0, 2);
            r->DrawPrimitive(PT_TRIANGLE_STRIP, 4, 2); // contiguous strips never merge
            r->DrawPrimitive(PT_TRIANGLE_LIST, 8, 1);
            r->DrawPrimitive(PT_TRIANGLE_LIST, 11, 2); // contiguous list: merges
            r->DrawPrimitive(PT_TRIANGLE_LIST, 20, 1); // gap: new draw
            r->DrawPrimitive(PT_LINE_LIST, 22, 1);
            r->DrawPrimitive(PT_LINE_LIST, 24, 3);
            r->DrawPrimitive(PT_QUAD_LIST, 30, 2);
            r->DrawPrimitive(PT_QUAD_LIST, 38, 1); // contiguous quads: merge
        });
    std::vector<std::string> draws;
    for (auto& c : calls)
        if (c.rfind("DrawPrimitive", 0) == 0)
            draws.push_back(c);
    // Strips at 0 (vertices 0 to 3) and at 4 touch but stay separate. The list triangle at 8 ends
    // at vertex 10, so the one at 11 extends it to 3 primitives, and the one at 20 leaves a gap.
    // The line at 22 ends at 23, so 24 joins it for 4 lines. The 2 quads at 30 use vertices 30 to
    // 37, so 38 joins them for 3.
    EXPECT_EQ(draws, (std::vector<std::string>{"DrawPrimitive 4 0 2", "DrawPrimitive 4 4 2",
                                               "DrawPrimitive 3 8 3", "DrawPrimitive 3 20 1",
                                               "DrawPrimitive 1 22 4", "DrawPrimitive 6 30 3"}));
}

// A quad list's indices come from the back end, so it has no indexed form.
TEST_F(RenderRecording, AQuadListIsNeverDrawnIndexed)
{
    auto calls = Frame(
        [&]
        {
            DrawQuad(*r, state); // an index buffer is set
            // The call fails and records nothing, so only the first quad's draw reaches the
            // device.
            EXPECT_EQ(r->DrawIndexedPrimitive(PT_QUAD_LIST, 0, 1, 0, 4), VN_FAIL);
        });
    EXPECT_EQ(CountPrefix(calls, "Draw"), 1u);
}

TEST_F(RenderRecording, NothingIsRecordedAgainAfterClearButTheTarget)
{
    std::unique_ptr<Image> target;
    ASSERT_EQ(r->CreateRenderTarget(8, 8, target, true), VN_OK);
    Frame(
        [&]
        {
            r->SetRenderTarget(target->GetTexture());
            r->Clear(CLEAR_TARGET, kBlack, 1.0f, 0);
            RenderState s = state;
            s.renderTarget = target->GetTexture();
            DrawQuad(*r, s);
        });
    // The first frame leaves the device drawing into the target, and this frame returns to the
    // screen. Everything else matches what the last frame left on the device, so only the target
    // change, the clear and the draw are recorded.
    auto calls = Frame(
        [&]
        {
            r->SetRenderTarget(nullptr);
            r->Clear(CLEAR_TARGET, kBlack, 1.0f, 0);
            DrawQuad(*r, state);
        });
    EXPECT_EQ(calls, (std::vector<std::string>{"BeginScene", "SetRenderTarget null", "Clear 1 0 0 0 1 1 0",
                                               "DrawIndexedPrimitive 3 4 0 2 0 4", "EndScene", "Present"}));
}

TEST_F(RenderRecording, DepthCommandCarriesTheWriteFlagOnlyWhenEnabled)
{
    // Records one quad with the given depth flags and returns the bytes after the depth command's
    // code. That is the enabled byte, plus the write byte only when depth is enabled.
    auto bytesAfterDepthCode = [&](bool enabled, bool write)
    {
        RenderState s = state;
        s.depthEnabled = enabled;
        s.depthWrite = write;
        r->BeginFrame();
        DrawQuad(*r, s);
        const uint8_t* data = r->Commands().Data();
        std::vector<uint8_t> out;
        for (uint32_t i = 0; i + 4 <= r->Commands().GetPosition(); i += 4)
        {
            uint32_t code;
            std::memcpy(&code, data + i, 4);
            // The depth command is the last state before the variables, so look for its exact bytes.
            if (code == CMD_SET_DEPTH && (data[i + 4] == 0 || data[i + 4] == 1))
            {
                out.assign(data + i + 4, data + i + 4 + (data[i + 4] ? 2 : 1));
                break;
            }
        }
        r->EndFrame();
        r->Playback();
        return out;
    };
    // Disabled depth writes a single byte, so the write flag is not sent at all.
    EXPECT_EQ(bytesAfterDepthCode(true, false), (std::vector<uint8_t>{1, 0}));
    EXPECT_EQ(bytesAfterDepthCode(false, false), (std::vector<uint8_t>{0}));
    // Clearing here leaves only the third frame's playback in mCalls, and that frame must set
    // depth with writing on.
    r->mCalls.clear();
    EXPECT_EQ(bytesAfterDepthCode(true, true), (std::vector<uint8_t>{1, 1}));
    EXPECT_EQ(CountPrefix(r->mCalls, "SetDepth 1 1"), 1u);
}

TEST_F(RenderRecording, ScissorRectIsComparedOnlyWhileScissoring)
{
    auto calls = Frame(
        [&]
        {
            state.scissorRect[0] = 5; // scissor off: the rectangle does not matter
            DrawQuad(*r, state);
            state.scissorEnabled = true;
            state.scissorRect[2] = 10;
            state.scissorRect[3] = 20;
            DrawQuad(*r, state);
            DrawQuad(*r, state); // same rectangle: one batch
            state.scissorRect[1] = 1;
            DrawQuad(*r, state);
        });
    // The first quad draws alone. Enabling scissor with rectangle (5, 0, 10, 20) sends one
    // EnableScissor and one rectangle, and the identical next quad joins that batch. Changing
    // rect[1] to 1 sends a new rectangle and makes the third draw.
    EXPECT_EQ(CountPrefix(calls, "EnableScissor 1"), 1u);
    EXPECT_EQ(CountPrefix(calls, "SetScissorRect 5 0 10 20"), 1u);
    EXPECT_EQ(CountPrefix(calls, "SetScissorRect 5 1 10 20"), 1u);
    EXPECT_EQ(CountPrefix(calls, "DrawIndexedPrimitive"), 3u);
}

TEST_F(RenderRecording, SameTextureTwiceSendsNoVariables)
{
    TextureHeadless tex(*r);
    r->TexturedMultShader()->SetTexture(&tex);
    // The first frame sends the texture and matrix. The second sets the same objects again, and
    // the recorder treats that as no change.
    Frame([&] { DrawQuad(*r, state); });
    auto calls = Frame(
        [&]
        {
            r->TexturedMultShader()->SetTexture(&tex);
            r->TexturedMultShader()->SetProjection(&r->ScreenProjection());
            DrawQuad(*r, state);
        });
    EXPECT_EQ(CountPrefix(calls, "SetTexture"), 0u);
    EXPECT_EQ(CountPrefix(calls, "SetMatrix"), 0u);

    TextureHeadless other(*r);
    calls = Frame(
        [&]
        {
            r->TexturedMultShader()->SetTexture(&other);
            DrawQuad(*r, state);
        });
    // Every variable of the program travels with the change.
    EXPECT_EQ(CountPrefix(calls, "SetTexture Mult.TextureSampler"), 1u);
    EXPECT_EQ(CountPrefix(calls, "SetMatrix Mult.Proj"), 1u);
}

TEST_F(RenderRecording, SwitchingShadersBackResendsTheFirstShadersVariables)
{
    ShaderTextured* tint = r->TexturedTintShader();
    tint->SetProjection(&r->ScreenProjection());
    Frame([&] { DrawQuad(*r, state); });
    auto calls = Frame(
        [&]
        {
            RenderState t = state;
            t.shader = tint->Impl();
            DrawQuad(*r, t);
            DrawQuad(*r, state);
        });
    // The second frame switches to tint and then back to mult, so each shader is bound once and
    // each sends its own projection once.
    EXPECT_EQ(CountPrefix(calls, "SetShader"), 2u);
    EXPECT_EQ(CountPrefix(calls, "SetMatrix Tint.Proj"), 1u);
    EXPECT_EQ(CountPrefix(calls, "SetMatrix Mult.Proj"), 1u); // unbinding marked it changed
}

TEST_F(RenderRecording, NothingOfAnUnreadyFrameReachesTheDevice)
{
    r->BeginFrame();
    DrawQuad(*r, state);
    r->EndFrame();
    // Clearing mReady after recording leaves the device unready. Playback still returns VN_OK but
    // replays none of the recorded frame.
    r->mReady = false;
    EXPECT_FALSE(r->CheckReady());
    r->mCalls.clear();
    EXPECT_EQ(r->Playback(), VN_OK);
    EXPECT_TRUE(r->mCalls.empty());
}

TEST_F(RenderRecording, FailedPlaybackDropsTheRestAndNextFrameRecordsFullState)
{
    // The headless device fails the call with this name during playback.
    r->mFailingCall = "DrawIndexedPrimitive";
    r->BeginFrame();
    DrawQuad(*r, state);
    r->EndFrame();
    r->Present();
    EXPECT_EQ(r->Playback(), VN_FAIL);
    EXPECT_EQ(CountPrefix(r->mCalls, "EndScene"), 0u); // stopped at the failing call
    r->mFailingCall.clear();

    auto calls = Frame([&] { DrawQuad(*r, state); });
    // The new frame starts with exactly one BeginScene, so nothing left over from the aborted
    // frame is replayed.
    EXPECT_EQ(calls.front(), "BeginScene");
    EXPECT_EQ(CountPrefix(calls, "BeginScene"), 1u);
    // The device's state after the failure is unknown, so all of it is set again.
    EXPECT_EQ(CountPrefix(calls, "SetShader Mult"), 1u);
    EXPECT_EQ(CountPrefix(calls, "SetBlendMode 1"), 1u);
    EXPECT_EQ(CountPrefix(calls, "SetMatrix Mult.Proj"), 1u);
}

TEST_F(RenderRecording, PlaybackSkipsUnknownCodes)
{
    // A value that playback does not handle as a command is written straight into the buffer. It
    // is skipped, and the BeginScene after it still plays.
    r->Commands().WriteU32(15);
    r->Commands().WriteU32(CMD_BEGIN_SCENE);
    EXPECT_EQ(r->Playback(), VN_OK);
    EXPECT_EQ(r->mCalls, std::vector<std::string>{"BeginScene"});
}

TEST(CommandBuffer, GrowsByHalfOrToNeedPlusSlack)
{
    CommandBuffer c;
    c.WriteU32(1);
    // Writing 4 bytes into an empty buffer sizes it to the need plus 1024 bytes of slack, which is
    // 1028.
    EXPECT_EQ(c.GetSize(), 4u + 1024u);
    std::vector<uint8_t> block(1025);
    c.Write(block.data(), 1025);
    EXPECT_EQ(c.GetSize(), 1542u); // 1028 * 1.5 holds 1029 bytes
    std::vector<uint8_t> big(4000);
    // 4000 more bytes need 5029 in all. Growing by half gives 1542 × 1.5 = 2313, which falls
    // short, so the size becomes 5029 + 1024 = 6053.
    c.Write(big.data(), 4000);
    EXPECT_EQ(c.GetSize(), 1029u + 4000u + 1024u);
    c.Seek(0, base::SEEK_FROM_START);
    c.WriteU32(2);
    EXPECT_EQ(c.GetSize(), 6053u); // never shrinks
}

TEST(RenderProjection, OrthoMapsPixelsTopLeftDown)
{
    RenderHeadless r;
    math::Matrix4 m;
    // Pixel (0, 0) maps to clip (-1, 1) and (200, 100) maps to (1, -1), so x grows to the right
    // and y grows downwards on screen.
    r.BuildOrthoProjection(200, 100, m);
    auto tl = m.TransformPoint({0, 0, 0});
    auto br = m.TransformPoint({200, 100, 0});
    EXPECT_FLOAT_EQ(tl.x, -1);
    EXPECT_FLOAT_EQ(tl.y, 1);
    EXPECT_FLOAT_EQ(br.x, 1);
    EXPECT_FLOAT_EQ(br.y, -1);
}
