/*
 * Turns an indented text description of a control tree into controls, prints a control tree back
 * as that text, and compiles the text into a form image. One attribute table drives both
 * directions: each entry holds a key, the kinds it belongs to, the count, width and print style of
 * its values, and getter and setter lambdas. Parser reads lines in order: an optional form header,
 * look lines that name reusable groups of attributes, and control lines whose indentation of two
 * spaces per level hangs them under the nearest open control. PrintControl writes only the
 * attributes that differ from a freshly made control, after FillImplied has applied the same
 * derived values on both sides. CompileFormSource sets a clock fixed at the parsed stamp while the
 * image is built.
 */
#include "form_source.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include "ui/bitmap_control.h"
#include "ui/box_control.h"
#include "ui/control.h"
#include "ui/control_tree.h"
#include "ui/edit_control.h"
#include "ui/slide_bar.h"
#include "ui/string_control.h"

// The custom deleter of ControlTree: it deletes the root control with plain delete.
void ControlTreeDeleter::operator()(Control* c) const { delete c; }

namespace {

// ---------------------------------------------------------------- kinds

struct KindName {
  int16_t kind;
  const char* name;
};
// Maps kinds to names in both directions. A kind not listed here is written and read as its
// decimal number.
constexpr KindName kKindNames[] = {
    {kKindNull, "null"},       {kKindBox, "box"},         {kKindText, "text"},          {kKindString, "string"},
    {kKindPlainBitmap, "plainbitmap"}, {kKindIcon, "icon"}, {kKindBitmap, "bitmap"},   {kKindAnim, "anim"},
    {kKindEdit, "edit"},       {kKindEditNumber, "editnum"}, {kKindListBox, "listbox"}, {kKindScroller, "scroller"},
    {kKindSlideBar, "slidebar"}, {kKindTextBox, "textbox"},
};

// Checks the known names first. Otherwise it accepts a word of one to five digits no greater than
// 32767 as a raw kind number. For example, "99999" and "123456" give nullopt, and "-3" is refused
// because it is not all digits. The five-digit limit also keeps std::stol in range.
std::optional<int16_t> KindFromName(const std::string& word) {
  for (const KindName& k : kKindNames)
    if (word == k.name) return k.kind;
  if (!word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) &&
      word.size() <= 5) {
    const long v = std::stol(word);
    if (v <= 32767) return static_cast<int16_t>(v);
  }
  return std::nullopt;
}

// The inverse of KindFromName. An unnamed kind from 0 to 32767 prints as a number that
// KindFromName reads back.
std::string KindToName(int16_t kind) {
  for (const KindName& k : kKindNames)
    if (k.kind == kind) return k.name;
  return std::to_string(kind);
}

// The edit kind passes both predicates, so it takes the string attributes and the text attributes
// alike.
bool KindHoldsString(int16_t k) { return k == kKindText || k == kKindString || k == kKindEdit; }
bool IsTextKind(int16_t k) { return k == kKindText || k == kKindEdit; }

// A control of the kind as the compiler makes it before its attributes:
// what every omitted attribute takes.
Control* MakeDefault(int16_t kind) {
  // PrintControl compares against this same control and omits whatever equals it. Changing a
  // default here therefore changes, together, what the parser assumes for a missing attribute and
  // what the printer leaves out. The null kind is a box control with its kind rewritten, and a
  // slide bar starts dirty.
  switch (kind) {
    case kKindNull: {
      auto* c = new BoxControl(ControlInit{});
      c->kind = kKindNull;
      return c;
    }
    case kKindBox:
      return new BoxControl(ControlInit{});
    case kKindString:
      return new StringControl(ControlInit{.kind = kKindString}, StringInit{});
    case kKindText:
      return new TextControl(ControlInit{.kind = kKindText}, StringInit{});
    case kKindEdit:
      return new EditControl(ControlInit{.kind = kKindEdit}, StringInit{}, StringInit{}.bufferSize, 0);
    case kKindBitmap:
      return new BitmapControl(ControlInit{}, BitmapImage{0, {}}, BitmapImage{}, BitmapImage{});
    case kKindSlideBar: {
      auto* c = new SlideBarControl;
      c->state = kStateDirty;
      return c;
    }
    default:
      return new Control(ControlInit{.kind = kind});
  }
}

// ---------------------------------------------------------------- attributes

// One attribute of a control line: either numbers (one to six values, of
// one width) or a text. The same table parses and prints, so whatever the
// compiler accepts the decompiler writes and the other way round.
enum class FieldWidth { k8, k16, k32 };
// A count of 0 marks a text attribute, which uses getText and setText. Any other count marks a
// numeric one, whose get and set exchange exactly count values.
struct Attribute {
  const char* name;
  bool (*applies)(int16_t kind);
  int count = 0;          // numbers; 0 for a text
  // Limits parsed values through InWidth and sets how many hex digits the printer writes.
  FieldWidth width = FieldWidth::k32;
  bool hex = false;
  bool replicate = false;  // trailing values may be left out: the last given repeats
  std::function<std::vector<int64_t>(const Control&)> get;
  std::function<void(Control&, const std::vector<int64_t>&)> set;
  std::function<std::optional<std::string>(const Control&)> getText;
  std::function<void(Control&, const std::string&)> setText;
};

// Each predicate says which kinds carry an attribute. ParseControl refuses an attribute for any
// other kind, and PrintControl skips it.
bool Any(int16_t) { return true; }
bool Strings(int16_t k) { return KindHoldsString(k); }
bool Texts(int16_t k) { return IsTextKind(k); }
bool Edits(int16_t k) { return k == kKindEdit; }
bool Bitmaps(int16_t k) { return k == kKindBitmap; }
bool SlideBars(int16_t k) { return k == kKindSlideBar; }

// An unchecked downcast. It is valid only because an attribute's get and set are called after its
// predicate has accepted the control's kind.
template <typename T>
T& As(Control& c) {
  return static_cast<T&>(c);
}
template <typename T>
const T& As(const Control& c) {
  return static_cast<const T&>(c);
}

// Builds a numeric entry and leaves the text callbacks empty.
Attribute Numbers(const char* name, bool (*applies)(int16_t), int count, FieldWidth width, bool hex,
                  std::function<std::vector<int64_t>(const Control&)> get,
                  std::function<void(Control&, const std::vector<int64_t>&)> set, bool replicate = false) {
  Attribute a;
  a.name = name;
  a.applies = applies;
  a.count = count;
  a.width = width;
  a.hex = hex;
  a.replicate = replicate;
  a.get = std::move(get);
  a.set = std::move(set);
  return a;
}

// Builds a text entry, whose count stays 0.
Attribute Text(const char* name, bool (*applies)(int16_t), std::function<std::optional<std::string>(const Control&)> get,
               std::function<void(Control&, const std::string&)> set) {
  Attribute a;
  a.name = name;
  a.applies = applies;
  a.getText = std::move(get);
  a.setText = std::move(set);
  return a;
}

// An optional text that is empty for none.
std::optional<std::string> Opt(const std::string& s) { return s.empty() ? std::nullopt : std::optional(s); }

// Values run left, top, right, bottom, and RectOf reads them back in the same order. RectOf needs
// four values, which ApplyAttribute checks before calling set.
std::vector<int64_t> RectValues(const plat::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
plat::Rect RectOf(const std::vector<int64_t>& v) {
  return plat::Rect{static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]), static_cast<int32_t>(v[2]),
                    static_cast<int32_t>(v[3])};
}
// Keeps the low 32 bits, so -1 becomes 0xFFFFFFFF.
uint32_t U(int64_t v) { return static_cast<uint32_t>(v); }

// A bitmap image's set: -1 (none) prints as "none".
constexpr int64_t kNoSet = -1;

const std::vector<Attribute>& Attributes() {
  // Built once on the first call. The order of entries is the order in which PrintControl writes
  // attributes.
  static const std::vector<Attribute> table = [] {
    std::vector<Attribute> t;
    // Common fields.
    t.push_back(Numbers("rect", Any, 4, FieldWidth::k32, false, [](const Control& c) { return RectValues(c.rect); },
                        [](Control& c, const auto& v) { c.rect = RectOf(v); }));
    t.push_back(Numbers("flags", Any, 1, FieldWidth::k32, true, [](const Control& c) { return std::vector<int64_t>{c.flags}; },
                        [](Control& c, const auto& v) { c.flags = U(v[0]); }));
    t.push_back(Numbers("state", Any, 1, FieldWidth::k32, true, [](const Control& c) { return std::vector<int64_t>{c.state}; },
                        [](Control& c, const auto& v) { c.state = U(v[0]); }));
    t.push_back(Numbers("style", Any, 1, FieldWidth::k8, false,
                        [](const Control& c) { return std::vector<int64_t>{c.frameStyle}; },
                        [](Control& c, const auto& v) { c.frameStyle = static_cast<uint8_t>(v[0]); }));
    // Replicated: "width=2" sets all three widths to 2, and the printer shortens 2,2,2 back to
    // "2".
    t.push_back(Numbers(
        "width", Any, 3, FieldWidth::k8, false,
        [](const Control& c) { return std::vector<int64_t>{c.outlineWidths[0], c.outlineWidths[1], c.outlineWidths[2]}; },
        [](Control& c, const auto& v) {
          for (int i = 0; i < 3; ++i) c.outlineWidths[i] = static_cast<uint8_t>(v[i]);
        },
        true));
    t.push_back(Numbers(
        "fill", Any, 3, FieldWidth::k32, true,
        [](const Control& c) { return std::vector<int64_t>{c.fills[0], c.fills[1], c.fills[2]}; },
        [](Control& c, const auto& v) {
          for (int i = 0; i < 3; ++i) c.fills[i] = U(v[i]);
        },
        true));
    t.push_back(Numbers(
        "outline", Any, 3, FieldWidth::k32, true,
        [](const Control& c) { return std::vector<int64_t>{c.outlines[0], c.outlines[1], c.outlines[2]}; },
        [](Control& c, const auto& v) {
          for (int i = 0; i < 3; ++i) c.outlines[i] = U(v[i]);
        },
        true));
    t.push_back(Numbers("id", Any, 1, FieldWidth::k32, false, [](const Control& c) { return std::vector<int64_t>{c.id}; },
                        [](Control& c, const auto& v) { c.id = static_cast<int32_t>(v[0]); }));
    // The control's text; the string kinds show theirs and keep the record's
    // own text as "recordtext".
    t.push_back(Text(
        "text", Any,
        [](const Control& c) { return c.hasText || !c.text.empty() ? std::optional(c.text) : std::nullopt; },
        [](Control& c, const std::string& s) {
          c.text = s;
          c.hasText = true;
        }));
    t.push_back(Text(
        "recordtext", Strings, [](const Control& c) { return Opt(As<StringControl>(c).recordText); },
        [](Control& c, const std::string& s) { As<StringControl>(c).recordText = s; }));
    // The string kinds.
    t.push_back(Text(
        "selected", Strings, [](const Control& c) { return Opt(As<StringControl>(c).selectedText); },
        [](Control& c, const std::string& s) { As<StringControl>(c).selectedText = s; }));
    t.push_back(Numbers(
        "buffer", Strings, 1, FieldWidth::k32, false,
        [](const Control& c) { return std::vector<int64_t>{As<StringControl>(c).bufferSize}; },
        [](Control& c, const auto& v) { As<StringControl>(c).bufferSize = U(v[0]); }));
    t.push_back(Numbers(
        "font", Strings, 1, FieldWidth::k32, false,
        [](const Control& c) { return std::vector<int64_t>{As<StringControl>(c).fontSlot}; },
        [](Control& c, const auto& v) { As<StringControl>(c).fontSlot = U(v[0]); }));
    t.push_back(Numbers(
        "bytes", Strings, 4, FieldWidth::k8, false,
        [](const Control& c) {
          const auto& b = As<StringControl>(c).bytes;
          return std::vector<int64_t>{b[0], b[1], b[2], b[3]};
        },
        [](Control& c, const auto& v) {
          for (int i = 0; i < 4; ++i) As<StringControl>(c).bytes[i] = static_cast<uint8_t>(v[i]);
        }));
    t.push_back(Numbers(
        "word1", Strings, 1, FieldWidth::k32, true,
        [](const Control& c) { return std::vector<int64_t>{As<StringControl>(c).word1}; },
        [](Control& c, const auto& v) { As<StringControl>(c).word1 = U(v[0]); }));
    t.push_back(Numbers(
        "align", Strings, 1, FieldWidth::k32, true,
        [](const Control& c) { return std::vector<int64_t>{As<StringControl>(c).alignment}; },
        [](Control& c, const auto& v) { As<StringControl>(c).alignment = U(v[0]); }));
    // Replicated, so a single value sets both the normal and the selected colour.
    t.push_back(Numbers(
        "colour", Strings, 2, FieldWidth::k32, true,
        [](const Control& c) {
          const auto& s = As<StringControl>(c);
          return std::vector<int64_t>{s.textColour, s.selectedTextColour};
        },
        [](Control& c, const auto& v) {
          As<StringControl>(c).textColour = U(v[0]);
          As<StringControl>(c).selectedTextColour = U(v[1]);
        },
        true));
    t.push_back(Numbers(
        "word2", Strings, 1, FieldWidth::k32, true,
        [](const Control& c) { return std::vector<int64_t>{As<StringControl>(c).word2}; },
        [](Control& c, const auto& v) { As<StringControl>(c).word2 = U(v[0]); }));
    // The text kinds.
    t.push_back(Text(
        "source", Texts, [](const Control& c) { return Opt(As<TextControl>(c).sourceText); },
        [](Control& c, const std::string& s) { As<TextControl>(c).sourceText = s; }));
    t.push_back(Text(
        "selsource", Texts, [](const Control& c) { return Opt(As<TextControl>(c).selectedSourceText); },
        [](Control& c, const std::string& s) { As<TextControl>(c).selectedSourceText = s; }));
    t.push_back(Numbers(
        "words", Texts, 6, FieldWidth::k32, true,
        [](const Control& c) {
          const auto& w = As<TextControl>(c).words;
          return std::vector<int64_t>(w, w + 6);
        },
        [](Control& c, const auto& v) {
          for (int i = 0; i < 6; ++i) As<TextControl>(c).words[i] = U(v[i]);
        }));
    t.push_back(Numbers(
        "word3", Texts, 1, FieldWidth::k32, true,
        [](const Control& c) { return std::vector<int64_t>{As<TextControl>(c).word3}; },
        [](Control& c, const auto& v) { As<TextControl>(c).word3 = U(v[0]); }));
    t.push_back(Text(
        "extra", Texts, [](const Control& c) { return Opt(As<TextControl>(c).extra); },
        [](Control& c, const std::string& s) { As<TextControl>(c).extra = s; }));
    // The edit field.
    t.push_back(Text(
        "editextra", Edits, [](const Control& c) { return Opt(As<EditControl>(c).extraEdit); },
        [](Control& c, const std::string& s) { As<EditControl>(c).extraEdit = s; }));
    t.push_back(Numbers(
        "editsize", Edits, 1, FieldWidth::k32, false,
        [](const Control& c) { return std::vector<int64_t>{As<EditControl>(c).editSize}; },
        [](Control& c, const auto& v) { As<EditControl>(c).editSize = U(v[0]); }));
    t.push_back(Numbers(
        "classes", Edits, 1, FieldWidth::k32, true,
        [](const Control& c) { return std::vector<int64_t>{As<EditControl>(c).classes}; },
        [](Control& c, const auto& v) { As<EditControl>(c).classes = U(v[0]); }));
    // The bitmap: a set (0-8, or none for the selected and focused looks)
    // and a source rectangle per look.
    const char* setNames[3] = {"set", "selset", "focset"};
    const char* imageNames[3] = {"image", "selimage", "focimage"};
    // Each lambda captures look by value, so each of the three entry pairs reads and writes its
    // own image.
    for (int look = 0; look < 3; ++look) {
      t.push_back(Numbers(
          setNames[look], Bitmaps, 1, FieldWidth::k32, false,
          [look](const Control& c) { return std::vector<int64_t>{As<BitmapControl>(c).images[look].set}; },
          [look](Control& c, const auto& v) { As<BitmapControl>(c).images[look].set = static_cast<int32_t>(v[0]); }));
      t.push_back(Numbers(
          imageNames[look], Bitmaps, 4, FieldWidth::k32, false,
          [look](const Control& c) { return RectValues(As<BitmapControl>(c).images[look].source); },
          [look](Control& c, const auto& v) { As<BitmapControl>(c).images[look].source = RectOf(v); }));
    }
    // Five 8-bit values in the order count, frame, delay, counter, frames per row.
    t.push_back(Numbers(
        "frames", Bitmaps, 5, FieldWidth::k8, false,
        [](const Control& c) {
          const auto& b = As<BitmapControl>(c);
          return std::vector<int64_t>{b.frameCount, b.frame, b.frameDelay, b.delayCounter, b.framesPerRow};
        },
        [](Control& c, const auto& v) {
          auto& b = As<BitmapControl>(c);
          b.frameCount = static_cast<uint8_t>(v[0]);
          b.frame = static_cast<uint8_t>(v[1]);
          b.frameDelay = static_cast<uint8_t>(v[2]);
          b.delayCounter = static_cast<uint8_t>(v[3]);
          b.framesPerRow = static_cast<uint8_t>(v[4]);
        }));
    t.push_back(Numbers(
        "spare", Bitmaps, 3, FieldWidth::k8, false,
        [](const Control& c) {
          const auto& s = As<BitmapControl>(c).spare;
          return std::vector<int64_t>{s[0], s[1], s[2]};
        },
        [](Control& c, const auto& v) {
          for (int i = 0; i < 3; ++i) As<BitmapControl>(c).spare[i] = static_cast<uint8_t>(v[i]);
        }));
    // The slide bar.
    using SlideField = uint16_t SlideBarControl::*;
    const std::pair<const char*, SlideField> slideFields[] = {
        {"position", &SlideBarControl::position},   {"default", &SlideBarControl::defaultPosition},
        {"low", &SlideBarControl::lowMark},         {"notches", &SlideBarControl::notches},
        {"high", &SlideBarControl::highMark},       {"remembered", &SlideBarControl::rememberedPosition},
        {"thumb", &SlideBarControl::thumbLength},   {"exponent", &SlideBarControl::exponent}};
    for (const auto& entry : slideFields) {
      const SlideField field = entry.second;
      t.push_back(Numbers(
          entry.first, SlideBars, 1, FieldWidth::k16, false,
          [field](const Control& c) { return std::vector<int64_t>{As<SlideBarControl>(c).*field}; },
          [field](Control& c, const auto& v) { As<SlideBarControl>(c).*field = static_cast<uint16_t>(v[0]); }));
    }
    t.push_back(Numbers(
        "maximum", SlideBars, 1, FieldWidth::k32, true,
        [](const Control& c) { return std::vector<int64_t>{As<SlideBarControl>(c).maximum}; },
        [](Control& c, const auto& v) { As<SlideBarControl>(c).maximum = U(v[0]); }));
    return t;
  }();
  return table;
}

// Linear search by name; it returns null for an unknown key.
const Attribute* FindAttribute(const std::string& name) {
  for (const Attribute& a : Attributes())
    if (name == a.name) return &a;
  return nullptr;
}

// ---------------------------------------------------------------- text

// Printable ASCII stays; quotes, backslashes and every other byte are escaped.
std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (const unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out + "\"";
}

// Letters, digits, '_', '-' and '.' only. Such tags print without quotes, and the empty string is
// not bare.
bool IsBareWord(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
  });
}

// Hex output is padded to 2, 4 or 8 digits by width and masked to 32 bits, so -1 in a 32-bit hex
// field prints as 0xFFFFFFFF. Decimal output is signed.
std::string FormatValue(int64_t v, FieldWidth width, bool hex) {
  char buffer[32];
  if (hex) {
    const int digits = width == FieldWidth::k8 ? 2 : width == FieldWidth::k16 ? 4 : 8;
    std::snprintf(buffer, sizeof buffer, "0x%0*" PRIX64, digits, static_cast<uint64_t>(v) & 0xFFFFFFFFu);
  } else {
    std::snprintf(buffer, sizeof buffer, "%" PRId64, v);
  }
  return buffer;
}

// A line cut into words; a quoted part (alone or after "key=") is one word,
// unescaped, and marked as quoted.
struct Word {
  std::string text;
  // A quoted value was taken verbatim after unescaping, with no '=' split inside it.
  bool quoted = false;  // the value after '=' (or the whole word) was quoted
  std::string key;      // for key=value words
  // Kept apart from key because a word such as "=5" has an empty key.
  bool hasKey = false;
};

// Skips blanks and stops at the end of the line or at a '#' outside quotes. A word runs to a blank
// or a quote and is split at its first '='. A quote may open only a whole word or the value after
// '='. For example, tag="a b" x=1 gives two words: key tag with the quoted text "a b", and key x
// with the text 1.
bool SplitLine(const std::string& line, std::vector<Word>& words, std::string& error) {
  size_t i = 0;
  while (true) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size() || line[i] == '#') return true;
    Word w;
    std::string raw;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '"') raw += line[i++];
    const size_t eq = raw.find('=');
    if (eq != std::string::npos) {
      w.key = raw.substr(0, eq);
      w.hasKey = true;
      raw = raw.substr(eq + 1);
    }
    if (i < line.size() && line[i] == '"') {
      if (!raw.empty()) {
        error = "a quote inside a word";
        return false;
      }
      ++i;
      w.quoted = true;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          raw += c;
          continue;
        }
        // A backslash at the very end leaves closed false and reports the missing quote.
        if (i >= line.size()) break;
        const char e = line[i++];
        if (e == 'n') {
          raw += '\n';
        } else if (e == 't') {
          raw += '\t';
        } else if (e == '"' || e == '\\') {
          raw += e;
        } else if (e == 'x' && i + 2 <= line.size() && std::isxdigit(static_cast<unsigned char>(line[i])) &&
                   std::isxdigit(static_cast<unsigned char>(line[i + 1]))) {
          raw += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
          i += 2;
        } else {
          error = std::string("an unknown escape \\") + e;
          return false;
        }
      }
      if (!closed) {
        error = "a text without its closing quote";
        return false;
      }
      // A '#' may follow the closing quote directly and starts a comment.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
        error = "a word right after a closing quote";
        return false;
      }
    }
    w.text = raw;
    words.push_back(std::move(w));
  }
}

// Takes an optional '-' and then decimal digits or a 0x prefix with at least one hex digit. At
// most 8 hex or 10 decimal digits are read, so std::stoll cannot overflow, and callers check the
// range with InWidth. For example, "-0x10" gives -16, while "0x" alone fails the digit check.
std::optional<int64_t> ParseNumber(const std::string& s) {
  if (s.empty()) return std::nullopt;
  const bool negative = s[0] == '-';
  const std::string body = negative ? s.substr(1) : s;
  const bool hex = body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X');
  const std::string digits = hex ? body.substr(2) : body;
  if (digits.empty() || digits.size() > (hex ? 8u : 10u)) return std::nullopt;
  for (const char c : digits)
    if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c))))
      return std::nullopt;
  const int64_t v = std::stoll(digits, nullptr, hex ? 16 : 10);
  return negative ? -v : v;
}

bool InWidth(int64_t v, FieldWidth width) {
  switch (width) {
    case FieldWidth::k8: return v >= 0 && v <= 0xFF;
    case FieldWidth::k16: return v >= 0 && v <= 0xFFFF;
    // The 32-bit width takes signed or unsigned values, from -2147483648 to 4294967295, so both -1
    // and 0xFFFFFFFF pass.
    case FieldWidth::k32: return v >= INT32_MIN && v <= 0xFFFFFFFFll;
  }
  return false;
}

// ---------------------------------------------------------------- header

constexpr size_t kFreeHeaderDwords[] = {0, 1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 19, 20};

bool ParseStamp(const std::string& s, plat::LocalTime& t) {
  unsigned y, mo, d, h, mi, sec, ms;
  char tail;
  // Exactly seven fields must match. Any text after the milliseconds fills tail, makes the count
  // eight and is refused.
  if (std::sscanf(s.c_str(), "%u-%u-%uT%u:%u:%u.%u%c", &y, &mo, &d, &h, &mi, &sec, &ms, &tail) != 7) return false;
  if (y > 0xFFFF || mo > 0xFF || d > 0xFF || h > 0xFF || mi > 0xFF || sec > 65 || ms > 999) return false;
  // The third LocalTime field is left 0.
  t = plat::LocalTime{static_cast<uint16_t>(y), static_cast<uint16_t>(mo), 0, static_cast<uint16_t>(d),
                      static_cast<uint16_t>(h), static_cast<uint16_t>(mi), static_cast<uint16_t>(sec),
                      static_cast<uint16_t>(ms)};
  return true;
}

// The date word holds the year in its low 16 bits, the month in the next 8 bits and the day in the
// top 8. The time word holds the hour in its low byte, the minute in the next byte and the
// milliseconds within the minute in its top 16 bits. For example, a top half of 15250 prints as
// 15.250.
std::string PrintStamp(const FormHeader& h) {
  const uint32_t date = h.dwords[kFormStampDate], time = h.dwords[kFormStampTime];
  const uint32_t ms = time >> 16;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02uT%02u:%02u:%02u.%03u", date & 0xFFFF, (date >> 16) & 0xFF,
                date >> 24, time & 0xFF, (time >> 8) & 0xFF, ms / 1000, ms % 1000);
  return buffer;
}

// ---------------------------------------------------------------- parsing

// What a line implies where it leaves a field out: a text kind shows its
// text as its source, a control made hidden starts hidden. The printer
// leaves out what these give. The string kinds own their texts whatever
// the flags say, as the loader makes them.
void FillImplied(Control& c, bool sourceGiven, bool stateGiven) {
  if (KindHoldsString(c.kind)) c.flags |= kCtlOwnsText;
  if (IsTextKind(c.kind) && !sourceGiven) As<TextControl>(c).sourceText = c.text;
  if (!stateGiven && (c.flags & kCtlStartHidden)) c.state |= kStateHidden;
}

// Holds the state of one run: the line counter for messages, the last error, the tree being built
// and the looks defined so far. Nothing is reset, so each parse needs a new Parser, which
// ParseFormSource makes.
class Parser {
 public:
  Parser(const std::string& name) : name_(name) {}

  FormSource Run(const std::string& text) {
    FormSource out;
    // The stamp used when no form line gives one.
    out.stamp = plat::LocalTime{2026, 1, 0, 1, 0, 0, 0, 0};
    std::istringstream in(text);
    std::string line;
    bool sawHeader = false;
    // The controls still open, each with its level. A new line's parent is the last entry exactly
    // one level shallower.
    std::vector<std::pair<int, Control*>> open;  // indentation, control
    while (std::getline(in, line)) {
      ++lineNumber_;
      std::vector<Word> words;
      std::string error;
      if (!SplitLine(line, words, error)) return Fail(out, error);
      if (words.empty()) continue;
      // The line has at least one word, so it holds a non-blank character here. A tab there makes
      // indent point at that tab, which the next line refuses.
      const size_t indent = line.find_first_not_of(' ');
      if (line[indent] == '\t') return Fail(out, "indentation by tabs; indent by two spaces a level");
      const Word& head = words[0];
      if (head.hasKey || head.quoted) return Fail(out, "a line begins with a kind, \"form\" or \"look\"");
      if (head.text == "form") {
        // The form line is optional, may appear once, and must come before any control.
        if (sawHeader || root_) return Fail(out, "a second form line, or one after the controls");
        sawHeader = true;
        if (!ParseHeader(words, out)) return Fail(out, error_);
        continue;
      }
      if (head.text == "look") {
        if (words.size() < 2 || words[1].hasKey || words[1].quoted || !IsBareWord(words[1].text))
          return Fail(out, "a look needs a name");
        // The words are kept unparsed and applied to each control that names the look. A later
        // look of the same name replaces the earlier one for the lines after it.
        looks_[words[1].text] = std::vector<Word>(words.begin() + 2, words.end());
        continue;
      }
      const std::optional<int16_t> kind = KindFromName(head.text);
      if (!kind) return Fail(out, "unknown kind \"" + head.text + "\"");
      if (indent % 2) return Fail(out, "indentation that is not a multiple of two spaces");
      const int level = static_cast<int>(indent / 2);
      while (!open.empty() && open.back().first >= level) open.pop_back();
      if (level == 0 && root_) return Fail(out, "a second root control; a form has one");
      // Refuses a jump, such as from level 0 straight to level 2.
      if (level > 0 && (open.empty() || open.back().first != level - 1))
        return Fail(out, "indented deeper than one level below its parent");
      Control* c = MakeDefault(*kind);
      // The control joins the tree before its attributes are parsed, so it is already attached
      // even if the line then fails.
      if (level == 0)
        root_.reset(c);
      else
        ControlAddChild(open.back().second, c);
      if (!ParseControl(*c, words)) return Fail(out, error_);
      open.push_back({level, c});
    }
    if (!root_) return Fail(out, "no control");
    out.root = std::move(root_);
    return out;
  }

 private:
  // Returns a new FormSource with no root and the message "name:line: reason". Callers detect
  // failure by the null root, and nothing parsed earlier is returned.
  FormSource Fail(FormSource& out, const std::string& reason) {
    FormSource failed;
    failed.error = name_ + ":" + std::to_string(lineNumber_) + ": " + reason;
    (void)out;
    return failed;
  }
  bool Error(const std::string& reason) {
    error_ = reason;
    return false;
  }

  // Reads stamp=, save= and d<N> for the indices in kFreeHeaderDwords; any other key is refused.
  // Save defaults to 1 and is stored minus one, so save=3 stores 2.
  bool ParseHeader(const std::vector<Word>& words, FormSource& out) {
    uint32_t save = 1;
    for (size_t i = 1; i < words.size(); ++i) {
      const Word& w = words[i];
      if (!w.hasKey) return Error("the form line takes key=value words");
      if (w.key == "stamp") {
        if (!ParseStamp(w.text, out.stamp)) return Error("a stamp is written 2026-03-14T09:30:15.250");
        continue;
      }
      const std::optional<int64_t> v = ParseNumber(w.text);
      if (!v || !InWidth(*v, FieldWidth::k32)) return Error("\"" + w.key + "\" needs a 32-bit number");
      if (w.key == "save") {
        if (*v < 1) return Error("the save count of a written form is 1 or more");
        save = static_cast<uint32_t>(*v);
        continue;
      }
      bool known = false;
      for (const size_t d : kFreeHeaderDwords)
        if (w.key == "d" + std::to_string(d)) {
          out.header.dwords[d] = static_cast<uint32_t>(*v);
          known = true;
        }
      if (!known) return Error("unknown header word \"" + w.key + "\"");
    }
    out.header.dwords[kFormSaveCount] = save - 1;
    return true;
  }

  // Takes an optional tag as the first word after the kind, then the key=value words. After
  // applying them it fills the implied values and checks the loader's limits.
  bool ParseControl(Control& c, const std::vector<Word>& words) {
    size_t i = 1;
    if (i < words.size() && !words[i].hasKey) {
      if (!words[i].quoted && !IsBareWord(words[i].text)) return Error("a tag is a bare word or a quoted text");
      // The tag must fit in kTagSize characters.
      if (words[i].text.size() > kTagSize) return Error("the tag \"" + words[i].text + "\" is longer than 12");
      SetControlTag(&c, words[i].text.c_str());
      ++i;
    }
    // A look only gives defaults: its words go first, whatever their place on
    // the line, so what the line writes for the control itself (a radio
    // group's flags, a start-hidden bit) is applied last and stands.
    std::vector<Word> attributes, own;
    for (; i < words.size(); ++i) {
      const Word& w = words[i];
      if (!w.hasKey) return Error("\"" + w.text + "\" where a key=value word belongs");
      if (w.key == "look") {
        const auto look = looks_.find(w.text);
        if (look == looks_.end()) return Error("no look named \"" + w.text + "\" above");
        attributes.insert(attributes.end(), look->second.begin(), look->second.end());
      } else {
        own.push_back(w);
      }
    }
    attributes.insert(attributes.end(), own.begin(), own.end());
    // Scanned over the look words too, so a source= or state= given by a look also stops
    // FillImplied from replacing it.
    bool sourceGiven = false, stateGiven = false;
    for (const Word& w : attributes) {
      sourceGiven |= w.key == "source";
      stateGiven |= w.key == "state";
    }
    for (const Word& w : attributes)
      if (!ApplyAttribute(c, w)) return false;
    FillImplied(c, sourceGiven, stateGiven);
    return CheckLimits(c);
  }

  // Finds the entry, checks the kind and then takes either a quoted text or comma-separated
  // numbers. For example, "bytes=1,2" is refused because four values are needed, while
  // "fill=0xFF000000" fills all three fills through replication.
  bool ApplyAttribute(Control& c, const Word& w) {
    const Attribute* a = FindAttribute(w.key);
    if (!a) return Error("unknown attribute \"" + w.key + "\"");
    if (!a->applies(c.kind)) return Error("\"" + w.key + "\" does not belong to a " + KindToName(c.kind));
    if (!a->count) {
      if (!w.quoted) return Error("\"" + w.key + "\" takes a quoted text");
      a->setText(c, w.text);
      return true;
    }
    if (w.quoted) return Error("\"" + w.key + "\" takes numbers");
    std::vector<int64_t> values;
    std::string rest = w.text;
    size_t at = 0;
    while (true) {
      const size_t comma = rest.find(',', at);
      const std::string part = rest.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
      std::optional<int64_t> v = ParseNumber(part);
      // "none" is accepted only by the selected and focused sets and stands for -1.
      if (!v && part == "none" && (w.key == "selset" || w.key == "focset")) v = kNoSet;
      if (!v || (!InWidth(*v, a->width) && *v != kNoSet))
        return Error("\"" + part + "\" is not a value of \"" + w.key + "\"");
      values.push_back(*v);
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
    // Missing trailing values repeat the last one given.
    while (a->replicate && static_cast<int>(values.size()) < a->count) values.push_back(values.back());
    if (static_cast<int>(values.size()) != a->count)
      return Error("\"" + w.key + "\" takes " + std::to_string(a->count) + " values");
    a->set(c, values);
    return true;
  }

  // What the loader would cut or reset is refused here.
  bool CheckLimits(const Control& c) {
    if (KindHoldsString(c.kind)) {
      const auto& s = As<StringControl>(c);
      if (s.fontSlot > 15) return Error("font slot " + std::to_string(s.fontSlot) + " is above 15");
      std::vector<std::pair<const char*, const std::string*>> texts = {{"text", &s.text}, {"selected", &s.selectedText}};
      if (IsTextKind(c.kind)) {
        const auto& t = As<TextControl>(c);
        texts.insert(texts.end(), {{"source", &t.sourceText}, {"selsource", &t.selectedSourceText}, {"extra", &t.extra}});
      }
      if (c.kind == kKindEdit) texts.push_back({"editextra", &As<EditControl>(c).extraEdit});
      for (const auto& [what, text] : texts)
        if (s.bufferSize && text->size() > s.bufferSize)
          return Error(std::string(what) + " of " + std::to_string(text->size()) + " characters is longer than its buffer of " +
                       std::to_string(s.bufferSize));
    }
    if (c.kind == kKindBitmap) {
      const auto& b = As<BitmapControl>(c);
      for (int look = 0; look < 3; ++look) {
        const int32_t set = b.images[look].set;
        if (set > 8 || set < (look == 0 ? 0 : -1))
          return Error("texture slot " + std::to_string(set) + " is outside 0 to 8");
      }
    }
    return true;
  }

  std::string name_;
  int lineNumber_ = 0;
  std::string error_;
  ControlTree root_;
  // Looks by name, filled as their lines are read, so a control can only use a look defined above
  // it.
  std::map<std::string, std::vector<Word>> looks_;
};

// ---------------------------------------------------------------- printing

void PrintControl(std::ostringstream& out, const Control& c, int level) {
  out << std::string(static_cast<size_t>(level) * 2, ' ') << KindToName(c.kind);
  const std::string tag(c.tag, strnlen(c.tag, kTagSize));
  if (!tag.empty()) out << ' ' << (IsBareWord(tag) ? tag : Quote(tag));
  // The control as the compiler makes it from a line with no attributes,
  // with what this control's text and flags imply.
  ControlTree blank(MakeDefault(c.kind));
  const uint32_t defaultFlags = blank->flags;
  blank->text = c.text;
  blank->flags = c.flags;
  FillImplied(*blank, false, false);
  blank->text.clear();
  blank->flags = defaultFlags;
  for (const Attribute& a : Attributes()) {
    if (!a.applies(c.kind)) continue;
    if (!a.count) {
      const std::optional<std::string> value = a.getText(c);
      // A text is written only when it differs from the blank and is present.
      if (value != a.getText(*blank) && value) out << ' ' << a.name << '=' << Quote(*value);
      continue;
    }
    const std::vector<int64_t> values = a.get(c);
    if (values == a.get(*blank)) continue;
    out << ' ' << a.name << '=';
    size_t shown = values.size();
    while (a.replicate && shown > 1 && values[shown - 1] == values[shown - 2]) --shown;
    for (size_t i = 0; i < shown; ++i) {
      if (i) out << ',';
      if (values[i] == kNoSet && (std::strcmp(a.name, "selset") == 0 || std::strcmp(a.name, "focset") == 0))
        out << "none";
      else
        out << FormatValue(values[i], a.width, a.hex);
    }
  }
  out << '\n';
  // Children form a ring that starts at firstChild. The walk stops when NextInRing returns null or
  // comes back to the first child.
  if (const Control* child = c.firstChild) {
    do {
      PrintControl(out, *child, level + 1);
      child = child->NextInRing();
    } while (child && child != c.firstChild);
  }
}

}  // namespace

// Builds a new Parser for each call, since a Parser keeps its state across lines.
FormSource ParseFormSource(const std::string& text, const std::string& sourceName) {
  return Parser(sourceName).Run(text);
}

// Writes the save count as stored and the stamp, then each nonzero free header word as 8-digit
// hex, then the tree. A null root gives only the form line.
std::string PrintFormSource(const FormHeader& header, const Control* root) {
  std::ostringstream out;
  out << "form save=" << header.dwords[kFormSaveCount] << " stamp=" << PrintStamp(header);
  for (const size_t d : kFreeHeaderDwords)
    if (header.dwords[d]) out << " d" << d << '=' << FormatValue(header.dwords[d], FieldWidth::k32, true);
  out << '\n';
  if (root) PrintControl(out, *root, 0);
  return out.str();
}

// On a parse failure it returns an empty vector and copies the message when error is non-null. The
// StampClock is a local object, so the clock source is pointed at it only while BuildFormImage
// runs and cleared again before the clock goes out of scope.
std::vector<uint8_t> CompileFormSource(const std::string& text, const std::string& sourceName, std::string* error) {
  FormSource source = ParseFormSource(text, sourceName);
  if (!source.root) {
    if (error) *error = source.error;
    return {};
  }
  StampClock clock(source.stamp);
  plat::SetClockSource(&clock);
  std::vector<uint8_t> image = BuildFormImage(source.header, source.root.get());
  plat::SetClockSource(nullptr);
  return image;
}
