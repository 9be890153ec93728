// The executable's directory and the document viewer, for the desktop host.
#include "platform/host_desktop.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <thread>

extern char** environ;

const char* ExecutableDirectoryOfProcess() {
    static char directory[4096];
    if (directory[0]) return directory;
    char path[sizeof directory];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return directory;
    path[n] = 0;
    char* slash = strrchr(path, '/');
    if (slash) {
        slash[1] = 0;
        snprintf(directory, sizeof directory, "%s", path);
    }
    return directory;
}

bool OpenWithDesktopViewer(const char* path) {
    if (!path || !*path) return false;
    // A path that starts with '-' would read as an option.
    char argument[4200];
    int n = snprintf(argument, sizeof argument, "%s%s", path[0] == '-' ? "./" : "", path);
    if (n < 0 || (size_t)n >= sizeof argument) return false;
    char program[] = "xdg-open";
    char* argv[] = {program, argument, nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
    // The game does not wait for the viewer; a thread collects its exit so
    // that no zombie stays behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}
