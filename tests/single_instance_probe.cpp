// A small program the single-instance tests start as a real second (or
// first) process:
//   single_instance_probe DIRECTORY NAME WAIT_MS [COUNT]
// claims NAME's channel in DIRECTORY and prints "owned", "answered" or
// "unavailable". When it owns the channel it serves requests until COUNT
// (default 1) activations came or WAIT_MS passed, and prints "activated"
// at the first.
// Exit code: 0 answered or activated, 1 owned without activation,
// 2 unavailable, 64 bad arguments.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/single_instance.h"

static long NowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) return 64;
    int wanted = argc == 5 ? atoi(argv[4]) : 1;
    InstanceChannel channel;
    InstanceClaim claim = ClaimInstanceIn(argv[1], argv[2], &channel);
    const char* names[] = {"owned", "answered", "unavailable"};
    printf("%s\n", names[claim]);
    fflush(stdout);
    if (claim == InstanceAnswered) return 0;
    if (claim == InstanceUnavailable) return 2;
    long end = NowMs() + atol(argv[3]);
    int activations = 0;
    for (long left; activations < wanted && (left = end - NowMs()) > 0;) {
        if (!ServeInstanceRequest(&channel, (int)left)) continue;
        if (activations++ == 0) {
            printf("activated\n");
            fflush(stdout);
        }
    }
    CloseInstanceChannel(&channel);
    return activations > 0 ? 0 : 1;
}
