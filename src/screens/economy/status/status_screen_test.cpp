// The status department's news list, from the local region's messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/calendar.h"
#include "app/list_node.h"
#include "screens/economy/status/status_screen.h"
#include "screens/common/frame/command_bars.h"
#include "sim/command_log.h"
#include "sim/player_messages.h"
#include "support/global_guard.h"
#include "ui/control_test_support.h"
#include "ui/list_control.h"
#include "ui/screen_manager.h"
#include "world/world.h"

namespace status_screen_test {
namespace {

// The local region whose message list every case fills and empties.
constexpr int kLocal = 3;

// DateToDayNumber fills dayNumber in place from the year, month and day fields.
int32_t Day(int16_t year, uint8_t month, uint8_t day) {
  GameDate d{0, year, month, day};
  DateToDayNumber(d);
  return d.dayNumber;
}

// One message to file: its kind flags, its day number, an importance stored as priority, and a
// headline that may be null.
struct Item {
  uint32_t flags;
  int32_t day;
  uint8_t importance;
  const char* headline;
};

// The message starts zeroed, so a null headline leaves texts[0] empty. Each message is appended at
// the tail, so list order is filing order.
void File(const Item& item) {
  auto* m = NewZeroed<PlayerMessage>();
  m->flags = item.flags, m->day = static_cast<uint32_t>(item.day), m->priority = item.importance;
  if (item.headline) m->texts[0] = strdup(item.headline);
  g_world.messageLists[kLocal].Append(m);
}

// Each pass deletes the first node, so DeleteZeroed must unlink it for head.next() to advance. The
// loop stops when next is null or points back to the head.
void EmptyMessages() {
  for (ListNode& head = g_world.messageLists[kLocal]; head.next() && head.next() != &head;)
    DeleteZeroed(static_cast<PlayerMessage*>(head.next()));
}

using Shown = std::pair<std::string, uint32_t>;  // a row's text and colour

TEST(StatusNews, TheListShowsTheRegionsNewsInListOrder) {
  GlobalGuard<GameState> state(g_world.gameState);
  GlobalGuard<uint8_t[10]> panelFlags(g_panelFlags);
  g_world.gameState.localPlayer = kLocal;
  // Cleared so the final check sees only commands posted by this test.
  g_commandLog.Clear();
  StatusScreen screen;
  controltest::PanelForm form(screen, "STATUS1", {"GRAPHS", "STATS", "SCENARIO", "NEWSLIST"}, {}, {"NEWSLIST"});
  screen.BindControls();
  ASSERT_NE(screen.newsList, nullptr);
  // The prototype's colour, expected on every row that is not urgent.
  const uint32_t plain = screen.newsList->prototype->textColour;

  struct Case {
    const char* name;
    std::vector<Item> items;
    std::vector<Shown> rows;
  };
  // Email never shows. News keeps filing order, not date order, so Mar 5 comes before Jan 31.
  // Importance 49 stays plain while 50 and 255 turn urgent. A null headline leaves just the date
  // and a space. The kept flag does not hide a row.
  const Case cases[] = {
      {"no news", {{kMessageEmail, Day(2001, 3, 1), 90, "Mail"}}, {}},
      {"news only, in list order, urgent from 50",
       {{kMessageNews, Day(2000, 12, 24), 49, "Quiet day"},
        {kMessageEmail, Day(2000, 12, 25), 90, "A letter"},
        {kMessageNews, Day(2001, 3, 5), 50, nullptr},
        {kMessageNews | kMessageKept, Day(2001, 1, 31), 255, "War"}},
       {{"Dec 24 Quiet day", plain}, {"Mar 5 ", kUrgentNewsColour}, {"Jan 31 War", kUrgentNewsColour}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Messages pile up within a case and are emptied after it, so each case starts from an empty
    // list.
    for (const Item& item : c.items) File(item);
    screen.Refresh();
    std::vector<Shown> rows;
    // The cast to ListTextRow is how each row's colour is read.
    for (Control* row = ListNextRow(screen.newsList, nullptr); row; row = ListNextRow(screen.newsList, row))
      rows.push_back({row->text, static_cast<const ListTextRow*>(row)->textColour});
    EXPECT_EQ(rows, c.rows);
    EmptyMessages();
  }

  // The tabs and a row open pages and post nothing.
  File({kMessageNews, Day(2000, 6, 1), 10, "June"});
  screen.Refresh();
  // Depth 2 is set so the test can see that selecting a row closes no page.
  GlobalGuard<int32_t> depth(g_ui.panelDepth);
  g_ui.panelDepth = 2;
  // Selecting the first row opens newsViewer, which the next line sees as a nonzero id.
  ListSelectItem(0, screen.newsList, screen.newsList->firstRow, 1);
  EXPECT_NE(screen.newsViewer.id, 0);
  EXPECT_EQ(g_ui.panelDepth, 2) << "a row opens the viewer and closes no page";
  // Each tab goes through OnCommand; the empty log shows that none of them posts a command.
  for (const char* tag : {"GRAPHS", "STATS", "SCENARIO"}) screen.OnCommand(form[tag], 0);
  EXPECT_TRUE(g_commandLog.Entries().empty());
  EmptyMessages();
}

}  // namespace
}  // namespace status_screen_test
