/*
 * Exercises the input layer end to end. MapSDLKey turns SDL keycodes into a virtual-key message
 * plus a side-specific key, these are fed to Input, and the events Input forwards to its
 * InputListener are recorded as short strings. Recorder turns every callback into one line so
 * whole sequences are compared at once. Halve divides every point by two, so each expected
 * coordinate shows that the mouse handlers ran it through the CoordConverter. Key states advance
 * only when Update is called, so the tests interleave presses, releases and Update calls to check
 * each step.
 */
#include "Core/Input/Input.h"
#include "Core/Input/SDL/SDLKeyMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace input;

namespace
{
// Records every event as a short line, so sequences can be compared whole.
class Recorder : public InputListener
{
public:
    // Appended in call order; tests compare the whole vector against an expected sequence.
    std::vector<std::string> events;

    VNResultEnum OnMouseDown(const Point& p, int32_t b) override { return Add("down", p, b); }
    VNResultEnum OnMouseUp(const Point& p, int32_t b) override { return Add("up", p, b); }
    VNResultEnum OnMouseDoubleClick(const Point& p, int32_t b) override { return Add("dbl", p, b); }
    VNResultEnum OnMouseMove(const Point& p) override { return Add("move", p, 0); }
    VNResultEnum OnMouseDrag(const Point& p) override { return Add("drag", p, 0); }
    VNResultEnum OnMouseWheel(const Point& p, int32_t d) override { return Add("wheel", p, d); }
    VNResultEnum OnKeyDown(int32_t key) override { return Text("key" + std::to_string(key)); }
    VNResultEnum OnKeyUp(int32_t key) override { return Text("keyup" + std::to_string(key)); }
    VNResultEnum OnChar(WChar c) override { return Text("char" + std::to_string(c)); }

private:
    // Formats as "what x,y n" with the converted coordinates truncated to int; a down at converted
    // (5,10) with button 1 gives "down 5,10 1".
    VNResultEnum Add(const char* what, const Point& p, int32_t n)
    {
        return Text(std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                    std::to_string(static_cast<int>(p.y)) + " " + std::to_string(n));
    }
    VNResultEnum Text(std::string s)
    {
        events.push_back(std::move(s));
        return VN_OK;
    }
};

// Halves pixel coordinates, so tests see that every handler converts.
class Halve : public CoordConverter
{
public:
    // For example (10,20) becomes (5,10), which is why the first mouse down in the drag test is
    // recorded at 5,10.
    Point Convert(const Point& p) const override { return {p.x / 2, p.y / 2}; }
};

struct InputFixture : ::testing::Test
{
    Recorder listener;
    Halve converter;
    // Declared after listener and converter, so both are constructed before Input receives them.
    Input input{listener, converter};

    // repeat marks an auto-repeat press; the tests expect such presses to send no further key
    // event.
    void Press(SDL_Keycode sym, bool repeat = false)
    {
        SDLKey k = MapSDLKey(sym);
        input.OnKeyDown(k.message, k.side, repeat);
    }
    void Release(SDL_Keycode sym)
    {
        SDLKey k = MapSDLKey(sym);
        input.OnKeyUp(k.message, k.side);
    }
};
} // namespace

// Each case pairs a key code with the virtual key ToVirtual must return; codes the table does not
// map, including negative ones, give 0.
TEST(KeyCodes, TableMapsBothWays)
{
    KeyCodes codes;
    struct Case
    {
        int32_t code;
        int32_t vk;
    };
    for (Case c :
         {Case{8, 8}, {13, 13},   {32, 32},   {48, 48},  {57, 57},  {97, 65},  {122, 90},  {127, 46},
          {256, 96},  {265, 105}, {271, 13},  {273, 38}, {276, 37}, {281, 34}, {282, 112}, {296, 126},
          {303, 161}, {306, 162}, {308, 165}, {317, 44}, {1, 0},    {323, 0},  {-1, 0},    {324, 0}})
        EXPECT_EQ(codes.ToVirtual(c.code), c.vk) << "code " << c.code;
    // Shared virtual keys report the higher code; generic modifiers have none.
    EXPECT_EQ(codes.ToKeyCode(VK_RETURN), 271);
    EXPECT_EQ(codes.ToKeyCode(VK_OEM_1), 59);
    EXPECT_EQ(codes.ToKeyCode(VK_A), 97);
    // The generic Shift, Control and Menu keys have no key code of their own, so the reverse
    // lookup gives 0, as it does for 0 and for a virtual key without an entry.
    EXPECT_EQ(codes.ToKeyCode(VK_SHIFT), 0);
    EXPECT_EQ(codes.ToKeyCode(VK_CONTROL), 0);
    EXPECT_EQ(codes.ToKeyCode(VK_MENU), 0);
    EXPECT_EQ(codes.ToKeyCode(0), 0);
    EXPECT_EQ(codes.ToKeyCode(300), 0);
}

// Only the first press reaches the listener as a key event; each text input gives one character,
// and the Update between repeats does not turn the held key into a new key down.
TEST_F(InputFixture, HoldingAKeyGivesOneKeyDownAndACharacterPerRepeat)
{
    Press(SDLK_a);
    input.OnTextInput("a");
    Press(SDLK_a, true);
    input.OnTextInput("a");
    input.Update();
    Press(SDLK_a, true);
    input.OnTextInput("a");
    Release(SDLK_a);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"key97", "char97", "char97", "char97", "keyup97"}));
}

TEST_F(InputFixture, KeyStatesStepThroughPressHeldReleased)
{
    Press(SDLK_w);
    // VK_A + 22 is w, since letters run in order from VK_A, as the q mapping in the SDLKeyMap test
    // also shows.
    EXPECT_EQ(input.GetKeyState(VK_A + 22), KEYSTATE_PRESSED);
    input.Update();
    EXPECT_EQ(input.GetKeyState(VK_A + 22), KEYSTATE_HELD);
    Release(SDLK_w);
    EXPECT_EQ(input.GetKeyState(VK_A + 22), KEYSTATE_HELD); // changes only at the next update
    input.Update();
    EXPECT_EQ(input.GetKeyState(VK_A + 22), KEYSTATE_RELEASED);
    input.Update();
    // Released lasts for one update only; the next update returns the key to up.
    EXPECT_EQ(input.GetKeyState(VK_A + 22), KEYSTATE_UP);
}

TEST_F(InputFixture, EnterShiftAndSemicolonReportTheirCodes)
{
    // Both Enter keys share one virtual key: the second press gives only its character, while each
    // release sends a keyup with 271.
    Press(SDLK_RETURN);
    Press(SDLK_KP_ENTER);
    Release(SDLK_KP_ENTER);
    Release(SDLK_RETURN);
    input.Update();
    // Left Shift is reported as key 0 because the generic Shift has no key code, while the
    // semicolon reports 59.
    Press(SDLK_LSHIFT);
    Press(SDLK_SEMICOLON);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"key271", "char13", "char13", "keyup271", "keyup271",
                                                         "key0", "key59"}));
}

TEST_F(InputFixture, GenericModifierStaysDownWhileOtherSideHeld)
{
    Press(SDLK_LSHIFT);
    Press(SDLK_RSHIFT);
    Release(SDLK_LSHIFT);
    // The generic Shift stays down while either side is held; the side-specific key follows only
    // its own side.
    EXPECT_TRUE(input.IsKeyDown(VK_SHIFT));
    EXPECT_FALSE(input.IsKeyDown(VK_LSHIFT));
    Release(SDLK_RSHIFT);
    EXPECT_FALSE(input.IsKeyDown(VK_SHIFT));
}

TEST_F(InputFixture, DoubleClickSequenceAndDragging)
{
    // Each point is halved before it reaches the listener; a move with the left button held is
    // reported as a drag.
    input.OnMouseButtonDown({10, 20}, MOUSE_LEFT);
    input.OnMouseMove({12, 20});
    input.OnMouseButtonUp({12, 20}, MOUSE_LEFT);
    input.OnMouseDoubleClick({12, 20}, MOUSE_LEFT);
    input.OnMouseMove({14, 20}); // still held after the double click: a plain move
    input.OnMouseButtonUp({14, 20}, MOUSE_LEFT);
    input.OnMouseButtonDown({40, 40}, MOUSE_RIGHT);
    EXPECT_EQ(listener.events,
              (std::vector<std::string>{"down 5,10 1", "drag 6,10 0", "up 6,10 1", "dbl 6,10 1",
                                        "move 7,10 0", "up 7,10 1", "down 20,20 3"}));
    // The right button, pressed last, is still down, and the stored mouse position is the
    // converted one: 40 halved gives 20.
    EXPECT_EQ(input.GetButton(MOUSE_RIGHT), BUTTON_DOWN);
    EXPECT_FLOAT_EQ(input.GetMousePos().x, 20.0f);
}

TEST_F(InputFixture, WheelAndOutOfRangeInput)
{
    // The wheel delta passes through unchanged while the point is halved.
    input.OnMouseWheel({8, 8}, -WHEEL_NOTCH);
    input.OnMouseButtonDown({0, 0}, 7); // unknown button: position kept, no event
    // Key 0 and codes out of range, high or negative, are dropped without any event.
    input.OnKeyDown(0);
    input.OnKeyDown(999);
    input.OnKeyUp(-5);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"wheel 4,4 -120"}));
}

TEST_F(InputFixture, TypedTextGivesSingleUnitCharactersOnly)
{
    // Text arrives as UTF-8; each character that fits one 16-bit unit becomes one OnChar, and a
    // character outside that range gives nothing.
    input.OnTextInput("\xC3\xA9");         // é: one unit
    input.OnTextInput("\xF0\x9F\x92\x8E"); // outside the 16-bit range: nothing
    input.OnTextInput("ab");
    EXPECT_EQ(listener.events, (std::vector<std::string>{"char233", "char97", "char98"}));
}

TEST(SDLKeyMap, MapsLettersKeypadAndModifiers)
{
    EXPECT_EQ(MapSDLKey(SDLK_q).message, VK_A + 16);
    EXPECT_EQ(MapSDLKey(SDLK_KP_0).message, VK_NUMPAD0);
    EXPECT_EQ(MapSDLKey(SDLK_KP_9).message, VK_NUMPAD0 + 9);
    EXPECT_EQ(MapSDLKey(SDLK_F15).message, VK_F1 + 14);
    // Right Alt gives the generic VK_MENU as its message and VK_RMENU as its side.
    EXPECT_EQ(MapSDLKey(SDLK_RALT).message, VK_MENU);
    EXPECT_EQ(MapSDLKey(SDLK_RALT).side, VK_RMENU);
    // A key without a mapping gives message 0.
    EXPECT_EQ(MapSDLKey(SDLK_AUDIOPLAY).message, 0);
}
