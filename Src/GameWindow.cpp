#include "GameWindow.h"

#include "Core/Base/Log.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Resource/ResourceManager.h"
#include "td/Screens/HUD.h"
#include "td/Screens/TDGameSession.h"
#include "td/TDProgressProfile.h"

GameWindow::GameWindow() = default;

GameWindow::~GameWindow()
{
    // The session's images and emitters go before the particle atlases they draw with.
    mSession.reset();
    render::ParticleSystem::Instance().ReleaseAtlases();
}

VNResultEnum GameWindow::Init(render::Render& render, int episode, int level)
{
    mRender = &render;
    render::ParticleSystem& particles = render::ParticleSystem::Instance();
    particles.SetFolder("td/fx/");
    if (particles.Load("fx2.ptc", render) != VN_OK)
        VN_LOG(u"Particle effects not available: the level is drawn without them\n");
    for (WStringView name : FONT_NAMES)
    {
        SharedPtr<render::BMFont> font =
            resource::ResourceManager::Instance().GetResource<render::BMFont>(name);
        if (!font)
            VN_LOG(u"Font '%s' not available\n", name);
        else
            mFonts.push_back(font);
    }
    mProgress = std::make_unique<TDProgressProfile>();
    mSession = std::make_unique<TDGameSession>(*mProgress, render);
    // The menus take this over once they exist.
    mSession->StartLevel(episode, level);
    return VN_OK;
}

VNResultEnum GameWindow::Update(float dt)
{
    if (mSession)
        mSession->Update(dt);
    return VN_OK;
}

VNResultEnum GameWindow::Draw(render::Graphics& graphics)
{
    if (mSession)
        mSession->Draw(graphics);
    return VN_OK;
}

VNResultEnum GameWindow::OnMouseDown(const input::Point& point, int32_t button)
{
    if (mSession && button == 1)
        mSession->OnMouseDown(point.x, point.y);
    return VN_OK;
}

VNResultEnum GameWindow::OnMouseUp(const input::Point& point, int32_t button)
{
    if (mSession && button == 1)
        mSession->OnMouseUp(point.x, point.y);
    return VN_OK;
}

VNResultEnum GameWindow::OnMouseMove(const input::Point& point)
{
    if (mSession)
        mSession->OnMouseMove(point.x, point.y);
    return VN_OK;
}

VNResultEnum GameWindow::OnMouseWheel(const input::Point&, int32_t delta)
{
    if (mSession)
        mSession->Hud().OnWheel(delta);
    return VN_OK;
}

VNResultEnum GameWindow::OnKeyDown(int32_t key)
{
    if (mSession)
        mSession->OnKeyDown(key);
    return VN_OK;
}

VNResultEnum GameWindow::OnChar(WChar character)
{
    if (mSession)
        mSession->Hud().OnChar(character);
    return VN_OK;
}
