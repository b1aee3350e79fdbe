// A scene file with a fault is refused whole, with one message naming the file, the field's path and
// what is wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/scene_file.h"
#include "scene/scene_text.h"
#include "tests/scene/scene_test_scene.h"

namespace Pellmora::Testing {
namespace {

// Checks the scene reader mostly by what it refuses: a valid scene is broken in one small way,
// parsed, and the error compared with the message expected for that fault. A table of edits feeds
// Apply, which makes them in a fresh copy of the scene, and one loop runs the table. Further tests
// put megabyte strings into the same scene, give deep nesting and colours straight to the
// lower-level readers, and try a missing file. The edits rely on the scene's exact wording and the
// messages on the order of its objects, so a change to the shared scene can need changes here too.
struct Edit {
  const char* find;     // a piece of the valid scene ...
  const char* replace;  // ... and what it becomes
};

// One row of the table: a label for the trace, the edits that bring in the fault, and the refusal
// it must cause. The message is compared as a prefix, so it may stop before a part that is free to
// change, such as the line number after "parse error at line" or the rest of a list of known
// fields.
struct BrokenFile {
  const char* fault;
  // Applied in order, each to the text the one before left. In "pool before the cube" the Pool
  // entry is deleted first and then put in ahead of Camera; the other way round its text would
  // occur twice and fail the uniqueness check. The third edit drops Column's buddy, which would
  // otherwise name a Player not yet created when the pool is filled, a second fault.
  std::vector<Edit> edits;
  const char* message;  // the start of the refusal, after "test.scene: "
};

// Indexes in the messages count the scene's objects from 0: Camera, Player, Pool, Watcher. A fault
// in Watcher is reported at objects[3], and an inserted object shifts those after it: Still, put
// in behind Pool, is itself objects[3]. Templates are named by key, as in templates.Column. The
// stock rows stand around the need of 2: the valid 3 passes, 1 is below it, an empty stock lacks
// it and -1 is refused as negative. One character is declared, so the animator states run from
// Character1 to Character1, and both 0 and 2 fall outside.
const BrokenFile kBrokenFiles[] = {
    {"syntax", {{R"("objects": [)", R"("objects": [[)"}},
     "parse error at line"},
    {"a key twice", {{R"("Column": {)", R"("Column": {}, "Column": {)"}},
     R"(templates: the key "Column" is given twice)"},
    {"unknown section", {{R"("pool": {)", R"("extras": {}, "pool": {)"}},
     "extras: unknown section"},
    {"missing section", {{R"("characters": [ { "name": "One", "trailColor": "#ff0000", "look": "box" } ],)", ""}},
     R"(missing section "characters")"},
    {"misspelt field", {{R"("speed": 2.5)", R"("sped": 2.5)"}},
     "templates.Column.behaviours.Probe.sped: unknown field (known: speed, count, on, label"},
    {"string for a float", {{R"("speed": 2.5)", R"("speed": "fast")"}},
     "templates.Column.behaviours.Probe.speed: expected a number, found a string"},
    {"fraction for an int", {{R"("count": 3,)", R"("count": 3.5,)"}},
     "objects[1].behaviours.Probe.count: expected an integer, found a number with a fraction"},
    {"int too large", {{R"("count": 3,)", R"("count": 3000000000,)"}},
     "objects[1].behaviours.Probe.count: too large for an int (at most 2147483647), is 3000000000"},
    {"int too small", {{R"("count": 3,)", R"("count": -3000000000,)"}},
     "objects[1].behaviours.Probe.count: too small for an int (at least -2147483648), is -3000000000"},
    // Past 64 bits the parser holds a whole number as a double.
    {"int past 64 bits", {{R"("count": 3,)", R"("count": 99999999999999999999999999,)"}},
     "objects[1].behaviours.Probe.count: too large for an int (at most 2147483647), is 1e+26"},
    {"negative int past 64 bits", {{R"("count": 3,)", R"("count": -99999999999999999999999999,)"}},
     "objects[1].behaviours.Probe.count: too small for an int (at least -2147483648), is -1e+26"},
    {"float too large", {{R"("speed": 2.5)", R"("speed": 1e39)"}},
     "templates.Column.behaviours.Probe.speed: too large for a float (at most 3.40282e+38), is 1e+39"},
    {"number for a bool", {{R"("on": true)", R"("on": 1)"}},
     "objects[1].behaviours.Probe.on: expected true or false"},
    {"short Vector2", {{R"("size": [1, 2])", R"("size": [1])"}},
     "objects[1].behaviours.Probe.size: expected [x, y], found an array of 1"},
    {"Vector3 element", {{R"("at": [1, 2, 3])", R"("at": [1, "2", 3])"}},
     "objects[1].behaviours.Probe.at[1]: expected a number, found a string"},
    {"bad hex colour", {{R"("tint": "#336699")", R"("tint": "#33669")"}},
     R"(objects[1].behaviours.Probe.tint: expected a colour "#rrggbb" or "#rrggbbaa", found "#33669")"},
    {"colour channel past 1", {{R"("tint": "#336699")", R"("tint": [0, 2, 0, 1])"}},
     "objects[1].behaviours.Probe.tint[1]: a colour channel lies in 0..1"},
    {"list element", {{R"("heights": [0.5, 1.5])", R"("heights": [0.5, true])"}},
     "objects[1].behaviours.Probe.heights[1]: expected a number, found a bool"},
    {"fixed array size", {{R"("pair": [4, 5])", R"("pair": [4, 5, 6])"}},
     "objects[1].behaviours.Probe.pair: expected an array of 2, found an array of 3"},
    {"custom type refuses", {{R"("spans": [{"min": 0, "max": 1}])", R"("spans": [{"min": 0, "max": 1}, {"min": 2, "max": 1}])"}},
     "objects[1].behaviours.Probe.spans[1].max: min above max"},
    {"custom type unknown field", {{R"({"min": 0, "max": 1})", R"({"min": 0, "mx": 1})"}},
     "objects[1].behaviours.Probe.spans[0].mx: unknown field (known: min, max)"},
    {"pointer to nobody", {{R"("Watcher", "behaviours": { "Probe": { "buddy": "Player" } })", R"("Watcher", "behaviours": { "Probe": { "buddy": "Nobody" } })"}},
     R"(objects[3].behaviours.Probe.buddy: no object named "Nobody" is created before this one)"},
    {"pointer to a later object", {{R"("count": 3,)", R"("count": 3, "buddy": "Watcher",)"}},
     R"(objects[1].behaviours.Probe.buddy: no object named "Watcher" is created before this one)"},
    {"pointer to an object without the type", {{R"("Probe": { "buddy": "Player" } })", R"("Probe": { "buddy": "Camera" } })"}},
     R"(objects[3].behaviours.Probe.buddy: object "Camera" has no Testing::Probe)"},
    {"pointer from a template to an object after the pool", {{R"("speed": 2.5, "buddy": "Player")", R"("speed": 2.5, "buddy": "Watcher")"}},
     R"(templates.Column.behaviours.Probe.buddy: no object named "Watcher" is created before this one)"},
    {"pointer given a number", {{R"("speed": 2.5, "buddy": "Player")", R"("speed": 2.5, "buddy": 4)"}},
     "templates.Column.behaviours.Probe.buddy: expected the name of an object, found an integer"},
    {"unknown sprite look", {{R"("look": "box", "layer": 3)", R"("look": "bx", "layer": 3)"}},
     R"(templates.Column.sprite.look: unknown look "bx")"},
    {"sprite layer below the sky", {{R"("look": "box", "layer": 3)", R"("look": "box", "layer": -1)"}},
     "templates.Column.sprite.layer: must be one of the sprite layers 0 (sky) to 7 (effects), is -1"},
    {"sprite layer above the effects", {{R"("look": "box", "layer": 3)", R"("look": "box", "layer": 8)"}},
     "templates.Column.sprite.layer: must be one of the sprite layers 0 (sky) to 7 (effects), is 8"},
    {"unknown character look", {{R"("look": "box" } ])", R"("look": "ghost" } ])"}},
     R"(characters[0].look: unknown look "ghost")"},
    {"the first character priced", {{R"("look": "box" } ])", R"("look": "box", "price": 5 } ])"}},
     "characters[0].price: the first character is free (price 0)"},
    {"a negative price", {{R"("look": "box" } ])", R"("look": "box" }, { "name": "Two", "trailColor": "#00ff00", "look": "box", "price": -1 } ])"}},
     "characters[1].price: a price is 0 or more coins"},
    {"unknown behaviour", {{R"("Gauge": { "level": 2 },)", R"("Gauge": { "level": 2 }, "Gadget": {},)"}},
     "objects[1].behaviours.Gadget: unknown behaviour (known: Probe, Gauge, Quiet)"},
    {"field on a behaviour without fields", {{R"({ "name": "Pool", "role": "pool" },)", R"({ "name": "Pool", "role": "pool" }, { "name": "Still", "behaviours": { "Quiet": { "x": 1 } } },)"}},
     "objects[3].behaviours.Quiet.x: unknown field (Quiet has no settable fields)"},
    {"required field missing", {{R"("Gauge": { "level": 2 },)", R"("Gauge": {},)"}},
     "objects[1].behaviours.Gauge.level: must be set: it has no default"},
    {"behaviour's own check", {{R"("Gauge": { "level": 2 },)", R"("Gauge": { "level": 20 },)"}},
     "objects[1].behaviours.Gauge.level: must lie in 0 .. 10, is 20"},
    {"stock without a template", {{R"("stock": { "Column": 3 })", R"("stock": { "Column": 3, "Stone": 1 })"}},
     R"(pool.stock.Stone: missing template "Stone")"},
    {"stock below the need", {{R"("stock": { "Column": 3 })", R"("stock": { "Column": 1 })"}},
     "pool.stock.Column: 1 is below what the game needs: at least 2 (the wall stacks two)"},
    {"needed stock missing", {{R"("stock": { "Column": 3 })", R"("stock": {})"}},
     "pool.stock.Column: missing: the game needs at least 2 (the wall stacks two)"},
    {"negative stock", {{R"("stock": { "Column": 3 })", R"("stock": { "Column": -1 })"}},
     "pool.stock.Column: a stock is never negative"},
    {"created before the camera", {{R"("objects": [)", R"("objects": [ { "name": "Early", "behaviours": { "Quiet": {} } },)"}},
     "objects[0]: the object with a Quiet must come after a camera (it looks through the camera)"},
    {"pool before the cube",
     {{R"({ "name": "Pool", "role": "pool" },)", ""},
      {R"({ "name": "Camera",)", R"({ "name": "Pool", "role": "pool" }, { "name": "Camera",)"},
      {R"("speed": 2.5, "buddy": "Player")", R"("speed": 2.5)"}},
     "objects[0]: the object with role \"pool\" must come after the object tagged \"Player\" (pooled objects look for the cube)"},
    {"no cube", {{R"("tag": "Player",)", R"("tag": "Hero",)"}},
     R"(objects: the scene needs the object tagged "Player" (the cube))"},
    {"unknown collider shape", {{R"("shape": "circle", "radius": 0.25)", R"("shape": "oval", "radius": 0.25)"}},
     R"(objects[1].collider.shape: unknown collider shape "oval" (known: box, circle))"},
    {"unknown look shape", {{R"("shape": "rect", "size": [1, 1])", R"("shape": "blob", "size": [1, 1])"}},
     R"(looks.box.shape: unknown look shape "blob" (known: rect, roundrect, circle, diamond, gear, chain, cube, sun, ground, sheet, boss, bar, icon))"},
    {"look shape given a number", {{R"("shape": "rect", "size": [1, 1])", R"("shape": 3, "size": [1, 1])"}},
     "looks.box.shape: expected the name of a shape, found an integer"},
    {"unknown detail word", {{R"("size": [1, 1] })", R"("size": [1, 1], "detail": "smile sparkle" })"}},
     R"(looks.box.detail: unknown word "sparkle" in the detail (known: bricks, )"},
    {"unknown detail key", {{R"("size": [1, 1] })", R"("size": [1, 1], "detail": "hat:top" })"}},
     R"(looks.box.detail: unknown key "hat" in the detail (known: body, top, trail, cracks, teeth, level))"},
    {"unknown cube body", {{R"("size": [1, 1] })", R"("size": [1, 1], "detail": "wink body:blob" })"}},
     R"(looks.box.detail: unknown body "blob" in the detail (known: ball, box, gem, ghost))"},
    {"unknown trail", {{R"("size": [1, 1] })", R"("size": [1, 1], "detail": "trail:smoke" })"}},
     R"(looks.box.detail: unknown trail "smoke" in the detail (known: bubbles, sparks, stars, wisp))"},
    {"cracks not a number", {{R"("size": [1, 1] })", R"("size": [1, 1], "detail": "cracks:2x" })"}},
     R"(looks.box.detail: cracks in the detail needs a whole number from 0 to 100, not "2x")"},
    {"cracks with no number", {{R"("size": [1, 1] })", R"("size": [1, 1], "detail": "cracks:" })"}},
     R"(looks.box.detail: cracks in the detail needs a whole number from 0 to 100, not "")"},
    {"animator state of no character", {{R"("collider": { "shape": "circle", "radius": 0.25 },)", R"("collider": { "shape": "circle", "radius": 0.25 }, "animator": { "state": "Character2" },)"}},
     R"(objects[1].animator.state: unknown animator state "Character2" (known: Character1 to Character1))"},
    {"animator state of no kind", {{R"("collider": { "shape": "circle", "radius": 0.25 },)", R"("collider": { "shape": "circle", "radius": 0.25 }, "animator": { "state": "Idle" },)"}},
     R"(objects[1].animator.state: unknown animator state "Idle" (known: Character1 to Character1))"},
    {"animator state numbered 0", {{R"("collider": { "shape": "circle", "radius": 0.25 },)", R"("collider": { "shape": "circle", "radius": 0.25 }, "animator": { "state": "Character0" },)"}},
     R"(objects[1].animator.state: unknown animator state "Character0" (known: Character1 to Character1))"},
    {"animator field misspelt", {{R"("collider": { "shape": "circle", "radius": 0.25 },)", R"("collider": { "shape": "circle", "radius": 0.25 }, "animator": { "sate": "Character1" },)"}},
     "objects[1].animator.sate: unknown field (known: state)"},
    {"circle with a size", {{R"("shape": "circle", "radius": 0.25)", R"("shape": "circle", "radius": 0.25, "size": [1, 1])"}},
     "objects[1].collider.size: a circle collider has a radius, not a size"},
    {"unknown object key", {{R"({ "name": "Pool", "role": "pool" })", R"({ "name": "Pool", "role": "pool", "colour": 1 })"}},
     "objects[2].colour: unknown key (known: name, tag, position"},
    {"camera on a template", {{R"("tag": "Obstacle",)", R"("tag": "Obstacle", "camera": {},)"}},
     "templates.Column.camera: unknown key (known: tag, position"},
    {"two objects of one name", {{R"({ "name": "Watcher",)", R"({ "name": "Player",)"}},
     R"(objects[3].name: a second object named "Player")"},
    {"object named like a pool type", {{R"({ "name": "Watcher",)", R"({ "name": "Column",)"}},
     R"(templates.Column: "Column" names both a template and a scene object)"},
    {"unknown role", {{R"("role": "pool")", R"("role": "pools")"}},
     R"(objects[2].role: unknown role "pools" (known: pool, coinParking))"},
    {"pool object with its own position", {{R"("role": "pool")", R"("role": "pool", "position": [1, 1, 0])"}},
     "objects[2].position: the pool object stands at pool.position"},
    {"parent not created before", {{R"({ "name": "Watcher",)", R"({ "name": "Watcher", "parent": "Ghost",)"}},
     R"(objects[3].parent: no object named "Ghost" is created before this one)"},
    {"template child position", {{R"({ "name": "Cap", "position": [0, 4, 0] })", R"({ "name": "Cap", "position": [0, 4] })"}},
     "templates.Column.children[0].position: expected [x, y, z], found an array of 2"},
    {"template child named like a scene object", {{R"({ "name": "Cap",)", R"({ "name": "Watcher",)"}},
     R"(templates.Column.children[0].name: "Watcher" names a scene object too)"},
    {"child without a name", {{R"({ "name": "Cap", "position": [0, 4, 0] })", R"({ "position": [0, 4, 0] })"}},
     "templates.Column.children[0]: an object needs a name"},
    {"camera size", {{R"("orthographicSize": 3.6)", R"("orthographicSize": 0)"}},
     "objects[0].camera.orthographicSize: must be positive"},
    {"no characters", {{R"("characters": [ { "name": "One", "trailColor": "#ff0000", "look": "box" } ])", R"("characters": [])"}},
     "characters: expected an array of at least one character"},
};

// Checks its own input, because an edit that no longer matches would leave the scene valid, and
// one that matches twice could break the wrong place. The checks are EXPECT, since GoogleTest's
// ASSERT macros return without a value and can't be used in a function that returns a string.
std::string Apply(const BrokenFile& c) {
  std::string text = kTestScene;
  for (const Edit& e : c.edits) {
    std::size_t at = text.find(e.find);
    EXPECT_NE(at, std::string::npos) << c.fault << ": the scene has no \"" << e.find << "\"";
    // The search starts one past the first match, so an overlapping second match counts as well.
    // When nothing was found, npos + 1 wraps to 0 and the whole text is searched again with the
    // same result, so this check adds no second failure.
    EXPECT_EQ(text.find(e.find, at + 1), std::string::npos) << c.fault << ": \"" << e.find << "\" is not unique";
    // Skipped without a match, as string::replace throws std::out_of_range when given npos.
    if (at != std::string::npos) text.replace(at, std::string(e.find).size(), e.replace);
  }
  return text;
}

// The table test leans on this one: if the unedited scene were refused, its broken copies could
// fail for a reason that isn't their own.
TEST(SceneReader, TheValidSceneLoads) {
  SceneLoad load = ParseSceneText(kTestScene, "test.scene", TestRegistry());
  ASSERT_TRUE(load.scene) << load.error;
  EXPECT_TRUE(load.error.empty());
  const SceneFile& s = *load.scene;
  // Entries of the file's object list only: Column's child Cap and the three pooled copies aren't
  // in the count.
  EXPECT_EQ(s.objects.size(), 4u);
  ASSERT_EQ(s.templates.size(), 1u);
  EXPECT_EQ(s.templates[0].name, "Column");
  EXPECT_EQ(s.Stock("Column"), 3);
  ASSERT_NE(s.FindLook("box"), nullptr);
  EXPECT_EQ(s.FindLook("nothing"), nullptr);
  ASSERT_EQ(s.characters.size(), 1u);
  EXPECT_EQ(s.characters[0].trailColor, (Color{1, 0, 0, 1}));
}

TEST(SceneReader, EveryBrokenFileIsRefusedWithItsFaultNamed) {
  for (const BrokenFile& c : kBrokenFiles) {
    SCOPED_TRACE(c.fault);
    SceneLoad load = ParseSceneText(Apply(c), "test.scene", TestRegistry());
    EXPECT_FALSE(load.scene) << "nothing of a faulty file is kept";
    std::string expected = std::string("test.scene: ") + c.message;
    // substr clips its length, so a message shorter than expected, even an empty one, compares
    // unequal instead of throwing.
    EXPECT_EQ(load.error.substr(0, expected.size()), expected) << "whole message: " << load.error;
  }
}

// A string (or number) from the file is quoted in a message, and one too long to show is cut with its
// length: a name of a megabyte still gives one short line.
TEST(SceneReader, AHugeStringIsCutInTheMessage) {
  // How a megabyte name looks in a message: an opening quote, the first kQuotedBytes letters, an
  // ellipsis, the closing quote and the full length. The length is that of the name alone, 1 << 20
  // = 1048576, without the quotes.
  const std::string shown = "\"" + std::string(kQuotedBytes, 'a') + "\u2026\" (1048576 bytes)";
  // The rows with @ get the string above. The last two quote the parser's last token, so they
  // spell out the cut themselves, one letter shorter because the token's first byte isn't part of
  // the name. For the unterminated string the length is 1 for the opening quote, 1048576 letters
  // and 8 for <U+000A>, which is 1048585; for the number it is the leading 1 and 1048576 zeros,
  // which is 1048577.
  struct Case {
    const char* fault;
    Edit edit;            // NAME in `replace` stands for a megabyte of `letter` ...
    std::string message;  // ... and @ in `message` for it as shown
    // Only the number row changes it, to 0: letters after the 1 wouldn't make a number, while that
    // many digits overflow.
    char letter = 'a';
  } cases[] = {
      {"behaviour name", {R"("Gauge": { "level": 2 },)", R"("Gauge": { "level": 2 }, "NAME": {},)"},
       "objects[1].behaviours.@: unknown behaviour (known: Probe, Gauge, Quiet)"},
      {"look", {R"("look": "box", "layer": 3)", R"("look": "NAME", "layer": 3)"},
       "templates.Column.sprite.look: unknown look @"},
      {"colour", {R"("tint": "#336699")", R"("tint": "NAME")"},
       R"(objects[1].behaviours.Probe.tint: expected a colour "#rrggbb" or "#rrggbbaa", found @)"},
      {"object a field names", {R"("Probe": { "buddy": "Player" } })", R"("Probe": { "buddy": "NAME" } })"},
       "objects[3].behaviours.Probe.buddy: no object named @ is created before this one"},
      {"key given twice", {R"("Column": {)", R"("NAME": {}, "NAME": {}, "Column": {)"},
       "templates: the key @ is given twice"},
      // The parser quotes the string it stopped in, up to the line break a string may not hold (shown
      // as <U+000A>).
      {"unterminated string", {R"("label": "cube")", "\"label\": \"NAME\n"},
       "parse error at line 21, column 0: syntax error while parsing value - invalid string: control character "
       "U+000A (LF) must be escaped to \\u000A or \\n; last read: '\"" + std::string(kQuotedBytes - 1, 'a') +
           "\u2026' (1048585 bytes)"},
      {"number", {R"("count": 3,)", R"("count": 1NAME,)"},
       "number overflow parsing '1" + std::string(kQuotedBytes - 1, '0') + "\u2026' (1048577 bytes)", '0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    const std::string name(1 << 20, c.letter);
    std::string replace = c.edit.replace;
    replace.replace(replace.find("NAME"), 4, name);
    // Only the row with a key given twice has a second NAME. The name just put in is one repeated
    // letter, so this search can't match inside it.
    if (std::size_t twice = replace.find("NAME"); twice != std::string::npos) replace.replace(twice, 4, name);
    std::string text = kTestScene;
    ASSERT_NE(text.find(c.edit.find), std::string::npos);
    text.replace(text.find(c.edit.find), std::string(c.edit.find).size(), replace);
    SceneLoad load = ParseSceneText(text, "test.scene", TestRegistry());
    EXPECT_FALSE(load.scene);
    std::string expected = "test.scene: " + c.message;
    // In the behaviour row the @ stands inside the path, where the cut name appears in quotes,
    // while the short name Gadget in the table above stands there bare.
    if (std::size_t at = expected.find('@'); at != std::string::npos) expected.replace(at, 1, shown);
    // The whole message is compared here, not a prefix, so nothing may follow the cut string
    // beyond what the row says.
    EXPECT_EQ(load.error, expected) << "starts: " << load.error.substr(0, 300) << " (" << load.error.size() << " bytes)";
  }
}

// Every array or object opens one level; a value nested past the limit is refused before the parser
// builds it (its copy recursed once per level, and 100,000 levels overflowed the stack).
TEST(SceneReader, NestingPastTheLimitIsRefusedWithWhereItStarts) {
  // Opens the given number of arrays inside one another and closes them again if asked: nested(2,
  // true) is [[]]. Left open, the text is also bad syntax, and the row that does so expects the
  // depth to be reported, not the missing brackets.
  const auto nested = [](int levels, bool closed) {
    return std::string(levels, '[') + (closed ? std::string(levels, ']') : "");
  };
  struct Case {
    const char* what;
    std::string text;
    const char* error;  // empty: the text parses
  } cases[] = {
      // The key after it grows the object, which copies the nested value.
      {"100,000 levels", R"({ "a": )" + nested(100000, true) + R"(, "b": 1 })",
       "arrays and objects nested deeper than 64 levels, at line 1, column 71"},
      {"100,000 levels never closed", "\n\n  " + nested(100000, false),
       "arrays and objects nested deeper than 64 levels, at line 3, column 67"},
      {"objects", R"({"a": )" + [] {
         std::string s;
         for (int i = 0; i < 70; ++i) s += R"({"b": )";
         return s + "1" + std::string(70, '}');
       }() + "}",
       "arrays and objects nested deeper than 64 levels, at line 1, column 385"},
      {"64 levels, the limit", nested(64, true), ""},
      {"brackets in strings and comments", R"(["[[[[[[[[", // [[[[[[[[
                                               /* {{{{{{{{{ */ )" + nested(63, true) + "]",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json parsed;
    ReadError e = ParseSceneJson(c.text, parsed);
    // A text within the limit leaves what empty, so one comparison serves both outcomes.
    EXPECT_EQ(e.what, c.error);
  }
  // The same text through the full reader: the refusal comes back as a load error, now with the
  // file's name in front.
  SceneLoad load = ParseSceneText(cases[0].text, "deep.scene", TestRegistry());
  EXPECT_FALSE(load.scene);
  EXPECT_EQ(load.error, "deep.scene: arrays and objects nested deeper than 64 levels, at line 1, column 71");
}

TEST(SceneReader, ColoursReadInEveryForm) {
  // Six digits give alpha 1, eight give it in the last pair, and upper and lower case read alike.
  // A pair is divided by 255: 80 is 128 / 255 and 40 is 64 / 255. The array's values are taken as
  // they are; quarters are exact in a float, so reading them loses nothing.
  struct Case {
    const char* text;
    Color expected;
  } cases[] = {{R"("#ff8000")", {1, 128 / 255.0f, 0, 1}},
               {R"("#FF800040")", {1, 128 / 255.0f, 0, 64 / 255.0f}},
               {"[0.25, 0.5, 0.75, 1]", {0.25f, 0.5f, 0.75f, 1}}};
  for (const Case& c : cases) {
    Color out;
    ReadError e = ReadValue(Json::parse(c.text), out);
    EXPECT_FALSE(e) << c.text << ": " << e.what;
    EXPECT_EQ(out, c.expected) << c.text;
  }
}

// A string must name an object created earlier and a number is refused, as the table shows, but
// null is accepted in the same field.
TEST(SceneReader, APointerFieldMayBeNull) {
  std::string text = kTestScene;
  // Starting at the behaviour's name pins this to Watcher's Probe, since in Column speed comes
  // before buddy. If the scene's wording changed, find would give npos and replace would throw,
  // failing the test.
  std::string find = R"("Probe": { "buddy": "Player" } })";
  text.replace(text.find(find), find.size(), R"("Probe": { "buddy": null } })");
  SceneLoad load = ParseSceneText(text, "test.scene", TestRegistry());
  EXPECT_TRUE(load.scene) << load.error;
}

TEST(SceneReader, AMissingOrNonObjectFileIsRefused) {
  // The path itself is the name in front of the message, and the reason in brackets is the
  // system's text for a file that doesn't exist.
  SceneLoad missing = ReadSceneFile("/nonexistent/pellmora.scene.json", TestRegistry());
  EXPECT_FALSE(missing.scene);
  EXPECT_EQ(missing.error, "/nonexistent/pellmora.scene.json: cannot open the scene file (No such file or directory)");

  SceneLoad list = ParseSceneText("[1, 2]", "list.scene", TestRegistry());
  EXPECT_FALSE(list.scene);
  // rfind with position 0 only tries the start, so this is a prefix test that leaves the rest of
  // the message open.
  EXPECT_EQ(list.error.rfind("list.scene: expected an object with looks", 0), 0u) << list.error;
}

}  // namespace
}  // namespace Pellmora::Testing
