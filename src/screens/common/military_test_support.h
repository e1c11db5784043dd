#pragma once
// For the screens' tests: a form of controls made on demand by tag
// or id, text-list entries put back after the test, and what a list's rows
// hold.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "records/player_record.h"
#include "sim/daily/product_fields.h"
#include "ui/bitmap_control.h"
#include "ui/control_test_support.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/slide_bar.h"
#include "ui/string_control.h"
#include "world/text/text_lists.h"
#include "world/world.h"

namespace militarytest {

// Gives the region the goods price and, beside it, a cost factor (5) and its
// own price of the goods (7) that no unit's price may read instead.
inline void SetGoodsPriceAmongDecoys(PlayerRecord& region, float goodsPrice) {
  product::Set(region, kGoodsProduct, product::kUnitCost, goodsPrice);
  product::Set(region, kGoodsProduct, product::kPrice, 7.0f);
  region.costFactor = 5.0f;
}

// The world's class record c, named and given its flags.
inline UnitClassRecord& NamedClass(int32_t c, const char* name, uint32_t flags) {
  UnitClassRecord& r = g_world.unitClasses[static_cast<size_t>(c)];
  std::strncpy(r.name, name, sizeof r.name - 1);
  r.flags = flags;
  return r;
}

struct TestSheet {
  TestSheet() : root(new Control(controltest::Init("SHEET", &owner, 0, 0, 400, 400))) {}
  ~TestSheet() { delete root; }
  TestSheet(const TestSheet&) = delete;
  TestSheet& operator=(const TestSheet&) = delete;
  template <typename C = StringControl>
  C* Add(const char* tag, int32_t id = 0) {
    C* c = nullptr;
    if constexpr (std::is_same_v<C, StringControl>) {
      c = new StringControl(controltest::Init(nullptr, &owner, 0, 0, 40, 12), StringInit{.bufferSize = 31});
    } else {
      c = new C;
    }
    if (tag) SetControlTag(c, tag);
    ControlAddChild(root, c)->id = id;
    return c;
  }
  void Texts(std::initializer_list<const char*> tags) {
    for (const char* tag : tags) Add(tag);
  }
  // An empty list box under the tag.
  ListBoxControl* AddList(const char* tag) {
    ListBoxControl* list = ListBoxConstruct(0, 0, 100, 100, 0, 0, &owner);
    SetControlTag(list, tag);
    ControlAddChild(root, list);
    return list;
  }
  Control* Find(const char* tag) const { return FormFindControlByTag(root, tag); }
  Control* Find(int32_t id) const { return FormFindControlById(root, id); }
  template <typename K>
  std::string Text(K key) const { return static_cast<StringControl*>(Find(key))->GetText(); }
  controltest::RecordingScreen owner;
  Control* root;
};

class TextPatch {
 public:
  TextPatch() = default;
  ~TextPatch() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
      std::free(std::exchange(g_textLists.entries[it->first], it->second));
  }
  TextPatch(const TextPatch&) = delete;
  TextPatch& operator=(const TextPatch&) = delete;
  void Set(TextListId list, int index, const std::string& text) {
    const int at = TextListInfoOf(list).first + index;
    saved_.emplace_back(at, std::exchange(g_textLists.entries[at], strdup(text.c_str())));
  }

 private:
  std::vector<std::pair<int, char*>> saved_;
};

// The ids, texts or values of a list's rows, top to bottom.
inline std::vector<int32_t> RowIds(const ListBoxControl* list) {
  std::vector<int32_t> out;
  for (Control* row = ListNextRow(list, nullptr); row; row = ListNextRow(list, row)) out.push_back(row->id);
  return out;
}
inline std::vector<std::string> RowTexts(const ListBoxControl* list) {
  std::vector<std::string> out;
  for (Control* row = ListNextRow(list, nullptr); row; row = ListNextRow(list, row)) out.push_back(row->text);
  return out;
}
inline std::vector<intptr_t> RowValues(const ListBoxControl* list) {
  std::vector<intptr_t> out;
  for (Control* row = ListNextRow(list, nullptr); row; row = ListNextRow(list, row)) out.push_back(ListRowValue(row));
  return out;
}

}  // namespace militarytest
