/*
 * Builds SDL_Event values by hand, zero-filled and with only the fields the input translator reads
 * set, so tests can feed key, text, button, motion, wheel and window events without a live SDL
 * video system.
 */
#pragma once
// For the platform's tests: SDL's input events as SDL delivers them, for
// window 10 unless another window's id is given.
#include <SDL.h>

#include <cstdint>
#include <cstring>

namespace plat::testing {

inline SDL_Event KeyEvent(bool down, SDL_Keycode sym, SDL_Scancode scan, uint8_t repeat = 0, uint32_t windowId = 10) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = windowId;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = scan;
  return e;
}

// The event starts zeroed and strncpy copies at most one byte less than the buffer, so text too
// long for it is cut and still ends in a zero byte.
inline SDL_Event TextEvent(const char* utf8, uint32_t windowId = 10) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = windowId;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

inline SDL_Event ButtonEvent(bool down, uint8_t button, int x, int y, uint32_t windowId = 10) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = windowId;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

inline SDL_Event MotionEvent(int x, int y, uint32_t windowId = 10) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = windowId;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Only the wheel's y and direction are set; a flipped wheel reports its y with the opposite
// meaning.
inline SDL_Event WheelEvent(int y, bool flipped = false, uint32_t windowId = 10) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = windowId;
  e.wheel.y = y;
  e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  return e;
}

inline SDL_Event WindowEvent(uint8_t what, uint32_t windowId = 10) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = windowId;
  e.window.event = what;
  return e;
}

}  // namespace plat::testing
