// The interface's nine shared sets. Set 0 holds the pieces the toolkit
// draws itself: panel fills at the top, the 12 x 12 scroller arrows at
// (252, 122) and (267, 122), and the button-frame pieces in rows 390 to 406
// (normal at columns 6 to 70, selected at 78 to 142), and the title bar's
// 16 x 16 pieces: the clock's 13 frames in a row at (0, 410), one per two
// hours (frame 12 is midnight again), and the four speed boxes (pause, slow,
// normal, fast) at (0, 430), their selected looks at (64, 430).
// Every set has a grid of numbered 64 x 64 cells for the forms to use; set
// 4's first cells hold the icons of the class and row forms.
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "sheets.h"
#include "ui/control_frame.h"

namespace image_gen {
namespace {

// Sheet width and height: eight 64-pixel cells each way, so the cell grids below fill it exactly.
constexpr uint32_t kSide = 512;

// Fills rows firstRow up to but not including lastRow with eight framed cells each, labelled
// "sheet:index" where index is row * 8 + col; on set 0, row 2 column 3 reads "0:19". The half-open
// row range lets set 0 skip the rows its shared pieces use.
void NumberedCells(Canvas& c, int sheet, uint32_t tint, int32_t firstRow, int32_t lastRow) {
  for (int32_t row = firstRow; row < lastRow; ++row) {
    for (int32_t col = 0; col < 8; ++col) {
      const int32_t x0 = col * 64, y0 = row * 64;
      // The darkening weight cycles 0, 30, 60, 90 along diagonals, so neighbouring cells stand
      // apart.
      const uint32_t shade = Mix(tint, Rgb(0, 0, 0), static_cast<uint32_t>((row + col) % 4 * 30));
      c.FillRect(x0 + 2, y0 + 2, x0 + 62, y0 + 62, shade);
      c.Frame(x0 + 2, y0 + 2, x0 + 62, y0 + 62, 2, Mix(shade, Rgb(255, 255, 255), 120));
      const std::string label = std::to_string(sheet) + ":" + std::to_string(row * 8 + col);
      DrawTextCentred(c, label, x0 + 32, y0 + 38, 12, Rgb(255, 255, 255));
    }
  }
}

// A 12 x 12 dark square at (x, y) with a white triangle inset inside it; up puts the apex at the
// top (y + 2), down puts it at the bottom (y + 10).
void DrawScrollArrow(Canvas& c, double x, double y, bool up) {
  const std::vector<Pt> tri = up ? std::vector<Pt>{{x + 6, y + 2}, {x + 11, y + 10}, {x + 1, y + 10}}
                                 : std::vector<Pt>{{x + 1, y + 2}, {x + 11, y + 2}, {x + 6, y + 10}};
  c.FillRect(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x) + 12,
             static_cast<int32_t>(y) + 12, Rgb(60, 60, 70));
  c.FillPolygon(tri, Rgb(255, 255, 255));
}

// Thirteen 16 x 16 clock faces, each centred at x = i * 16 + 8 and y 418, the middle of the
// 16-pixel row that starts at 410.
void ClockFrames(Canvas& c) {
  constexpr double kPi = 3.14159265358979323846;
  for (int i = 0; i < 13; ++i) {
    const double cx = i * 16 + 8, cy = 418;
    // Frame i shows hour 2i; the modulo turns frame 12 back into hour 0, so the last frame repeats
    // midnight.
    const int hour = (i * 2) % 24;
    // Hours 6 to 16 (frames 3 to 8) get the pale day face and a dark hand; the rest get the dark
    // night face and a light hand.
    const bool day = hour >= 6 && hour < 18;
    c.FillCircle(cx, cy, 7.5, day ? Rgb(235, 230, 200) : Rgb(70, 80, 120));
    c.Ring(cx, cy, 7.0, 1.2, Rgb(190, 200, 215));
    // The angle runs clockwise from twelve: the sine gives x and minus the cosine gives y, so hour
    // 6 gives pi and the hand points straight down, while hours 0 and 12 both point up.
    const double a = (hour % 12) / 12.0 * 2 * kPi;
    c.Line({cx, cy}, {cx + 4.5 * std::sin(a), cy - 4.5 * std::cos(a)}, 1.6, day ? Rgb(20, 24, 30) : Rgb(255, 255, 255));
    // A second, thinner mark always points straight up from the centre, six pixels long.
    c.Line({cx, cy}, {cx, cy - 6.0}, 0.8, day ? Rgb(120, 40, 40) : Rgb(255, 200, 120));
  }
}

// Eight 16 x 16 boxes on the row at y 430: look 0 from x 0 and look 1, brighter with yellow ink,
// from x 64, each holding speeds 0 to 3 from left to right.
void SpeedBoxes(Canvas& c) {
  for (int look = 0; look < 2; ++look) {
    for (int speed = 0; speed < 4; ++speed) {
      const int32_t x0 = look * 64 + speed * 16, y0 = 430;
      c.FillRect(x0, y0, x0 + 16, y0 + 16, look ? Rgb(90, 120, 150) : Rgb(46, 60, 74));
      c.Frame(x0, y0, x0 + 16, y0 + 16, 1, Rgb(120, 140, 160));
      const uint32_t ink = look ? Rgb(255, 255, 100) : Rgb(230, 230, 230);
      // Speed 0 is pause: two 3-pixel bars in place of arrow heads.
      if (speed == 0) {
        c.FillRect(x0 + 4, y0 + 4, x0 + 7, y0 + 12, ink);
        c.FillRect(x0 + 9, y0 + 4, x0 + 12, y0 + 12, ink);
        continue;
      }
      // One, two or three arrow heads side by side, centred.
      const double w = speed == 1 ? 6 : speed == 2 ? 5 : 4;
      // Heads of width w are packed edge to edge and the group is centred: speed 1 is 6 wide and
      // starts 5 in, speed 2 is 10 wide and starts 3 in, speed 3 is 12 wide and starts 2 in.
      const double left = x0 + (16 - w * speed) / 2;
      for (int k = 0; k < speed; ++k) {
        const double l = left + k * w;
        c.FillPolygon({{l, y0 + 4.0}, {l + w, y0 + 8.0}, {l, y0 + 12.0}}, ink);
      }
    }
  }
}

// Draws set 0's fixed pieces into the top two cell rows and the seventh row, which UiSheet leaves
// free of numbered cells.
void SharedPieces(Canvas& c) {
  // Panel fills.
  c.VerticalGradient(0, 0, 256, 120, Rgb(70, 80, 100), Rgb(30, 34, 44));
  // The two halves of the top 120 rows get a blue-grey and a brown gradient, one per panel fill.
  c.VerticalGradient(256, 0, 512, 120, Rgb(90, 70, 50), Rgb(40, 30, 22));
  DrawScrollArrow(c, 252, 122, true);
  DrawScrollArrow(c, 267, 122, false);
  // Button frames, normal and selected: one 64 x 16 piece each, cut into
  // nine by the frame drawer (5-pixel corners), with a bevel inside.
  const int32_t lefts[2] = {kFramePieceLeft, kFramePieceSelectedLeft};
  // Paired with lefts by index: entry 0 is the normal piece, entry 1 the selected one.
  const uint32_t faces[2] = {Rgb(90, 90, 100), Rgb(70, 110, 70)};
  for (int i = 0; i < 2; ++i) {
    const int32_t x0 = lefts[i], x1 = x0 + kFramePieceWidth;
    const int32_t y0 = kFramePieceTop, y1 = y0 + kFramePieceHeight;
    const uint32_t light = Mix(faces[i], Rgb(255, 255, 255), 100), dark = Mix(faces[i], Rgb(0, 0, 0), 100);
    // The selected piece is sunken: its dark edge is at the top left.
    const uint32_t topLeft = i == 0 ? light : dark, bottomRight = i == 0 ? dark : light;
    // The bevel strips are 2 pixels wide. The bottom and right strips are drawn last, so the
    // bottomRight colour shows at the top-right and bottom-left corners where the strips overlap.
    c.FillRect(x0, y0, x1, y1, faces[i]);
    c.FillRect(x0, y0, x1, y0 + 2, topLeft);
    c.FillRect(x0, y0, x0 + 2, y1, topLeft);
    c.FillRect(x0, y1 - 2, x1, y1, bottomRight);
    c.FillRect(x1 - 2, y0, x1, y1, bottomRight);
  }
  // The clock frames and speed boxes share the button pieces' row band, below them at y 410 and
  // 430.
  ClockFrames(c);
  SpeedBoxes(c);
}


// The icons, in cell order (see IconCell).
constexpr int kIconIds[] = {30,  31,  32,  33,  34,  35,  36,  37,  10,  11,  12,  13,  14,  15,  16,
                            5,   200, 201, 202, 203, 204, 205, 206, 6,   100, 101, 102, 103, 104, 105,
                            106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120,
                            121, 122, 123, 124, 125, 300, 301, 302, 303, 665, 666, 667};
// Default ink for every Glyph drawing call.
constexpr uint32_t kUiInk = Rgb(255, 255, 255);

// A glyph drawn in a 64 x 64 cell, in cell coordinates.
class Glyph {
 public:
  // Cells are numbered left to right, eight per row: cell 19 starts at (192, 128). A cell of 64 or
  // more would start below the 512-pixel sheet.
  Glyph(Canvas& c, int32_t cell) : c_(c), x0_(cell % 8 * 64), y0_(cell / 8 * 64) {}
  void Back(uint32_t colour) {
    // Clears the whole cell to colour 0 first, so nothing of the numbered cell drawn earlier shows
    // around the 2-pixel border. It then fills and frames the inset square with a lighter edge.
    c_.FillRect(x0_, y0_, x0_ + 64, y0_ + 64, 0);
    c_.FillRect(x0_ + 2, y0_ + 2, x0_ + 62, y0_ + 62, colour);
    c_.Frame(x0_ + 2, y0_ + 2, x0_ + 62, y0_ + 62, 3, Mix(colour, kUiInk, 110));
  }
  // Points are given in cell coordinates and shifted by the cell's corner before drawing; Disc,
  // Circle and Stroke add the same offset themselves.
  void Poly(std::vector<Pt> points, uint32_t colour = kUiInk) { c_.FillPolygon(Moved(points), colour); }
  void Edge(std::vector<Pt> points, double w, uint32_t colour = kUiInk) { c_.Outline(Moved(points), w, colour); }
  void Disc(double x, double y, double r, uint32_t colour = kUiInk) { c_.FillCircle(x0_ + x, y0_ + y, r, colour); }
  void Circle(double x, double y, double r, double w, uint32_t colour = kUiInk) { c_.Ring(x0_ + x, y0_ + y, r, w, colour); }
  void Stroke(Pt a, Pt b, double w, uint32_t colour = kUiInk) {
    c_.Line({x0_ + a.x, y0_ + a.y}, {x0_ + b.x, y0_ + b.y}, w, colour);
  }
  void Box(double l, double t, double r, double b, uint32_t colour = kUiInk) { Poly({{l, t}, {r, t}, {r, b}, {l, b}}, colour); }
  void Text(const std::string& text, uint32_t size = 24) {
    // Centres the text on the cell's middle column and places it at y 32 plus seven twentieths of
    // the size in integer arithmetic: 40 for size 24, 43 for size 32.
    DrawTextCentred(c_, text, x0_ + 32, y0_ + 32 + static_cast<int32_t>(size) * 7 / 20, size, kUiInk, true);
  }
  void Wave(double y) {
    // Four up-and-down zigzags, 11 pixels wide each, from x 10 to 54, peaking 4 pixels above y.
    for (int i = 0; i < 4; ++i) Stroke({10.0 + i * 11, y}, {15.5 + i * 11, y - 4}, 2.5), Stroke({15.5 + i * 11, y - 4}, {21.0 + i * 11, y}, 2.5);
  }

 private:
  // Takes its points by value, so the caller's points stay in cell coordinates.
  std::vector<Pt> Moved(std::vector<Pt> points) const {
    for (Pt& p : points) p.x += x0_, p.y += y0_;
    return points;
  }
  Canvas& c_;
  int32_t x0_, y0_;
};

// A star of n points around (x, y).
std::vector<Pt> StarPoints(double x, double y, double outer, double inner, int n) {
  constexpr double kPi = 3.14159265358979323846;
  std::vector<Pt> points;
  for (int i = 0; i < 2 * n; ++i) {
    // Vertices alternate between outer and inner radius, starting with an outer point straight up
    // (-pi / 2) and stepping pi / n; n = 5 gives ten vertices 36 degrees apart.
    const double a = i * kPi / n - kPi / 2, r = i % 2 ? inner : outer;
    points.push_back({x + r * std::cos(a), y + r * std::sin(a)});
  }
  return points;
}

// A vehicle body from x 12 to 52 with two radius-7 wheels under its ends; icons 31 and 5 both use
// it.
void Wheels(Glyph& g) {
  g.Box(12, 22, 52, 38);
  g.Disc(22, 44, 7);
  g.Disc(42, 44, 7);
}
// A missile standing at x, its kind's mark beside it.
void Missile(Glyph& g, double x = 32) {
  // Nose at (x, 8), a 10-wide body from y 18 to 44, and fins widening to 22 pixels at the base on
  // y 54.
  g.Poly({{x, 8}, {x + 5, 18}, {x + 5, 44}, {x + 11, 54}, {x - 11, 54}, {x - 5, 44}, {x - 5, 18}});
}
// back must match the cell's ground, because the blades are made by painting three wedges of it
// over a white disc.
void Trefoil(Glyph& g, uint32_t back) {
  constexpr double kPi = 3.14159265358979323846;
  g.Disc(32, 32, 22);
  for (int i = 0; i < 3; ++i) {
    // Each wedge spans 60 degrees, starting at 30, 150 and 270 degrees. Its radius of 23 reaches
    // past the disc's 22, leaving three white blades between the wedges.
    const double a = i * 2 * kPi / 3 + kPi / 6, b = a + kPi / 3;
    g.Poly({{32, 32}, {32 + 23 * std::cos(a), 32 + 23 * std::sin(a)}, {32 + 23 * std::cos(b), 32 + 23 * std::sin(b)}},
           back);
  }
  // A back-coloured ring two pixels wide around a small white hub.
  g.Disc(32, 32, 5, back);
  g.Disc(32, 32, 3);
}
void Flask(Glyph& g) {
  g.Poly({{27, 10}, {37, 10}, {37, 26}, {50, 52}, {14, 52}, {27, 26}});
}

// The class groups in the order of the "milclass" list; the land groups in
// their map-symbol frames, the others as their abbreviations.
void GroupIcon(Glyph& g, int group) {
  // Indexed by group 0 to 25 (ids 100 to 125). The first eight entries are empty because those
  // groups draw a framed symbol instead of text.
  static const char* const kShort[26] = {"", "", "", "", "", "", "", "", "FT", "BM", "AT", "HE", "TA",
                                         "MP", "CV", "BB", "CA", "DD", "FF", "PB", "TS", "SS", "MS", "ST",
                                         "BA", "SK"};
  const uint32_t backs[3] = {Rgb(70, 100, 60), Rgb(70, 110, 180), Rgb(20, 40, 90)};
  // Groups 0 to 7 get green, 8 to 13 light blue, and 14 to 25 dark blue.
  g.Back(backs[group < 8 ? 0 : group < 14 ? 1 : 2]);
  if (group >= 8) {
    g.Text(kShort[group], 32);
    return;
  }
  // The land groups share a 44 x 32 frame; each case then adds its symbol inside it.
  g.Edge({{10, 16}, {54, 16}, {54, 48}, {10, 48}}, 3);
  switch (group) {
    case 0: g.Stroke({10, 16}, {54, 48}, 3), g.Stroke({10, 48}, {54, 16}, 3); break;  // infantry
    case 1: g.Stroke({10, 48}, {54, 16}, 6); break;                                   // recon
    case 2: g.Poly({{20, 24}, {44, 24}, {50, 32}, {44, 40}, {20, 40}, {14, 32}}); break;  // tank
    case 3: g.Stroke({10, 48}, {32, 18}, 3), g.Stroke({32, 18}, {54, 48}, 3); break;  // anti-tank
    case 4: g.Disc(32, 32, 10); break;                                                 // artillery
    case 5: {  // air defence: a dome
      std::vector<Pt> dome;
      // Thirteen points step by about pi / 12 from angle 0 to pi, tracing an arch from (16, 46)
      // over (32, 30) to (48, 46).
      for (int i = 0; i <= 12; ++i) dome.push_back({32 - 16 * std::cos(i * 0.2617994), 46 - 16 * std::sin(i * 0.2617994)});
      g.Edge(dome, 3);
      break;
    }
    case 6: g.Edge({{20, 38}, {20, 26}, {44, 26}, {44, 38}}, 3), g.Stroke({32, 26}, {32, 38}, 3); break;
    default: g.Stroke({10, 42}, {54, 42}, 3); break;                                   // supply
  }
}

// Draws icon id into the given cell. Ids 100 to 125 go to GroupIcon, and an unlisted id leaves the
// numbered cell untouched. Each case first lays its family's ground with Back, then draws on top
// through comma-chained calls.
void DrawIcon(Canvas& c, int32_t cell, int id) {
  Glyph g(c, cell);
  // One ground colour per family: movement, technology, stocks, carriers and warheads.
  const uint32_t move = Rgb(80, 80, 96), tech = Rgb(110, 90, 50), stock = Rgb(120, 50, 50);
  const uint32_t carrier = Rgb(90, 60, 110), warhead = Rgb(150, 140, 20);
  if (id >= 100 && id <= 125) return GroupIcon(g, id - 100);
  switch (id) {
    case 30: g.Back(move), g.Disc(32, 16, 6), g.Stroke({32, 22}, {32, 40}, 4), g.Stroke({20, 30}, {44, 30}, 3),
             g.Stroke({32, 40}, {24, 54}, 4), g.Stroke({32, 40}, {40, 54}, 4); break;
    case 31: g.Back(move), Wheels(g); break;
    case 32: g.Back(move), g.Box(22, 18, 42, 30), g.Edge({{10, 30}, {54, 30}, {50, 48}, {14, 48}}, 3);
             for (double x : {20.0, 32.0, 44.0}) g.Disc(x, 39, 4);
             break;
    case 33: g.Back(move), g.Box(12, 14, 52, 28), g.Disc(22, 32, 6), g.Disc(42, 32, 6), g.Wave(50); break;
    case 34: g.Back(move), g.Poly({{32, 8}, {36, 22}, {56, 32}, {56, 37}, {36, 33}, {35, 46}, {42, 54}, {22, 54},
                                   {29, 46}, {28, 33}, {8, 37}, {8, 32}, {28, 22}}); break;
    case 35: g.Back(move), g.Poly({{6, 36}, {58, 36}, {48, 50}, {14, 50}}), g.Box(24, 24, 40, 36),
             g.Stroke({32, 10}, {32, 24}, 3); break;
    case 36: g.Back(move), g.Wave(18), g.Disc(20, 42, 8), g.Disc(44, 42, 8), g.Box(20, 34, 44, 50),
             g.Box(28, 26, 36, 34); break;
    case 37: g.Back(move), g.Box(14, 24, 50, 52);
             for (double x : {14.0, 26.0, 38.0}) g.Box(x, 14, x + 8, 24);
             g.Box(44, 14, 50, 24); break;
    case 10: g.Back(tech), g.Stroke({32, 54}, {32, 14}, 3);
             for (double y : {18.0, 28.0, 38.0}) g.Disc(26, y, 5), g.Disc(38, y, 5);
             break;
    case 11: g.Back(tech), g.Poly({{8, 54}, {8, 30}, {20, 38}, {20, 30}, {32, 38}, {32, 30}, {44, 38}, {44, 12},
                                   {54, 12}, {54, 54}}); break;
    case 12: g.Back(tech), g.Poly({{36, 6}, {16, 36}, {30, 36}, {26, 58}, {48, 26}, {34, 26}}); break;
    // This case alone uses a light ground, with a red cross in place of the default ink.
    case 13: g.Back(Rgb(225, 225, 225)), g.Box(26, 10, 38, 54, Rgb(200, 30, 30)), g.Box(10, 26, 54, 38, Rgb(200, 30, 30));
             break;
    case 14: g.Back(tech), g.Poly(StarPoints(32, 33, 24, 10, 5)); break;
    case 15: g.Back(tech), g.Box(18, 18, 46, 46);
             for (double t : {24.0, 32.0, 40.0}) g.Stroke({10, t}, {54, t}, 2), g.Stroke({t, 10}, {t, 54}, 2);
             g.Box(20, 20, 44, 44); break;
    case 16: g.Back(tech), g.Circle(32, 32, 12, 3), g.Edge({{6, 40}, {32, 26}, {58, 24}, {32, 38}}, 3); break;
    case 5: g.Back(move), g.Box(4, 46, 60, 60, Rgb(60, 120, 200)), Wheels(g); break;
    case 6: g.Back(move), g.Poly({{32, 6}, {35, 18}, {50, 26}, {50, 30}, {35, 27}, {34, 38}, {29, 38}, {28, 27},
                                  {14, 30}, {14, 26}, {29, 18}}), g.Stroke({32, 40}, {32, 54}, 3),
            g.Poly({{24, 48}, {40, 48}, {32, 58}}); break;
    // The missile icons stand the missile at x 20 and put the kind's mark in the right half, from
    // about x 34 to 60.
    case 200: g.Back(stock), Missile(g, 20), g.Box(34, 44, 60, 56); break;
    case 201: g.Back(stock), Missile(g, 20), g.Poly({{34, 34}, {60, 34}, {47, 8}}); break;
    case 202: g.Back(stock), Missile(g, 20);
              for (double y : {30.0, 40.0, 50.0}) g.Stroke({36, y}, {58, y}, 3);
              break;
    case 203: g.Back(stock), g.Poly({{32, 8}, {40, 22}, {40, 54}, {24, 54}, {24, 22}}), g.Box(22, 46, 42, 50); break;
    case 204: g.Back(stock), Missile(g, 20), g.Stroke({36, 24}, {58, 50}, 5), g.Stroke({36, 50}, {58, 24}, 5); break;
    case 205: g.Back(stock), Trefoil(g, stock); break;
    case 206: g.Back(stock), Flask(g); break;
    case 300: g.Back(carrier), g.Edge({{8, 52}, {20, 30}, {32, 52}}, 3), g.Disc(32, 52, 4); break;
    case 301: g.Back(carrier), g.Edge({{6, 52}, {16, 26}, {32, 16}, {48, 26}, {58, 52}}, 3), g.Disc(58, 52, 4); break;
    case 302: g.Back(carrier), g.Circle(32, 32, 20, 3), g.Disc(32, 32, 8), g.Disc(50, 20, 5); break;
    case 303: g.Back(carrier), g.Poly({{6, 44}, {58, 44}, {48, 56}, {14, 56}}), g.Poly({{30, 8}, {34, 8}, {36, 40}, {28, 40}}); break;
    case 665: g.Back(warhead), g.Poly(StarPoints(32, 32, 26, 11, 8)); break;
    case 666: g.Back(warhead), Trefoil(g, warhead); break;
    case 667: g.Back(warhead), Flask(g); break;
    default: break;
  }
}

// UiSheet draws this after the icon loop, so it covers whatever icon shares its cell.
void LongRangeIcon(Canvas& c) {
  Glyph g(c, kLongRangeIconCell);
  g.Back(Rgb(80, 80, 96));
  g.Circle(32, 32, 20, 3);
  g.Circle(32, 32, 10, 3);
  g.Disc(32, 32, 3);
  g.Stroke({4, 32}, {60, 32}, 2);
  g.Stroke({32, 4}, {32, 60}, 2);
}

// The row marks: drawn smaller than the icons' glyphs' detail allows, as
// the rows show them at 12 x 12, so each is one bold shape.
void RowMarks(Canvas& c) {
  // Each mark is a Glyph in its own cell; all but the target share this dark blue ground.
  const uint32_t back = Rgb(46, 70, 96);
  Glyph cargo(c, kCargoMarkCell);
  cargo.Back(back);
  cargo.Box(12, 16, 52, 52);
  cargo.Edge({{12, 16}, {52, 16}, {52, 52}, {12, 52}}, 4, Rgb(120, 80, 40));
  // The crossing diagonals use the same brown as the box's edge, drawn over the white box.
  cargo.Stroke({12, 16}, {52, 52}, 4, Rgb(120, 80, 40));
  cargo.Stroke({12, 52}, {52, 16}, 4, Rgb(120, 80, 40));
  Glyph missiles(c, kMissileMarkCell);
  missiles.Back(back);
  Missile(missiles, 22);
  Missile(missiles, 42);
  Glyph landed(c, kLandedMarkCell);
  landed.Back(back);
  landed.Box(4, 50, 60, 58);
  landed.Poly({{8, 40}, {50, 40}, {58, 34}, {50, 30}, {34, 30}, {22, 14}, {14, 14}, {20, 30}, {8, 30}});
  Glyph research(c, kResearchMarkCell);
  research.Back(back);
  research.Disc(32, 26, 16);
  research.Box(24, 38, 40, 52);
  // A stroke in the ground colour cuts a line across the lower box.
  research.Stroke({24, 46}, {40, 46}, 2, back);
  Glyph target(c, kTargetMarkCell);
  target.Back(Rgb(130, 40, 40));
  target.Circle(32, 32, 20, 5);
  target.Stroke({4, 32}, {60, 32}, 4);
  target.Stroke({32, 4}, {32, 60}, 4);
  target.Disc(32, 32, 5);
}

// The approaches of an offer, warm (0) to threatening (6): a face whose
// mouth turns from a smile to a scowl on a ground from green to red.
void ApproachFaces(Canvas& c) {
  // The faces use cells 0 upward on the approach sheet and cover the numbered cells drawn there
  // earlier.
  for (int a = 0; a < kApproachFaces; ++a) {
    Glyph g(c, a);
    // The mix weight rises evenly from 0 at face 0 to 255 at the last face; the division needs
    // kApproachFaces to be at least 2.
    const uint32_t ground = Mix(Rgb(60, 140, 70), Rgb(170, 50, 40), static_cast<uint32_t>(a * 255 / (kApproachFaces - 1)));
    g.Back(ground);
    g.Disc(32, 32, 24, Rgb(235, 215, 150));
    g.Disc(24, 26, 3, Rgb(30, 30, 30));
    g.Disc(40, 26, 3, Rgb(30, 30, 30));
    // Brows slant inward as the tone hardens.
    const double slant = (a - 3) * 1.5;
    // With slant = (a - 3) * 1.5, face 0 raises each brow's inner end by 4.5 pixels, face 3 draws
    // the brows level, and face 6 lowers the inner ends by 4.5.
    g.Stroke({19, 19 - slant}, {28, 19 + slant}, 2, Rgb(30, 30, 30));
    g.Stroke({36, 19 + slant}, {45, 19 - slant}, 2, Rgb(30, 30, 30));
    const double bend = (3 - a) * 2.5;  // the mouth's middle below its corners when smiling
    // With bend = (3 - a) * 2.5, face 0 puts the mouth's middle at y 49.5, 7.5 below its corners;
    // face 3 draws it flat; face 6 lifts it to 34.5.
    g.Stroke({21, 42}, {32, 42 + bend}, 2.5, Rgb(30, 30, 30));
    g.Stroke({32, 42 + bend}, {43, 42}, 2.5, Rgb(30, 30, 30));
  }
}

}  // namespace

// A linear search of kIconIds. UiSheet draws entry i into cell i, so the index returned is the
// cell holding that icon. Ids not in the table give -1.
int IconCell(int id) {
  for (size_t i = 0; i < std::size(kIconIds); ++i)
    if (kIconIds[i] == id) return static_cast<int>(i);
  return -1;
}

Canvas UiSheet(int n) {
  Canvas c(kSide, kSide);
  // One tint per set; n % kUiSheets keeps the index in range for set numbers past the last.
  const uint32_t tints[kUiSheets] = {Rgb(70, 90, 120),  Rgb(60, 110, 80), Rgb(120, 80, 60),
                                     Rgb(100, 70, 120), Rgb(60, 100, 120), Rgb(120, 110, 60),
                                     Rgb(90, 90, 90),   Rgb(120, 60, 80), Rgb(70, 120, 110)};
  // Set 0 keeps numbered cells only in rows 2 to 5 and row 7. That leaves rows 0 and 1 for the
  // panel fills and row 6 (y 384 to 447) for the button frames, clock and speed boxes.
  if (n == 0) {
    SharedPieces(c);
    NumberedCells(c, n, tints[0], 2, 6);
    NumberedCells(c, n, tints[0], 7, 8);
  } else {
    NumberedCells(c, n, tints[n % kUiSheets], 0, 8);
  }
  // The icons, the long-range icon and the row marks are drawn after the numbered cells, so they
  // cover them.
  if (n == kIconSheet) {
    for (size_t i = 0; i < std::size(kIconIds); ++i) DrawIcon(c, static_cast<int32_t>(i), kIconIds[i]);
    LongRangeIcon(c);
    RowMarks(c);
  }
  // Also drawn after the numbered cells, so the faces cover them.
  if (n == kApproachSheet) ApproachFaces(c);
  return c;
}

}  // namespace image_gen
