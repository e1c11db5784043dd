// Screen points to hexes, zoom and scroll limits, clamping and centring.
#include "screens/common/frame/map_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "screens/common/frame/map_view_state.h"

namespace map_geometry_test {
namespace {

// Puts the viewport at the origin, so its right and bottom equal its width and height; a width and
// height of 0 stand for a view with no viewport yet, as the last ZoomLimits row uses.
void SetViewport(MapView& view, int32_t width, int32_t height) {
  view.viewLeft = 0;
  view.viewTop = 0;
  view.viewRight = width;
  view.viewBottom = height;
}

TEST(MapGeometryTest, MapPixelsConvertToHexes) {
  struct Row {
    int32_t columns, rows;
    bool wraps;
    int32_t mapX, mapY;
    Hex want;
  };
  // With 18 pixels a column, on a wrapping 160-column map x = -5 lands in column 159, and x =
  // 18·160 + 20 or -18·160 + 20 lands where x = 20 does, {1, 1}; without wrapping, a negative x or
  // a y past 22·80 gives {0, 0}.
  const Row rows[] = {
      {160, 80, false, 20, 30, {1, 1}},   {160, 80, false, 19, 20, {0, 1}},
      {160, 80, false, 18, 0, {0, 0}},    {160, 80, true, -5, 30, {159, 1}},
      {160, 80, false, -5, 30, {0, 0}},   {160, 80, true, 18 * 160 + 20, 30, {1, 1}},
      {160, 80, false, 20, 22 * 80 + 5, {0, 0}}, {160, 80, true, -18 * 160 + 20, 30, {1, 1}},
  };
  for (const Row& r : rows) {
    MapView view;
    view.columns = r.columns;
    view.rows = r.rows;
    view.wraps = r.wraps;
    EXPECT_EQ(MapPixelToHex(view, r.mapX, r.mapY), r.want) << r.mapX << "," << r.mapY << " wraps " << r.wraps;
  }
}

TEST(MapGeometryTest, EveryHexCentreMapsBack) {
  MapView view;
  view.columns = 160;
  view.rows = 80;
  // Walks all 160 × 80 = 12,800 hexes; ASSERT stops at the first miss, so a broken conversion
  // reports one hex instead of thousands.
  for (int32_t c = 0; c < 160; ++c) {
    for (int32_t r = 0; r < 80; ++r) {
      const Hex centre = HexCentre(c, r);
      const Hex want = (c == 0 && r == 0) ? Hex{} : Hex{c, r};
      ASSERT_EQ(MapPixelToHex(view, centre.x, centre.y), want) << c << "," << r;
    }
  }
}

TEST(MapGeometryTest, ZoomLimits) {
  struct Row {
    int32_t columns, rows, width, height;
    bool fullZoom, freeZoom;
    float zoomBefore;
    float wantMax, wantZoom;
  };
  // The map measures 18 pixels a column and 22 a row: the 12 × 8 row has a 216-pixel-wide map and
  // expects a maximum of (216 − 36) / 1000 = 0.18. Other rows show the nominal maximum 1.5, full
  // zoom raising it to 3.0 while a zoom of 2.0 stays, free zoom reaching 20, and a zoom of 0.1
  // raised to 0.3.
  const Row rows[] = {
      {40, 200, 1000, 600, false, false, 1.0f, 0.684f, 0.684f},
      {400, 200, 1000, 600, false, false, 2.0f, 1.5f, 1.5f},
      {400, 200, 1000, 600, true, false, 2.0f, 3.0f, 2.0f},
      {2000, 1000, 1000, 600, true, true, 10.0f, 20.0f, 10.0f},
      {400, 200, 1000, 600, false, false, 0.1f, 1.5f, 0.3f},
      // Too small a map: the maximum wins over the minimum but stays above 0.
      {12, 8, 1000, 600, false, false, 1.0f, (12 * 18 - 36) / 1000.0f, (12 * 18 - 36) / 1000.0f},
      {2, 2, 1000, 600, false, false, 1.0f, 0.05f, 0.05f},
      // No viewport yet: only the nominal limits.
      {40, 20, 0, 0, false, false, 1.0f, 1.5f, 1.0f},
  };
  for (const Row& r : rows) {
    MapView view;
    SetViewport(view, r.width, r.height);
    view.columns = r.columns;
    view.rows = r.rows;
    view.mapWidth = 18 * r.columns;
    view.mapHeight = 22 * r.rows;
    view.freeZoom = r.freeZoom;
    view.zoom = r.zoomBefore;
    SetMapZoomLimits(view, r.fullZoom);
    EXPECT_FLOAT_EQ(view.zoomMax, r.wantMax) << r.columns << "x" << r.rows;
    EXPECT_FLOAT_EQ(view.zoom, r.wantZoom) << r.columns << "x" << r.rows;
    EXPECT_GT(view.zoomMax, 0.0f);
  }
}

TEST(MapGeometryTest, PanIsClampedAndCentred) {
  struct Row {
    bool wraps;
    bool centre;       // centre on (x, y) instead of setting the pan
    int32_t x, y;
    int32_t wantPanX, wantPanY;
  };
  // A 100 × 50 map in a 1000 × 600 viewport pans from 18, 26 to 788, 474 without wrapping;
  // wrapping, x = -10 comes back as 1790 and 1810 as 10, a period of 1800 = 100 × 18.
  const Row rows[] = {
      {false, false, 5, 0, 18, 26},       {false, false, 5000, 5000, 788, 474},
      {true, false, -10, 100, 1790, 100}, {true, false, 1810, 100, 10, 100},
      {false, true, 51, 25, 430, 261},    {false, true, 0, 0, 18, 26},
      {false, true, 99, 49, 788, 474},
  };
  for (const Row& r : rows) {
    MapView view;
    SetViewport(view, 1000, 600);
    InitMapViewGeometry(view, 100, 50, r.wraps, 0, 0);
    EXPECT_EQ(view.maxPanX, 788);
    EXPECT_EQ(view.maxPanY, 474);
    if (r.centre) {
      // Centring on hex (0, 0) or (99, 49) ends at the same limits a directly set pan clamps to.
      CentreMapOnHex(view, PackHex(r.x, r.y));
    } else {
      view.panX = r.x;
      view.panY = r.y;
      ClampMapPan(view);
    }
    EXPECT_EQ(view.panX, r.wantPanX) << r.x << "," << r.y;
    EXPECT_EQ(view.panY, r.wantPanY) << r.x << "," << r.y;
    // The visible range covers the viewport's corners.
    const Hex topLeft = MapPixelToHexUnchecked(view.panX, view.panY);
    const Hex bottomRight = MapPixelToHexUnchecked(view.panX + 999, view.panY + 599);
    // The visible range must cover the hexes under the viewport's top-left and bottom-right
    // pixels; the end values are exclusive, hence EXPECT_GT, and without wrapping the right column
    // is capped at 99.
    EXPECT_LE(view.firstColumn, topLeft.x);
    EXPECT_LE(view.firstRow, topLeft.y);
    EXPECT_GT(view.endColumn, r.wraps ? bottomRight.x : std::min(bottomRight.x, 99));
    EXPECT_GT(view.endRow, std::min(bottomRight.y, 49));
  }
}

TEST(MapGeometryTest, PackedHexesKeepTheirSign) {
  const Hex rows[] = {{0, 0}, {51, 25}, {-1, 3}, {7, -2}, {32767, -32768}};
  // Packing must keep negative coordinates and the signed 16-bit extremes 32767 and -32768 through
  // unpacking.
  for (const Hex& h : rows) EXPECT_EQ(UnpackHex(PackHex(h.x, h.y)), h);
}

}  // namespace
}  // namespace map_geometry_test
