// A test aid, not built by default: preloaded into a test, it makes libpulse's own thread pick
// up what the sound server sent a little late, as on a starved or emulated device. That widens
// the moment in which an answer from the server lands after the Qt audio output it was meant
// for has been freed (Qt 6.4's PulseAudio output), so that crash shows in a few native runs.
//   gcc -shared -fPIC -O2 -o slow-pulse-thread.so tools/slow-pulse-thread.c -ldl
//   SLOWPULSE_US=20000 LD_PRELOAD=$PWD/slow-pulse-thread.so build/tests/messages/tst_media_smoke
#define _GNU_SOURCE
#include <dlfcn.h>
#include <poll.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int poll(struct pollfd* fds, nfds_t n, int timeout) {
    static int (*real)(struct pollfd*, nfds_t, int);
    static int delayUs = -1;
    if (!real) real = (int (*)(struct pollfd*, nfds_t, int))dlsym(RTLD_NEXT, "poll");
    const int r = real(fds, n, timeout);
    char name[32] = "";
    pthread_getname_np(pthread_self(), name, sizeof name);
    if (r > 0 && strcmp(name, "threaded-ml") == 0) {
        if (delayUs < 0) {
            const char* e = getenv("SLOWPULSE_US");
            delayUs = e ? atoi(e) : 20000;
        }
        usleep(delayUs);
    }
    return r;
}
