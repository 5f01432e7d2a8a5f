/*
 * Filters the editor's key presses: HandleKey keeps the key, calls the plug-in with the command
 * code and reports whether the key was taken.
 */
#include "products/Tiverin/controls/IBitmapControlKeyCommand.h"

#include "framework/core/IFxBase.h"
#include "framework/graphics/core/IKeyCode.h"

bool IBitmapControlKeyCommand::IsCommandKey(int key) noexcept {
  if (key < KEY_ALPHA_A || key > KEY_ALPHA_A + 25) return false;
  // The range test above makes this a capital letter: KEY_ALPHA_A + 16 becomes 'Q'.
  switch ('A' + (key - KEY_ALPHA_A)) {
    case 'A': case 'D': case 'E': case 'F': case 'G': case 'I': case 'K': case 'L':
    case 'M': case 'O': case 'P': case 'Q': case 'R': case 'S': case 'T': case 'W':
      return true;
    default:
      return false;
  }
}

IBitmapControlKeyCommand::IBitmapControlKeyCommand(IFxBase* plug, int x, int y, const ISkinImage& image,
                                                   int commandCode)
    : IBitmapControl(plug, x, y, -1, image), commandCode(commandCode) {}

bool IBitmapControlKeyCommand::HandleKey(int, int, int key) {
  if (!Enabled() || commandCode == 0) return false;
  // Kept before the call, because the plug-in reads lastKey while ApplyParameterChange runs.
  lastKey = key;
  if (!IsCommandKey(key) || !plug) return false;
  plug->ApplyParameterChange(commandCode);
  return true;
}
