/*
 * Tests the window layer, which offers a Windows-style message API on SDL: window classes with a
 * procedure, posted and sent messages, translation and dispatch. The WindowTest fixture forces
 * SDL's offscreen driver unless one is set, then clears classes and the message queue. It
 * registers two classes whose procedure, RecordingProc, logs each handled message into Received()
 * before passing it to DefaultWindowProc. Most tests push raw SDL events from the test helpers and
 * read them back with GetWindowMessage or Drain, checking kind, parameters and target. TearDown
 * destroys every window Make created and resets the shared state, so no test leaks into the next.
 */
#include "platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/sdl_event_test_support.h"
#include "platform/sdl_window_internal.h"

namespace plat {
namespace {

using namespace plat::testing;

// A function-local static, so the log exists before any procedure runs and lasts across tests;
// SetUp clears it.
std::vector<Message>& Received() {
  static std::vector<Message> seen;
  return seen;
}

LResult RecordingProc(Window* window, uint32_t message, WParam wParam, LParam lParam) {
  // The message is logged before delegating, so the log keeps the true order even when the default
  // procedure sends further messages, as when close leads to destroy.
  Received().push_back(Message{window, message, wParam, lParam, 0});
  return DefaultWindowProc(window, message, wParam, lParam);
}

int g_destroyAgainCount = 0;
// The procedure calls DestroyAppWindow again from inside its own destroy message. The counter
// shows whether that re-entry produces a second destroy.
LResult DestroyAgainProc(Window* window, uint32_t message, WParam wParam, LParam lParam) {
  if (message == kWmDestroy) {
    ++g_destroyAgainCount;
    DestroyAppWindow(window);
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

std::vector<uint32_t> MessagesOf(const std::vector<Message>& list) {
  std::vector<uint32_t> out;
  for (const Message& m : list) out.push_back(m.message);
  return out;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final 0 leaves an existing SDL_VIDEODRIVER value in place, so a real driver can still be
    // chosen from the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // headless unless told otherwise
    // Classes and queued messages are cleared first, so both registrations start from nothing and
    // no message from an earlier test can be read.
    UnregisterAllWindowClasses();
    ResetMessageQueue();
    // TestClass asks for double clicks through kCsDblClks. PlainClass has no style flags, which
    // the double-click test relies on.
    ASSERT_TRUE(RegisterWindowClass(WindowClass{"TestClass", kCsDblClks | kCsOwnDc, &RecordingProc, 104}));
    ASSERT_TRUE(RegisterWindowClass(WindowClass{"PlainClass", 0, &RecordingProc, 0}));
    Received().clear();
  }

  void TearDown() override {
    // Windows a test already destroyed are destroyed again here;
    // DestroyingAgainWhileDestroyingSendsOneDestroy shows a repeated destroy adds no message.
    for (Window* w : made_) DestroyAppWindow(w);
    ResetMessageQueue();
    UnregisterAllWindowClasses();
  }

  Window* Make(uint32_t style, const char* cls = "TestClass", int width = 320, int height = 200) {
    // Every window gets the same two extended styles and sits at the origin. Only a window that
    // was actually created is tracked for TearDown.
    Window* w = CreateAppWindow(cls, "test", kWsExTopmost | kWsExAppWindow, style, 0, 0, width, height);
    if (w != nullptr) made_.push_back(w);
    return w;
  }

  // Pushes an event for the window as SDL would deliver it.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

  // The SDL window id lets a pushed event name the window it is meant for.
  static uint32_t IdOf(Window* w) { return SDL_GetWindowID(NativeSdlWindow(w)); }

  // Every message waiting now, removed.
  static std::vector<Message> Drain() {
    std::vector<Message> out;
    Message m;
    while (out.size() < 100 && PeekWindowMessage(&m, true)) out.push_back(m);
    return out;
  }

  std::vector<Window*> made_;
};

TEST_F(WindowTest, VisibleWindowIsActivatedAndClosesThroughItsProcedure) {
  Window* w = Make(kWsPopup | kWsVisible);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  EXPECT_TRUE(IsWindowValid(w));
  EXPECT_NE(NativeSdlWindow(w), nullptr);
  // Activated during creation, before CreateAppWindow returned.
  ASSERT_EQ(Received().size(), 1u);
  EXPECT_EQ(Received()[0].window, w);
  EXPECT_EQ(Received()[0].message, kWmActivate);
  // The activation state travels in the low word of wParam.
  EXPECT_EQ(LoWord(Received()[0].wParam), kWaActive);
  EXPECT_TRUE(IsWindowActive(w));

  Received().clear();
  ASSERT_TRUE(PostWindowMessage(w, kWmClose, 0, 0));
  Message m;
  ASSERT_TRUE(GetWindowMessage(&m));
  EXPECT_EQ(m.message, kWmClose);
  // A close is not a key message, so translation has nothing to add and returns false.
  EXPECT_FALSE(TranslateWindowMessage(m));
  // Dispatch runs RecordingProc. Its default handling of close destroys the window, so the log
  // holds close and then destroy.
  DispatchWindowMessage(m);
  EXPECT_EQ(MessagesOf(Received()), (std::vector<uint32_t>{kWmClose, kWmDestroy}));
  EXPECT_FALSE(IsWindowValid(w));
  EXPECT_FALSE(IsWindowActive(w));
  EXPECT_EQ(NativeSdlWindow(w), nullptr);
  // Posting to a destroyed window fails, so a stale pointer cannot queue more messages.
  EXPECT_FALSE(PostWindowMessage(w, kWmApp, 0, 0));
}

TEST_F(WindowTest, HiddenWindowIsActivatedWhenFirstShown) {
  Window* w = Make(kWsPopup);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  EXPECT_TRUE(Received().empty());
  EXPECT_FALSE(IsWindowActive(w));
  ShowAppWindow(w, true);
  // The second show of an already visible window sends no second activation; hiding it then sends
  // the inactive one.
  ShowAppWindow(w, true);
  ASSERT_EQ(MessagesOf(Received()), (std::vector<uint32_t>{kWmActivate}));
  EXPECT_EQ(Received()[0].wParam, kWaActive);
  ShowAppWindow(w, false);
  ASSERT_EQ(Received().size(), 2u);
  EXPECT_EQ(Received()[1].wParam, kWaInactive);
}

TEST_F(WindowTest, ClientRectIsTheAskedSize) {
  Window* popup = Make(kWsPopup, "TestClass", 320, 200);
  ASSERT_NE(popup, nullptr) << SDL_GetError();
  // The client rect starts at 0,0 and measures the requested width and height, for a borderless
  // popup and for a framed window alike.
  Rect r = GetClientRect(popup);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 320);
  EXPECT_EQ(r.bottom, 200);
  Window* framed = Make(kWsOverlappedWindow, "TestClass", 640, 480);
  ASSERT_NE(framed, nullptr);
  r = GetClientRect(framed);
  EXPECT_EQ(r.right, 640);
  EXPECT_EQ(r.bottom, 480);
  EXPECT_FALSE(IsWindowMinimised(framed));
}

TEST_F(WindowTest, ClassesMustBeNamedOnceWithAProcedure) {
  // A second registration of a taken name fails, as does a class without a procedure.
  EXPECT_FALSE(RegisterWindowClass(WindowClass{"TestClass", 0, &RecordingProc, 0}));
  EXPECT_FALSE(RegisterWindowClass(WindowClass{"NoProc", 0, nullptr, 0}));
  // Creating from an unknown or refused class returns null, which Make does not track.
  EXPECT_EQ(Make(kWsPopup, "NoSuchClass"), nullptr);
  EXPECT_EQ(Make(kWsPopup, "NoProc"), nullptr);
}

TEST_F(WindowTest, DefaultProcedureAnswers) {
  Window* w = Make(kWsPopup);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  // DefaultWindowProc answers a hit test with kHtClient, a paint with 0, and a maximize system
  // command with 0 while the window stays.
  EXPECT_EQ(SendWindowMessage(w, kWmNcHitTest, 0, 0), kHtClient);
  EXPECT_EQ(SendWindowMessage(w, kWmPaint, 0, 0), 0);
  EXPECT_EQ(SendWindowMessage(w, kWmSysCommand, kScMaximize, 0), 0);
  EXPECT_TRUE(IsWindowValid(w));
  Received().clear();
  // An extra low bit set beside kScClose still counts as close. The default procedure sends close,
  // whose own default then destroys the window.
  SendWindowMessage(w, kWmSysCommand, kScClose | 0x2, 0);
  EXPECT_EQ(MessagesOf(Received()), (std::vector<uint32_t>{kWmSysCommand, kWmClose, kWmDestroy}));
  EXPECT_FALSE(IsWindowValid(w));
  // A send to a destroyed window returns 0 rather than the kHtClient it got before.
  EXPECT_EQ(SendWindowMessage(w, kWmNcHitTest, 0, 0), 0);
}

TEST_F(WindowTest, DestroyingAgainWhileDestroyingSendsOneDestroy) {
  ASSERT_TRUE(RegisterWindowClass(WindowClass{"Again", 0, &DestroyAgainProc, 0}));
  g_destroyAgainCount = 0;
  Window* w = Make(kWsPopup, "Again");
  ASSERT_NE(w, nullptr) << SDL_GetError();
  // The first call runs DestroyAgainProc, which destroys again from inside its own destroy
  // message. Neither that nested call nor the explicit second one adds a destroy message, so the
  // count stays 1.
  DestroyAppWindow(w);
  DestroyAppWindow(w);
  EXPECT_EQ(g_destroyAgainCount, 1);
  EXPECT_FALSE(IsWindowValid(w));
}

TEST_F(WindowTest, SdlQuitAsksTheMainWindowToClose) {
  Window* w = Make(kWsPopup | kWsVisible);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  // SDL_QUIT names no window, so it becomes a close aimed at the main window, the only one here.
  Push(SDL_Event{SDL_QUIT});
  Message m;
  ASSERT_TRUE(GetWindowMessage(&m));
  EXPECT_EQ(m.message, kWmClose);
  EXPECT_EQ(m.window, w);
  // A window close event carries its id and also becomes a close, which dispatch turns into close
  // and then destroy.
  Push(WindowEvent(SDL_WINDOWEVENT_CLOSE, IdOf(w)));
  ASSERT_TRUE(GetWindowMessage(&m));
  EXPECT_EQ(m.message, kWmClose);
  Received().clear();
  DispatchWindowMessage(m);
  EXPECT_EQ(MessagesOf(Received()), (std::vector<uint32_t>{kWmClose, kWmDestroy}));
}

TEST_F(WindowTest, KeyDownTranslatesToItsCharacterBeforeLaterInput) {
  Window* w = Make(kWsPopup | kWsVisible);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  // Key down, its text, then key up are queued together. The character must come out between the
  // two key messages, not after the key up.
  Push(KeyEvent(true, SDLK_a, SDL_SCANCODE_A, 0, IdOf(w)));
  Push(TextEvent("a", IdOf(w)));
  Push(KeyEvent(false, SDLK_a, SDL_SCANCODE_A, 0, IdOf(w)));
  Message m;
  ASSERT_TRUE(GetWindowMessage(&m));
  EXPECT_EQ(m.window, w);
  EXPECT_EQ(m.message, kWmKeyDown);
  EXPECT_EQ(m.wParam, 0x41u);
  EXPECT_EQ(m.lParam, 0x001E0001 | kKeyModifiersCarried);
  // Translating the key down returns true and queues the character from the text event, which
  // GetWindowMessage returns ahead of the key up.
  EXPECT_TRUE(TranslateWindowMessage(m));
  ASSERT_TRUE(GetWindowMessage(&m));
  EXPECT_EQ(m.message, kWmChar);
  EXPECT_EQ(m.wParam, static_cast<WParam>('a'));
  EXPECT_EQ(m.window, w);
  ASSERT_TRUE(GetWindowMessage(&m));
  EXPECT_EQ(m.message, kWmKeyUp);
  EXPECT_FALSE(TranslateWindowMessage(m));
  EXPECT_TRUE(Drain().empty());
}

TEST_F(WindowTest, TypedTextBecomesWindows1252Characters) {
  Window* w = Make(kWsPopup | kWsVisible);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  Push(KeyEvent(true, SDLK_e, SDL_SCANCODE_2, 0, IdOf(w)));
  Push(TextEvent("\xC3\xA9", IdOf(w)));  // é
  Message m;
  ASSERT_TRUE(GetWindowMessage(&m));
  ASSERT_EQ(m.message, kWmKeyDown);
  ASSERT_TRUE(TranslateWindowMessage(m));
  // Translating it again types nothing more.
  EXPECT_FALSE(TranslateWindowMessage(m));
  ASSERT_TRUE(GetWindowMessage(&m));
  EXPECT_EQ(m.message, kWmChar);
  // wParam holds one Windows-1252 character code, not the UTF-8 bytes that were pushed.
  EXPECT_EQ(m.wParam, 0xE9u);

  Push(TextEvent("\xE2\x82\xAC", IdOf(w)));  // € with no key-down (an input method)
  ASSERT_TRUE(GetWindowMessage(&m));
  EXPECT_EQ(m.message, kWmChar);
  // A text event with no key down before it still becomes a character message on its own.
  EXPECT_EQ(m.wParam, 0x80u);
  EXPECT_TRUE(Drain().empty());
}

TEST_F(WindowTest, ControlKeysTranslateToTheirCharacters) {
  Window* w = Make(kWsPopup);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  // Backspace, tab, return and escape key downs translate to their control-character codes. Each
  // keeps the lParam of 1 it was posted with.
  const std::pair<uint32_t, WParam> keys[] = {{kVkBack, 8}, {kVkTab, 9}, {kVkReturn, 13}, {kVkEscape, 27}};
  for (auto [vk, ch] : keys) {
    ASSERT_TRUE(PostWindowMessage(w, kWmKeyDown, vk, 1));
    Message m;
    ASSERT_TRUE(GetWindowMessage(&m));
    ASSERT_TRUE(TranslateWindowMessage(m));
    ASSERT_TRUE(GetWindowMessage(&m));
    EXPECT_EQ(m.message, kWmChar);
    EXPECT_EQ(m.wParam, ch);
    EXPECT_EQ(m.lParam, 1);
  }
  // An ordinary letter key, posted with no SDL text event, translates to nothing and queues no
  // character.
  ASSERT_TRUE(PostWindowMessage(w, kWmKeyDown, 'B', 1));
  Message m;
  ASSERT_TRUE(GetWindowMessage(&m));
  EXPECT_FALSE(TranslateWindowMessage(m));
  EXPECT_TRUE(Drain().empty());
}

TEST_F(WindowTest, SecondQuickClickIsADoubleClickForAClassThatAsks) {
  Window* w = Make(kWsPopup | kWsVisible);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  // The negative x checks that coordinates are packed as signed values. The second press lands
  // within a few pixels and straight after, so it is reported as a double click.
  Push(ButtonEvent(true, SDL_BUTTON_LEFT, -12, 40, IdOf(w)));
  Push(ButtonEvent(false, SDL_BUTTON_LEFT, -12, 40, IdOf(w)));
  Push(ButtonEvent(true, SDL_BUTTON_LEFT, -10, 41, IdOf(w)));
  Push(ButtonEvent(false, SDL_BUTTON_LEFT, -10, 41, IdOf(w)));
  const std::vector<Message> got = Drain();
  ASSERT_EQ(MessagesOf(got),
            (std::vector<uint32_t>{kWmLButtonDown, kWmLButtonUp, kWmLButtonDblClk, kWmLButtonUp}));
  EXPECT_EQ(got[0].wParam, kMkLButton);
  EXPECT_EQ(SignedLoWord(got[0].lParam), -12);
  EXPECT_EQ(SignedHiWord(got[0].lParam), 40);
  EXPECT_EQ(got[1].wParam, 0u);
  EXPECT_EQ(got[2].wParam, kMkLButton);
  EXPECT_EQ(got[2].lParam, MakeLParam(-10, 41));
  EXPECT_EQ(got[2].window, w);

  // PlainClass lacks kCsDblClks, so two presses at one spot stay two plain button downs.
  Window* plain = Make(kWsPopup, "PlainClass");
  ASSERT_NE(plain, nullptr);
  Push(ButtonEvent(true, SDL_BUTTON_LEFT, 1, 1, IdOf(plain)));
  Push(ButtonEvent(true, SDL_BUTTON_LEFT, 1, 1, IdOf(plain)));
  const std::vector<Message> single = Drain();
  ASSERT_EQ(MessagesOf(single), (std::vector<uint32_t>{kWmLButtonDown, kWmLButtonDown}));
  EXPECT_EQ(single[1].window, plain);
}

TEST_F(WindowTest, WheelAndExtraButtons) {
  Window* w = Make(kWsPopup | kWsVisible);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  // The motion sets the cursor position, which the wheel message then carries in its lParam.
  Push(MotionEvent(200, 150, IdOf(w)));
  Push(WheelEvent(1, false, IdOf(w)));
  Push(ButtonEvent(true, SDL_BUTTON_X2, 200, 150, IdOf(w)));
  const std::vector<Message> got = Drain();
  ASSERT_EQ(MessagesOf(got), (std::vector<uint32_t>{kWmMouseMove, kWmMouseWheel, kWmXButtonDown}));
  EXPECT_EQ(got[0].lParam, MakeLParam(200, 150));
  EXPECT_EQ(HiWord(got[1].wParam), 120u);
  EXPECT_EQ(got[1].lParam, MakeLParam(200, 150));
  // The X button message puts the button number in the high word of wParam and the held-button
  // flags in the low word. The same event also marks the button as held in key state.
  EXPECT_EQ(HiWord(got[2].wParam), kXButton2);
  EXPECT_EQ(LoWord(got[2].wParam), kMkXButton2);
  EXPECT_TRUE(IsKeyHeld(kVkXButton2));
  const Point at = GetCursorPosition(w);
  EXPECT_EQ(at.x, 200);
  EXPECT_EQ(at.y, 150);
}

TEST_F(WindowTest, FocusChangesBecomeActivationOnce) {
  Window* w = Make(kWsPopup | kWsVisible);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  Received().clear();
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, IdOf(w)));  // already active from creation
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, IdOf(w)));
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, IdOf(w)));
  // The gain on an already active window and the repeated loss are dropped, leaving a single
  // inactive activation.
  std::vector<Message> got = Drain();
  ASSERT_EQ(MessagesOf(got), (std::vector<uint32_t>{kWmActivate}));
  EXPECT_EQ(got[0].wParam, kWaInactive);
  EXPECT_FALSE(IsWindowActive(w));
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, IdOf(w)));
  got = Drain();
  ASSERT_EQ(MessagesOf(got), (std::vector<uint32_t>{kWmActivate}));
  EXPECT_EQ(got[0].wParam, kWaActive);
  EXPECT_TRUE(IsWindowActive(w));
  // The queued activation reaches the procedure through dispatch like any other message.
  DispatchWindowMessage(got[0]);
  ASSERT_EQ(Received().size(), 1u);
  EXPECT_EQ(Received()[0].message, kWmActivate);
}

TEST_F(WindowTest, ShiftHeldShowsInMouseFlagsAndKeyState) {
  Window* w = Make(kWsPopup | kWsVisible);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  // The shift key down updates key state, so the right-button message's flags carry kMkShift
  // beside kMkRButton.
  Push(KeyEvent(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0, IdOf(w)));
  Push(ButtonEvent(true, SDL_BUTTON_RIGHT, 3, 4, IdOf(w)));
  const std::vector<Message> got = Drain();
  ASSERT_EQ(MessagesOf(got), (std::vector<uint32_t>{kWmKeyDown, kWmRButtonDown}));
  EXPECT_EQ(got[0].wParam, kVkShift);
  EXPECT_EQ(got[1].wParam, kMkRButton | kMkShift);
  EXPECT_TRUE(IsKeyHeld(kVkShift));
  EXPECT_TRUE(IsKeyHeld(kVkRButton));
  EXPECT_FALSE(IsKeyHeld(kVkControl));
}

TEST_F(WindowTest, InputWithoutAWindowIsNotRead) {
  Window* w = Make(kWsPopup);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  DestroyAppWindow(w);
  Push(SDL_Event{SDL_QUIT});
  Message m;
  // With its only window destroyed, peeking reads nothing even though SDL_QUIT is pending.
  EXPECT_FALSE(PeekWindowMessage(&m, true));
  // The event waits in SDL for a window to read it.
  EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 1);
}

TEST_F(WindowTest, OnlyTheWindowsThreadReadsInput) {
  Window* w = Make(kWsPopup | kWsVisible);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  Push(SDL_Event{SDL_QUIT});
  bool seenElsewhere = true;
  // Peeking from a thread that did not create the window returns nothing and leaves the quit event
  // for the owning thread.
  std::thread([&] {
    Message m;
    seenElsewhere = PeekWindowMessage(&m, true);
  }).join();
  EXPECT_FALSE(seenElsewhere);
  Message m;
  ASSERT_TRUE(PeekWindowMessage(&m, true));
  EXPECT_EQ(m.message, kWmClose);
}

TEST_F(WindowTest, CursorsByNameAndPointerVisibility) {
  // Cursor names must match as given: IDC_ARROWN resolves, but IDC_ARROW and null do not. Loading
  // a name twice returns the same pointer.
  void* arrow = LoadAppCursor("IDC_ARROWN");
  void* busy = LoadAppCursor("IDC_BUSYN");
  void* target = LoadAppCursor("IDC_TARGET");
  void* blank = LoadAppCursor("IDC_BLANK");
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(busy, nullptr);
  ASSERT_NE(target, nullptr);
  ASSERT_NE(blank, nullptr);
  EXPECT_NE(arrow, busy);
  EXPECT_NE(busy, target);
  EXPECT_NE(target, blank);
  EXPECT_NE(arrow, blank);
  EXPECT_EQ(LoadAppCursor("IDC_ARROWN"), arrow);
  EXPECT_EQ(LoadAppCursor("IDC_ARROW"), nullptr);
  EXPECT_EQ(LoadAppCursor(nullptr), nullptr);

  Window* w = Make(kWsPopup | kWsVisible);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  // A null cursor hides the SDL pointer and a loaded one shows it again; ShowSystemCursor switches
  // visibility directly.
  SetAppCursor(nullptr);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  SetAppCursor(busy);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  ShowSystemCursor(false);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  ShowSystemCursor(true);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  SetAppCursor(blank);
  FreeAppCursors();
  SetAppCursor(arrow);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  FreeAppCursors();
}

TEST_F(WindowTest, PointerHelpersAcceptAnyHandle) {
  Window* w = Make(kWsPopup | kWsVisible);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  const Rect area{10, 10, 100, 80};
  // A null rect releases the clip set by the call before it.
  ClipCursorToRect(w, &area);
  ClipCursorToRect(w, nullptr);
  SetCaptureAndFocus(w);
  SetCursorPosition(w, 33, 44);
  Point at = GetCursorPosition(w);
  EXPECT_EQ(at.x, 33);
  EXPECT_EQ(at.y, 44);
  // Stale and null handles are ignored.
  DestroyAppWindow(w);
  ClipCursorToRect(w, &area);
  SetCaptureAndFocus(w);
  SetCursorPosition(nullptr, 1, 1);
  ShowAppWindow(w, true);
  MaximiseWindow(w);
  SetWindowBounds(w, 0, 0, 10, 10);
  // A destroyed window's client rect reads as empty, with a right edge of 0.
  EXPECT_EQ(GetClientRect(w).right, 0);
  EXPECT_EQ(DoubleClickTimeMs(), 250u);  // the controls' press deadline too
}

}  // namespace
}  // namespace plat
