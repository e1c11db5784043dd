/*
 * Tests the SDL-to-Windows input translation: Utf8ToWindows1252, VirtualKeyOf and PcScanCodeOf are
 * checked as plain functions, and SdlInputTranslator is driven through a FakeTarget that maps SDL
 * window ids to two fake windows. Each fixture test feeds hand-built events with Feed, which
 * stamps them with the test's clock value and appends the resulting messages to one batch, then
 * checks message numbers and wParam and lParam bits. BeginPass marks where a pass of events
 * starts, which decides whether typed text joins a key down, and Reset clears held buttons, click
 * pairing and the last pointer. The last test routes pointer coordinates through a scaled target's
 * ToBuffer.
 */
#include "platform/sdl_input.h"
#include "platform/picture_fit.h"
#include "platform/sdl_event_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace plat::detail {
namespace {

using namespace plat::testing;

// Window handles the translator only passes along; never followed.
Window* FakeWindow(int n) {
  // Four bytes give each n from 0 to 3 its own address; main and other differ only by which byte
  // they point at.
  static char storage[4];
  return reinterpret_cast<Window*>(&storage[n]);
}

// Stands in for the window system: ids 0 and 10 resolve to main, 11 to other and anything else to
// null, which the tests expect to drop the event. ChangeActivation logs every call but reports a
// change only when the active flag flips.
class FakeTarget : public InputTarget {
 public:
  Window* main = FakeWindow(0);
  Window* other = FakeWindow(1);
  // The same answer is given for every window; a test sets it false to see presses that would have
  // paired stay single.
  bool doubleClicks = true;
  std::vector<std::pair<Window*, bool>> activations;
  bool active = false;

  Window* Resolve(uint32_t id) override {
    if (id == 0 || id == 10) return main;
    if (id == 11) return other;
    return nullptr;
  }
  Window* MainWindow() override { return main; }
  bool WantsDoubleClicks(Window*) override { return doubleClicks; }
  bool ChangeActivation(Window* w, bool a) override {
    activations.emplace_back(w, a);
    if (active == a) return false;
    active = a;
    return true;
  }
};

class SdlInputTest : public ::testing::Test {
 protected:
  FakeTarget target;
  SdlInputTranslator translator{target};
  std::vector<QueuedMessage> batch;
  // Event time in milliseconds given to each Translate; tests add to it to put presses inside or
  // outside the double-click time.
  uint32_t now = 5000;

  void Feed(const SDL_Event& e) { translator.Translate(e, now, &batch); }
  // at() throws on a missing index, so a short batch fails the test instead of reading past the
  // end.
  const Message& At(size_t i) { return batch.at(i).msg; }
  // The batch's message numbers, in order.
  std::vector<uint32_t> Messages() const {
    std::vector<uint32_t> out;
    for (const QueuedMessage& q : batch) out.push_back(q.msg.message);
    return out;
  }
};

// Characters without a Windows-1252 byte vanish rather than becoming a replacement byte, so the
// output can be shorter than the number of characters.
TEST(Windows1252, ConvertsTheCharactersItHasAndDropsTheRest) {
  EXPECT_EQ(Utf8ToWindows1252("A"), "A");
  EXPECT_EQ(Utf8ToWindows1252("\xC3\xA9"), "\xE9");          // é
  EXPECT_EQ(Utf8ToWindows1252("\xE2\x82\xAC"), "\x80");      // €
  EXPECT_EQ(Utf8ToWindows1252("\xC5\x92"), "\x8C");          // Œ
  EXPECT_EQ(Utf8ToWindows1252("\xC5\xB8"), "\x9F");          // Ÿ
  EXPECT_EQ(Utf8ToWindows1252("\xE2\x84\xA2"), "\x99");      // ™
  EXPECT_EQ(Utf8ToWindows1252("\xC2\xA0\xC3\xBF"), "\xA0\xFF");
  EXPECT_EQ(Utf8ToWindows1252("a\xE6\x97\xA5z"), "az");      // 日 has no byte
  EXPECT_EQ(Utf8ToWindows1252("\xF0\x9F\x98\x80!"), "!");    // an emoji neither
  EXPECT_EQ(Utf8ToWindows1252("\xC2\x81"), "");              // a C1 control, unused in Windows-1252
}

// Each bad sequence is skipped and decoding resumes at the next byte that can start a character,
// so the ASCII after it survives.
TEST(Windows1252, DropsMalformedSequences) {
  EXPECT_EQ(Utf8ToWindows1252("\x80x"), "x");              // stray continuation
  EXPECT_EQ(Utf8ToWindows1252("\xC0\xAFy"), "y");          // overlong '/'
  EXPECT_EQ(Utf8ToWindows1252("\xC3"), "");                // truncated
  EXPECT_EQ(Utf8ToWindows1252("\xE2\x82z"), "z");          // truncated, then a letter
  EXPECT_EQ(Utf8ToWindows1252("\xED\xA0\x80q"), "q");      // a surrogate
  EXPECT_EQ(Utf8ToWindows1252("\xF4\x90\x80\x80w"), "w");  // past U+10FFFF
  EXPECT_EQ(Utf8ToWindows1252("\xFF\xFEv"), "v");
}

TEST(VirtualKeys, FollowTheWindowsNumbers) {
  struct Row {
    SDL_Keycode sym;
    SDL_Scancode scan;
    uint32_t vk;
  };
  // Letters, digits and function keys run in blocks, so the first and last of each block check the
  // offset arithmetic; both shifts give the same generic number, and so do both Enter keys.
  const Row rows[] = {
      {SDLK_a, SDL_SCANCODE_A, 0x41},                 {SDLK_z, SDL_SCANCODE_Z, 0x5A},
      {SDLK_0, SDL_SCANCODE_0, 0x30},                 {SDLK_9, SDL_SCANCODE_9, 0x39},
      {SDLK_F1, SDL_SCANCODE_F1, 0x70},               {SDLK_F12, SDL_SCANCODE_F12, 0x7B},
      {SDLK_F13, SDL_SCANCODE_F13, 0x7C},             {SDLK_F24, SDL_SCANCODE_F24, 0x87},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, 0x25},           {SDLK_DOWN, SDL_SCANCODE_DOWN, 0x28},
      {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 0x21},       {SDLK_DELETE, SDL_SCANCODE_DELETE, 0x2E},
      {SDLK_KP_0, SDL_SCANCODE_KP_0, 0x60},           {SDLK_KP_5, SDL_SCANCODE_KP_5, 0x65},
      {SDLK_KP_9, SDL_SCANCODE_KP_9, 0x69},           {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 0x6A},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0x0D},   {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0x10},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0x10},       {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 0x11},
      {SDLK_LALT, SDL_SCANCODE_LALT, 0x12},           {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0x1B},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, 0x0D},       {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0x08},
      {SDLK_TAB, SDL_SCANCODE_TAB, 0x09},             {SDLK_SPACE, SDL_SCANCODE_SPACE, 0x20},
      {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0xBA}, {SDLK_EQUALS, SDL_SCANCODE_EQUALS, 0xBB},
      {SDLK_COMMA, SDL_SCANCODE_COMMA, 0xBC},         {SDLK_MINUS, SDL_SCANCODE_MINUS, 0xBD},
      {SDLK_PERIOD, SDL_SCANCODE_PERIOD, 0xBE},       {SDLK_SLASH, SDL_SCANCODE_SLASH, 0xBF},
      {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 0xC0},     {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 0xDB},
      {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, 0xDC}, {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 0xDD},
      {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 0xDE},
      // Another layout: the letter follows the symbol, a key that types an
      // accented letter falls back to its position.
      {SDLK_q, SDL_SCANCODE_A, 0x51},                 {0xE9, SDL_SCANCODE_2, 0x32},
      {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
  };
  // The streamed key and scan code name the failing row, since the loop otherwise reports only the
  // expected and actual numbers.
  for (const Row& row : rows) {
    SDL_Keysym k{};
    k.sym = row.sym;
    k.scancode = row.scan;
    EXPECT_EQ(VirtualKeyOf(k), row.vk) << "key " << row.sym << ", scan code " << row.scan;
  }
}

// Keys with an extended scan code come back with 0x100 added: HOME gives 0x147 against keypad 7's
// 0x47, and right Ctrl 0x11D against left Ctrl's 0x1D.
TEST(ScanCodes, AreThePcSetOneCodes) {
  EXPECT_EQ(PcScanCodeOf(SDL_SCANCODE_A), 0x1Eu);
  EXPECT_EQ(PcScanCodeOf(SDL_SCANCODE_Q), 0x10u);
  EXPECT_EQ(PcScanCodeOf(SDL_SCANCODE_M), 0x32u);
  EXPECT_EQ(PcScanCodeOf(SDL_SCANCODE_1), 0x02u);
  EXPECT_EQ(PcScanCodeOf(SDL_SCANCODE_0), 0x0Bu);
  EXPECT_EQ(PcScanCodeOf(SDL_SCANCODE_ESCAPE), 0x01u);
  EXPECT_EQ(PcScanCodeOf(SDL_SCANCODE_F10), 0x44u);
  EXPECT_EQ(PcScanCodeOf(SDL_SCANCODE_F11), 0x57u);
  EXPECT_EQ(PcScanCodeOf(SDL_SCANCODE_KP_7), 0x47u);
  EXPECT_EQ(PcScanCodeOf(SDL_SCANCODE_HOME), 0x147u);  // extended
  EXPECT_EQ(PcScanCodeOf(SDL_SCANCODE_RCTRL), 0x11Du);
  EXPECT_EQ(PcScanCodeOf(SDL_SCANCODE_LCTRL), 0x1Du);
}

TEST_F(SdlInputTest, KeyDownAndUpCarryTheWindowsKeyAndBits) {
  Feed(KeyEvent(true, SDLK_a, SDL_SCANCODE_A));
  Feed(KeyEvent(true, SDLK_a, SDL_SCANCODE_A, 1));
  Feed(KeyEvent(false, SDLK_a, SDL_SCANCODE_A));
  Feed(KeyEvent(true, SDLK_LEFT, SDL_SCANCODE_LEFT));
  ASSERT_EQ(Messages(), (std::vector<uint32_t>{kWmKeyDown, kWmKeyDown, kWmKeyUp, kWmKeyDown}));
  EXPECT_EQ(At(0).window, target.main);
  EXPECT_EQ(At(0).wParam, 0x41u);
  // The low word is the repeat count 1 and bits 16 to 23 hold the scan code 0x1E that PcScanCodeOf
  // gives for A; kKeyModifiersCarried is ORed into every key's lParam in these expectations.
  EXPECT_EQ(At(0).lParam, 0x001E0001 | kKeyModifiersCarried);
  EXPECT_EQ(At(0).time, 5000u);
  // 0x40000000 is the previous-state bit, set because SDL's repeat count was nonzero.
  EXPECT_EQ(At(1).lParam, 0x401E0001 | kKeyModifiersCarried);  // auto-repeat: the key was down
  EXPECT_EQ(At(2).wParam, 0x41u);
  // A key up sets both the previous-state bit and the transition bit, giving 0xC0000000; the cast
  // keeps the comparison in LParam's type.
  EXPECT_EQ(At(2).lParam, static_cast<LParam>(0xC01E0001u | kKeyModifiersCarried));
  EXPECT_EQ(At(3).wParam, 0x25u);
  // 0x01000000 marks the extended key, and the scan code field holds 0x4B.
  EXPECT_EQ(At(3).lParam, 0x014B0001 | kKeyModifiersCarried);  // extended key
  Feed(KeyEvent(true, SDLK_LCTRL, SDL_SCANCODE_LCTRL));
  Feed(KeyEvent(true, SDLK_a, SDL_SCANCODE_A));  // Ctrl held when a key is read travels with it
  // The ternary keeps At from throwing when a message is missing, and the mask leaves only Ctrl
  // and Shift, so the test needs Ctrl set and Shift clear.
  EXPECT_EQ(batch.size() == 6u ? At(5).lParam & (kKeyControlHeld | kKeyShiftHeld) : 0, kKeyControlHeld);
}

TEST_F(SdlInputTest, TypedTextStaysWithItsKeyDown) {
  // Text that follows a key down within the same pass is attached to that key down's text instead
  // of becoming its own messages, so the batch holds only the three key events.
  translator.BeginPass();
  Feed(KeyEvent(true, SDLK_a, SDL_SCANCODE_A));
  Feed(TextEvent("a"));
  Feed(KeyEvent(false, SDLK_a, SDL_SCANCODE_A));
  Feed(KeyEvent(true, SDLK_e, SDL_SCANCODE_E));
  Feed(TextEvent("\xC3\xA9"));
  ASSERT_EQ(batch.size(), 3u);
  EXPECT_EQ(batch[0].text, "a");
  EXPECT_EQ(batch[1].text, "");
  // The two-byte UTF-8 text is stored as one Windows-1252 byte.
  EXPECT_EQ(batch[2].text, "\xE9");
}

TEST_F(SdlInputTest, TextWithoutAKeyDownInThePassIsTypedDirectly) {
  Feed(KeyEvent(true, SDLK_a, SDL_SCANCODE_A));
  // The key down belongs to an earlier pass, so the text that follows has no key down to join and
  // each converted byte becomes a WM_CHAR.
  translator.BeginPass();
  Feed(TextEvent("\xE2\x82\xAC" "b"));
  ASSERT_EQ(Messages(), (std::vector<uint32_t>{kWmKeyDown, kWmChar, kWmChar}));
  EXPECT_EQ(batch[0].text, "");
  EXPECT_EQ(At(1).wParam, 0x80u);
  EXPECT_EQ(At(2).wParam, static_cast<WParam>('b'));
}

TEST_F(SdlInputTest, ControlCharactersInTextAreLeftToTheirKeys) {
  // Carriage return, tab and delete produce no character messages here; the test leaves them to
  // their key events.
  Feed(TextEvent("\r\t\x7F"));
  EXPECT_TRUE(batch.empty());
}

// The second press comes 200 ms later, 3 pixels right and 4 up, within both the time and the
// reach, so it becomes a double click; the press after that is plain because a double click does
// not pair again.
TEST_F(SdlInputTest, ClickThenQuickSecondClickIsADoubleClick) {
  Feed(ButtonEvent(true, SDL_BUTTON_LEFT, 100, 50));
  Feed(ButtonEvent(false, SDL_BUTTON_LEFT, 100, 50));
  now += 200;
  Feed(ButtonEvent(true, SDL_BUTTON_LEFT, 103, 46));
  Feed(ButtonEvent(false, SDL_BUTTON_LEFT, 103, 46));
  now += 100;
  Feed(ButtonEvent(true, SDL_BUTTON_LEFT, 103, 46));  // a third press starts over
  ASSERT_EQ(Messages(),
            (std::vector<uint32_t>{kWmLButtonDown, kWmLButtonUp, kWmLButtonDblClk, kWmLButtonUp, kWmLButtonDown}));
  EXPECT_EQ(At(0).wParam, kMkLButton);
  EXPECT_EQ(At(0).lParam, MakeLParam(100, 50));
  // A button up reports the buttons still held, none here.
  EXPECT_EQ(At(1).wParam, 0u);
  EXPECT_EQ(At(2).wParam, kMkLButton);
  EXPECT_EQ(At(2).lParam, MakeLParam(103, 46));
}

// The pair's one-pixel step between negative points must still match, and the lParam words must
// read back as signed 16-bit values.
TEST_F(SdlInputTest, DoubleClicksKeepNegativeCoordinates) {
  Feed(ButtonEvent(true, SDL_BUTTON_LEFT, -3, -20));
  Feed(ButtonEvent(false, SDL_BUTTON_LEFT, -3, -20));
  Feed(ButtonEvent(true, SDL_BUTTON_LEFT, -4, -19));
  ASSERT_EQ(batch.size(), 3u);
  EXPECT_EQ(At(2).message, kWmLButtonDblClk);
  EXPECT_EQ(SignedLoWord(At(0).lParam), -3);
  EXPECT_EQ(SignedHiWord(At(0).lParam), -20);
  EXPECT_EQ(SignedLoWord(At(2).lParam), -4);
  EXPECT_EQ(SignedHiWord(At(2).lParam), -19);
}

// Pairing needs the same button as the last press, within DoubleClickTimeMs inclusive, and close
// enough: the expectations take a 5-pixel step as too far and a 4-pixel step in each direction as
// near enough.
TEST_F(SdlInputTest, SlowFarOrOtherButtonSecondClicksAreSingle) {
  Feed(ButtonEvent(true, SDL_BUTTON_LEFT, 10, 10));
  now += DoubleClickTimeMs() + 1;
  Feed(ButtonEvent(true, SDL_BUTTON_LEFT, 10, 10));  // too late
  Feed(ButtonEvent(true, SDL_BUTTON_LEFT, 15, 10));  // too far
  Feed(ButtonEvent(true, SDL_BUTTON_RIGHT, 15, 10));  // another button
  Feed(ButtonEvent(true, SDL_BUTTON_LEFT, 15, 10));  // the left press before was not the last
  now += DoubleClickTimeMs();
  Feed(ButtonEvent(true, SDL_BUTTON_LEFT, 19, 14));  // just in time and reach
  ASSERT_EQ(Messages(), (std::vector<uint32_t>{kWmLButtonDown, kWmLButtonDown, kWmLButtonDown, kWmRButtonDown,
                                                kWmLButtonDown, kWmLButtonDblClk}));
  // No button up was fed, so the left button still counts as held when the right one goes down.
  EXPECT_EQ(At(3).wParam, kMkLButton | kMkRButton);
}

TEST_F(SdlInputTest, ClassWithoutDoubleClicksGetsPlainPresses) {
  target.doubleClicks = false;
  Feed(ButtonEvent(true, SDL_BUTTON_MIDDLE, 1, 1));
  Feed(ButtonEvent(false, SDL_BUTTON_MIDDLE, 1, 1));
  Feed(ButtonEvent(true, SDL_BUTTON_MIDDLE, 1, 1));
  ASSERT_EQ(Messages(), (std::vector<uint32_t>{kWmMButtonDown, kWmMButtonUp, kWmMButtonDown}));
  EXPECT_EQ(At(0).wParam, kMkMButton);
}

// Window id 11 resolves to the other window, so the second press is not paired with the first on
// the main window.
TEST_F(SdlInputTest, ClicksOnDifferentWindowsDoNotPair) {
  Feed(ButtonEvent(true, SDL_BUTTON_LEFT, 1, 1, 10));
  Feed(ButtonEvent(true, SDL_BUTTON_LEFT, 1, 1, 11));
  ASSERT_EQ(batch.size(), 2u);
  EXPECT_EQ(At(1).window, target.other);
  EXPECT_EQ(At(1).message, kWmLButtonDown);
}

// For X buttons the high word of wParam names the button, 1 or 2, and the low word carries the MK
// flags; the up carries only the button number since nothing stays held.
TEST_F(SdlInputTest, XButtonsNameTheButtonInTheHighWord) {
  Feed(ButtonEvent(true, SDL_BUTTON_X2, 7, 8));
  Feed(ButtonEvent(false, SDL_BUTTON_X2, 7, 8));
  Feed(ButtonEvent(true, SDL_BUTTON_X1, 7, 8));
  Feed(ButtonEvent(true, SDL_BUTTON_X1, 7, 8));
  ASSERT_EQ(Messages(), (std::vector<uint32_t>{kWmXButtonDown, kWmXButtonUp, kWmXButtonDown, kWmXButtonDblClk}));
  EXPECT_EQ(HiWord(At(0).wParam), 2u);
  EXPECT_EQ(LoWord(At(0).wParam), kMkXButton2);
  EXPECT_EQ(At(1).wParam, MakeWParam(0, 2));
  EXPECT_EQ(At(2).wParam, MakeWParam(kMkXButton1, 1));
}

// The batch is the two key downs, the right press, the motion, the Shift up and the right release;
// by the release Shift is up and the right button's own up has removed it, leaving only Control.
TEST_F(SdlInputTest, MouseFlagsIncludeShiftAndControl) {
  Feed(KeyEvent(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT));
  Feed(KeyEvent(true, SDLK_RCTRL, SDL_SCANCODE_RCTRL));
  Feed(ButtonEvent(true, SDL_BUTTON_RIGHT, 5, 6));
  Feed(MotionEvent(-8, 9));
  Feed(KeyEvent(false, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT));
  Feed(ButtonEvent(false, SDL_BUTTON_RIGHT, 5, 6));
  ASSERT_EQ(batch.size(), 6u);
  EXPECT_EQ(At(2).wParam, kMkRButton | kMkShift | kMkControl);
  EXPECT_EQ(At(3).message, kWmMouseMove);
  EXPECT_EQ(At(3).wParam, kMkRButton | kMkShift | kMkControl);
  EXPECT_EQ(At(3).lParam, MakeLParam(-8, 9));
  EXPECT_EQ(At(5).message, kWmRButtonUp);
  EXPECT_EQ(At(5).wParam, kMkControl);
}

// The generic Shift and Alt stay held while either side is, the sided codes follow their own keys,
// and losing focus clears every held key and button.
TEST_F(SdlInputTest, HeldKeysTrackBothSides) {
  Feed(KeyEvent(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT));
  Feed(KeyEvent(true, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT));
  Feed(KeyEvent(false, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT));
  EXPECT_TRUE(translator.IsKeyHeld(kVkShift));
  EXPECT_FALSE(translator.IsKeyHeld(kVkLShift));
  EXPECT_TRUE(translator.IsKeyHeld(kVkRShift));
  Feed(KeyEvent(false, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT));
  EXPECT_FALSE(translator.IsKeyHeld(kVkShift));
  // Alt (the hotkeys' third modifier) is held by either side the same way.
  Feed(KeyEvent(true, SDLK_LALT, SDL_SCANCODE_LALT));
  Feed(KeyEvent(true, SDLK_RALT, SDL_SCANCODE_RALT));
  Feed(KeyEvent(false, SDLK_LALT, SDL_SCANCODE_LALT));
  EXPECT_TRUE(translator.IsKeyHeld(kVkMenu));
  Feed(KeyEvent(false, SDLK_RALT, SDL_SCANCODE_RALT));
  EXPECT_FALSE(translator.IsKeyHeld(kVkMenu));
  Feed(KeyEvent(true, SDLK_x, SDL_SCANCODE_X));
  EXPECT_TRUE(translator.IsKeyHeld('X'));
  Feed(ButtonEvent(true, SDL_BUTTON_LEFT, 0, 0));
  EXPECT_TRUE(translator.IsKeyHeld(kVkLButton));
  Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_FALSE(translator.IsKeyHeld('X'));
  EXPECT_FALSE(translator.IsKeyHeld(kVkLButton));
}

// Each notch is 120 in wParam's high word, a flipped wheel negates it, a zero move sends nothing,
// and the lParam carries the last pointer position from the motion event.
TEST_F(SdlInputTest, WheelNotchesAre120InTheHighWord) {
  Feed(MotionEvent(30, -4));
  Feed(WheelEvent(1));
  Feed(WheelEvent(-2));
  Feed(WheelEvent(1, true));
  Feed(WheelEvent(0));
  ASSERT_EQ(batch.size(), 4u);
  EXPECT_EQ(At(1).message, kWmMouseWheel);
  EXPECT_EQ(HiWord(At(1).wParam), 120u);
  EXPECT_EQ(LoWord(At(1).wParam), 0u);
  EXPECT_EQ(At(1).lParam, MakeLParam(30, -4));
  EXPECT_EQ(static_cast<int16_t>(HiWord(At(2).wParam)), -240);
  EXPECT_EQ(static_cast<int16_t>(HiWord(At(3).wParam)), -120);
}

// A window close followed by SDL's quit in the same pass gives one WM_CLOSE when both name the
// main window, and two when the close was for the other window.
TEST_F(SdlInputTest, QuitAndCloseAskTheWindowToClose) {
  translator.BeginPass();
  Feed(SDL_Event{SDL_QUIT});
  ASSERT_EQ(batch.size(), 1u);
  EXPECT_EQ(At(0).window, target.main);
  EXPECT_EQ(At(0).message, kWmClose);

  batch.clear();
  translator.BeginPass();
  Feed(WindowEvent(SDL_WINDOWEVENT_CLOSE, 10));
  Feed(SDL_Event{SDL_QUIT});  // SDL's quit for the last window closing
  ASSERT_EQ(batch.size(), 1u);
  EXPECT_EQ(At(0).message, kWmClose);

  batch.clear();
  translator.BeginPass();
  Feed(WindowEvent(SDL_WINDOWEVENT_CLOSE, 11));
  Feed(SDL_Event{SDL_QUIT});
  ASSERT_EQ(batch.size(), 2u);
  EXPECT_EQ(At(0).window, target.other);
  EXPECT_EQ(At(1).window, target.main);
}

// Every focus event for a known window reaches ChangeActivation, four calls, but only the two that
// change the state produce WM_ACTIVATE; id 99 resolves to null and reaches neither.
TEST_F(SdlInputTest, FocusChangesActivateOnce) {
  Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, 99));  // no such window
  ASSERT_EQ(Messages(), (std::vector<uint32_t>{kWmActivate, kWmActivate}));
  EXPECT_EQ(At(0).wParam, kWaActive);
  EXPECT_EQ(At(1).wParam, kWaInactive);
  EXPECT_EQ(target.activations.size(), 4u);
}

// Id 77 resolves to null, so key, button and text events for it all produce no message.
TEST_F(SdlInputTest, EventsForUnknownWindowsAreDropped) {
  Feed(KeyEvent(true, SDLK_a, SDL_SCANCODE_A, 0, 77));
  Feed(ButtonEvent(true, SDL_BUTTON_LEFT, 0, 0, 77));
  Feed(TextEvent("q", 77));
  EXPECT_TRUE(batch.empty());
}

// After Reset the second press is not paired with the first; the motion still shows the left
// button held from that press, and a second Reset clears it and puts the last pointer back at 0.
TEST_F(SdlInputTest, ResetForgetsHeldButtonsAndClicks) {
  Feed(ButtonEvent(true, SDL_BUTTON_LEFT, 2, 2));
  translator.Reset();
  Feed(ButtonEvent(true, SDL_BUTTON_LEFT, 2, 2));
  Feed(MotionEvent(3, 3));
  ASSERT_EQ(batch.size(), 3u);
  EXPECT_EQ(At(1).message, kWmLButtonDown);
  EXPECT_EQ(At(2).wParam, kMkLButton);
  translator.Reset();
  EXPECT_FALSE(translator.IsKeyHeld(kVkLButton));
  EXPECT_EQ(translator.LastPointer().x, 0);
}

// A 1024 x 768 back buffer shown in a 1920 x 1080 window.
class ScaledTarget : public FakeTarget {
 public:
  // The expectations below imply the picture is scaled by 1080 / 768 = 1.40625 to 1440 wide, with
  // 240-pixel bars on either side.
  PictureFit fit = FitPicture(1024, 768, 1920, 1080);
  Point ToBuffer(Window*, int32_t x, int32_t y) override {
    Point p;
    fit.WindowToBuffer(x, y, &p.x, &p.y);
    return p;
  }
};

// Worked rows: x 240 is the bar's inner edge and maps to 0; 1679 gives 1439 / 1.40625 = 1023.3,
// kept as 1023; 960, 540 maps to 512, 384; points in a bar or past the picture land on its edge,
// as x 100 and 1900 show.
TEST(SdlInputScaled, PointerMessagesCarryBackBufferPoints) {
  struct Row {
    bool motion;
    int x, y;
    uint32_t message;
    int bx, by;
  };
  const Row rows[] = {
      {true, 240, 0, kWmMouseMove, 0, 0},
      {true, 1679, 1079, kWmMouseMove, 1023, 767},
      {false, 100, 500, kWmLButtonDown, 0, 355},   // a click in the left bar lands on the edge
      {false, 960, 540, kWmLButtonDown, 512, 384},
      {false, 1900, 20, kWmLButtonDown, 1023, 14},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "(" << r.x << ", " << r.y << ")");
    // A fresh target and translator for each row keep one row's held button or pointer from
    // affecting the next.
    ScaledTarget target;
    SdlInputTranslator translator{target};
    std::vector<QueuedMessage> batch;
    translator.Translate(r.motion ? MotionEvent(r.x, r.y) : ButtonEvent(true, SDL_BUTTON_LEFT, r.x, r.y), 5000, &batch);
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(batch[0].msg.message, r.message);
    EXPECT_EQ(SignedLoWord(batch[0].msg.lParam), r.bx);
    EXPECT_EQ(SignedHiWord(batch[0].msg.lParam), r.by);
    EXPECT_EQ(translator.LastPointer().x, r.bx);
    EXPECT_EQ(translator.LastPointer().y, r.by);
  }
}

}  // namespace
}  // namespace plat::detail
