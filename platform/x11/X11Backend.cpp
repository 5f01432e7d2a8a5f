/*
 * Shows windows on an X server through xcb and feeds the server's events back as input. Each shown
 * root window has a Surface in mSurfaces, holding its X window, graphics context and a lazily made
 * pixel buffer. Drawing goes from the window bitmaps through Compose into that buffer, then
 * through Put to the server. Input runs the other way, from NextEvent through Handle to the Inject
 * functions. Clipboard and drop transfers wait inside ReadSelection, which parks unrelated events
 * in mDeferred for NextEvent to return first. Requests are only queued by xcb, so the paths that
 * must take effect at once end in a flush.
 */
#include "platform/x11/X11Backend.h"

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/graphics/RasterDraw.h"
#include "platform/graphics/Window.h"
#include "platform/graphics/WindowInput.h"
#include "platform/graphics/WindowSystem.h"
#include "platform/os/Clock.h"
#include "platform/x11/X11Internal.h"

namespace platform {
namespace {

// Chosen for each X window at creation; Handle relies on these bits, for example STRUCTURE_NOTIFY
// for the configure events that report a new size.
constexpr uint32_t kEventMask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                                XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
constexpr unsigned kDoubleClickMs = 400;
constexpr uint8_t kXdndVersion = 5;

// Encodes one code point by its range: the lead byte carries the length mark and the top bits,
// each following byte six more bits. U+20AC takes the three-byte branch: 0xe0|2, 0x80|0x02,
// 0x80|0x2c, giving E2 82 AC.
std::string Utf8Of(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += char(c);
  } else if (c < 0x800) {
    s += char(0xc0 | (c >> 6));
    s += char(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    s += char(0xe0 | (c >> 12));
    s += char(0x80 | ((c >> 6) & 0x3f));
    s += char(0x80 | (c & 0x3f));
  } else {
    s += char(0xf0 | (c >> 18));
    s += char(0x80 | ((c >> 12) & 0x3f));
    s += char(0x80 | ((c >> 6) & 0x3f));
    s += char(0x80 | (c & 0x3f));
  }
  return s;
}

// Draws the visible children of window (whose top left lands at ox, oy) over dest, in area.
void ComposeChildren(RasterBitmap& dest, const Window& window, int ox, int oy, const Rect& area) {
  for (const Window* child : window.Children()) {
    if (!child->Visible()) continue;
    // r is the child in the coordinates of dest. The source offset is how much of the child was
    // clipped away: with r.left at -5 and area starting at 0, copying starts at the child's column
    // 5.
    const Rect r = child->RectInParent().Offset(ox, oy);
    const Rect part = r.Intersection(area);
    if (part.IsEmpty()) continue;
    RasterBlit(&dest, &child->Bitmap(), part.left, part.top, part.left - r.left, part.top - r.top, part.Width(),
               part.Height(), 1.0f, kRasterCopy | kRasterUseAlpha);
    // Passing part instead of area keeps grandchildren inside the visible piece of their parent.
    // The recursion comes after the blit so that descendants land on top of it.
    ComposeChildren(dest, *child, r.left, r.top, part);
  }
}

// Searches the whole tree depth first, so a single accepting descendant makes the root count as
// accepting, wherever the pointer is.
bool TreeAcceptsFiles(const Window& w) {
  if (w.AcceptsFiles()) return true;
  for (const Window* child : w.Children())
    if (TreeAcceptsFiles(*child)) return true;
  return false;
}

// Builds a 32-bit format message whose five words fill the event's 20 data bytes. The empty event
// mask makes the server deliver it to the client that created the window, whatever events that
// client selected.
void SendClientMessage(xcb_connection_t* c, xcb_window_t to, xcb_atom_t type, const uint32_t (&data)[5]) {
  xcb_client_message_event_t m;
  std::memset(&m, 0, sizeof m);
  m.response_type = XCB_CLIENT_MESSAGE;
  m.format = 32;
  m.window = to;
  m.type = type;
  std::memcpy(m.data.data32, data, sizeof data);
  xcb_send_event(c, 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
}

}  // namespace

// The 0 argument asks the server to create the atom if it does not exist yet. Waiting for the
// reply costs a round trip per name, which is why Connect looks the names up once. XCB_ATOM_NONE
// comes back when there is no reply.
xcb_atom_t InternAtom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(r);
  return atom;
}

// Equal minimum and maximum sizes tell a window manager that the user may not resize the window.
// The initialiser fills flags, position, size, minimum and maximum, and the other nine of the 18
// words stay zero.
void SetPlacementHints(xcb_connection_t* c, xcb_window_t id, const Rect& r) {
  enum : uint32_t { kUserPosition = 1, kProgramPosition = 4, kMinSize = 16, kMaxSize = 32 };
  const uint32_t w = uint32_t(std::max(1, r.Width())), h = uint32_t(std::max(1, r.Height()));
  uint32_t hints[18] = {kUserPosition | kProgramPosition | kMinSize | kMaxSize, uint32_t(r.left), uint32_t(r.top), w, h,
                        w, h, w, h};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
}

// Opens the connection and prepares what the instance keeps for its lifetime: atoms, the shared
// memory answer, key table, cursors and helper window. Once b holds the connection, an early
// return lets the destructor close it.
std::unique_ptr<X11Backend> X11Backend::Connect(const char* display) {
  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(display, &screenNumber);
  // xcb_connect reports failure through an object in an error state, and that object still has to
  // be released with xcb_disconnect.
  if (!c || xcb_connection_has_error(c)) {
    if (c) xcb_disconnect(c);
    return nullptr;
  }
  std::unique_ptr<X11Backend> b(new X11Backend);
  b->mConn = c;
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  // The display string may name a screen other than the first; the roots come in screen order, so
  // stepping screenNumber times reaches it.
  for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
  b->mScreen = it.data;
  if (!b->mScreen || b->mScreen->root_depth != 24) return nullptr;  // we put 32-bit pixels of depth 24

  auto atoms = std::make_unique<Atoms>();
  atoms->wmProtocols = InternAtom(c, "WM_PROTOCOLS");
  atoms->wmDelete = InternAtom(c, "WM_DELETE_WINDOW");
  atoms->netWmName = InternAtom(c, "_NET_WM_NAME");
  atoms->netWmType = InternAtom(c, "_NET_WM_WINDOW_TYPE");
  atoms->netWmTypeDialog = InternAtom(c, "_NET_WM_WINDOW_TYPE_DIALOG");
  atoms->netActiveWindow = InternAtom(c, "_NET_ACTIVE_WINDOW");
  atoms->utf8 = InternAtom(c, "UTF8_STRING");
  atoms->clipboard = InternAtom(c, "CLIPBOARD");
  atoms->targets = InternAtom(c, "TARGETS");
  atoms->property = InternAtom(c, "QF_SELECTION");
  atoms->xdndAware = InternAtom(c, "XdndAware");
  atoms->xdndEnter = InternAtom(c, "XdndEnter");
  atoms->xdndPosition = InternAtom(c, "XdndPosition");
  atoms->xdndStatus = InternAtom(c, "XdndStatus");
  atoms->xdndLeave = InternAtom(c, "XdndLeave");
  atoms->xdndDrop = InternAtom(c, "XdndDrop");
  atoms->xdndFinished = InternAtom(c, "XdndFinished");
  atoms->xdndSelection = InternAtom(c, "XdndSelection");
  atoms->xdndActionCopy = InternAtom(c, "XdndActionCopy");
  atoms->uriList = InternAtom(c, "text/uri-list");
  b->mAtoms = std::move(atoms);

  // MIT-SHM only where the server shares our memory: a remote server refuses the attach.
  if (xcb_shm_query_version_reply_t* v = xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr)) {
    std::free(v);
    // A trial segment of one small block: the extension can be present although the server cannot
    // reach our memory, so only a checked attach settles it. The segment is removed whatever the
    // answer, otherwise it would outlive the process.
    const int id = shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600);
    if (id >= 0) {
      const xcb_shm_seg_t seg = xcb_generate_id(c);
      xcb_generic_error_t* e = xcb_request_check(c, xcb_shm_attach_checked(c, seg, uint32_t(id), 0));
      b->mShm = !e;
      std::free(e);
      if (b->mShm) xcb_shm_detach(c, seg);
      shmctl(id, IPC_RMID, nullptr);
    }
  }

  const xcb_setup_t* setup = xcb_get_setup(c);
  b->mMinKeycode = setup->min_keycode;
  // Keycodes start at 8 or above by the protocol, so the count is at most 255 - 8 + 1 = 248 and
  // fits the byte.
  const uint8_t count = uint8_t(setup->max_keycode - setup->min_keycode + 1);
  if (xcb_get_keyboard_mapping_reply_t* k =
          xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr)) {
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(k);
    // A flat copy of the reply, which is freed just below. HandleKey indexes it by keycode minus
    // mMinKeycode, times mKeysymsPerCode.
    b->mKeysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(k));
    b->mKeysymsPerCode = k->keysyms_per_keycode;
    std::free(k);
  }

  const xcb_font_t font = xcb_generate_id(c);
  xcb_open_font(c, font, 6, "cursor");
  // In the cursor font the mask of a shape is the glyph right after it, hence the + 1 below. With
  // a black foreground and a white background the shape gets a light outline.
  const uint16_t glyphs[2] = {68, 14};  // left_ptr, bottom_right_corner
  for (int i = 0; i < 2; ++i) {
    b->mCursors[i] = xcb_generate_id(c);
    xcb_create_glyph_cursor(c, b->mCursors[i], font, font, glyphs[i], uint16_t(glyphs[i] + 1), 0, 0, 0, 0xffff, 0xffff,
                            0xffff);
  }
  xcb_close_font(c, font);
  const xcb_pixmap_t empty = xcb_generate_id(c);
  xcb_create_pixmap(c, 1, empty, b->mScreen->root, 1, 1);
  b->mCursors[2] = xcb_generate_id(c);
  xcb_create_cursor(c, b->mCursors[2], empty, empty, 0, 0, 0, 0, 0, 0, 0, 0);
  xcb_free_pixmap(c, empty);

  b->mHelper = xcb_generate_id(c);
  const uint32_t helperMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(c, XCB_COPY_FROM_PARENT, b->mHelper, b->mScreen->root, -10, -10, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &helperMask);
  // Starting from now keeps the first Tick from advancing the timers by the whole value of the
  // clock.
  b->mLastTick = MillisecondClock();
  xcb_flush(c);
  return b;
}

// The connection closes last because every step before it still sends requests. The loop takes the
// first surface afresh each time, since WindowDestroyed erases the entry it is given.
X11Backend::~X11Backend() {
  if (!mConn) return;
  mTooltip.reset();
  while (!mSurfaces.empty()) WindowDestroyed(*mSurfaces.begin()->second->window);
  for (xcb_generic_event_t* e : mDeferred) std::free(e);
  // The cursors and the helper are made near the end of Connect, so a zero here means it gave up
  // earlier and there is nothing to free.
  if (mCursors[0]) {
    for (uint32_t cursor : mCursors) xcb_free_cursor(mConn, cursor);
    xcb_destroy_window(mConn, mHelper);
  }
  xcb_disconnect(mConn);
}

int X11Backend::ConnectionFd() const { return xcb_get_file_descriptor(mConn); }

bool X11Backend::ConnectionLost() const { return xcb_connection_has_error(mConn) != 0; }

Rect X11Backend::ScreenArea() { return {0, 0, mScreen->width_in_pixels, mScreen->height_in_pixels}; }

// The owner may be a child window, so its root is looked up. An owner that is not shown gives id
// 0, and Show then sets neither the transient hint nor the dialog type.
bool X11Backend::ShowTopLevel(Window& window, const std::string& title, Window* owner) {
  const Surface* o = owner ? SurfaceOf(*owner->Root()) : nullptr;
  return Show(window, 0, title, o ? o->id : 0);
}

// The map is keyed by root windows, so a child gives null; callers holding a child must pass its
// Root.
X11Backend::Surface* X11Backend::SurfaceOf(const Window& root) const {
  const auto it = mSurfaces.find(&root);
  return it == mSurfaces.end() ? nullptr : it->second.get();
}

// Events carry X ids while the map is keyed by Window, hence the scan. Events still queued for a
// window already destroyed find nothing here, and the handlers drop them.
X11Backend::Surface* X11Backend::SurfaceOfX(XWindowId id) const {
  for (const auto& [w, s] : mSurfaces)
    if (s->id == id) return s.get();
  return nullptr;
}

XWindowId X11Backend::XWindowOf(const Window& window) const {
  const Surface* s = SurfaceOf(*const_cast<Window&>(window).Root());
  return s ? s->id : 0;
}

// Expects a root window and does nothing for a child, an unshown window or an embedded one, whose
// stacking is the host's business.
void X11Backend::BringToFront(Window& window) {
  const Surface* s = SurfaceOf(window);
  if (!s || s->embedded) return;
  xcb_map_window(mConn, s->id);  // an iconified window comes back
  const uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(mConn, s->id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  // A window manager raises and focuses its frame on request; without one the stacking does.
  xcb_client_message_event_t m;
  std::memset(&m, 0, sizeof m);
  m.response_type = XCB_CLIENT_MESSAGE;
  m.format = 32;
  m.window = s->id;
  m.type = mAtoms->netActiveWindow;
  m.data.data32[0] = 1;  // from an application
  // Window managers listen on the root window with the substructure masks, so the request goes
  // there, while the window it concerns is named inside the message.
  xcb_send_event(mConn, 0, mScreen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&m));
  xcb_flush(mConn);
}

// Calling it again for a window already shown returns true and changes nothing, neither title nor
// parent.
bool X11Backend::Show(Window& window, XWindowId parent, const std::string& title, XWindowId transientFor) {
  if (window.Parent()) return false;
  if (SurfaceOf(window)) return true;
  auto s = std::make_unique<Surface>();
  s->window = &window;
  s->embedded = parent != 0;
  s->id = xcb_generate_id(mConn);
  const Rect r = window.RectInParent();
  // The values must stand in ascending order of their mask bits, so adding an attribute means
  // inserting it at the matching place. Without a background pixmap the server does not clear
  // exposed areas before we paint them, which avoids flicker.
  const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0, kEventMask, mScreen->default_colormap,
                             mCursors[mCursorVisible ? int(mCursorShape) : 2]};
  const uint32_t mask = XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP | XCB_CW_CURSOR;
  // The checked form waits for the server's verdict, so a parent id that names no window is found
  // here and returned as false instead of arriving later as an error event.
  xcb_generic_error_t* e = xcb_request_check(
      mConn, xcb_create_window_checked(mConn, mScreen->root_depth, s->id, parent ? parent : mScreen->root,
                                       int16_t(r.left), int16_t(r.top),
                                       uint16_t(std::max(1, r.Width())), uint16_t(std::max(1, r.Height())), 0,
                                       XCB_WINDOW_CLASS_INPUT_OUTPUT, mScreen->root_visual, mask, values));
  if (e) {
    std::free(e);
    return false;
  }
  s->gc = xcb_generate_id(mConn);
  xcb_create_gc(mConn, s->gc, s->id, 0, nullptr);
  // A window manager reads these properties when the window is mapped, so they are set before
  // xcb_map_window. An embedded window is managed by its host and gets none of them.
  if (!s->embedded) {
    xcb_change_property(mConn, XCB_PROP_MODE_REPLACE, s->id, mAtoms->wmProtocols, XCB_ATOM_ATOM, 32, 1,
                        &mAtoms->wmDelete);
    xcb_change_property(mConn, XCB_PROP_MODE_REPLACE, s->id, mAtoms->netWmName, mAtoms->utf8, 8,
                        uint32_t(title.size()), title.data());
    xcb_change_property(mConn, XCB_PROP_MODE_REPLACE, s->id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(title.size()), title.data());
    // WM_CLASS holds two strings, instance and class, each ended by a null byte; both are the
    // class name here.
    const std::string instanceAndClass = window.ClassName() + '\0' + window.ClassName() + '\0';
    xcb_change_property(mConn, XCB_PROP_MODE_REPLACE, s->id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        uint32_t(instanceAndClass.size()), instanceAndClass.data());
    SetPlacementHints(mConn, s->id, r);
    if (transientFor) {
      xcb_change_property(mConn, XCB_PROP_MODE_REPLACE, s->id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                          &transientFor);
      xcb_change_property(mConn, XCB_PROP_MODE_REPLACE, s->id, mAtoms->netWmType, XCB_ATOM_ATOM, 32, 1,
                          &mAtoms->netWmTypeDialog);
    }
  }
  // Tells drag sources which protocol version this window speaks; without the property they do not
  // offer it a drop.
  const uint32_t version = kXdndVersion;
  xcb_change_property(mConn, XCB_PROP_MODE_REPLACE, s->id, mAtoms->xdndAware, XCB_ATOM_ATOM, 32, 1, &version);
  xcb_map_window(mConn, s->id);
  // The reference stays valid after the move below, because only the pointer changes hands and the
  // Surface stays where it is.
  Surface& shown = *s;
  mSurfaces[&window] = std::move(s);
  Compose(shown, window.ClientRect());
  if (shown.buffer) Put(shown.id, shown.gc, *shown.buffer, window.ClientRect(), &shown);
  xcb_flush(mConn);
  return true;
}

// The pointer root is cleared before the lookup so that CursorMoved cannot use a window that is
// gone. The Surface is erased last, since the lines before still need its ids and buffer.
void X11Backend::WindowDestroyed(Window& window) {
  if (mPointerRoot == &window) mPointerRoot = nullptr;
  Surface* s = SurfaceOf(window);
  if (!s) return;
  FreeBuffer(*s);
  xcb_free_gc(mConn, s->gc);
  xcb_destroy_window(mConn, s->id);
  xcb_flush(mConn);
  mSurfaces.erase(&window);
}

// Makes sure the buffer matches the root's client size, at least 1 by 1, and keeps it when it
// already does. Shared memory is tried first, and any failure there falls back to private memory,
// which Put sends over the connection. An 800 by 600 window needs 800 * 600 * 4 = 1920000 bytes.
bool X11Backend::MakeBuffer(Surface& s) {
  const int w = std::max(1, s.window->ClientRect().Width()), h = std::max(1, s.window->ClientRect().Height());
  if (s.buffer && s.buffer->Width() == w && s.buffer->Height() == h) return true;
  FreeBuffer(s);
  if (mShm) {
    const size_t bytes = size_t(w) * size_t(h) * 4;
    s.shmId = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (s.shmId >= 0) {
      void* address = shmat(s.shmId, nullptr, 0);
      shmctl(s.shmId, IPC_RMID, nullptr);  // goes once both sides detach
      if (address != reinterpret_cast<void*>(-1)) {
        s.shmAddress = static_cast<unsigned char*>(address);
        s.shmSeg = xcb_generate_id(mConn);
        xcb_shm_attach(mConn, s.shmSeg, uint32_t(s.shmId), 0);
        s.buffer = RasterForeignBitmap::Create(s.shmAddress, w, h, w * 4);
        if (s.buffer) return true;
      }
      // Clears whatever the failed attempt left behind, so shmSeg is 0 again and Put does not take
      // the shared memory path for the private bitmap.
      FreeBuffer(s);
    }
  }
  s.buffer = RasterMemBitmap::Create(w, h);
  return s.buffer != nullptr;
}

// The order matters: first the server finishes reading, then the bitmap lying over the segment
// goes, then both attachments. Resetting the fields lets it run on a surface that has no buffer or
// only a half-made one.
void X11Backend::FreeBuffer(Surface& s) {
  WaitForPut(s);
  s.buffer.reset();
  if (s.shmSeg) xcb_shm_detach(mConn, s.shmSeg);
  if (s.shmAddress) shmdt(s.shmAddress);
  s.shmSeg = 0;
  s.shmAddress = nullptr;
  s.shmId = -1;
}

// A shared memory put only tells the server where to read, so the buffer may not be written until
// it has done so. Puts ask for no completion event, and the round trip in Sync serves as the
// proof. Private buffers never set putPending and return at once.
void X11Backend::WaitForPut(Surface& s) {
  if (!s.putPending) return;
  Sync();
  s.putPending = false;
}

// The focus itself is of no interest. The server handles requests in order, so once this reply
// arrives everything sent before it has been processed.
void X11Backend::Sync() {
  free(xcb_get_input_focus_reply(mConn, xcb_get_input_focus(mConn), nullptr));
}

// Rebuilds one area of the buffer, given in root client coordinates, from the bitmaps of the whole
// tree. MakeBuffer comes first because it may replace the buffer, and WaitForPut must precede the
// first write.
void X11Backend::Compose(Surface& s, const Rect& area) {
  if (!MakeBuffer(s)) return;
  WaitForPut(s);
  RasterBitmap& dest = *s.buffer;
  const Rect r = area.Intersection(dest.Bounds());
  if (r.IsEmpty()) return;
  // The root is copied without alpha, so it overwrites the old pixels completely; children blended
  // over stale content would build up.
  RasterBlit(&dest, &s.window->Bitmap(), r.left, r.top, r.left, r.top, r.Width(), r.Height(), 1.0f, kRasterCopy);
  ComposeChildren(dest, *s.window, 0, 0, r);
}

// Sends an area to the same position in the target. With a shared segment only a reference travels
// and the buffer must then stay untouched until WaitForPut; with shm null or no segment the pixels
// themselves are sent and no waiting is needed.
void X11Backend::Put(XWindowId target, uint32_t gc, const RasterBitmap& bitmap, const Rect& area, Surface* shm) {
  const Rect r = area.Intersection(bitmap.Bounds());
  if (r.IsEmpty()) return;
  if (shm && shm->shmSeg) {
    // The full bitmap size is passed along with the area because the server works out the row
    // length from it.
    xcb_shm_put_image(mConn, target, gc, uint16_t(bitmap.Width()), uint16_t(bitmap.Height()), uint16_t(r.left),
                      uint16_t(r.top), uint16_t(r.Width()), uint16_t(r.Height()), int16_t(r.left), int16_t(r.top),
                      mScreen->root_depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, shm->shmSeg, 0);
    shm->putPending = true;
    return;
  }
  // Rows of the area, as many per request as the server takes.
  const size_t rowBytes = size_t(r.Width()) * 4;
  // The limit is given in units of four bytes, and 64 bytes are left for the request header. With
  // a limit of 65535 units that leaves 262076 bytes; at 800 pixels a row takes 3200, so 81 rows
  // fit and 600 rows take 8 requests.
  const size_t maxBytes = size_t(xcb_get_maximum_request_length(mConn)) * 4 - 64;
  const int rowsPerPut = std::max<int>(1, int(maxBytes / rowBytes));
  std::vector<uint8_t> rows;
  for (int y = r.top; y < r.bottom; y += rowsPerPut) {
    const int n = std::min(rowsPerPut, r.bottom - y);
    rows.resize(rowBytes * size_t(n));
    // Rows are packed tightly, since the server expects exactly the area's width and not the
    // bitmap's own row length.
    for (int k = 0; k < n; ++k) std::memcpy(&rows[rowBytes * size_t(k)], bitmap.Row(y + k) + r.left, rowBytes);
    xcb_put_image(mConn, XCB_IMAGE_FORMAT_Z_PIXMAP, target, gc, uint16_t(r.Width()), uint16_t(n), int16_t(r.left),
                  int16_t(y), 0, mScreen->root_depth, uint32_t(rows.size()), rows.data());
  }
}

// Called with areas in the window's own coordinates, for a child as well as a root. Compose
// redraws each area from the whole tree, so siblings lying above the window stay on top.
void X11Backend::Presented(Window& window, std::span<const Rect> areas) {
  Window* root = window.Root();
  Surface* s = SurfaceOf(*root);
  if (!s) return;
  const Rect from = window.ScreenRect(), to = root->ScreenRect();
  // Shifts an area by the window's place within its root. With the window at (110, 70) and the
  // root at (100, 50) on screen, the area 0,0 to 20,20 becomes 10,20 to 30,40.
  auto onRoot = [&](const Rect& area) {
    return area.Offset(from.left - to.left, from.top - to.top).Intersection(root->ClientRect());
  };
  // All areas go into the buffer first: composing waits for the server to finish reading the
  // previous put, which would otherwise be once per area.
  for (const Rect& area : areas) Compose(*s, onRoot(area));
  if (s->buffer)
    for (const Rect& area : areas) Put(s->id, s->gc, *s->buffer, onRoot(area), s);
  xcb_flush(mConn);
}

void X11Backend::WindowResized(Window& window) {
  Surface* s = SurfaceOf(window);
  if (!s) return;
  const uint32_t size[2] = {uint32_t(std::max(1, window.ClientRect().Width())),
                            uint32_t(std::max(1, window.ClientRect().Height()))};
  // The hints go first: with the old fixed size still in force, a window manager could refuse the
  // new one.
  if (!s->embedded) SetPlacementHints(mConn, s->id, window.ScreenRect());
  xcb_configure_window(mConn, s->id, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
  // Only drops the buffer; the next Compose makes one of the new size through MakeBuffer.
  FreeBuffer(*s);
  xcb_flush(mConn);
}

// The shape and visibility are stored as well as applied, because Show reads them for windows
// created later.
void X11Backend::CursorChanged(CursorShape shape, bool visible) {
  mCursorShape = shape;
  mCursorVisible = visible;
  const uint32_t cursor = mCursors[visible ? int(shape) : 2];
  for (const auto& [w, s] : mSurfaces) xcb_change_window_attributes(mConn, s->id, XCB_CW_CURSOR, &cursor);
  xcb_flush(mConn);
}

// Turns screen coordinates into ones relative to a shown window, preferably the one the pointer
// was last over, otherwise the first in the map. With nothing shown the pointer stays put.
void X11Backend::CursorMoved(int screenX, int screenY) {
  Window* root = mPointerRoot ? mPointerRoot : (mSurfaces.empty() ? nullptr : mSurfaces.begin()->second->window);
  Surface* s = root ? SurfaceOf(*root) : nullptr;
  if (!s) return;
  const Rect r = root->ScreenRect();
  xcb_warp_pointer(mConn, XCB_NONE, s->id, 0, 0, 0, 0, int16_t(screenX - r.left), int16_t(screenY - r.top));
  xcb_flush(mConn);
}

// Gives the position of the window's top left on the root window. If the server does not answer, x
// and y are 0 and so is the result.
XWindowId X11Backend::ScreenOrigin(XWindowId id, int& x, int& y) const {
  x = y = 0;
  xcb_translate_coordinates_reply_t* t =
      xcb_translate_coordinates_reply(mConn, xcb_translate_coordinates(mConn, id, mScreen->root, 0, 0), nullptr);
  if (!t) return 0;
  x = t->dst_x;
  y = t->dst_y;
  std::free(t);
  return mScreen->root;
}

xcb_generic_event_t* X11Backend::NextEvent(int ms) {
  // Parked events are older than anything still on the connection, so they go first to keep the
  // order. The caller owns the returned event and frees it.
  if (!mDeferred.empty()) {
    xcb_generic_event_t* e = mDeferred.front();
    mDeferred.erase(mDeferred.begin());
    return e;
  }
  xcb_generic_event_t* e = xcb_poll_for_event(mConn);
  if (e || ms < 0) return e;
  // Requests still queued on our side could be the very ones whose answer is awaited, so they are
  // sent before sleeping.
  xcb_flush(mConn);
  pollfd p{ConnectionFd(), POLLIN, 0};
  if (poll(&p, 1, ms) <= 0) return nullptr;
  // Can still be null after a wake-up, since the descriptor also becomes readable for replies.
  return xcb_poll_for_event(mConn);
}

// Handle may park further events through ReadSelection; the loop picks them up too, because
// NextEvent looks there first.
void X11Backend::DispatchEvents() {
  while (xcb_generic_event_t* e = NextEvent(-1)) {
    Handle(e);
    std::free(e);
  }
  xcb_flush(mConn);
}

// Input is handled before the timers advance, and the clock is read after it, so time spent in
// event handlers counts as elapsed.
void X11Backend::Tick() {
  DispatchEvents();
  const uint64_t now = MillisecondClock();
  const unsigned elapsed = unsigned(now - mLastTick);
  mLastTick = now;
  AdvanceClock(elapsed, MissedPeriods::kDrop);
  xcb_flush(mConn);
}

void X11Backend::Wait(int ms) {
  // Parked events have already been read and will not make the descriptor readable, so sleeping
  // here would delay them.
  if (mDeferred.empty()) {
    xcb_flush(mConn);
    pollfd p{ConnectionFd(), POLLIN, 0};
    poll(&p, 1, ms);
  }
  Tick();
}

void X11Backend::HandleKey(bool down, uint8_t keycode, uint16_t state) {
  if (mKeysymsPerCode == 0 || keycode < mMinKeycode) return;
  // The table has mKeysymsPerCode entries per key. With a minimum of 8 and 7 entries per key,
  // keycode 38 starts at (38 - 8) * 7 = 210.
  const size_t at = size_t(keycode - mMinKeycode) * size_t(mKeysymsPerCode);
  if (at >= mKeysyms.size()) return;
  const uint32_t plain = mKeysyms[at];
  uint32_t typed = plain;
  // The second entry of a key is its shifted symbol; a zero there means it has none, and the plain
  // one is kept. The virtual key is always taken from the plain symbol, so Shift does not change
  // which key is reported.
  if ((state & XCB_MOD_MASK_SHIFT) && mKeysymsPerCode > 1 && mKeysyms[at + 1]) typed = mKeysyms[at + 1];
  const int vk = VirtualKeyOf(plain);
  const char32_t c = CharacterOfKeysym(typed);
  // Alt as the server has it: its release may have gone to a popup's grab meanwhile, and a key
  // held with it opens a menu.
  const bool alt = (state & XCB_MOD_MASK_1) != 0;
  if (vk != kKeyAlt && alt != IsKeyDown(kKeyAlt)) InjectKey(kKeyAlt, alt);
  if (vk) InjectKey(vk, down);
  // InjectKey types letters, digits, space and backspace itself.
  const bool typedByKey = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || vk == ' ' || vk == kKeyBackspace;
  // Control combinations are commands and type nothing. The text goes in after InjectKey, so the
  // key press is seen before its character.
  if (down && c && !typedByKey && !(state & XCB_MOD_MASK_CONTROL)) InjectText(Utf8Of(c));
}

// Routes one event; the caller keeps ownership of it. The top bit of the type marks events sent by
// another client and is masked off: 161 & 0x7f is 33, a client message.
void X11Backend::Handle(xcb_generic_event_t* event) {
  const uint8_t type = event->response_type & 0x7f;
  // Brings Shift and Control into line with the state the event carries, since their own key
  // events may have gone to another program. It runs before the click is injected so that handlers
  // see the right modifiers.
  auto modifiers = [](uint16_t state) {
    const bool shift = (state & XCB_MOD_MASK_SHIFT) != 0, control = (state & XCB_MOD_MASK_CONTROL) != 0;
    if (shift != IsKeyDown(kKeyShift)) InjectKey(kKeyShift, shift);
    if (control != IsKeyDown(kKeyControl)) InjectKey(kKeyControl, control);
  };
  switch (type) {
    // Type 0 is an error from an unchecked request; errors of checked requests go to their caller
    // and are not counted here.
    case 0:
      ++mErrors;
      return;
    case XCB_EXPOSE: {
      auto* e = reinterpret_cast<xcb_expose_event_t*>(event);
      if (Surface* s = SurfaceOfX(e->window)) {
        const Rect r{e->x, e->y, e->x + e->width, e->y + e->height};
        Compose(*s, r);
        if (s->buffer) Put(s->id, s->gc, *s->buffer, r, s);
      }
      return;
    }
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
      auto* e = reinterpret_cast<xcb_button_press_event_t*>(event);
      Surface* s = SurfaceOfX(e->event);
      if (!s) return;
      Window& w = *s->window;
      mPointerRoot = &w;
      modifiers(e->state);
      const bool down = type == XCB_BUTTON_PRESS;
      // X reports wheel notches as presses of buttons 4 (up) and 5 (down), each followed by a
      // release. Only the press counts, otherwise every notch would scroll twice.
      if (e->detail == 4 || e->detail == 5) {
        if (down) InjectWheel(w, e->event_x, e->event_y, e->detail == 4 ? 120 : -120);
        return;
      }
      const MouseButton b = e->detail == 1 ? MouseButton::Left : e->detail == 3 ? MouseButton::Right
                            : e->detail == 2 ? MouseButton::Middle
                                             : MouseButton::None;
      if (b == MouseButton::None) return;
      // No window manager gives focus to a window inside a host, so it takes the keyboard on a
      // click. The click's own time lets the server ignore the request if focus has moved on
      // since.
      if (down && s->embedded) xcb_set_input_focus(mConn, XCB_INPUT_FOCUS_PARENT, s->id, e->time);
      if (down && b == MouseButton::Left) {
        // The second press must come within 400 ms and less than 4 pixels away on each axis.
        // Presses at 1000 and 1300 make a double click, which resets the time to 0, so a third at
        // 1500 starts a new pair instead of making another double click.
        const bool twice = e->time - mLastClickTime < kDoubleClickMs && std::abs(e->event_x - mLastClickX) < 4 &&
                           std::abs(e->event_y - mLastClickY) < 4;
        mLastClickTime = twice ? 0 : e->time;
        mLastClickX = e->event_x;
        mLastClickY = e->event_y;
        if (twice) {
          InjectDoubleClick(w, e->event_x, e->event_y);
          return;
        }
      }
      InjectButton(w, b, down, e->event_x, e->event_y);
      return;
    }
    case XCB_MOTION_NOTIFY: {
      auto* e = reinterpret_cast<xcb_motion_notify_event_t*>(event);
      if (Surface* s = SurfaceOfX(e->event)) {
        mPointerRoot = s->window;
        InjectMouseMove(*s->window, e->event_x, e->event_y);
      }
      return;
    }
    case XCB_ENTER_NOTIFY: {
      auto* e = reinterpret_cast<xcb_enter_notify_event_t*>(event);
      if (Surface* s = SurfaceOfX(e->event)) {
        mPointerRoot = s->window;
        InjectMouseMove(*s->window, e->event_x, e->event_y);
      }
      return;
    }
    case XCB_LEAVE_NOTIFY: {
      auto* e = reinterpret_cast<xcb_leave_notify_event_t*>(event);
      // Grabs also cause leave events, with another mode, and an inferior detail means the pointer
      // went into a child X window. In neither case has it really left.
      if (SurfaceOfX(e->event) && e->mode == XCB_NOTIFY_MODE_NORMAL && e->detail != XCB_NOTIFY_DETAIL_INFERIOR)
        InjectMouseLeave();
      return;
    }
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
      auto* e = reinterpret_cast<xcb_key_press_event_t*>(event);
      if (SurfaceOfX(e->event)) HandleKey(type == XCB_KEY_PRESS, e->detail, e->state);
      return;
    }
    case XCB_FOCUS_IN: {
      // A top-level window of ours that the user makes active takes the keyboard, unless one of
      // its own windows has it; an embedded editor waits for its click, as in a host.
      auto* e = reinterpret_cast<xcb_focus_in_event_t*>(event);
      Surface* s = SurfaceOfX(e->event);
      if (!s || s->embedded || e->mode != XCB_NOTIFY_MODE_NORMAL || e->detail == XCB_NOTIFY_DETAIL_INFERIOR ||
          e->detail == XCB_NOTIFY_DETAIL_POINTER)
        return;
      Window* focus = GetFocus();
      if ((!focus || focus->Root() != s->window) && s->window->TakesInput()) SetFocus(s->window);
      return;
    }
    case XCB_FOCUS_OUT: {
      auto* e = reinterpret_cast<xcb_focus_out_event_t*>(event);
      Surface* s = SurfaceOfX(e->event);
      if (!s || e->mode != XCB_NOTIFY_MODE_NORMAL || e->detail == XCB_NOTIFY_DETAIL_INFERIOR ||
          e->detail == XCB_NOTIFY_DETAIL_POINTER)
        return;
      // Keys go elsewhere now: the focus window of ours hears so (a text entry ends its edit).
      Window* focus = GetFocus();
      if (focus && focus->Root() == s->window) SetFocus(nullptr);
      return;
    }
    case XCB_CONFIGURE_NOTIFY: {
      auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(event);
      Surface* s = SurfaceOfX(e->window);
      if (!s || s->embedded) return;
      Window& w = *s->window;
      // Takes over a size the window manager chose. The comparison stops an echo: the event caused
      // by our own WindowResized finds the size already equal.
      if (e->width != w.ClientRect().Width() || e->height != w.ClientRect().Height()) w.SetSize(e->width, e->height);
      return;
    }
    case XCB_CLIENT_MESSAGE: {
      auto* e = reinterpret_cast<xcb_client_message_event_t*>(event);
      if (e->type == mAtoms->wmProtocols && e->data.data32[0] == mAtoms->wmDelete) {
        if (Surface* s = SurfaceOfX(e->window)) {
          WindowMessage close;
          close.type = WindowMsg::Close;
          // The receiver decides what closing means and may destroy the window, so s is not used
          // after this.
          s->window->Send(close);
        }
        return;
      }
      HandleDnd(event);
      return;
    }
    case XCB_SELECTION_REQUEST:
      HandleSelectionRequest(event);
      return;
    case XCB_SELECTION_CLEAR:
      // Another program has taken the clipboard; from now on GetClipboardText asks that owner
      // instead of returning mClipboard.
      if (reinterpret_cast<xcb_selection_clear_event_t*>(event)->selection == mAtoms->clipboard) mOwnsClipboard = false;
      return;
    case XCB_MAPPING_NOTIFY:
      return;
    default:
      return;
  }
}

// --- clipboard and dropped files -----------------------------------------------------------

void X11Backend::SetClipboardText(const std::string& text) {
  mClipboard = text;
  xcb_set_selection_owner(mConn, mHelper, mAtoms->clipboard, XCB_CURRENT_TIME);
  mOwnsClipboard = true;
  xcb_flush(mConn);
}

// Our own text is returned directly, without a trip through the server. Otherwise UTF-8 is tried,
// then the plain string type, each for up to 500 ms, so a silent owner can hold the caller for
// about a second. On failure text is emptied.
bool X11Backend::GetClipboardText(std::string& text) {
  if (mOwnsClipboard) {
    text = mClipboard;
    return true;
  }
  std::optional<std::string> got = ReadSelection(mAtoms->clipboard, mAtoms->utf8, 500);
  if (!got) got = ReadSelection(mAtoms->clipboard, XCB_ATOM_STRING, 500);
  text = got.value_or(std::string());
  return got.has_value();
}

// Every request gets an answer, because the other program waits for it. A reply whose property is
// still XCB_ATOM_NONE means refusal, which covers an unknown target, another selection or a
// clipboard we no longer own.
void X11Backend::HandleSelectionRequest(xcb_generic_event_t* event) {
  auto* e = reinterpret_cast<xcb_selection_request_event_t*>(event);
  xcb_selection_notify_event_t reply;
  std::memset(&reply, 0, sizeof reply);
  reply.response_type = XCB_SELECTION_NOTIFY;
  reply.time = e->time;
  reply.requestor = e->requestor;
  reply.selection = e->selection;
  reply.target = e->target;
  reply.property = XCB_ATOM_NONE;
  // Older clients may leave the property empty; by convention the target atom then serves as its
  // name.
  const xcb_atom_t property = e->property ? e->property : e->target;
  if (e->selection == mAtoms->clipboard && mOwnsClipboard) {
    if (e->target == mAtoms->targets) {
      const xcb_atom_t offered[3] = {mAtoms->targets, mAtoms->utf8, XCB_ATOM_STRING};
      xcb_change_property(mConn, XCB_PROP_MODE_REPLACE, e->requestor, property, XCB_ATOM_ATOM, 32, 3, offered);
      reply.property = property;
    } else if (e->target == mAtoms->utf8 || e->target == XCB_ATOM_STRING) {
      xcb_change_property(mConn, XCB_PROP_MODE_REPLACE, e->requestor, property, e->target, 8,
                          uint32_t(mClipboard.size()), mClipboard.data());
      reply.property = property;
    }
  }
  // Sent after the property is written, since the requestor reads the property as soon as it hears
  // this.
  xcb_send_event(mConn, 0, e->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&reply));
  xcb_flush(mConn);
}

// Asks the selection's owner to store its data as a property on mHelper, then waits for the notice
// that it has. The result is empty on refusal, timeout or data that is not in bytes. Its callers
// block meanwhile, but requests for our own clipboard are still served.
std::optional<std::string> X11Backend::ReadSelection(uint32_t selection, uint32_t target, int timeoutMs) {
  xcb_convert_selection(mConn, mHelper, selection, target, mAtoms->property, XCB_CURRENT_TIME);
  xcb_flush(mConn);
  const uint64_t end = MillisecondClock() + uint64_t(timeoutMs);
  std::vector<xcb_generic_event_t*> others;
  std::optional<std::string> result;
  bool answered = false;
  while (!answered) {
    const uint64_t now = MillisecondClock();
    if (now >= end) break;
    // Reads the connection directly: NextEvent would hand back parked events, which cannot contain
    // the answer awaited here.
    xcb_generic_event_t* e = xcb_poll_for_event(mConn);
    if (!e) {
      pollfd p{ConnectionFd(), POLLIN, 0};
      poll(&p, 1, int(end - now));
      continue;
    }
    auto* n = reinterpret_cast<xcb_selection_notify_event_t*>(e);
    if ((e->response_type & 0x7f) == XCB_SELECTION_NOTIFY && n->requestor == mHelper && n->selection == selection) {
      answered = true;
      if (n->property != XCB_ATOM_NONE) {
        // The 1 deletes the property once read, leaving it free for the next transfer. The length
        // counts units of four bytes, so 1 << 22 allows up to 16 MiB.
        xcb_get_property_reply_t* p = xcb_get_property_reply(
            mConn, xcb_get_property(mConn, 1, mHelper, mAtoms->property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 22),
            nullptr);
        if (p && p->format == 8)
          result = std::string(static_cast<const char*>(xcb_get_property_value(p)),
                               size_t(xcb_get_property_value_length(p)));
        std::free(p);
      }
      std::free(e);
    } else if ((e->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
      HandleSelectionRequest(e);  // another program asking us meanwhile must not wait on us
      std::free(e);
    } else {
      others.push_back(e);
    }
  }
  // Appended in order of arrival behind events parked earlier, so input is handled late but never
  // out of order. NextEvent's caller frees them, or the destructor does if they are never read.
  mDeferred.insert(mDeferred.end(), others.begin(), others.end());
  return result;
}

// Plays the receiving side of a drag: enter records the source, each position is answered with a
// status, and a drop fetches the file list and reports the end. Positions and drops from any
// source other than the recorded one are ignored.
void X11Backend::HandleDnd(xcb_generic_event_t* event) {
  auto* e = reinterpret_cast<xcb_client_message_event_t*>(event);
  Surface* s = SurfaceOfX(e->window);
  if (!s) return;
  const uint32_t* d = e->data.data32;
  if (e->type == mAtoms->xdndEnter) {
    mDndSource = d[0];
    mDndTarget = s->id;
  } else if (e->type == mAtoms->xdndLeave) {
    mDndSource = mDndTarget = 0;
  } else if (e->type == mAtoms->xdndPosition && d[0] == mDndSource) {
    int ox = 0, oy = 0;
    ScreenOrigin(s->id, ox, oy);
    // The word packs the root position, x in the upper half and y in the lower. 0x01F400C8 is
    // (500, 200); for a window whose origin is (300, 150) that becomes (200, 50). The drop message
    // carries no position, so the last one is kept.
    mDndX = int(d[2] >> 16) - ox;
    mDndY = int(d[2] & 0xffff) - oy;
    const bool accept = TreeAcceptsFiles(*s->window);
    const uint32_t status[5] = {s->id, accept ? 1u : 0u, 0, 0, accept ? mAtoms->xdndActionCopy : 0u};
    SendClientMessage(mConn, mDndSource, mAtoms->xdndStatus, status);
  } else if (e->type == mAtoms->xdndDrop && d[0] == mDndSource) {
    // Copied because the fields are cleared before the wait below, which ends the drag on our side
    // even if the transfer fails.
    const XWindowId source = mDndSource;
    mDndSource = mDndTarget = 0;
    const std::optional<std::string> list = ReadSelection(mAtoms->xdndSelection, mAtoms->uriList, 1000);
    const std::vector<std::string> paths = list ? ParseUriList(*list) : std::vector<std::string>{};
    const uint32_t finished[5] = {s->id, paths.empty() ? 0u : 1u, paths.empty() ? 0u : mAtoms->xdndActionCopy, 0, 0};
    // Sent before the files are injected, so the source program does not have to wait while our
    // window works on them.
    SendClientMessage(mConn, source, mAtoms->xdndFinished, finished);
    if (!paths.empty()) InjectFileDrop(*s->window, mDndX, mDndY, paths);
  }
  xcb_flush(mConn);
}

X11Backend* X11() { return dynamic_cast<X11Backend*>(&CurrentWindowBackend()); }

X11Backend* UseX11Backend() {
  if (X11Backend* b = X11()) return b;
  const char* display = std::getenv("DISPLAY");
  // Windows that already exist were made under the current back end, so it is replaced only while
  // there are none.
  if (!display || !*display || WindowCount() != 0) return nullptr;
  std::unique_ptr<X11Backend> b = X11Backend::Connect(display);
  if (!b) return nullptr;
  SetWindowBackend(std::move(b));
  // Ownership has moved to the window system, so the pointer is fetched back from there.
  return X11();
}

// A parent of 0 returns null before any back end is installed.
Window* OpenEmbeddedWindow(XWindowId parent, int width, int height, const std::string& className) {
  X11Backend* backend = parent ? UseX11Backend() : nullptr;
  if (!backend) return nullptr;
  WindowSpec spec;
  spec.className = className;
  spec.rect = {0, 0, width, height};
  Window* window = CreateWindow(spec);
  // When the server refuses the parent, the window just made is destroyed again, so the caller
  // gets either a shown window or null and has nothing to clean up.
  if (window && !backend->Show(*window, parent)) {
    DestroyWindow(window);
    return nullptr;
  }
  return window;
}

}  // namespace platform
