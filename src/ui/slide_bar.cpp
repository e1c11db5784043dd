/*
 * Implements a slide bar whose position runs from 0 to kSliderRange (10000), with free helpers
 * that map integer or float values onto that range. A value passes through an optional exponent
 * root and is scaled against the stored maximum, which is rooted the same way, and the reverse
 * reads raise the result back to the power. Input moves the position by pointer drag, arrow keys
 * and the wheel, with notches, Shift and Alt changing the step, and each move reports to the owner
 * screen through NotifyBarChange. Draw paints a halved trough, an optional darker marker, then
 * either a fill up to the position or a thumb.
 */
#include "ui/slide_bar.h"

#include <algorithm>
#include <cmath>

#include "app/app_object.h"
#include "app/game_math.h"
#include "app/gfx/cursor.h"
#include "app/gfx/renderer.h"
#include "app/gfx/sprite_batch.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "ui/control_focus.h"
#include "ui/control_frame.h"
#include "ui/screen.h"

// A replaceable key-state hook: every Shift and Alt check here goes through it, and the tests swap
// in their own set of held keys.
bool (*g_uiKeyHeld)(uint32_t) = plat::IsKeyHeld;

namespace {

constexpr uint32_t kBarFill = 0xFF8C8C8Cu;
constexpr uint32_t kBarOutline = 0xFF4B964Bu;
// The position a double click uses when no default is set; divided by the notch count it is also
// half a notch step in SliderSnapToNotches.
constexpr int32_t kMiddle = 5000;
constexpr int32_t kStep = 100;
constexpr int32_t kFineStep = 10;
constexpr int32_t kShiftFactor = 10;
constexpr int32_t kShiftSnap = 1000;
constexpr int32_t kRedFrom = 175;  // past this the other channels fade

ControlInit WithSlideBarLook(ControlInit init) {
  init.kind = kKindSlideBar;
  init.fillNormal = init.fillSelected = kBarFill;
  init.outlineColour = kBarOutline;
  return init;
}

// The largest r with r^k <= v, for v >= 0 and k >= 1: exact, where the
// float root of a perfect power can land just below it.
int64_t IntegerRoot(int64_t v, int k) {
  if (v <= 0) return 0;
  if (k <= 1) return v;
  auto powAtMost = [&](int64_t r) {  // r^k <= v, without overflow
    int64_t p = 1;
    for (int i = 0; i < k; ++i) {
      // Compares against v / r before multiplying so r^k never overflows; r is at least 1 here, so
      // the division is defined.
      if (p > v / r) return false;
      p *= r;
    }
    return p <= v;
  };
  // Example: for v = 1000000000 and k = 3 the float root may truncate to 999; the upward loop then
  // finds 1000^3 <= v and returns 1000.
  int64_t r = static_cast<int64_t>(std::pow(static_cast<double>(v), 1.0 / k));
  r = std::max<int64_t>(r, 1);
  while (r > 1 && !powAtMost(r)) --r;
  while (powAtMost(r + 1)) ++r;
  return r;
}

// w^k saturated to the int32 range.
int32_t IntegerPower(int64_t w, int k) {
  int64_t p = 1;
  for (int i = 0; i < k; ++i) {
    p *= w;
    // Stops as soon as the partial product passes INT32_MAX, so it neither wraps nor keeps
    // growing.
    if (p > INT32_MAX) return INT32_MAX;
  }
  return static_cast<int32_t>(p);
}

// A float maximum or value that cannot scale a bar (zero, negative, NaN)
// reads as none.
bool Usable(float v) { return v > 0.0f && std::isfinite(v); }

// An exponent of 0 means no root at all.
float Root(float v, uint16_t k) { return k ? GamePow(v, 1.0f / static_cast<float>(k)) : v; }

int32_t PositionOfFloatRoot(float root, float maximum) {
  if (!Usable(root) || !Usable(maximum)) return 0;
  const float scaled = root * static_cast<float>(kSliderRange) / maximum;
  // Catches scaled values at or past the end, including infinity from a tiny maximum, and maps
  // them to the full range.
  if (!(scaled < static_cast<float>(kSliderRange))) return kSliderRange;
  // Truncates then adds one, as the integer path does: a root of 1 against a maximum of 4 scales
  // to 2500 and is stored as 2501.
  return SliderClamp(static_cast<int64_t>(scaled) + 1);
}

void NotifyBarChange(Control* bar) {
  if (bar->owner) bar->owner->OnControlChange(bar, bar->id);
}

// The bar's long side and cross side in pixels.
void Extent(const plat::Rect& r, bool vertical, int32_t& along, int32_t& across) {
  along = vertical ? r.bottom - r.top : r.right - r.left;
  across = vertical ? r.right - r.left : r.bottom - r.top;
}

}  // namespace

SlideBarControl::SlideBarControl(const ControlInit& init, const SlideBarInit& bar)
    : Control(WithSlideBarLook(init)), position(bar.position), lowMark(bar.lowMark), highMark(bar.highMark) {}

int32_t SliderClamp(int64_t p) { return static_cast<int32_t>(std::clamp<int64_t>(p, 0, kSliderRange)); }

int32_t SliderSnapToNotches(int32_t p, uint16_t notches) {
  if (!notches) return p;
  // step is the width of one notch in positions; more notches than kSliderRange make it 0 and
  // leave p only clamped.
  const int32_t step = kSliderRange / notches;
  if (step <= 0) return SliderClamp(p);
  // Adds half a step to round to the nearest notch, then lands one past it. With 4 notches, step
  // 2500: 2400 becomes 3650 / 2500 = 1, so 2501; 9000 rounds to 4 steps, 10001, clamped to 10000.
  return SliderClamp(int64_t{(p + kMiddle / notches) / step} * step + 1);
}

uint32_t SliderColour(uint32_t fill, int32_t position, int32_t lowMark, int32_t highMark) {
  int32_t red = (fill >> 16) & 0xFF, green = (fill >> 8) & 0xFF, blue = fill & 0xFF;
  // Red grows in proportion to how far the position lies below lowMark or above highMark; a mark
  // of 0, or a high mark at the range end, turns that side off.
  if (lowMark > 0 && position < lowMark) red += (lowMark - position) * 255 / lowMark;
  if (highMark > 0 && highMark < kSliderRange && position > highMark)
    red += (position - highMark) * 255 / (kSliderRange - highMark);
  // Red past 175 takes the same amount from green and blue. Example: fill 0x8C8C8C, lowMark 2000,
  // position 1000 gives red 140 + 127 = 267, green and blue 140 - 92 = 48, red capped at 255:
  // 0xFFFF3030.
  if (red > kRedFrom) {
    green = std::max(0, green - (red - kRedFrom));
    blue = std::max(0, blue - (red - kRedFrom));
  }
  red = std::min(red, 255);
  return (fill & 0xFF000000u) | static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 |
         static_cast<uint32_t>(blue);
}

// Notifies before invalidating; an unchanged position after clamping neither notifies nor redraws.
void SlideBarControl::MoveTo(int32_t p) {
  p = SliderClamp(p);
  if (p == position) return;
  position = static_cast<uint16_t>(p);
  NotifyBarChange(this);
  Invalidate();
}

void SlideBarControl::SetSelected(int32_t p) {
  // The remembered position is taken before the early return, so even a call that changes nothing
  // moves the point Backspace returns to.
  rememberedPosition = position;
  p = SliderClamp(p);
  if (p == position) return;
  position = static_cast<uint16_t>(p);
  Invalidate();
  NotifyBarChange(this);
}

void SlideBarControl::ToggleSelected() {
  // SetSelected stores the current position as the remembered one, so two toggles in a row come
  // back to the start.
  if (position != rememberedPosition) SetSelected(rememberedPosition);
}

void SlideBarControl::TrackPointer(int32_t x, int32_t y) {
  const plat::Rect r = ControlAbsoluteRect(this);
  const bool vertical = flags & kSlideVertical;
  int32_t along, across;
  Extent(r, vertical, along, across);
  // The end zones are a third of the cross side. Example: 130 x 30 at x 0 gives zone 10, track 110
  // and start 0 + 10 - 2 = 8, so x = 63 maps to 55 * 10000 / 110 = 5000.
  const int32_t zone = across / 3;
  const int32_t track = along - 2 * zone;
  // A bar too short for its end zones ignores the pointer.
  if (track <= 0) return;
  const int32_t start = (vertical ? r.top : r.left) + zone - zone / 4;
  const int32_t offset = std::clamp((vertical ? y : x) - start, 0, track);
  int32_t p = static_cast<int32_t>(int64_t{offset} * kSliderRange / track);
  if (flags & kSlideReversed) p = kSliderRange - p;
  // Shift rounds to the nearest 1000 before any notch snap.
  if (g_uiKeyHeld(plat::kVkShift)) p = (p + kShiftSnap / 2) / kShiftSnap * kShiftSnap;
  MoveTo(SliderSnapToNotches(p, notches));
}

void SlideBarControl::MoveBySteps(int32_t steps, bool shift, bool snap) {
  // A notched bar steps one notch; otherwise 100, or 10 with Alt held, and Shift multiplies either
  // by ten.
  int64_t step = notches ? kSliderRange / notches : (g_uiKeyHeld(plat::kVkMenu) ? kFineStep : kStep);
  if (shift) step *= kShiftFactor;
  int64_t delta = steps * step;
  // Reversed and vertical each flip the direction, so a bar with both steps as a plain one; on a
  // vertical bar Up (+1) lowers the position by 100.
  if (flags & kSlideReversed) delta = -delta;
  if (flags & kSlideVertical) delta = -delta;
  const int32_t p = SliderClamp(position + delta);
  MoveTo(snap ? SliderSnapToNotches(p, notches) : p);
}

int32_t SlideBarControl::HandleMouse(int32_t message, intptr_t p1, intptr_t p2, intptr_t p3) {
  // Fill bars take no pointer input and report nothing to the owner.
  if (flags & kSlideFill) return 0;
  const auto x = static_cast<int32_t>(p2), y = static_cast<int32_t>(p3);
  switch (static_cast<uint32_t>(message)) {
    case plat::kWmLButtonDown: {
      // On press the owner hears OnCommand before the first tracked move; the cursor is then
      // confined to the bar and hidden while dragging, and release undoes both.
      SetCaptureControl(this, message, p1, p2, p3);
      state |= kStatePressed;
      if (owner) owner->OnCommand(this, id);
      TrackPointer(x, y);
      const plat::Rect r = ControlAbsoluteRect(this);
      plat::ClipCursorToRect(g_platform.mainWindow, &r);
      HideCursor(g_platform);
      break;
    }
    case plat::kWmLButtonUp:
      state &= ~kStatePressed;
      plat::ClipCursorToRect(g_platform.mainWindow, nullptr);
      ShowCurrentCursor(g_platform);
      break;
    case plat::kWmLButtonDblClk:
      // A default of 0 counts as unset and gives kMiddle. The position is set directly, without
      // clamping or notch snapping, and the owner gets both a change and an activation.
      position = static_cast<uint16_t>(defaultPosition ? defaultPosition : kMiddle);
      if (owner) {
        owner->OnControlChange(this, id);
        owner->OnActivate(this, id);
      }
      Invalidate();
      break;
    case plat::kWmRButtonDown:
    case plat::kWmRButtonDblClk:
    case plat::kWmMButtonDown:
    case plat::kWmMButtonDblClk:
      if (g_controls.capture == this) ReleaseCaptureControl(nullptr, message, p1, p2, p3);
      break;
    default:
      break;
  }
  // Every mouse message, handled or not, is passed on to the owner with the control's state in
  // both state slots.
  if (owner) owner->OnControlMessage(state, state, id, message, p1, p2, p3, this, 0);
  return 0;
}

int32_t SlideBarControl::HandleInput(int32_t message, intptr_t p1, intptr_t p2, intptr_t p3) {
  // Returns 0 for a message it used and 1 otherwise.
  if (flags & kSlideFill) return 0;
  const bool shift = g_uiKeyHeld(plat::kVkShift);
  switch (message) {
    case static_cast<int32_t>(plat::kWmMouseMove):
      if (state & kStatePressed) TrackPointer(static_cast<int32_t>(p2), static_cast<int32_t>(p3));
      return 0;
    case static_cast<int32_t>(plat::kWmKeyDown):
      switch (static_cast<uint32_t>(p1)) {
        case plat::kVkLeft:
        case plat::kVkDown: MoveBySteps(-1, shift, true); return 0;
        case plat::kVkRight:
        case plat::kVkUp: MoveBySteps(1, shift, true); return 0;
        default: return 1;
      }
    case static_cast<int32_t>(plat::kWmMouseWheel): {
      // The wheel amount is the signed high word of p1; dividing by kWheelDelta drops partial
      // notches, and wheel steps are not snapped to notches.
      const auto high = static_cast<int16_t>((static_cast<uint64_t>(p1) >> 16) & 0xFFFF);
      MoveBySteps(high / plat::kWheelDelta, shift, false);
      return 0;
    }
    case static_cast<int32_t>(plat::kWmChar):
      // Backspace restores the remembered position unless a drag is in progress; the message is
      // still reported as unused.
      if (p1 == plat::kVkBack && !(state & kStatePressed)) {
        ToggleSelected();
        if (g_controls.capture == this) ReleaseCaptureControl(nullptr, message, p1, p2, p3);
      }
      return 1;
    case kControlEnter:
      if (owner) owner->OnMouseEnter(this, id);
      // The position taken on entry is what Backspace later returns to.
      rememberedPosition = position;
      return 0;
    case kControlLeave:
      // Leaving ends any drag: the cursor is released and restored and the pressed state cleared.
      plat::ClipCursorToRect(g_platform.mainWindow, nullptr);
      RestoreCursor(g_platform);
      state &= ~kStatePressed;
      if (owner) owner->OnMouseLeave(this, id);
      return 0;
    default:
      return 1;
  }
}

int32_t SlideBarControl::Draw(const plat::Rect*) {
  if (!ControlBeginDraw(this)) return 0;
  const plat::Rect r = ControlAbsoluteRect(this);
  const bool vertical = flags & kSlideVertical;
  const bool reversed = flags & kSlideReversed;
  // drawn is the position measured from the bar's visual start, so a reversed bar's thumb runs the
  // other way.
  const int32_t drawn = reversed ? kSliderRange - position : position;
  int32_t along, across;
  Extent(r, vertical, along, across);
  const ControlLookState look = ControlLookOf(this);
  const uint32_t full = SliderColour(look.fill, position, lowMark, highMark);
  // half divides every channel, alpha included, by two unless kSlideFullAlpha keeps the full
  // colour.
  const uint32_t half = (flags & kSlideFullAlpha) ? full : (full >> 1) & 0x7F7F7F7Fu;
  const int32_t base = vertical ? r.top : r.left;
  // A span along the bar, drawn across its whole width.
  auto fill = [&](int32_t from, int32_t to, uint32_t colour, int32_t outlineWidth) {
    if (to <= from) return;
    if (vertical)
      FillRect2D(colour, g_renderer, r.left, base + from, r.right, base + to, 0, look.outline, outlineWidth, 0);
    else
      FillRect2D(colour, g_renderer, base + from, r.top, base + to, r.bottom, 0, look.outline, outlineWidth, 0);
  };
  fill(0, along, half, 0);
  if (rawMarker) {
    // The marker covers rawMarker's share of the bar from the start, or from the far end when
    // reversed, in a colour halved once more but opaque.
    const int32_t mark = static_cast<int32_t>(int64_t{reversed ? kSliderRange - rawMarker : rawMarker} * along /
                                              kSliderRange);
    const uint32_t dark = (half >> 1) & 0x7F7F7F7Fu;
    if (reversed) fill(mark, along, dark | 0xFF000000u, 0);
    else fill(0, mark, dark | 0xFF000000u, 0);
  }
  if (flags & kSlideFill) {
    // A fill bar paints up to the position and has no thumb.
    const int32_t end = static_cast<int32_t>(int64_t{position} * along / kSliderRange);
    if (reversed) fill(along - end, along, full, look.outlineWidth);
    else fill(0, end, full, look.outlineWidth);
    return 0;
  }
  int32_t thumb, from;
  if (flags & kSlidePlain) {
    // A plain bar has no end zones: its thumb is thumbLength's share of the whole length, or a
    // square of the cross side when thumbLength is 0.
    thumb = thumbLength ? static_cast<int32_t>(int64_t{thumbLength} * along / kSliderRange) : across;
    from = static_cast<int32_t>(int64_t{along - thumb} * drawn / kSliderRange);
  } else {
    const int32_t zone = across / 3;
    const int32_t track = along - 2 * zone;
    thumb = thumbLength ? static_cast<int32_t>(int64_t{thumbLength} * track / kSliderRange) : zone;
    // Example: 100 x 30, position 1000, thumbLength 0: zone 10, track 80, thumb 10, from 70 * 1000
    // / 10000 + 5 = 12.
    from = static_cast<int32_t>(int64_t{track - thumb} * drawn / kSliderRange) + zone / 2;
  }
  // At least one pixel of thumb is drawn.
  fill(from, from + std::max(thumb, 1), full, look.outlineWidth);
  return 0;
}

void SliderSetPosition(SlideBarControl* bar, int32_t p) {
  if (!bar) return;
  const auto value = static_cast<uint16_t>(SliderClamp(p));
  // Panels set their bars on every refresh: a bar is drawn again only when
  // it moved.
  if (bar->position == value) return;
  bar->position = value;
  bar->Invalidate();
}

void SliderSetDefault(SlideBarControl* bar, int32_t p) {
  if (!bar) return;
  const auto value = static_cast<uint16_t>(SliderClamp(p));
  // Panels set their bars on every refresh: a bar is drawn again only when
  // it moved.
  if (bar->defaultPosition == value) return;
  bar->defaultPosition = value;
  bar->Invalidate();
}

void SlideBarSetThumbLength(SlideBarControl* bar, int32_t p) {
  if (!bar) return;
  const auto value = static_cast<uint16_t>(SliderClamp(p));
  // Panels set their bars on every refresh: a bar is drawn again only when
  // it moved.
  if (bar->thumbLength == value) return;
  bar->thumbLength = value;
  bar->Invalidate();
}

// Notifies the owner even when the length did not change.
void SliderSetThumbNotify(SlideBarControl* bar, int32_t p) {
  if (!bar) return;
  SlideBarSetThumbLength(bar, p);
  NotifyBarChange(bar);
}

void SliderSetMaxInt(SlideBarControl* bar, int32_t m) {
  if (!bar) return;
  if (m == 0) m = kSliderRange;
  // maximum holds an integer here but a float's bits in SliderSetMaxFloat, so a bar must stay with
  // one family of helpers. A maximum of 0 means the full range; with an exponent the root is
  // stored, so exponent 2 and 10000 store 100.
  bar->maximum = static_cast<uint32_t>(bar->exponent ? static_cast<int32_t>(IntegerRoot(m, bar->exponent)) : m);
}

void SliderSetMaxFloat(SlideBarControl* bar, float m) {
  if (!bar) return;
  // Zero, negative and NaN maxima become 1.0; with exponent 2 a maximum of 4 is stored as 2.
  if (!Usable(m)) m = 1.0f;
  bar->maximum = std::bit_cast<uint32_t>(Root(m, bar->exponent));
}

int32_t SliderPositionOfInt(const SlideBarControl* bar, int32_t v) {
  if (!bar) return 0;
  // A negative value has no root: it sits at the start like 0.
  const int64_t root = bar->exponent ? IntegerRoot(v, bar->exponent) : v;
  if (root == 0 || bar->MaximumInt() == 0) return 0;
  // Example: exponent 2, stored maximum 100, value 2500: root 50, 50 * 10000 / 100 + 1 = 5001. The
  // product is in 64 bits, so a maximum of 10000000 with value 1000000 gives 1001 without
  // overflow.
  return SliderClamp(root * kSliderRange / bar->MaximumInt() + 1);
}

int32_t SliderPositionOfFloat(const SlideBarControl* bar, float v) {
  if (!bar) return 0;
  // With an exponent, zero, negative and NaN values sit at the start.
  if (bar->exponent && !(v > 0.0f)) return 0;
  return PositionOfFloatRoot(Root(v, bar->exponent), bar->MaximumFloat());
}

void SliderSetValueInt(SlideBarControl* bar, int32_t v) { SliderSetPosition(bar, SliderPositionOfInt(bar, v)); }
void SliderSetValueFloat(SlideBarControl* bar, float v) { SliderSetPosition(bar, SliderPositionOfFloat(bar, v)); }

void SliderSetValueIntNotify(SlideBarControl* bar, int32_t v) {
  // These go through SetSelected, which remembers the old position and notifies; the plain value
  // setters above do neither.
  if (bar) bar->SetSelected(SliderPositionOfInt(bar, v));
}

void SliderSetValueFloatNotify(SlideBarControl* bar, float v) {
  if (bar) bar->SetSelected(SliderPositionOfFloat(bar, v));
}

void SliderSetDefaultFloat(SlideBarControl* bar, float v) { SliderSetDefault(bar, SliderPositionOfFloat(bar, v)); }
void SliderSetThumbFloat(SlideBarControl* bar, float v) { SliderSetThumbNotify(bar, SliderPositionOfFloat(bar, v)); }

void SliderSetValueIntRaw(SlideBarControl* bar, int32_t v) {
  if (!bar) return;
  // Moves only the drawn marker; position and owner are untouched.
  const auto marker = static_cast<uint16_t>(SliderPositionOfInt(bar, v));
  if (bar->rawMarker == marker) return;
  bar->rawMarker = marker;
  bar->Invalidate();
}

int32_t SliderGetValueInt(const SlideBarControl* bar) {
  if (!bar) return 0;
  // The +1 undoes the forward truncation: position 5001 on maximum 100 reads back 5002 * 100 /
  // 10000 = 50. With a maximum of 10000 and no exponent the same position reads 5002.
  const int64_t w = (int64_t{bar->position} + 1) * bar->MaximumInt() / kSliderRange;
  if (bar->exponent) return IntegerPower(w, bar->exponent);
  return static_cast<int32_t>(std::clamp<int64_t>(w, INT32_MIN, INT32_MAX));
}

float SliderGetValueFloat(const SlideBarControl* bar) {
  if (!bar) return 0.0f;
  // Unlike the integer read, no one is added to the position here.
  const float w = static_cast<float>(bar->position) * bar->MaximumFloat() / static_cast<float>(kSliderRange);
  return bar->exponent ? GamePow(w, static_cast<float>(bar->exponent)) : w;
}

void SliderSetMaxAndValueFloat(SlideBarControl* bar, float maximum, float value) {
  if (!bar) return;
  // The maximum is set first because the value's position is scaled against it.
  SliderSetMaxFloat(bar, maximum);
  SliderSetValueFloat(bar, value);
}
