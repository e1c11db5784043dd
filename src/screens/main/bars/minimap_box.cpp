/*
 * Sizes the minimap control to the map's aspect ratio within a home rectangle that is recorded on
 * the first usable call. From the result it stores the minimap's screen bounds and pixels per hex
 * in MapView. It then sizes the view box, the drag-pan pane's form that marks the visible part of
 * the map. FitMinimapToMap ends by calling UpdateMinimapViewBox, which sizes the box from the view
 * extent and zoom. SyncMinimapViewBox moves the box to the pan position only when a redraw is
 * pending or the box-changed flag is set. All three functions share their state through MapView's
 * fields.
 */
#include "screens/main/bars/minimap_box.h"

#include <algorithm>

#include "screens/common/frame/map_geometry.h"
#include "screens/main/map/map_view.h"
#include "ui/control.h"
#include "ui/control_bits.h"

namespace {

int32_t RectWidth(const plat::Rect& r) { return r.right - r.left; }
int32_t RectHeight(const plat::Rect& r) { return r.bottom - r.top; }

void MarkForRedraw(Control* c) {
  if (c) c->state |= kStateDirty;
}

}  // namespace

void FitMinimapToMap(MapView& view) {
  Control* minimap = view.minimapPane.currentForm;
  if (!minimap || view.mapWidth <= 0 || view.mapHeight <= 0 || view.columns <= 0 || view.rows <= 0) return;
  // An aspect of zero means no home has been recorded yet. Once recorded, every later fit starts
  // again from the original rectangle rather than from the last fitted one.
  if (view.minimapHomeAspect == 0.0f) {
    const plat::Rect r = minimap->rect;
    if (RectWidth(r) <= 0 || RectHeight(r) <= 0) return;
    view.minimapHomeLeft = r.left, view.minimapHomeTop = r.top;
    view.minimapHomeRight = r.right, view.minimapHomeBottom = r.bottom;
    view.minimapHomeAspect = static_cast<float>(RectWidth(r)) / static_cast<float>(RectHeight(r));
  }
  const plat::Rect home{view.minimapHomeLeft, view.minimapHomeTop, view.minimapHomeRight, view.minimapHomeBottom};
  const float a = view.minimapHomeAspect;
  const float m = static_cast<float>(view.mapWidth) / static_cast<float>(view.mapHeight);
  const float k = m / a;
  plat::Rect r = home;
  // For a home of 192 x 80 (a = 2.4) and a map of 1200 x 1000 (m = 1.2), k is 0.5: the width
  // becomes 96 and the left edge moves in by 48. For a 3000 x 1000 map, k is 1.25: the height
  // becomes 64 and the top moves down by 8. Equal aspects keep the home rectangle.
  if (m < a) {
    const auto w = static_cast<int32_t>(static_cast<float>(RectWidth(home)) * k);
    r.left = home.left + (RectWidth(home) - w) / 2;
    r.right = r.left + w;
  } else if (m > a) {
    const auto h = static_cast<int32_t>(static_cast<float>(RectHeight(home)) / k);
    r.top = home.top + (RectHeight(home) - h) / 2;
    r.bottom = r.top + h;
  }
  minimap->rect = r;
  const plat::Rect screen = ControlAbsoluteRect(minimap);
  view.minimapLeft = screen.left, view.minimapTop = screen.top;
  view.minimapRight = screen.right, view.minimapBottom = screen.bottom;
  view.minimapWidth = RectWidth(screen), view.minimapHeight = RectHeight(screen);
  view.minimapPixelsPerHexX = static_cast<float>(RectWidth(screen)) / static_cast<float>(view.columns);
  view.minimapPixelsPerHexY = static_cast<float>(RectHeight(screen)) / static_cast<float>(view.rows);
  // Adding 0.99 before truncating rounds up fractional sizes, so 1.2 pixels per hex gives a
  // 2-pixel cell while exactly 2.0 stays 2.
  view.minimapCellX = static_cast<int32_t>(view.minimapPixelsPerHexX + 0.99f);
  view.minimapCellY = static_cast<int32_t>(view.minimapPixelsPerHexY + 0.99f);
  MarkForRedraw(minimap->parent);
  UpdateMinimapViewBox(view);
}

void UpdateMinimapViewBox(MapView& view) {
  Control* box = view.dragPanPane.currentForm;
  if (!box || view.mapWidth <= 0 || view.mapHeight <= 0) return;
  // The visible fraction of the map is capped at 1, so the box can never be wider or taller than
  // the minimap.
  const float fx = std::min(1.0f, static_cast<float>(view.viewRight - view.viewLeft + 18) /
                                      static_cast<float>(view.mapWidth) * view.zoom);
  const float fy = std::min(1.0f, static_cast<float>(view.viewBottom - view.viewTop + 22) /
                                      static_cast<float>(view.mapHeight) * view.zoom);
  const int32_t w = std::min(static_cast<int32_t>(static_cast<float>(view.minimapWidth) * fx), view.minimapWidth);
  const int32_t h = std::min(static_cast<int32_t>(static_cast<float>(view.minimapHeight) * fy), view.minimapHeight);
  box->rect.right = box->rect.left + w;
  box->rect.bottom = box->rect.top + h;
  // The minimap's parent is redrawn because the box is drawn over the minimap.
  if (view.minimapPane.currentForm) MarkForRedraw(view.minimapPane.currentForm->parent);
}

void SyncMinimapViewBox(MapView& view) {
  Control* minimap = view.minimapPane.currentForm;
  Control* box = view.dragPanPane.currentForm;
  if (!minimap || !box) return;
  if (view.minimapRedrawPending) minimap->flags |= kCtlViewBoxChanged;
  if (!(minimap->flags & kCtlViewBoxChanged)) return;
  const int32_t w = RectWidth(box->rect), h = RectHeight(box->rect);
  // The pan offset in pixels becomes a hex column and row, which are then scaled by pixels per hex
  // into minimap coordinates.
  const int32_t column = view.panX / kHexColumnWidth, row = view.panY / kHexHeight;
  int32_t x = static_cast<int32_t>(static_cast<float>(column) * view.minimapPixelsPerHexX);
  int32_t y = static_cast<int32_t>(static_cast<float>(row) * view.minimapPixelsPerHexY);
  // The clamp keeps a one-pixel margin on every side where the box fits within the minimap.
  x = std::min(std::max(x, 1), view.minimapWidth - w - 1);
  y = std::min(std::max(y, 1), view.minimapHeight - h - 1);
  // A box as large as the minimap would start at -1: it starts at 0 and
  // keeps its size rather than losing a pixel.
  RectMoveTo(&box->rect, std::max(x, 0), std::max(y, 0));
  // The right and bottom edges are clipped so that a box moved to 0 never extends past the
  // minimap.
  box->rect.right = std::min(box->rect.right, view.minimapWidth);
  box->rect.bottom = std::min(box->rect.bottom, view.minimapHeight);
  MarkForRedraw(box);
}
