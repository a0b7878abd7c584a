// X requests on the toolkit's X11 connection. libxcb comes with the X11 platform, so it is
// looked up rather than linked; its calls are declared here by their C interface.
#include "platform/qt/x11_requests.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>

namespace win::detail::x11 {
namespace {

struct Cookie {
  unsigned int sequence;
};
struct ReplyHead {
  std::uint8_t responseType, format;
  std::uint16_t sequence;
  std::uint32_t length;
};
struct AtomReply {
  ReplyHead head;
  std::uint32_t atom;
};
struct OwnerReply {
  ReplyHead head;
  std::uint32_t owner;
};
struct PointerReply {
  ReplyHead head;
  std::uint32_t root, child;
  std::int16_t rootX, rootY, winX, winY;
  std::uint16_t mask;
};
struct TreeReply {
  ReplyHead head;
  std::uint32_t root, parent;
  std::uint16_t childrenLength;
  std::uint8_t pad[14];
};
struct TranslateReply {
  ReplyHead head;
  std::uint32_t child;
  std::int16_t x, y;
};
struct PropertyReply {
  ReplyHead head;
  std::uint32_t type;
  std::uint32_t bytesAfter;
  std::uint32_t valueLength; // in items of `format` bits
  std::uint8_t pad[12];
};

struct Functions {
  Cookie (*internAtom)(void*, std::uint8_t, std::uint16_t, const char*) = nullptr;
  AtomReply* (*internAtomReply)(void*, Cookie, void**) = nullptr;
  Cookie (*getSelectionOwner)(void*, std::uint32_t) = nullptr;
  OwnerReply* (*getSelectionOwnerReply)(void*, Cookie, void**) = nullptr;
  Cookie (*getProperty)(void*, std::uint8_t, std::uint32_t, std::uint32_t, std::uint32_t,
                        std::uint32_t, std::uint32_t) = nullptr;
  PropertyReply* (*getPropertyReply)(void*, Cookie, void**) = nullptr;
  void* (*getPropertyValue)(const PropertyReply*) = nullptr;
  Cookie (*changeProperty)(void*, std::uint8_t, std::uint32_t, std::uint32_t, std::uint32_t,
                           std::uint8_t, std::uint32_t, const void*) = nullptr;
  Cookie (*queryPointer)(void*, std::uint32_t) = nullptr;
  Cookie (*sendEvent)(void*, std::uint8_t, std::uint32_t, std::uint32_t, const char*) = nullptr;
  PointerReply* (*queryPointerReply)(void*, Cookie, void**) = nullptr;
  Cookie (*queryTree)(void*, std::uint32_t) = nullptr;
  TreeReply* (*queryTreeReply)(void*, Cookie, void**) = nullptr;
  Cookie (*translateCoordinates)(void*, std::uint32_t, std::uint32_t, std::int16_t,
                                 std::int16_t) = nullptr;
  TranslateReply* (*translateCoordinatesReply)(void*, Cookie, void**) = nullptr;
  Cookie (*changeWindowAttributesChecked)(void*, std::uint32_t, std::uint32_t,
                                          const void*) = nullptr;
  Cookie (*sendEventChecked)(void*, std::uint8_t, std::uint32_t, std::uint32_t,
                             const char*) = nullptr;
  void* (*requestCheck)(void*, Cookie) = nullptr;
};

template <class F> bool lookUp(void* lib, F& f, const char* name) {
  f = reinterpret_cast<F>(dlsym(lib, name));
  return f != nullptr;
}

std::optional<Functions> load() {
  void* lib = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
  if (!lib)
    lib = dlopen("libxcb.so.1", RTLD_LAZY);
  Functions f;
  if (!lib || !lookUp(lib, f.internAtom, "xcb_intern_atom") ||
      !lookUp(lib, f.internAtomReply, "xcb_intern_atom_reply") ||
      !lookUp(lib, f.getSelectionOwner, "xcb_get_selection_owner") ||
      !lookUp(lib, f.getSelectionOwnerReply, "xcb_get_selection_owner_reply") ||
      !lookUp(lib, f.getProperty, "xcb_get_property") ||
      !lookUp(lib, f.getPropertyReply, "xcb_get_property_reply") ||
      !lookUp(lib, f.getPropertyValue, "xcb_get_property_value") ||
      !lookUp(lib, f.changeProperty, "xcb_change_property") ||
      !lookUp(lib, f.queryPointer, "xcb_query_pointer") ||
      !lookUp(lib, f.sendEvent, "xcb_send_event") ||
      !lookUp(lib, f.queryPointerReply, "xcb_query_pointer_reply") ||
      !lookUp(lib, f.queryTree, "xcb_query_tree") ||
      !lookUp(lib, f.queryTreeReply, "xcb_query_tree_reply") ||
      !lookUp(lib, f.translateCoordinates, "xcb_translate_coordinates") ||
      !lookUp(lib, f.translateCoordinatesReply, "xcb_translate_coordinates_reply") ||
      !lookUp(lib, f.changeWindowAttributesChecked, "xcb_change_window_attributes_checked") ||
      !lookUp(lib, f.sendEventChecked, "xcb_send_event_checked") ||
      !lookUp(lib, f.requestCheck, "xcb_request_check"))
    return std::nullopt;
  return f;
}

struct Connection {
  void* c;
  const Functions& f;
};

// The toolkit's connection and the calls, or nothing off X11.
std::optional<Connection> connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    return std::nullopt;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection())
    return std::nullopt;
  static const std::optional<Functions> functions = load();
  if (!functions)
    return std::nullopt;
  return Connection{x11->connection(), *functions};
}

template <class Reply> struct Freed {
  Reply* reply;
  ~Freed() { std::free(reply); }
};

constexpr std::uint32_t kWmHints = 35;    // the predefined atom and type WM_HINTS
constexpr std::uint32_t kStateHint = 2;   // the hints' flag: initial_state is set
constexpr std::uint32_t kNormalState = 1; // initial_state values
constexpr std::uint32_t kIconicState = 3;
constexpr std::uint32_t kAtomType = 4;           // the predefined type ATOM
constexpr std::uint32_t kWindowType = 33;        // the predefined type WINDOW
constexpr std::uint16_t kAnyButtonMask = 0x1F00; // Button1Mask to Button5Mask

} // namespace

bool connected() {
  return connection().has_value();
}

namespace {
// Atoms by name, interned once on a connection: an atom lasts as long as the server does. The
// names not known yet are all asked for before any reply is read, one round trip for them all.
std::vector<std::optional<std::uint32_t>> atoms(std::initializer_list<const char*> names) {
  std::vector<std::optional<std::uint32_t>> found(names.size());
  const auto x = connection();
  if (!x)
    return found;
  static void* knownOn = nullptr;
  static std::unordered_map<std::string, std::uint32_t> known;
  if (knownOn != x->c) {
    known.clear();
    knownOn = x->c;
  }
  std::vector<std::pair<std::size_t, Cookie>> asked;
  std::size_t i = 0;
  for (const char* name : names) {
    if (const auto it = known.find(name); it != known.end())
      found[i] = it->second;
    else
      asked.emplace_back(i, x->f.internAtom(x->c, 0, std::uint16_t(std::strlen(name)), name));
    ++i;
  }
  for (const auto& [index, cookie] : asked) {
    const Freed<AtomReply> r{x->f.internAtomReply(x->c, cookie, nullptr)};
    if (!r.reply)
      continue;
    found[index] = r.reply->atom;
    known.emplace(std::data(names)[index], r.reply->atom);
  }
  return found;
}
} // namespace

std::optional<std::uint32_t> atom(const char* name) {
  return atoms({name}).front();
}

std::optional<std::uint32_t> selectionOwner(std::uint32_t selection) {
  const auto x = connection();
  if (!x)
    return std::nullopt;
  const Freed<OwnerReply> r{
      x->f.getSelectionOwnerReply(x->c, x->f.getSelectionOwner(x->c, selection), nullptr)};
  if (!r.reply)
    return std::nullopt;
  return r.reply->owner;
}

std::vector<std::uint32_t> property32(std::uint32_t window, std::uint32_t property,
                                      std::uint32_t type, std::uint32_t count) {
  const auto x = connection();
  if (!x || !window)
    return {};
  const Freed<PropertyReply> r{x->f.getPropertyReply(
      x->c, x->f.getProperty(x->c, 0, window, property, type, 0, count), nullptr)};
  if (!r.reply || r.reply->head.format != 32 || r.reply->type != type)
    return {};
  const auto* items = static_cast<const std::uint32_t*>(x->f.getPropertyValue(r.reply));
  const std::uint32_t n = std::min(r.reply->valueLength, count);
  return std::vector<std::uint32_t>(items, items + n);
}

void replaceProperty32(std::uint32_t window, std::uint32_t property, std::uint32_t type,
                       const std::vector<std::uint32_t>& items) {
  const auto x = connection();
  if (!x || !window)
    return;
  x->f.changeProperty(x->c, 0 /* replace */, window, property, type, 32,
                      std::uint32_t(items.size()), items.data());
}

void startNormal(std::uint32_t window) {
  std::vector<std::uint32_t> hints = property32(window, kWmHints, kWmHints, 9);
  if (hints.size() < 3 || !(hints[0] & kStateHint) || hints[2] != kIconicState)
    return;
  hints[2] = kNormalState;
  replaceProperty32(window, kWmHints, kWmHints, hints);
}

namespace {
void addStates(std::uint32_t window, std::initializer_list<const char*> names) {
  const auto state = atom("_NET_WM_STATE");
  if (!state)
    return;
  std::vector<std::uint32_t> atoms = property32(window, *state, kAtomType, 64);
  bool changed = false;
  for (const char* name : names) {
    const auto a = atom(name);
    if (a && std::find(atoms.begin(), atoms.end(), *a) == atoms.end()) {
      atoms.push_back(*a);
      changed = true;
    }
  }
  if (changed)
    replaceProperty32(window, *state, kAtomType, atoms);
}
} // namespace

namespace {
// The pointer as the X server has it, asked on any window of the screen.
std::optional<PointerReply> pointer(std::uint32_t window) {
  const auto x = connection();
  if (!x || !window)
    return std::nullopt;
  const Freed<PointerReply> r{
      x->f.queryPointerReply(x->c, x->f.queryPointer(x->c, window), nullptr)};
  if (!r.reply)
    return std::nullopt;
  return *r.reply;
}

std::optional<std::uint32_t> rootOf(std::uint32_t window) {
  const std::optional<PointerReply> p = pointer(window);
  return p ? std::optional<std::uint32_t>(p->root) : std::nullopt;
}
} // namespace

namespace {
constexpr std::uint32_t kWmClass = 67;    // the predefined atom WM_CLASS
constexpr std::uint32_t kStringType = 31; // the predefined type STRING

// The window's WM_CLASS as its two names, instance and class, from the reply to `asked`; empty
// when it has none.
std::pair<std::string, std::string> classNames(const Connection& x, Cookie asked) {
  const Freed<PropertyReply> r{x.f.getPropertyReply(x.c, asked, nullptr)};
  if (!r.reply || r.reply->head.format != 8 || r.reply->type != kStringType)
    return {};
  const std::string value(static_cast<const char*>(x.f.getPropertyValue(r.reply)),
                          r.reply->valueLength);
  const std::size_t end = value.find('\0');
  if (end == std::string::npos || end == 0)
    return {};
  std::string cls = value.substr(end + 1);
  if (const std::size_t nul = cls.find('\0'); nul != std::string::npos)
    cls.resize(nul);
  return {value.substr(0, end), cls};
}

// IceWM puts every managed window in its Alt+Tab switcher and window list, whatever its states
// say, unless the window's class has its own options, which a program may hand it on the root
// window; it reads them when it takes a window on. The owned window gets an instance name of its
// own, so that the options leave the owner, of the same class, listed. Other managers ignore both.
void keepOffIceWmLists(std::uint32_t window) {
  const auto x = connection();
  const auto options = atom("_ICEWM_WINOPTHINT");
  if (!x || !window || !options)
    return;
  // Both asked before either reply is read.
  const Cookie classAsked = x->f.getProperty(x->c, 0, window, kWmClass, kStringType, 0, 256);
  const auto root = rootOf(window);
  const auto [instance, cls] = classNames(*x, classAsked);
  if (!root || instance.empty() || cls.empty())
    return;
  const std::string owned = instance + "-owned";
  const std::string names = owned + '\0' + cls + '\0';
  x->f.changeProperty(x->c, 0 /* replace */, window, kWmClass, kStringType, 8,
                      std::uint32_t(names.size()), names.data());
  std::string hint;
  for (const char* option : {"ignoreQuickSwitch", "ignoreWinList"})
    hint += owned + '.' + cls + '\0' + option + '\0' + "1" + '\0';
  x->f.changeProperty(x->c, 0 /* replace */, *root, *options, *options, 8,
                      std::uint32_t(hint.size()), hint.data());
}
} // namespace

void skipTaskbar(std::uint32_t window) {
  addStates(window, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
}

void keepOffWindowLists(std::uint32_t window) {
  // Every atom of both, asked at once.
  atoms({"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
         "_ICEWM_WINOPTHINT"});
  skipTaskbar(window);
  keepOffIceWmLists(window);
}

void askSkipTaskbar(std::uint32_t window) {
  const auto x = connection();
  const auto state = atom("_NET_WM_STATE");
  const auto taskbar = atom("_NET_WM_STATE_SKIP_TASKBAR");
  const auto pager = atom("_NET_WM_STATE_SKIP_PAGER");
  const auto root = rootOf(window);
  if (!x || !state || !taskbar || !pager || !root)
    return;
  struct ClientMessage {
    std::uint8_t responseType = 33; // ClientMessage
    std::uint8_t format = 32;
    std::uint16_t sequence = 0;
    std::uint32_t window;
    std::uint32_t type;
    std::uint32_t data[5];
  } message{.window = window, .type = *state, .data = {1 /* add */, *taskbar, *pager, 1, 0}};
  static_assert(sizeof(ClientMessage) == 32);
  constexpr std::uint32_t kSubstructureMasks = 0x00180000; // redirect and notify
  x->f.sendEvent(x->c, 0, *root, kSubstructureMasks, reinterpret_cast<const char*>(&message));
}

std::vector<std::uint32_t> clientStacking(std::uint32_t window) {
  const auto stacking = atom("_NET_CLIENT_LIST_STACKING");
  const auto root = rootOf(window);
  if (!stacking || !root)
    return {};
  return property32(*root, *stacking, kWindowType, 4096);
}

bool pointerButtonHeld(std::uint32_t window) {
  const std::optional<PointerReply> p = pointer(window);
  return p && (p->mask & kAnyButtonMask) != 0;
}

// Requests on windows that may be gone by the time the server reads them (another client's, or
// one being destroyed) take their error in the reply or the check, never in the event queue,
// where the toolkit would report it.
namespace {
// The window's root and parent, or nothing when it is gone.
std::optional<TreeReply> tree(std::uint32_t window) {
  const auto x = connection();
  if (!x || !window)
    return std::nullopt;
  void* error = nullptr;
  const Freed<TreeReply> r{x->f.queryTreeReply(x->c, x->f.queryTree(x->c, window), &error)};
  std::free(error);
  if (!r.reply)
    return std::nullopt;
  return *r.reply;
}
} // namespace

std::optional<std::uint32_t> topLevelAncestor(std::uint32_t window) {
  for (int depth = 0; depth < 64; ++depth) {
    const std::optional<TreeReply> t = tree(window);
    if (!t || !t->parent)
      return std::nullopt;
    if (t->parent == t->root)
      return window;
    window = t->parent;
  }
  return std::nullopt;
}

bool selectStructureEvents(std::uint32_t window, bool select) {
  const auto x = connection();
  if (!x || !window)
    return false;
  constexpr std::uint32_t kEventMask = 0x800;         // the attribute: the client's event mask
  constexpr std::uint32_t kStructureNotify = 0x20000; // StructureNotifyMask
  const std::uint32_t mask = select ? kStructureNotify : 0;
  void* error =
      x->f.requestCheck(x->c, x->f.changeWindowAttributesChecked(x->c, window, kEventMask, &mask));
  std::free(error);
  return error == nullptr;
}

std::optional<std::pair<int, int>> rootPosition(std::uint32_t window) {
  const auto x = connection();
  const std::optional<TreeReply> t = tree(window);
  if (!x || !t)
    return std::nullopt;
  void* error = nullptr;
  const Freed<TranslateReply> r{x->f.translateCoordinatesReply(
      x->c, x->f.translateCoordinates(x->c, window, t->root, 0, 0), &error)};
  std::free(error);
  if (!r.reply)
    return std::nullopt;
  return std::pair<int, int>(r.reply->x, r.reply->y);
}

bool reportPlace(std::uint32_t window, int x, int y, int width, int height) {
  const auto c = connection();
  if (!c || !window)
    return false;
  struct ConfigureNotify {
    std::uint8_t responseType = 22; // ConfigureNotify
    std::uint8_t pad0 = 0;
    std::uint16_t sequence = 0;
    std::uint32_t event, window;
    std::uint32_t aboveSibling = 0;
    std::int16_t x, y;
    std::uint16_t width, height;
    std::uint16_t borderWidth = 0;
    std::uint8_t overrideRedirect = 0;
    std::uint8_t pad1 = 0;
  } notify{.event = window,
           .window = window,
           .x = std::int16_t(x),
           .y = std::int16_t(y),
           .width = std::uint16_t(std::clamp(width, 1, 32767)),
           .height = std::uint16_t(std::clamp(height, 1, 32767))};
  static_assert(sizeof(ConfigureNotify) == 28);
  char event[32] = {};
  std::memcpy(event, &notify, sizeof notify);
  // An empty event mask sends the event to the window's creator alone: the toolkit hears it,
  // the window manager does not.
  void* error = c->f.requestCheck(c->c, c->f.sendEventChecked(c->c, 0, window, 0, event));
  std::free(error);
  return error == nullptr;
}

} // namespace win::detail::x11
