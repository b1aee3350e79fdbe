#pragma once
// What was pressed down this frame. The front end or the headless runner fills it before a step.
namespace Pellmora {

enum class KeyCode { Space, Escape, P, M, R, Enter, F11, Count };

class Input {
 public:
  bool GetMouseButtonDown(int button) const { return button >= 0 && button < 3 && mouseDown[button]; }
  bool GetKeyDown(KeyCode key) const { return keysDown[static_cast<int>(key)]; }

  void PressMouse(int button) {
    if (button >= 0 && button < 3) mouseDown[button] = true;
  }
  void PressKey(KeyCode key) { keysDown[static_cast<int>(key)] = true; }
  void Clear() { *this = Input{}; }

 private:
  bool mouseDown[3] = {};
  bool keysDown[static_cast<int>(KeyCode::Count)] = {};
};

}  // namespace Pellmora
