/*
 * Runs the layout editor's menu commands against one edited form, which sits as a child of the
 * work area. OnCommand dispatches button tags to NewForm, LoadForm, SaveForm, ShowFormInfo, the
 * unhide step and Quit. Before a form is dropped or the program ends, the property sheet is
 * written back and an automatic backup is saved; if that save fails, the step stops and the form
 * is kept. File names come from the file-name field through TakeFormFileName, which strips an
 * extension and refuses unsafe names before copying them into fileName. Open loads the editor's
 * own form with the bindings table, and CloseEditor frees it together with the edited form and
 * forgets the bound pointers.
 */
#include "ui/form_editor.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/app_object.h"
#include "app/audio/music_player.h"
#include "app/gfx/renderer.h"
#include "app/gfx/texture.h"
#include "app/init_order.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "ui/box_control.h"
#include "ui/control.h"
#include "ui/control_tree.h"
#include "ui/screen_manager.h"

// The single editor object, built with no form of its own.
FormEditorScreen g_formEditor VD_INIT_FORM_EDITOR;

namespace {

// The window timer the editor's quit stops.
constexpr uintptr_t kEditorTimerId = 5;
// Used when the file-name field is empty, and written into that field by every new form.
constexpr const char* kDefaultName = "SAVEFORM";

// Record words of a new form that no reader looks at.
constexpr uint32_t kNewFormWord0 = 102;
constexpr uint32_t kNewFormWord1 = 111;
constexpr uint32_t kNewFormWord9 = 4662852;
constexpr uint32_t kNewFormWord20 = 0xCADDBEFFu;
constexpr size_t kNewFormNameByte = 20;
constexpr size_t kCreationStamp = 13;  // words 13 to 15, laid out as the save stamp

// Formats two numbers into a 96-byte buffer; snprintf cuts a longer result, so no more than 95
// characters reach the status line from here.
std::string FormattedPair(const char* format, uint32_t a, uint32_t b) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  return buffer;
}

// A name as the status line shows it: control characters as '?', cut to a
// length the line can hold.
std::string Shown(const std::string& name) {
  // Keeps at most 128 characters, twice kFormEditorNameSize, so a refused long name still shows
  // its start.
  std::string shown = name.substr(0, 2 * kFormEditorNameSize);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32) c = '?';
  return shown;
}

}  // namespace

// The screen has no form until Open loads one; quit starts as FormEditorQuit, so Quit ends the
// program unless another function is put there.
FormEditorScreen::FormEditorScreen() : Screen(nullptr) { quit = FormEditorQuit; }

// Frees whatever Open and the menu commands left loaded.
FormEditorScreen::~FormEditorScreen() { CloseEditor(); }

// The 13-byte memcpy puts the twelve letters of the name and its terminator at bytes 20 to 32,
// which is words 5 to 7 and the first byte of word 8, so word 9 written after it is untouched.
FormHeader NewFormRecord() {
  FormHeader record;
  uint32_t* d = record.dwords;
  d[0] = kNewFormWord0;
  d[1] = kNewFormWord1;
  StampFormWords(d + kCreationStamp, plat::GetLocalTime());
  std::memcpy(reinterpret_cast<uint8_t*>(d) + kNewFormNameByte, "SAVEFORM.HAP", 13);
  d[9] = kNewFormWord9;
  d[20] = kNewFormWord20;
  return record;
}

bool FormEditorNameIsSafe(const char* name) {
  // Length counts bytes, at most 64, which is what fileName holds with its terminator;
  // TakeFormFileName never passes an empty name, because an empty field becomes the default.
  const size_t length = std::strlen(name);
  // Rejects any run of two dots anywhere in the name, not only a whole ".." part.
  if (length > kFormEditorNameSize || std::strstr(name, "..")) return false;
  for (const char* p = name; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    // Control characters, DEL, both slashes and the colon are refused, so the name stays a single
    // entry in the form directory.
    if (c < 32 || c == 127 || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

void ClearHiddenStates(Control* control) {
  if (!control) return;
  // The state without its hidden bit goes through SetState, while click-through is a plain flag
  // and is cleared directly.
  control->SetState(control->state & ~kStateHidden, 0, nullptr, 0, 0, 0, 0, 1);
  control->flags &= ~kCtlClickThrough;
  if (Control* first = control->firstChild) {
    Control* child = first;
    // Children form a ring from firstChild; the walk stops when NextInRing gives null or comes
    // back round to the first child.
    do {
      ClearHiddenStates(child);
      child = child->NextInRing();
    } while (child && child != first);
  }
}

void FormEditorQuit() {
  // Stops the editor's timer, frees each loaded bitmap set and the background surface, and stops
  // the music before asking the main window to close.
  plat::KillWindowTimer(g_platform.mainWindow, kEditorTimerId);
  // Each slot is nulled after its delete, so a second quit deletes nothing twice.
  for (Texture*& set : g_renderer.bitmapSets) {
    delete set;
    set = nullptr;
  }
  delete g_ui.backgroundSurface;
  g_ui.backgroundSurface = nullptr;
  StopMusic(g_music);
  if (g_platform.mainWindow) plat::PostWindowMessage(g_platform.mainWindow, plat::kWmClose, 0, 0);
}

plat::Status FormEditorScreen::SaveEditedForm(const char* name) {
  // Drawing clears the dirty bit that every control of a form file carries;
  // it goes back before the save, so a form saves as it was loaded however
  // often it was drawn in between.
  ControlTreeForEach(editedForm, kAnyDepth, 1, [](Control* c) { c->state |= kStateDirty; });
  // formRecord is passed along with the tree, so the form's record is saved with it.
  return SaveFormFile(formRecord, editedForm, name);
}

// Commands are told apart by tag alone; the id argument is ignored.
void FormEditorScreen::OnCommand(Control* control, int32_t) {
  if (!control) return;
  const char* tag = control->tag;
  if (ControlTagMatches(tag, "BTEST")) {
    if (!editedForm) return;
    // The sheet is written into the current object before the pointer is cleared, so edits made on
    // the sheet are kept.
    ApplyObjectProperties();
    currentObject = nullptr;
  } else if (ControlTagMatches(tag, "MENUNEW")) {
    NewForm(1);
  } else if (ControlTagMatches(tag, "MENULOAD")) {
    LoadForm(1);
  } else if (ControlTagMatches(tag, "MENUSAVE")) {
    SaveForm(1);
  } else if (ControlTagMatches(tag, "MENUINFO")) {
    ShowFormInfo(1);
  } else if (ControlTagMatches(tag, "MENUUNHIDE")) {
    if (!editedForm) return;
    ApplyObjectProperties();
    currentObject = nullptr;
    // The sheet is written back and let go before the clear, so its state check boxes cannot set a
    // hidden state again afterwards.
    ClearHiddenStates(editedForm);
    SetStatus("All HIDDEN States Cleared");
  } else if (ControlTagMatches(tag, "MENUQUIT")) {
    Quit();
  }
}

void FormEditorScreen::NewForm(int32_t click) {
  if (!click) return;
  if (editedForm) {
    ApplyObjectProperties();
    currentObject = nullptr;
    // A form that cannot be backed up is not dropped.
    if (plat::Failed(SaveEditedForm("AUTOBACKUPN"))) {
      SetStatus("AUTOBACKUPN not saved: the form is kept");
      return;
    }
    SetStatus("AUTOBACKUPN auto-saved");
    // Taken out of the work area's ring before it is deleted.
    editedForm->Unlink();
    delete editedForm;
    editedForm = nullptr;
  }
  // A new form is a bare box of 224 by 125 with no children.
  ControlInit init;
  init.kind = kKindBox;
  init.width = 224;
  init.height = 125;
  auto* box = new BoxControl(init);
  // Every outline width and every outline colour gets the same value.
  for (uint8_t& width : box->outlineWidths) width = 0xFF;
  for (uint32_t& colour : box->outlines) colour = 0xFFFFFF00u;
  editedForm = ControlAddChild(workArea, box);
  formRecord = NewFormRecord();
  SetEditorFieldText(fileNameField, kDefaultName);
  currentObject = editedForm;
  formWords[0] = formWords[1] = 0;
  // The sheet then shows the new form itself as the current object.
  ShowObjectProperties();
}

void FormEditorScreen::LoadForm(int32_t click) {
  if (!click) return;
  if (editedForm) {
    ApplyObjectProperties();
    currentObject = nullptr;
    if (plat::Failed(SaveEditedForm("AUTOBACKUPL"))) {
      SetStatus("AUTOBACKUPL not saved: the form is kept");
      return;
    }
    SetStatus("AUTOBACKUPL auto-saved");
  }
  // A refused name returns after the backup has already been written, and the edited form stays.
  if (!TakeFormFileName()) return;
  // The edited form stays until the new one has been read.
  FormHeader loadedRecord;
  // The file is read into locals, so formRecord and the edited form change only once the read
  // succeeds.
  Control* loaded = LoadFormFile(fileName, nullptr, &loadedRecord, nullptr);
  if (!loaded) {
    SetStatus(("Cannot load " + Shown(fileName)).c_str());
    return;
  }
  if (editedForm) {
    editedForm->Unlink();
    delete editedForm;
  }
  formRecord = loadedRecord;
  editedForm = ControlAddChild(workArea, loaded);
  currentObject = editedForm;
  formWords[0] = formWords[1] = 0;
  ShowObjectProperties();
  // The object and string-pool counts come from the words of the record just loaded.
  SetStatus(FormattedPair("File Loaded.  %d Objects %d Stringsize", formRecord.dwords[kFormCount],
                      formRecord.dwords[kFormPoolSize])
                .c_str());
}

void FormEditorScreen::SaveForm(int32_t click) {
  if (!click || !editedForm) return;
  ApplyObjectProperties();
  currentObject = nullptr;
  // A refused name ends the save with the sheet already written back and nothing saved.
  if (!TakeFormFileName()) return;
  if (plat::Failed(SaveEditedForm(fileName))) {
    SetStatus(("Save failed: " + Shown(fileName)).c_str());
    return;
  }
  SetStatus(FormattedPair("File Saved.  %d Objects %d Stringsize", formRecord.dwords[kFormCount],
                      formRecord.dwords[kFormPoolSize])
                .c_str());
}

void FormEditorScreen::ShowFormInfo(int32_t click) {
  if (!click || !editedForm) return;
  const uint32_t* d = formRecord.dwords;
  // Each stamp word packs the year in its low 16 bits, the month in bits 16 to 23 and the day in
  // the top 8, printed together as one eight-digit figure.
  const auto year = [](uint32_t word) { return static_cast<int>(word & 0xFFFF); };
  const auto month = [](uint32_t word) { return static_cast<int>((word >> 16) & 0xFF); };
  const auto day = [](uint32_t word) { return static_cast<int>(word >> 24); };
  // The creation date is the second word of the creation stamp, word 14; the save date comes from
  // kFormStampDate.
  const uint32_t created = d[kCreationStamp + 1], saved = d[kFormStampDate];
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "Created %04d%02d%02d Saved %04d%02d%02d Build %3d", year(created),
                month(created), day(created), year(saved), month(saved), day(saved),
                static_cast<int>(d[kFormSaveCount]));
  SetStatus(buffer);
}

void FormEditorScreen::Quit() {
  if (editedForm) {
    // Without an edited form, Quit goes straight to quit; with one, a failed backup returns and
    // the editor stays open.
    if (plat::Failed(SaveEditedForm("AUTOBACKUP"))) {
      SetStatus("AUTOBACKUP not saved: the editor stays open");
      return;
    }
    SetStatus("Yall Come Back Now!");
  }
  // When quit is null, Quit only makes the backup.
  if (quit) quit();
}

bool FormEditorScreen::TakeFormFileName() {
  std::string name = EditorFieldText(fileNameField);
  if (name.empty()) name = kDefaultName;
  // "ABC.HAP" names the file "ABC" does; ".HAP" alone stays a name.
  if (name.size() > 4 && name[name.size() - 4] == '.') name.resize(name.size() - 4);
  // Any three characters after a dot are cut, not only "HAP": "A.TXT" becomes "A", while "ABCD"
  // stays whole.
  if (!FormEditorNameIsSafe(name.c_str())) {
    SetStatus(("File name refused: " + Shown(name)).c_str());
    return false;
  }
  // Copies the terminator too; the 64-character limit keeps the name and its terminator within
  // fileName's 65 bytes.
  std::memcpy(fileName, name.c_str(), name.size() + 1);
  return true;
}

bool FormEditorScreen::Open(Control* host, const char* formName, const char* startName) {
  // Any earlier forms are freed first, so Open can be called again.
  CloseEditor();
  const std::vector<FormBinding> table = Bindings();
  ownForm = LoadFormFile(formName, this, nullptr, table.data());
  if (!ownForm) return false;
  int unbound = 0;
  // After the load, an entry whose target still holds null had no control with its tag; entries
  // without a target are skipped.
  for (const FormBinding& b : table)
    if (b.target && !*b.target) ++unbound;
  // Missing controls are reported on stderr but do not stop the open; their pointers stay null.
  if (unbound)
    std::fprintf(stderr, "Form %s: %d of the layout editor's controls are missing; they stay empty\n", formName,
                 unbound);
  // With no host, the form is loaded but shown nowhere.
  if (host) ControlAttachForm(host, ownForm);
  ShowObjectProperties();
  if (startName && *startName) {
    SetEditorFieldText(fileNameField, startName);
    // Right after CloseEditor there is no edited form, so LoadForm writes no backup before loading
    // the start form.
    LoadForm(1);
  }
  return true;
}

void FormEditorScreen::CloseEditor() {
  // A control leaves its parent as it is deleted; the edited form sits in
  // the work area and goes with the editor's form.
  if (ownForm)
    delete ownForm;
  else
    delete editedForm;
  // Every bound pointer is cleared, so nothing points into the freed forms.
  ownForm = editedForm = currentObject = nullptr;
  workArea = statusLine = fileNameField = nullptr;
  for (Control*& panel : panels) panel = nullptr;
  for (Control*& field : fields) field = nullptr;
}
