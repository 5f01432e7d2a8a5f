#pragma once
// Internal to the X11 back end: its records shared between its files.
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <memory>
#include <string>

#include "platform/x11/X11Backend.h"

namespace platform {

struct X11Backend::Atoms {
  xcb_atom_t wmProtocols, wmDelete, netWmName, netWmType, netWmTypeDialog, netActiveWindow, utf8, clipboard, targets, property, xdndAware, xdndEnter,
      xdndPosition, xdndStatus, xdndLeave, xdndDrop, xdndFinished, xdndSelection, xdndActionCopy, uriList;
};

// What one shown window of ours shows on the server.
struct X11Backend::Surface {
  Window* window = nullptr;
  xcb_window_t id = 0;
  xcb_gcontext_t gc = 0;
  bool embedded = false;
  // The composed picture; in the shared segment when the server has MIT-SHM.
  std::unique_ptr<RasterBitmap> buffer;
  int shmId = -1;
  unsigned char* shmAddress = nullptr;
  xcb_shm_seg_t shmSeg = 0;
  bool putPending = false;  // the server may still read the segment
};

struct X11Backend::Popup {
  X11Backend& backend;
  xcb_window_t id = 0;
  xcb_gcontext_t gc = 0;
  std::unique_ptr<RasterMemBitmap> bitmap;
  int x = 0, y = 0;

  // An override-redirect window (a window-manager frame when framed) at a root position.
  Popup(X11Backend& b, int rootX, int rootY, int width, int height, bool framed, const std::string& title = {});
  ~Popup();
  void Show();  // puts the whole bitmap
  bool Contains(int rootX, int rootY) const;
};

xcb_atom_t InternAtom(xcb_connection_t* c, const char* name);
// Tells the window manager where a top-level window stands, as the program placed it, and that
// its size is the program's to set.
void SetPlacementHints(xcb_connection_t* c, xcb_window_t id, const Rect& rootRect);
// Keysym to the window system's virtual key (0 for none) and the character it types (0 for none).
int VirtualKeyOf(uint32_t keysym);
char32_t CharacterOfKeysym(uint32_t keysym);
// The paths of a text/uri-list of local files.
std::vector<std::string> ParseUriList(const std::string& list);

}  // namespace platform
