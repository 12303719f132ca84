// Starts a program on the current X display, waits until its window with the
// given title is viewable, asks the window to close the way a window manager
// does (WM_DELETE_WINDOW) and waits for the program to end.
//
//   x11_run_window TITLE SETTLE_MS PROGRAM [ARGS...]
//
// Prints "shown_ms=N peak_rss_kb=N status=N" and exits 0 only when the window
// appeared and the program then ended by itself with status 0. SETTLE_MS is
// how long the window stays up before the close request (the peak memory is
// read at that moment).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

std::string WindowTitle(Display* display, Window window) {
  static const Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
  static const Atom utf8_string = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, net_wm_name, 0, 1024, False, utf8_string, &type, &format, &count,
                         &remaining, &data) == Success &&
      data) {
    title.assign(reinterpret_cast<const char*>(data), count);
    XFree(data);
  }
  return title;
}

// Depth-first, so the window is found with or without a reparenting manager.
std::optional<Window> FindViewable(Display* display, Window parent, const std::string& title) {
  Window root = 0, parent_of = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root, &parent_of, &children, &count)) return std::nullopt;
  std::optional<Window> found;
  for (unsigned int i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes)) continue;
    if (attributes.map_state == IsViewable && WindowTitle(display, children[i]) == title)
      found = children[i];
    else
      found = FindViewable(display, children[i], title);
  }
  if (children) XFree(children);
  return found;
}

void SendCloseRequest(Display* display, Window window) {
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

long PeakRssKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

// Waits up to the deadline; the exit status, or nullopt if it is still running.
std::optional<int> WaitForExit(pid_t pid, Clock::time_point deadline) {
  while (Clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s TITLE SETTLE_MS PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const std::string title = argv[1];
  const int settle_ms = std::atoi(argv[2]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "cannot open the X display\n");
    return 2;
  }
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  std::optional<Window> window;
  const auto show_deadline = start + std::chrono::seconds(60);
  while (!window && Clock::now() < show_deadline) {
    window = FindViewable(display, DefaultRootWindow(display), title);
    if (!window) {
      if (const auto early = WaitForExit(pid, Clock::now())) {
        std::fprintf(stderr, "the program ended with status %d before its window appeared\n", *early);
        return 1;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }
  const auto shown = Clock::now();
  if (!window) {
    std::fprintf(stderr, "no window titled \"%s\" appeared\n", title.c_str());
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(settle_ms));
  const long peak_rss_kb = PeakRssKb(pid);
  SendCloseRequest(display, *window);
  const auto status = WaitForExit(pid, Clock::now() + std::chrono::seconds(30));
  if (!status) {
    std::fprintf(stderr, "the program did not end after the close request\n");
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return 1;
  }
  const auto shown_ms = std::chrono::duration<double, std::milli>(shown - start).count();
  std::printf("shown_ms=%.1f peak_rss_kb=%ld status=%d\n", shown_ms, peak_rss_kb, *status);
  XCloseDisplay(display);
  return *status == 0 ? 0 : 1;
}
