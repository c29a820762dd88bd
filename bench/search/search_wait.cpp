// How long the search window keeps the X server waiting while it searches,
// timed from outside: search_probe runs the search in a process of its own
// (`--announce`), and this watcher, another X client, sends the window a
// _NET_WM_PING every 2 ms from before the click until the probe has ended.
// The program answers a ping where it answers a key, on its user-interface
// thread, so a ping's round trip is what a key typed at that moment would
// wait before the program handled it (its echo then takes one paint more).
// For each run: the longest round trip of a ping sent from the release of the
// mouse button on Cerca until 300 ms after the list was painted, and the
// probe's own figure for the same span (the longest gap between the beats of
// a 1 ms timer); and, for the window's first 500 ms on screen (while the
// operator would be typing the filters), the longest round trip before the
// click. Medians and extremes over the runs; no window manager may
// run (the answers go to the root window, to those watching its structure).
// Usage: xvfb-run -a -s "-screen 0 1280x1024x24" ./search_wait <data folder>
//   [filter] [--runs N] [--probe path]
// `search_bench --build 1000000 DIR` writes an archive to try it on.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr long long kMs = 1000000;
constexpr long long kPingEveryNs = 2 * kMs;

long long monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The window goes when the probe closes it, while pings may still be on
// their way: those fail, and are of no account.
int ignoreError(Display *, XErrorEvent *)
{
    return 0;
}

std::string ownFolder()
{
    char path[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string self(path, n > 0 ? size_t(n) : 0);
    return self.substr(0, self.rfind('/') + 1);
}

// The value of `key=` in `line`, or -1.
double valueOf(const std::string &line, const char *key)
{
    const std::string wanted = std::string(key) + "=";
    const size_t at = line.find(wanted);
    return at == std::string::npos ? -1 : std::atof(line.c_str() + at + wanted.size());
}

struct Run
{
    double longestPingMs = -1; // the watcher's, from outside
    double longestBeforeMs = -1; // the same, from the window's showing until the click
    double longestStallMs = -1; // the probe's own
    double searchMs = -1;
    int pings = 0;
};

bool runOnce(Display *display, const std::vector<std::string> &arguments, Run *run)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char *> argv;
        for (const std::string &a : arguments)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);

    const Window root = DefaultRootWindow(display);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    XSelectInput(display, root, StructureNotifyMask);
    XSync(display, False);

    std::string output;
    Window window = 0;
    std::map<long, long long> sent; // ping number -> sent at
    std::vector<std::pair<long long, long long>> answered; // sent at, round trip
    long next = 1;
    long long nextPingAt = 0;
    bool open = true;
    while (open) {
        const long long now = monotonicNs();
        if (window && now >= nextPingAt) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = long(ping);
            event.xclient.data.l[1] = next; // stands for the time stamp
            event.xclient.data.l[2] = long(window);
            XSendEvent(display, window, False, NoEventMask, &event);
            XFlush(display);
            sent[next++] = now;
            nextPingAt = now + kPingEveryNs;
        }
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != ClientMessage || event.xclient.message_type != protocols
                || Atom(event.xclient.data.l[0]) != ping)
                continue;
            const auto it = sent.find(event.xclient.data.l[1]);
            if (it != sent.end()) {
                answered.emplace_back(it->second, monotonicNs() - it->second);
                sent.erase(it);
            }
        }
        pollfd wait[2] = {{fds[0], POLLIN, 0}, {ConnectionNumber(display), POLLIN, 0}};
        const long long left = window ? std::max(0LL, nextPingAt - monotonicNs()) : 50 * kMs;
        poll(wait, 2, int(left / kMs) + (left % kMs ? 1 : 0));
        if (wait[0].revents & (POLLIN | POLLHUP)) {
            char buffer[4096];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) {
                open = false;
            } else {
                output.append(buffer, size_t(n));
                if (!window) {
                    const size_t at = output.find("window=");
                    if (at != std::string::npos && output.find('\n', at) != std::string::npos)
                        window = Window(std::strtoull(output.c_str() + at + 7, nullptr, 10));
                }
            }
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    XSelectInput(display, root, NoEventMask);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the probe failed: %s\n", output.c_str());
        return false;
    }
    const size_t line = output.find("ms=");
    if (line == std::string::npos)
        return false;
    const std::string result = output.substr(line);
    const long long release = static_cast<long long>(valueOf(result, "release_ns"));
    const long long painted = static_cast<long long>(valueOf(result, "painted_ns"));
    run->searchMs = valueOf(result, "ms");
    run->longestStallMs = valueOf(result, "longest_stall_ms");
    const long long until = painted + 300 * kMs;
    run->longestPingMs = 0;
    run->longestBeforeMs = 0;
    for (const auto &[at, trip] : answered) {
        if (at < release)
            run->longestBeforeMs = std::max(run->longestBeforeMs, double(trip) / kMs);
        if (at < release || at > until)
            continue;
        ++run->pings;
        run->longestPingMs = std::max(run->longestPingMs, double(trip) / kMs);
    }
    // A ping of the span never answered waited at least until the probe ended.
    for (const auto &[number, at] : sent)
        if (at >= release && at <= until)
            run->longestPingMs = std::max(run->longestPingMs, double(monotonicNs() - at) / kMs);
    return run->pings > 0;
}

struct Spread
{
    std::vector<double> values;
    std::string text() const
    {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        if (v.empty())
            return "-";
        const size_t n = v.size();
        const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "%7.1f ms  [%6.1f - %6.1f]", median, v.front(), v.back());
        return buffer;
    }
};

} // namespace

int main(int argc, char **argv)
{
    std::string folder, filter, probe = ownFolder() + "search_probe";
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--probe" && i + 1 < argc)
            probe = argv[++i];
        else if (folder.empty())
            folder = a;
        else
            filter = a;
    }
    if (folder.empty()) {
        std::fprintf(stderr, "usage: search_wait <data folder> [filter] [--runs N] [--probe path]\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display: run under xvfb-run -a\n");
        return 2;
    }
    XSetErrorHandler(ignoreError);
    std::vector<std::string> arguments = {probe, folder};
    if (!filter.empty())
        arguments.push_back(filter);
    arguments.push_back("--announce");

    Spread outside, inside, search, before;
    int pings = 0;
    for (int r = 0; r < runs; ++r) {
        Run run;
        if (!runOnce(display, arguments, &run)) {
            std::fprintf(stderr, "run %d: no answer to any ping\n", r + 1);
            XCloseDisplay(display);
            return 1;
        }
        outside.values.push_back(run.longestPingMs);
        before.values.push_back(run.longestBeforeMs);
        inside.values.push_back(run.longestStallMs);
        search.values.push_back(run.searchMs);
        pings += run.pings;
    }
    XCloseDisplay(display);
    std::printf("Cerca %s in %s, %d runs, %d pings answered in the spans timed\n",
                filter.empty() ? "with no filter" : ("with \"" + filter + "\"").c_str(), folder.c_str(), runs,
                pings);
    std::printf("  release until the list is painted        %s  (slowed by the pings: see search_bench)\n",
                search.text().c_str());
    std::printf("  longest wait of a ping, from outside     %s\n", outside.text().c_str());
    std::printf("  longest gap of the probe's 1 ms timer    %s\n", inside.text().c_str());
    std::printf("  longest wait of a ping before the click  %s  (the window shown, 500 ms)\n",
                before.text().c_str());
    return 0;
}
