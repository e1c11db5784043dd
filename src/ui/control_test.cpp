// The control tree without drawing: finds, hit tests, ring operations,
// notifications to the owner screen, capture and focus, edit fields and the
// text formats of the string kinds.
#include "ui/control.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "ui/box_control.h"
#include "ui/control_focus.h"
#include "ui/control_test_support.h"
#include "ui/control_tree.h"
#include "ui/edit_control.h"
#include "ui/string_control.h"

namespace control_test {
namespace {

using controltest::Init;
using controltest::RecordingScreen;
using Events = std::vector<std::string>;

// The platform message codes are cast once to the int32_t message type that HandleMouse,
// HandleInput and SetState take, so the tables can list them directly.
constexpr int32_t kLeftDown = static_cast<int32_t>(plat::kWmLButtonDown);
constexpr int32_t kLeftUp = static_cast<int32_t>(plat::kWmLButtonUp);
constexpr int32_t kChar = static_cast<int32_t>(plat::kWmChar);

// Take on the recording screen returns the owner notices gathered since the previous Take, which
// is why tests call it once to drop the setup's notices before the step they check.
class ControlTest : public ::testing::Test {
 protected:
  // The globals may still name controls that died with a test's stack trees; resetting them keeps
  // capture, focus and edit from reaching into the next test.
  void TearDown() override { g_controls = ControlGlobals{}; }

  // Builds a box bound to screen_, links it as parent's last child and returns it; the parent then
  // owns it, since deleting a control deletes its children.
  Control* Add(Control* parent, const char* tag, int32_t left, int32_t top, int32_t width, int32_t height,
               uint32_t flags = 0) {
    return ControlAddChild(parent, new BoxControl(Init(tag, &screen_, left, top, width, height, flags)));
  }

  RecordingScreen screen_;
};

TEST_F(ControlTest, FindsWalkTheOtherSiblingsBackThenTheStartThenItsChildren) {
  BoxControl root(Init("ROOT", nullptr, 0, 0, 10, 10));
  Control* a = Add(&root, "X", 0, 0, 1, 1);
  Control* b = Add(&root, "ABCDEFGHIJKLMN", 0, 0, 1, 1);  // stored as 12 characters, no terminator
  Control* c = Add(&root, "X", 0, 0, 1, 1);
  Control* d = Add(b, "DEEP", 0, 0, 1, 1);
  Add(&root, "Y", 0, 0, 1, 1);
  Control* f = Add(&root, "Y", 0, 0, 1, 1);
  // D shares B's id 8, so the id finds show which of the two each walk reaches first.
  a->id = 7, b->id = 8, c->id = 9, d->id = 8;
  // Tags are held in kTagSize bytes with no terminator, so the fourteen-letter tag keeps only its
  // first twelve letters.
  ASSERT_EQ(std::string(b->tag, kTagSize), "ABCDEFGHIJKL");
  struct Row {
    Control* start;
    const char* tag;
    int32_t depth, withSiblings;
    Control* expected;
  };
  // Each row gives a start, a tag, a depth limit (kAnyDepth for none, 1 for children only, 0 for
  // the start's own level) and whether the start's siblings are searched.
  const Row rows[] = {
      {&root, "ABCDEFGHIJKL", kAnyDepth, 0, b},
      {&root, "ABCDEFGHIJKLMN", kAnyDepth, 0, b},  // a longer query matches on its first 12
      {&root, "ABCDEFGHIJK", kAnyDepth, 0, nullptr},
      {&root, "DEEP", 1, 0, nullptr},  // depth 1: the children, not theirs
      {&root, "DEEP", 2, 0, d},
      {&root, "DEEP", kAnyDepth, 0, d},
      {a, "ABCDEFGHIJKL", 0, 1, b},   // depth 0: the start and its siblings
      {a, "DEEP", 0, 1, nullptr},
      {a, "ABCDEFGHIJKL", 0, 0, nullptr},
      {a, "X", 0, 1, c},  // back through the prev links: C before A itself
      {a, "X", 0, 0, a},
      {a, "Y", 0, 1, f},  // of two others, the one met first going back
      {nullptr, "X", kAnyDepth, 1, nullptr},
  };
  for (const Row& row : rows)
    EXPECT_EQ(FindControlByTag(row.start, row.tag, row.depth, row.withSiblings), row.expected) << row.tag;
  // FormFind searches the start itself and every level below it, so the root matches its own tag
  // and D is found two levels down.
  EXPECT_EQ(FormFindControlByTag(&root, "ROOT"), &root);
  EXPECT_EQ(FormFindControlByTag(&root, "DEEP"), d);
  EXPECT_EQ(FormFindControlByTag(&root, "NONE"), nullptr);
  // From A at depth 0 with siblings, id 8 finds B; without siblings, A has no children, so the
  // search finds nothing.
  EXPECT_EQ(FindControlById(a, 8, 0, 1), b);
  EXPECT_EQ(FindControlById(a, 8, kAnyDepth, 0), nullptr);
  EXPECT_EQ(FormFindControlById(&root, 8), b);  // B itself before its child of the same id
  EXPECT_EQ(FormFindControlById(&root, 9), c);
}

TEST_F(ControlTest, TheHitIsTheDeepestVisibleControlAndTheLaterOfOverlappingSiblings) {
  BoxControl root(Init("ROOT", nullptr, 0, 0, 100, 100));
  Control* p = Add(&root, "P", 10, 10, 50, 50);
  Control* q = Add(p, "Q", 5, 5, 10, 10);  // (15, 15)-(25, 25) on the screen
  Control* r = Add(&root, "R", 40, 40, 40, 40);
  Control* hidden = Add(&root, "H", 0, 80, 20, 20);
  Add(hidden, "HC", 0, 0, 20, 20);
  // T lets clicks through, and so does its child here: (90, 10) reaches the root, not T or TC.
  Control* through = Add(&root, "T", 80, 0, 20, 20, kCtlClickThrough);
  Add(through, "TC", 0, 0, 20, 20);
  Control* s = Add(&root, "S", 70, 70, 20, 20);  // over R, drawn after it
  // Hiding H also keeps its child HC from being hit, so (10, 90) falls through to the root.
  SetControlFlag(hidden, kStateHidden, 1);
  struct Row {
    int32_t x, y;
    Control* expected;
  };
  // Left and top edges hit, right and bottom edges do not: (15, 15) hits Q but (25, 25) hits P,
  // and (100, 50) misses the 100-wide root. At (59, 59) both P (10 to 59) and R (40 to 79) cover
  // the point, and R wins as the later sibling; at (85, 85) only S remains, since R ends at 79.
  const Row rows[] = {
      {20, 20, q},  {15, 15, q},  {25, 25, p},  {30, 30, p},         {50, 50, r},
      {59, 59, r},  {60, 30, &root}, {10, 90, &root}, {90, 10, &root}, {100, 50, nullptr},
      {-1, 0, nullptr}, {75, 75, s}, {85, 85, s},
  };
  for (const Row& row : rows)
    EXPECT_EQ(ControlHitTest(&root, row.x, row.y, kAnyDepth, 0), row.expected) << row.x << "," << row.y;
  EXPECT_EQ(ControlHitTest(&root, 20, 20, 1, 0), p);  // depth 1 stops above Q
}

TEST_F(ControlTest, RingOperationsKeepParentsAndFirstChildrenRight) {
  BoxControl root(Init("ROOT", nullptr, 0, 0, 10, 10));
  Control* a = Add(&root, "A", 0, 0, 1, 1);
  Control* b = Add(&root, "B", 0, 0, 1, 1);
  Control* c = Add(&root, "C", 0, 0, 1, 1);
  // Lists the root's children one level deep in ring order; the root's own tag is not part of the
  // string.
  auto order = [&root] {
    std::string out;
    ControlTreeForEach(&root, 1, 0, [&out](Control* x) { out += x->tag; });
    return out;
  };
  EXPECT_EQ(order(), "ABC");
  // InsertAfter moves C out of its old place to just after A, so the three stay one ring: A, C, B.
  a->InsertAfter(c);
  EXPECT_EQ(order(), "ACB");
  Control* z = new BoxControl(Init("Z", nullptr, 3, 4, 5, 6));
  a->ReplaceWith(z);  // Z takes A's place and left/top, keeps its size
  EXPECT_EQ(root.firstChild, z);
  EXPECT_EQ(order(), "ZCB");
  // Z took A's left and top (0, 0) but kept its own width 5, so its right edge is 0 + 5.
  EXPECT_EQ(z->rect.left, 0);
  EXPECT_EQ(z->rect.right, 5);
  EXPECT_EQ(a->parent, nullptr);
  EXPECT_FALSE(a->linked());
  // A left the tree when it was replaced, so deleting it touches neither the root nor Z.
  delete a;
  b->Unlink();
  EXPECT_EQ(order(), "ZC");
  // Once unlinked, B can be linked under another parent, and its parent pointer follows.
  ControlAddChild(c, b);
  EXPECT_EQ(b->parent, c);
  z->Unlink();
  // Unlinking the first child moves the parent's firstChild on to the next in the ring, here C.
  EXPECT_EQ(root.firstChild, c);
  ControlAddChild(&root, z);
  // Deleting C deletes its child B too and takes C out of the root's ring, leaving Z alone.
  delete c;  // takes B with it
  EXPECT_EQ(order(), "Z");
  // A form attached to another host leaves the first one empty.
  BoxControl host1(Init("H1", nullptr, 0, 0, 1, 1)), host2(Init("H2", nullptr, 0, 0, 1, 1));
  BoxControl page(Init("P", nullptr, 0, 0, 1, 1));
  ControlAttachForm(&host1, &page);
  ControlAttachForm(&host2, &page);
  EXPECT_EQ(host1.firstChild, nullptr);
  EXPECT_EQ(host2.firstChild, &page);
  EXPECT_EQ(page.parent, &host2);
  ControlAttachForm(&host2, nullptr);
  page.parent = nullptr;
  // A clone of a form copies every field and the tree below, and no link.
  Control* y = Add(z, "Y", 1, 1, 1, 1);
  y->text = "words";
  // Cloned from the root: the clone's first child copies Z and its grandchild copies Y, each a new
  // object.
  Control* copy = ControlDeepClone(&root);
  EXPECT_EQ(copy->parent, nullptr);
  EXPECT_EQ(copy->index, 0xFFFF);
  ASSERT_NE(copy->firstChild, nullptr);
  ASSERT_NE(copy->firstChild->firstChild, nullptr);
  EXPECT_NE(copy->firstChild->firstChild, y);
  EXPECT_EQ(copy->firstChild->firstChild->text, "words");
  // The copy's links point within the copy: the cloned Y's parent is the cloned Z.
  EXPECT_EQ(copy->firstChild->firstChild->parent, copy->firstChild);
  copy->DeleteChain();
}

TEST_F(ControlTest, DeleteChainRunsEveryDestructorAndLetsGoOfTheGlobals) {
  // Controls in a ring with children, texts and the globals pointing at
  // them: all of it goes through destructors (the leak checker sees none).
  Control* first = new BoxControl(Init("A", &screen_, 0, 0, 1, 1));
  // AppendSibling returns the control it appended, so the string control can be kept and given a
  // text.
  Control* second = first->AppendSibling(new StringControl(Init("B", &screen_, 0, 0, 1, 1), StringInit{}));
  SetControlText(second, "a text of its own");
  Control* child = ControlAddChild(second, new EditControl(Init("E", &screen_, 0, 0, 1, 1), StringInit{}, 8, 0));
  // Each global names a different control of the chain, one a grandchild; deleting the chain must
  // clear each global that names one of its controls.
  g_controls.capture = child;
  g_controls.focus = second;
  g_controls.edit = child;
  first->DeleteChain();
  EXPECT_EQ(g_controls.capture, nullptr);
  EXPECT_EQ(g_controls.focus, nullptr);
  EXPECT_EQ(g_controls.edit, nullptr);
}

TEST_F(ControlTest, TheOwnerHearsOfSelectionChangesAndCommandsInOrder) {
  struct Row {
    const char* what;
    void (*act)(Control* a, Control* b);
    Events expected;
  };
  // Selecting B deselects A first ("change A"), then B changes and commands. Deselecting gives
  // only a change, a left-down message on a selected control gives only a command, and selecting
  // what is already selected gives nothing.
  const Row rows[] = {
      {"select radio B while A is selected", [](Control*, Control* b) { b->SetSelected(1); },
       {"change A", "change B", "command B"}},
      {"select what is selected", [](Control* a, Control*) { a->SetSelected(1); }, {}},
      {"left down on a selected control", [](Control* a, Control*) {
         a->SetState(a->state, 0, nullptr, kLeftDown, 0, 0, 0, 1);
       }, {"command A"}},
      {"deselect", [](Control* a, Control*) { a->SetSelected(0); }, {"change A"}},
      {"toggle", [](Control*, Control* b) { b->ToggleSelected(); }, {"change A", "change B", "command B"}},
      {"flag without notice", [](Control* a, Control*) { SetControlFlag(a, kStateSelected, 0); }, {}},
  };
  for (const Row& row : rows) {
    // Each row gets a fresh tree, so no row's selection carries into the next.
    BoxControl root(Init("ROOT", nullptr, 0, 0, 10, 10));
    Control* a = Add(&root, "A", 0, 0, 1, 1, kCtlRadio);
    Control* b = Add(&root, "B", 0, 0, 1, 1, kCtlRadio);
    Add(&root, "N", 0, 0, 1, 1);  // not a radio member: never deselected
    // SetControlFlag sets the bit without notices, as the last row checks.
    SetControlFlag(a, kStateSelected, 1);
    // Drops whatever the setup produced, so only the act's notices are compared.
    screen_.Take();
    row.act(a, b);
    EXPECT_EQ(screen_.Take(), row.expected) << row.what;
  }
}

TEST_F(ControlTest, MouseMessagesSelectCaptureAndReleaseByTheControlsFlags) {
  struct Row {
    const char* what;
    uint32_t flags;
    bool selectedBefore;
    std::vector<int32_t> messages;
    Events expected;
    bool selectedAfter;
  };
  // A plain button toggles its selection with a change notice. As a radio member it stays selected
  // without a change unless it also toggles. A command control only commands, a capture-only one
  // only enters, and a momentary one is selected on press and deselected on release. A double
  // click adds an activate notice, and kCtlNoFocus skips the enter.
  const Row rows[] = {
      {"button toggles on", kCtlButton, false, {kLeftDown}, {"enter A", "change A", "command A"}, true},
      {"button toggles off", kCtlButton, true, {kLeftDown}, {"enter A", "change A", "command A"}, false},
      {"radio button selects", kCtlButton | kCtlRadio, true, {kLeftDown}, {"enter A", "command A"}, true},
      {"radio toggle", kCtlButton | kCtlRadio | kCtlToggle, true, {kLeftDown}, {"enter A", "change A", "command A"},
       false},
      {"command", kCtlCommand, false, {kLeftDown}, {"enter A", "command A"}, false},
      {"capture only", kCtlCaptureOnly, false, {kLeftDown}, {"enter A"}, false},
      {"momentary", kCtlButton | kCtlMomentary, false, {kLeftDown, kLeftUp},
       {"enter A", "change A", "command A", "change A"}, false},
      {"double click", kCtlCommand, false, {static_cast<int32_t>(plat::kWmLButtonDblClk)},
       {"enter A", "command A", "activate A"}, false},
      {"no capture for kCtlNoFocus", kCtlCommand | kCtlNoFocus, false, {kLeftDown}, {"command A"}, false},
  };
  for (const Row& row : rows) {
    // Clears capture and focus before each row, so O's capture is the only one in place.
    g_controls = ControlGlobals{};
    BoxControl root(Init("ROOT", nullptr, 0, 0, 10, 10));
    Control* a = Add(&root, "A", 0, 0, 1, 1, row.flags);
    Control* other = Add(&root, "O", 0, 0, 1, 1, kCtlCaptureOnly);
    SetControlFlag(a, kStateSelected, row.selectedBefore ? 1 : 0);
    other->HandleMouse(kLeftDown, 0, 0, 0);  // O holds the capture: A's press takes it away
    screen_.Take();
    for (int32_t m : row.messages) a->HandleMouse(m, 0, 0, 0);
    Events events = screen_.Take();
    ASSERT_FALSE(events.empty()) << row.what;
    EXPECT_EQ(events.front(), "leave O") << row.what;
    // In every row the capture change reports O leaving first; that notice is stripped here so the
    // rows list only A's own notices.
    events.erase(events.begin());
    EXPECT_EQ(events, row.expected) << row.what;
    EXPECT_EQ(a->Selected(), row.selectedAfter) << row.what;
    // A holds the capture afterwards unless it carries kCtlNoFocus, in which case no control does.
    EXPECT_EQ(g_controls.capture, (row.flags & kCtlNoFocus) ? nullptr : a) << row.what;
    // The press mark stays after a left-down and is cleared by the momentary row's left-up.
    EXPECT_EQ((a->state & kStatePressed) != 0, row.messages.back() != kLeftUp) << row.what;
    // Cleared again before root's tree is destroyed at the end of the iteration, so no global
    // names a deleted control.
    g_controls = ControlGlobals{};
  }
}

TEST_F(ControlTest, FocusAndLeaveClearTheirMarks) {
  BoxControl root(Init("ROOT", nullptr, 0, 0, 10, 10));
  // A is momentary and is deselected when focus is killed; B has neither flag.
  Control* a = Add(&root, "A", 0, 0, 1, 1, kCtlMomentary | kCtlDeselectOnKillFocus);
  Control* b = Add(&root, "B", 0, 0, 1, 1);
  SetFocusControl(a);
  EXPECT_TRUE(a->state & kStateFocused);
  SetControlFlag(b, kStateSelected, 1);
  screen_.Take();
  // Killing focus with B named unfocuses A, the focused control, and deselects B, as the notices
  // show.
  ControlKillFocus(b);
  EXPECT_EQ(screen_.Take(), (Events{"unfocus A", "change B"}));
  EXPECT_FALSE(a->state & kStateFocused);
  EXPECT_FALSE(b->Selected());
  SetFocusControl(b);
  SetFocusControl(a);
  // Moving the focus reports the old control's unfocus before the new control's focus.
  EXPECT_EQ(screen_.Take(), (Events{"focus B", "unfocus B", "focus A"}));
  // Leaving deselects a momentary control and clears its focus and press.
  SetControlFlag(a, kStateSelected | kStatePressed, 1);
  // With A as the screen's current form, the leave below also reports the form leaving.
  screen_.currentForm = a;
  EXPECT_EQ(a->HandleInput(kControlLeave, 0, 0, 0), 0);
  EXPECT_EQ(screen_.Take(), (Events{"change A", "leave A", "leave form"}));
  EXPECT_EQ(a->state & (kStateSelected | kStateFocused | kStatePressed), 0u);
  // A base control returns 1 for a message it does not handle, against 0 for the leave it did
  // handle.
  EXPECT_EQ(a->HandleInput(kChar, 'x', 0, 0), 1);  // not a base control's to handle
  // Cleared so the fixture's screen no longer names A, which dies with root.
  screen_.currentForm = nullptr;
}

TEST_F(ControlTest, AHostBoxShowsItsScreenAndTakesACloneOfItsFormOnItsFirstDraw) {
  // No device here: the frames queue nothing, the tree work is what counts.
  RecordingScreen hosted;
  BoxControl form(Init("HOSTED", &hosted, 0, 0, 30, 10));
  ControlAddChild(&form, new BoxControl(Init("INNER", &hosted, 1, 1, 5, 5)));
  hosted.form = &form;
  // The host's tag starts with 'W', the mark the hosted screen is expected to take from it; its id
  // 31 is expected to pass to the hosted screen too.
  BoxControl host(Init("Wbox", &screen_, 10, 10, 40, 20, kCtlHost));
  host.id = 31;
  host.hostedScreen = &hosted;
  // The first draw of a childless host takes a clone of the hosted form as its child and sends the
  // hosted screen one notice.
  ControlDrawTree(&host, kAnyDepth, 1, nullptr, 0);
  EXPECT_EQ(hosted.Take(), (Events{"notify 99 40"}));
  EXPECT_EQ(hosted.id, 31);
  EXPECT_EQ(hosted.hostMark, static_cast<uint32_t>('W'));
  ASSERT_NE(host.firstChild, nullptr);
  EXPECT_NE(host.firstChild, &form);  // a clone, with its own children
  EXPECT_EQ(FormFindControlByTag(&host, "INNER")->parent, host.firstChild);
  // The clone's INNER is a new control whose parent is the clone, not the original form's child.
  EXPECT_NE(FormFindControlByTag(&host, "INNER"), form.firstChild);
  // Marked dirty so the second draw walks the tree again; the host already has its child, so no
  // second clone or notice follows.
  host.state |= kStateDirty;
  ControlDrawTree(&host, kAnyDepth, 1, nullptr, 0);  // has children now: shown once
  EXPECT_TRUE(hosted.Take().empty());
  // NextInRing gives null after the clone, so the host has no second child.
  EXPECT_EQ(host.firstChild->NextInRing(), nullptr);
}

TEST_F(ControlTest, TheStringKindsChooseTheirTextFormatByKindLinesAndAlignment) {
  struct Row {
    int16_t kind;
    uint32_t flags, alignment, format;
  };
  // Each row pairs a kind, its flags and an alignment with the word StringTextFormat must return;
  // edit and text kinds give different words for the same alignment 0, and kCtlMultiLine changes
  // the word as well.
  const Row rows[] = {
      {kKindString, 0, 6, 0x925},  {kKindString, 0, 2, 0x926},  {kKindEdit, 0, 0, 0x920},
      {kKindText, kCtlMultiLine, 8, 0x8958}, {kKindText, 0, 0, 0x924}, {kKindString, 0, 0x10, 0x928},
      {kKindEdit, kCtlMultiLine, 4, 0x8950}, {kKindString, kCtlMultiLine, 0x12, 0x895A},
  };
  for (const Row& row : rows)
    EXPECT_EQ(StringTextFormat(row.kind, row.flags, row.alignment), row.format)
        << row.kind << " " << row.flags << " " << row.alignment;
}

TEST_F(ControlTest, StringTextsAreTheControlsOwnCopiesCutToTheirBuffer) {
  StringInit strings;
  // The buffer holds five characters, and longer texts are cut to it.
  strings.bufferSize = 5;
  StringControl s(Init("S", &screen_, 0, 0, 10, 10), strings);
  char shared[16] = "first";
  SetControlText(&s, shared);
  std::snprintf(shared, sizeof shared, "changed");
  EXPECT_EQ(s.text, "first");  // a shared buffer changing later changes nothing
  EXPECT_EQ(s.bufferSize, 5u);
  screen_.Take();
  s.SetText("first");
  EXPECT_TRUE(screen_.Take().empty());  // the same text: no notice
  // "longer than five" cut to the five-character buffer gives "longe"; the text changed, so one
  // change notice follows.
  EXPECT_STREQ(s.SetTextGet("longer than five"), "longe");
  EXPECT_EQ(screen_.Take(), (Events{"change S"}));
  // SetTextFormat formats printf-style into the control's text; GetInt and GetFloat read the text
  // back as numbers.
  EXPECT_STREQ(s.SetTextFormat("%d", 42), "42");
  EXPECT_EQ(s.GetInt(), 42);
  EXPECT_EQ(s.SetTextGet("2.5"), std::string("2.5"));
  EXPECT_FLOAT_EQ(s.GetFloat(), 2.5f);
  // 1234 is written with a thousands comma as "1,234", which just fits the five-character buffer.
  SetControlNumberText(0, 0, "", 0, "", 0, 1234.0, &s);
  EXPECT_EQ(s.text, "1,234");
  // A short text leaves the box its form's room: a figure written later is
  // not cut to the short text's length; a longer text widens the box.
  SetControlText(&s, "ab");
  SetControlNumberText(0, 0, "", 0, "", 0, 12345.0, &s);
  // "12,345" is six characters, so the five-character room cuts it to "12,34"; the short "ab"
  // before it did not shrink that room to two.
  EXPECT_EQ(s.text, "12,34");
  SetControlText(&s, "seven chars");
  SetControlText(&s, "ab");
  SetControlNumberText(0, 0, "", 0, "", 0, 3387689.0, &s);
  // "seven chars" widened the buffer to eleven, and the later "ab" did not narrow it back, so all
  // nine characters of "3,387,689" fit.
  EXPECT_EQ(s.text, "3,387,689");
  SetControlText(&s, "ab");
  // A clone owns its texts too.
  Control* copy = s.Clone();
  s.text = "gone";
  EXPECT_EQ(copy->text, "ab");
  EXPECT_TRUE(copy->flags & kCtlOwnsText);
  delete copy;
}

TEST_F(ControlTest, EditFieldsTakeOnlyWhatTheirClassesAdmitUpToTheirSize) {
  struct Row {
    uint32_t classes, size;
    const char* typed;
    const char* expected;
    const char* given = "";  // the text before typing, selected whole or not
    bool selected = false;
  };
  // Typing "ab" after "old" appends, but over a whole selection it replaces. A backspace (0x08)
  // over a selection empties it before "a" goes in. At size 3 the "d" of "abcd" is refused, and
  // kEditDigitsDash keeps "1-2" of "a1-b2". Bytes above 127 pass kEditLetters and are changed by
  // kEditUpperCase.
  const Row rows[] = {
      {0, 16, "ab", "oldab", "old"},          {0, 16, "ab", "ab", "old", true},
      {0, 16, "\x08" "a", "a", "old", true},
      {kEditDigitsDash, 16, "x1", "1", "9", true},
      {kEditDigitsDash, 16, "a1-b2", "1-2"},  {kEditUpperCase, 16, "ab", "AB"},
      {0, 3, "abcd", "abc"},                  {kEditNoSpaces, 16, "a b", "ab"},
      {kEditLetters, 16, "a1b-", "ab"},       {kEditLettersDigitsDash, 16, "a_1 -", "a1-"},
      {kEditLettersDigitsDash | kEditNoSpaces, 16, "x y", "xy"},
      {kEditLetters | kEditUpperCase, 16, "\xe9t\xe9", "\xc9T\xc9"},
      {0, 16, "ab\x08", "a"},  {0, 16, "\x08\x08", ""},
  };
  for (const Row& row : rows) {
    // Each row gets a new field of its size and classes, with its prior text set directly.
    EditControl edit(Init("E", &screen_, 0, 0, 10, 10), StringInit{}, row.size, row.classes);
    edit.sourceText = row.given;
    edit.wholeTextSelected = row.selected;
    screen_.Take();
    for (const char* p = row.typed; *p; ++p)
      EXPECT_EQ(edit.HandleInput(kChar, static_cast<unsigned char>(*p), 0, 0), 0);
    EXPECT_EQ(edit.sourceText, row.expected) << row.typed << " over " << row.given;
    // After typing, no whole-text selection remains, whichever row started with one.
    EXPECT_FALSE(edit.wholeTextSelected) << row.typed;
    // Every character tells the owner, taken or not.
    EXPECT_EQ(screen_.Take().size(), std::strlen(row.typed)) << row.typed;
  }
  // A field given a short text still shows as much as may be typed into it.
  StringInit narrow;
  narrow.bufferSize = 4;
  EditControl edit(Init("E", &screen_, 0, 0, 10, 10), narrow, 6, 0);
  SetControlText(&edit, "30");
  // The edit size 6 sets the buffer, not the initial buffer of 4 nor the two-character text.
  EXPECT_EQ(edit.bufferSize, 6u);
  SetControlText(&edit, "12345678");
  // A text longer than the edit size widens the buffer to its own length, 8.
  EXPECT_EQ(edit.bufferSize, 8u);
}

TEST_F(ControlTest, EscapeClearsThenEndsTheEditAndEnterEndsItWithACommand) {
  BoxControl root(Init("ROOT", nullptr, 0, 0, 10, 10));
  auto* edit = static_cast<EditControl*>(
      ControlAddChild(&root, new EditControl(Init("E", &screen_, 0, 0, 10, 10), StringInit{}, 8, 0)));
  SetCaptureControl(edit, kLeftDown, 0, 0, 0);  // entering starts the edit
  EXPECT_EQ(screen_.Take(), (Events{"begin edit E", "enter E"}));
  EXPECT_EQ(g_controls.edit, edit);
  for (char c : std::string("ok")) edit->HandleInput(kChar, c, 0, 0);
  screen_.Take();
  // The first escape (27) only clears the typed text, with one change notice, and the edit goes
  // on.
  edit->HandleInput(kChar, 27, 0, 0);
  EXPECT_EQ(screen_.Take(), (Events{"change E"}));
  EXPECT_EQ(edit->sourceText, "");
  EXPECT_TRUE(edit->state & kStateEditing);  // still editing
  // A second escape on the empty text ends the edit: the field leaves, the edit ends, the owner
  // gets a further notice, and both the edit and capture globals are released.
  edit->HandleInput(kChar, 27, 0, 0);
  EXPECT_EQ(screen_.Take(), (Events{"leave E", "end edit E", "notify 2 0", "change E"}));
  EXPECT_FALSE(edit->state & kStateEditing);
  EXPECT_EQ(g_controls.edit, nullptr);
  EXPECT_EQ(g_controls.capture, nullptr);

  SetCaptureControl(edit, kLeftDown, 0, 0, 0);
  edit->HandleInput(kChar, 'x', 0, 0);
  screen_.Take();
  // Enter (13) ends the edit keeping the typed text and adds a command after the change.
  edit->HandleInput(kChar, 13, 0, 0);
  EXPECT_EQ(screen_.Take(), (Events{"leave E", "end edit E", "change E", "command E"}));
  EXPECT_EQ(edit->sourceText, "x");
  // Tab (9), after the edit has ended, still reports a change and a command.
  edit->HandleInput(kChar, 9, 0, 0);
  EXPECT_EQ(screen_.Take(), (Events{"change E", "command E"}));
  // A key-down message is taken (0) and a key-up is not (1).
  EXPECT_EQ(edit->HandleInput(static_cast<int32_t>(plat::kWmKeyDown), 0x41, 0, 0), 0);
  EXPECT_EQ(edit->HandleInput(static_cast<int32_t>(plat::kWmKeyUp), 0x41, 0, 0), 1);
}

}  // namespace
}  // namespace control_test
