// The channel by which a second start finds the first: see single_instance.h.
// Only this user's processes can reach it: the directory is 0700, the socket
// 0600, and both ends check the other's uid (SO_PEERCRED).
#include "platform/single_instance.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char ACTIVATE_REQUEST[] = "activate\n";
constexpr const char ACTIVATE_ANSWER[] = "ok\n";
constexpr int REQUEST_TIMEOUT_MS = 1000;
// How long a second start waits for the first to confirm; it only orders
// the two processes, the request counts once it has been sent.
constexpr int ANSWER_TIMEOUT_MS = 2000;

bool OwnedPrivateDirectory(const struct stat& info) {
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

// The class name becomes a file name: anything but letters, digits, '_' and
// '-' is replaced, so no name can climb out of the directory.
void SafeFileName(const char* className, char* out, size_t size) {
    size_t n = 0;
    for (const char* p = className ? className : ""; *p && n + 1 < size && n < 64; p++) {
        char c = *p;
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '_' || c == '-';
        out[n++] = plain ? c : '_';
    }
    out[n] = 0;
    if (n == 0) snprintf(out, size, "instance");
}

bool ChannelPaths(const char* directory, const char* className, char* socketPath, char* lockPath,
                  size_t lockSize) {
    char name[80];
    SafeFileName(className, name, sizeof name);
    int s = snprintf(socketPath, sizeof(sockaddr_un::sun_path), "%s/%s.socket", directory, name);
    int l = snprintf(lockPath, lockSize, "%s/%s.lock", directory, name);
    return s > 0 && (size_t)s < sizeof(sockaddr_un::sun_path) && l > 0 && (size_t)l < lockSize;
}

bool MakeAddress(const char* path, sockaddr_un* address) {
    memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    size_t length = strlen(path);
    if (length >= sizeof address->sun_path) return false;
    memcpy(address->sun_path, path, length + 1);
    return true;
}

bool PeerIsThisUser(int fd) {
    struct ucred credentials;
    socklen_t length = sizeof credentials;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
    return length == sizeof credentials && credentials.uid == geteuid();
}

// Reads up to a line end, the end of the stream or the socket's timeout.
int ReadLine(int fd, char* buffer, int size) {
    int n = 0;
    while (n + 1 < size) {
        ssize_t got = recv(fd, buffer + n, (size_t)(size - 1 - n), 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        n += (int)got;
        if (memchr(buffer, '\n', (size_t)n)) break;
    }
    buffer[n] = 0;
    return n;
}

void SetTimeouts(int fd, int ms) {
    timeval limit = {ms / 1000, (ms % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

bool SendAll(int fd, const char* text) {
    size_t length = strlen(text), sent = 0;
    while (sent < length) {
        ssize_t n = send(fd, text + sent, length - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += (size_t)n;
    }
    return true;
}

int LockFile(const char* lockPath) {
    int fd = open(lockPath, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            close(fd);
            return -1;
        }
    }
    return fd;
}

void Unlock(int fd) {
    if (fd >= 0) close(fd);  // closing releases the lock
}

// Asks the owner of the socket at path to come forward. 1: answered,
// 0: nobody listens there, -1: something is there that is not ours.
int AskRunningInstance(const sockaddr_un& address) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int result;
    if (connect(fd, (const sockaddr*)&address, sizeof address) != 0) {
        result = (errno == ECONNREFUSED || errno == ENOENT) ? 0 : -1;
    } else if (!PeerIsThisUser(fd)) {
        result = -1;
    } else {
        SetTimeouts(fd, ANSWER_TIMEOUT_MS);
        result = SendAll(fd, ACTIVATE_REQUEST) ? 1 : -1;
        if (result == 1) {
            char answer[16];
            ReadLine(fd, answer, sizeof answer);
        }
    }
    close(fd);
    return result;
}

}  // namespace

bool EnsurePrivateDirectory(const char* path) {
    if (!path || !*path) return false;
    if (mkdir(path, 0700) == 0) {
        // mkdir honours the umask; the directory is ours, so set it exactly.
        if (chmod(path, 0700) != 0) return false;
    } else if (errno != EEXIST) {
        return false;
    }
    struct stat info;
    if (lstat(path, &info) != 0) return false;
    return OwnedPrivateDirectory(info);
}

bool PrivateInstanceDirectory(char* path, size_t size) {
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    struct stat info;
    if (runtime && runtime[0] == '/' && lstat(runtime, &info) == 0 && OwnedPrivateDirectory(info)) {
        int n = snprintf(path, size, "%s", runtime);
        if (n > 0 && (size_t)n < size) return true;
    }
    int n = snprintf(path, size, "/tmp/velquin-%u", (unsigned)geteuid());
    return n > 0 && (size_t)n < size && EnsurePrivateDirectory(path);
}

InstanceClaim ClaimInstanceIn(const char* directory, const char* className, InstanceChannel* channel) {
    channel->listenFd = -1;
    channel->socketPath[0] = 0;
    char socketPath[sizeof channel->socketPath];
    char lockPath[4200];
    sockaddr_un address;
    if (!directory || !ChannelPaths(directory, className, socketPath, lockPath, sizeof lockPath) ||
        !MakeAddress(socketPath, &address))
        return InstanceUnavailable;

    int lock = LockFile(lockPath);
    if (lock < 0) return InstanceUnavailable;

    int asked = AskRunningInstance(address);
    if (asked != 0) {
        Unlock(lock);
        return asked == 1 ? InstanceAnswered : InstanceUnavailable;
    }
    // Nobody answered: a socket left there by a crashed instance is stale.
    struct stat info;
    if (lstat(socketPath, &info) == 0) {
        if (!S_ISSOCK(info.st_mode) || unlink(socketPath) != 0) {
            Unlock(lock);
            return InstanceUnavailable;
        }
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    bool listening = false;
    if (fd >= 0) {
        mode_t oldMask = umask(077);  // the socket is 0600 from its creation
        bool bound = bind(fd, (const sockaddr*)&address, sizeof address) == 0;
        umask(oldMask);
        listening = bound && chmod(socketPath, 0600) == 0 && listen(fd, 8) == 0;
        if (bound && !listening) unlink(socketPath);
    }
    Unlock(lock);
    if (!listening) {
        if (fd >= 0) close(fd);
        return InstanceUnavailable;
    }
    channel->listenFd = fd;
    memcpy(channel->socketPath, socketPath, sizeof socketPath);
    return InstanceOwned;
}

InstanceClaim ClaimInstance(const char* className, InstanceChannel* channel) {
    channel->listenFd = -1;
    channel->socketPath[0] = 0;
    char directory[4096];
    if (!PrivateInstanceDirectory(directory, sizeof directory)) return InstanceUnavailable;
    return ClaimInstanceIn(directory, className, channel);
}

bool ServeInstanceRequest(InstanceChannel* channel, int timeoutMs) {
    if (!channel || channel->listenFd < 0) return false;
    pollfd waiting = {channel->listenFd, POLLIN, 0};
    int ready = poll(&waiting, 1, timeoutMs < 0 ? -1 : timeoutMs);
    if (ready <= 0 || !(waiting.revents & POLLIN)) return false;
    int fd = accept4(channel->listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return false;
    // A silent or foreign client must not hold the channel up.
    SetTimeouts(fd, REQUEST_TIMEOUT_MS);
    bool activate = false;
    if (PeerIsThisUser(fd)) {
        char request[64];
        ReadLine(fd, request, sizeof request);
        activate = strcmp(request, ACTIVATE_REQUEST) == 0;
        if (activate) SendAll(fd, ACTIVATE_ANSWER);
    }
    close(fd);
    return activate;
}

void CloseInstanceChannel(InstanceChannel* channel) {
    if (!channel || channel->listenFd < 0) return;
    // Removed before the socket closes, so that a start in between finds
    // no socket rather than a refused one it would have to clear.
    unlink(channel->socketPath);
    close(channel->listenFd);
    channel->listenFd = -1;
    channel->socketPath[0] = 0;
}
