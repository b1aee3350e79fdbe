#pragma once
// The start screen: the three mode buttons, the character picker and, until the first run since the
// program started has ended, the extra-coin buttons. The game has not started while it shows. The
// picker shows every character; one still locked wears a lock and its price, with an UNLOCK button
// that spends the coins, and the run is played with the last unlocked pick until then. Each gift comes
// once a day; while it waits its button says when the next comes. DAILY switches the mode buttons to the
// day's course, the same for every player on that date, with the day's bests under them. BOARDS, where
// the game has a board, shows its best runs.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/front/screens/screen.h"
#include "app/front/draw/unlock_flourish.h"

namespace Pellmora {

class StartScreen : public ScreenUnit {
 public:
  void Init(UiContext& ui) override;
  Answer Update(UiContext& ui, const FrameInput& in) override;
  void Answered(UiContext& ui) override;
  void Draw(UiContext& ui) override;
  const Button* FindButton(std::string_view name) const override;
  std::size_t Controls(const Button** out, std::size_t max) const override;

  // The demo behind the screen: whether one plays there (not over the player's own scene), and its
  // window in points, the largest room the title, the words and the controls leave (app/front/screens/
  // demo_window.h), or none where the screen leaves too little and the backdrop covers it all.
  struct DemoRoom {
    bool behind = false;
    std::optional<RectF> window;
  };
  DemoRoom Demo(const UiContext& ui);
  // A window smaller than this share of the world's view would show the demo too small to read.
  static constexpr float kMinDemoScale = 0.14f;

 private:
  void Layout(const UiContext& ui);
  void LayoutWide(const UiContext& ui);
  void LayoutStacked(const UiContext& ui);
  void LayoutSideBySide(const UiContext& ui);
  void LayoutTopBar(const UiContext& ui, float x0, float width);
  Answer Browse(UiContext& ui, int step);
  Answer Show(UiContext& ui, int character);  // the picker shows it, the pick if it is unlocked
  void NoteBought(UiContext& ui);  // a character asked to be bought and now unlocked: its flourish
  // What the words and the controls take, in points.
  std::size_t Taken(const UiContext& ui, RectF* out, std::size_t max) const;
  void DrawBackdrop(UiContext& ui, const DemoRoom& room);
  void DrawPicker(UiContext& ui);
  void DrawCharacterRow(UiContext& ui);
  std::array<Button, 3> modes;
  std::array<Button, 2> picker;  // previous, next character
  std::array<Button, 2> gifts;   // the extra-coin buttons
  std::array<Button, 2> settings;  // sound on or off, full screen
  Button unlock{"UnlockBtn", "UNLOCK"};  // under a locked character: spends its price
  Button daily{"DailyBtn", "DAILY"};     // the day's course on or off
  Button boards{"BoardsBtn", "BOARDS"};  // the board's best runs, where a board is set
  std::vector<std::string> tileNames;    // "CharTile1", ...: the shelf's cells' names
  std::vector<Button> tiles;             // the shelf's cells: a tap shows that character
  UnlockFlourish flourish;  // a character just bought
  int buying = 0;   // the character UNLOCK was tapped for, until the next look at whether it was bought
  int preview = 0;  // the character the picker shows (0: the current one); a locked one is only shown
  char unlockLabel[24] = "UNLOCK";
  // Where the rest goes, in points, for the screen's shape (see Layout).
  struct Places {
    Pt title;        // the title's top centre
    float titlePx = 12;
    Pt tagline;      // the line under it, wrapped within `textWidth`; x < 0: not shown
    float taglinePx = 3, textWidth = 1000;
    Pt choose;       // "CHOOSE A MODE", its top centre; x < 0: not shown
    Pt picker;       // the picker's centre
    RectF shelf;     // the character shelf; no width: not shown
    int shelfRows = 1;
    Pt coins;        // the coins' top right
    float coinsRoom = 1000;    // the coins' line fits this width
    Pt date;         // the day's date while DAILY is on: its top centre, or (dateRight) its top right
    bool dateRight = false;
    bool bestsInside = false;  // each mode's best inside its button (stacked buttons), not under it
    bool keysLine = true;      // the keys' line along the bottom
  } at;
  char giftLabels[2][64] = {};
};

}  // namespace Pellmora
