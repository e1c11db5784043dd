/*
 * Helpers for finding controls on a form and putting text, numbers, money, percentages and flags
 * into them. Tag and Id lookups turn a null form, or a screen with no current form, into a null
 * control. Most setters then return quietly on null, so a lookup can be passed straight into a
 * setter. The Set functions write display text: text boxes get their own copy, other controls a
 * caption. The Enter functions go through the control's own SetText instead. SetChargedMoney also
 * shows or hides the untagged labels to the left of a figure, depending on whether anything on
 * that row is still visible.
 */
#include "ui/panel_vocabulary.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app/number_text.h"
#include "platform/fpenv.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/screen.h"
#include "ui/screen_manager.h"
#include "ui/string_control.h"

namespace {

// One value through a printf format, rounded to nearest whatever mode the
// game computes in.
template <class Value>
std::string FormattedValue(const char* format, Value value) {
  char text[128];
  plat::FormatText(text, sizeof text, format, value);
  return text;
}

}  // namespace

// A null form gives null without searching, so a chain like SetText(Tag(form, "X"), ...) does
// nothing when there is no form.
Control* Tag(Control* form, const char* tag) { return form ? FormFindControlByTag(form, tag) : nullptr; }

Control* Id(Control* form, int32_t id) { return form ? FormFindControlById(form, id) : nullptr; }

// Searches the screen's currentForm, which may still be null before a form is attached; the result
// is then null.
Control* Tag(const Screen& screen, const char* tag) { return Tag(screen.currentForm, tag); }

Control* Id(const Screen& screen, int32_t id) { return Id(screen.currentForm, id); }

bool Is(const Control* control, const char* tag) { return control && ControlTagMatches(control->tag, tag); }

// A null control counts as not pressed; otherwise only the kStateSelected bit decides.
bool Pressed(const Control* control) { return control && (control->state & kStateSelected); }

void SetText(Control* control, const char* text) {
  if (!control) return;
  // A text box owns its copy and grows its room to it; any other control
  // keeps the text as its caption.
  if (IsStringKind(control)) SetControlText(control, text ? text : "");
  else ControlSetText(control, text);
}

void SetText(Control* control, const std::string& text) { SetText(control, text.c_str()); }

void SetInt(Control* control, int32_t value) {
  // 16 bytes hold any int32_t in decimal: "-2147483648" is 11 characters plus the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  SetText(control, text);
}

void SetNumber(Control* control, double value) {
  char text[kNumberTextSize];
  FormatNumberText(text, 0, 0, "", 0, "", 0, value);
  SetText(control, text);
}

void SetFormatted(Control* control, const char* format, int32_t value) {
  SetText(control, FormattedValue(format, value));
}

void SetFormatted(Control* control, const char* format, double value) {
  SetText(control, FormattedValue(format, value));
}

void SetNumberWhereRoom(Control* control, double value) {
  auto* box = dynamic_cast<StringControl*>(control);
  // Writes only into a StringControl whose buffer holds at least 3 bytes; a null control, any
  // other kind or a smaller buffer is left as it was.
  if (!box || box->bufferSize < 3) return;
  char text[kNumberTextSize];
  FormatNumberText(text, 0, 0, "", 0, "", 0, value);
  // Uses ControlSetText directly rather than going through SetText, so the text-box branch that
  // sizes the box's copy is not taken.
  ControlSetText(control, text);
}

void SetFigure(Control* control, double value) { SetControlNumberText(0, 0, "", 0, "", 0, value, control); }

void SetMoney(Control* control, double amount) { SetControlNumberText(1, 0, "", 0, "", 0, amount, control); }

void SetMoneyShort(Control* control, double amount) { SetControlNumberText(1, 0, "", 1, "", 0, amount, control); }

namespace {

// A row is an exact match of top and bottom edges; a control that only overlaps vertically is on
// another row.
bool SameRow(const Control* a, const Control* b) { return a->rect.top == b->rect.top && a->rect.bottom == b->rect.bottom; }
// Tagged means the tag string is non-empty.
bool Tagged(const Control* c) { return c->tag[0] != '\0'; }

}  // namespace

// Zero, NaN and both infinities count as not charged; 12.5f is charged and 0.0f is not.
bool IsCharged(float baseCost) { return baseCost != 0.0f && std::isfinite(baseCost); }

void SetChargedMoney(Control* control, double amount, bool charged) {
  if (!control) return;
  // An uncharged control keeps its old text and is only hidden.
  if (charged) SetMoneyShort(control, amount);
  SetControlFlag(control, kStateHidden, charged ? 0 : 1);
  Control* parent = control->parent;
  // The children form a ring reached through NextInRing from firstChild; with no parent or no
  // children there are no labels to adjust.
  if (!parent || !parent->firstChild) return;
  // The row's label goes with the last of its figures.
  bool rowShown = false;
  Control* c = parent->firstChild;
  do {
    // First pass: the row counts as shown if any tagged or non-zero-id control on it is visible,
    // including this control with the hidden flag just set.
    if (SameRow(c, control) && (Tagged(c) || c->id != 0) && !c->Hidden()) rowShown = true;
    c = c->NextInRing();
  } while (c && c != parent->firstChild);
  c = parent->firstChild;
  do {
    // Second pass: untagged controls with id 0 whose right edge is at or left of this control's
    // left edge are the row's labels. For example, a label ending at x 100 before a figure
    // starting at 120 is hidden when the figure and every other figure on that row are hidden.
    // Controls to the right are left alone.
    if (c != control && SameRow(c, control) && !Tagged(c) && c->id == 0 && c->rect.right <= control->rect.left)
      SetControlFlag(c, kStateHidden, rowShown ? 0 : 1);
    c = c->NextInRing();
  } while (c && c != parent->firstChild);
}

void SetPercent(Control* control, const char* format, float fraction) {
  if (!control) return;
  char text[32];
  // The fraction is scaled in float, then widened for the format. For example, 0.125f becomes
  // 12.5.
  plat::FormatText(text, sizeof text, format, static_cast<double>(fraction * 100.0f));
  SetControlText(control, text);
}

void EnterText(Control* control, const char* text) {
  // A null text is entered as an empty string.
  if (control) control->SetText(text ? text : "");
}

void EnterInt(Control* control, int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  EnterText(control, text);
}

void EnterFormatted(Control* control, const char* format, int32_t value) {
  EnterText(control, FormattedValue(format, value).c_str());
}

void EnterFormatted(Control* control, const char* format, double value) {
  EnterText(control, FormattedValue(format, value).c_str());
}

// Sets or clears kStateSelected, the bit that Pressed reads.
void Press(Control* control, bool pressed) { SetControlFlag(control, kStateSelected, pressed ? 1 : 0); }

void Show(Control* control, bool shown) {
  if (control) SetHidden(control, !shown);
}

// A null form or an unknown tag leaves nothing to show, because Show ignores a null control.
void ShowTag(Control* form, const char* tag, bool shown) { Show(Tag(form, tag), shown); }
