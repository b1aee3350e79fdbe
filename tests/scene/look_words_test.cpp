// A look's detail is read once, when the scene file is: its words become the marks, the cube's parts
// and the numbers the front end draws by (the refusals are in scene_reader_test.cpp).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "scene/look_words.h"

namespace Pellmora::Testing {
namespace {

// Checks the two readers of look text: ReadLookDetail, which splits a detail into words, cube
// parts and numbers, and ReadLookShape, which turns a name into a shape. Both return something
// that tests true on refusal and write their result through the second argument. Each row here
// holds a text and all it should yield, with defaults for the parts it does not name.
struct Words {
  const char* text;
  std::vector<LookWord> words;
  CubeBody body = CubeBody::Block;
  CubeTop top = CubeTop::None;
  TrailStyle trail = TrailStyle::Ribbon;
  // Empty means the text never gave the number, which differs from a given 0, as in "cracks:0".
  std::optional<int> cracks, teeth, level;
};

TEST(LookWords, ADetailReadsIntoItsWordsPartsAndNumbers) {
  // A {} in a part's place gives the enum's zero value, not the default declared in Words, so
  // those rows expect Block, None and Ribbon only while these are the zero enumerators.
  const Words cases[] = {
      {"", {}},
      {"smile", {LookWord::Smile}},
      {"wink body:ball trail:bubbles", {LookWord::Wink}, CubeBody::Ball, CubeTop::None, TrailStyle::Bubbles},
      {"robot body:box top:antenna trail:sparks", {LookWord::Robot}, CubeBody::Box, CubeTop::Antenna, TrailStyle::Sparks},
      {"grin top:crown trail:stars", {LookWord::Grin}, CubeBody::Block, CubeTop::Crown, TrailStyle::Stars},
      {"boo body:ghost trail:wisp", {LookWord::Boo}, CubeBody::Ghost, CubeTop::None, TrailStyle::Wisp},
      {"stone cracks:2", {LookWord::Stone}, {}, {}, {}, 2},
      {"bricks", {LookWord::Bricks}},
      {"cracks:0", {}, {}, {}, {}, 0},  // a sheet with no cracks yet: said, and 0
      {"teeth:9", {}, {}, {}, {}, std::nullopt, 9},
      {"level:3", {}, {}, {}, {}, std::nullopt, std::nullopt, 3},
      {"x2", {LookWord::Coin}},
      {"coin", {LookWord::Coin}},
      {"dashed, reach ring", {LookWord::Dashed, LookWord::Reach, LookWord::Ring}},  // commas part words too
      {"  slow  ", {LookWord::Slow}},
  };
  for (const Words& c : cases) {
    SCOPED_TRACE(c.text);
    LookDetail d;
    // False means the text was accepted. A refusal ends the whole test here, leaving the later
    // rows unchecked.
    ASSERT_FALSE(ReadLookDetail(c.text, d));
    LookDetail words;
    for (LookWord w : c.words) words.Add(w);
    EXPECT_EQ(d.words, words.words);
    EXPECT_EQ(d.body, c.body);
    EXPECT_EQ(d.top, c.top);
    EXPECT_EQ(d.trail, c.trail);
    EXPECT_EQ(d.cracks, c.cracks);
    EXPECT_EQ(d.teeth, c.teeth);
    EXPECT_EQ(d.level, c.level);
  }
}

TEST(LookWords, EveryShapeNameIsAShapeOfItsOwn) {
  const char* names[] = {"rect", "roundrect", "circle", "diamond", "gear",  "chain", "cube",
                         "sun",  "ground",    "sheet",  "boss",    "bar",   "icon"};
  std::set<LookShape> shapes;
  for (const char* name : names) {
    LookShape s = LookShape::Rect;
    EXPECT_FALSE(ReadLookShape(name, s)) << name;
    shapes.insert(s);
  }
  // A name accepted without setting s would leave it at Rect and collide with "rect", so 13
  // different shapes for 13 names also proves that each was written.
  EXPECT_EQ(shapes.size(), std::size(names));
  LookShape s = LookShape::Cube;
  EXPECT_TRUE(ReadLookShape("Rect", s)) << "names are read as written";
  EXPECT_EQ(s, LookShape::Cube) << "a refused name leaves the shape as it was";
}

}  // namespace
}  // namespace Pellmora::Testing
