/*
 * Turns termination signals into an ordinary close of the window. The handler only writes to a
 * pipe; a notifier on its read end closes the window from the event loop, where Qt calls are
 * allowed.
 */
#include "Termination.h"

#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace kelvane::ui {
namespace {

int gSignalPipe[2] = {-1, -1};

// A signal handler may do next to nothing: it wakes the event loop through a pipe.
extern "C" void WakeOnSignal(int /*signal*/) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[1], &byte, 1);
}

} // namespace

void CloseOnTerminationSignal(QWidget& window) {
    // A second call stops here, as the pipe already exists.
    if (gSignalPipe[0] >= 0 || ::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        char bytes[16];
        // Empties the pipe, so several signals in a row cause one close.
        while (::read(gSignalPipe[0], bytes, sizeof bytes) > 0) {
        }
        window.close();
    });
    struct sigaction action {};
    action.sa_handler = WakeOnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace kelvane::ui
