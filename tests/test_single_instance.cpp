// The single-instance channel between real processes: the second start
// activates the first, stale sockets are cleared, simultaneous starts elect
// one owner, and nothing of another user gets through.
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/single_instance.h"

#ifndef PROBE_PATH
#error PROBE_PATH must name the single_instance_probe executable
#endif

namespace {

// The uid and gid that the root-only tests switch a forked child to, so the child runs as a user
// other than the one running the test.
constexpr uid_t NOBODY = 65534;

// A running probe process and the read end of the pipe carrying its standard output; both are -1
// when the pipe could not be made.
struct Probe {
    pid_t pid;
    int out;  // read end of its stdout
};

// Forks and execs the probe, passing the directory, the name, the wait in milliseconds and the
// wanted count, all as strings; StartProbe(dir, "Race", 10000, 7), for example, runs PROBE_PATH
// with the arguments dir Race 10000 7.
Probe StartProbe(const std::string& directory, const char* name, int waitMs, int count = 1) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, -1};
    pid_t pid = fork();
    // In the child, fd 1 becomes the pipe's write end, and then both original descriptors are
    // closed, so only standard output holds the pipe.
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        std::string wait = std::to_string(waitMs), wanted = std::to_string(count);
        // execl returns only when it fails; _exit then ends the copied process without running the
        // parent's atexit handlers or flushing its copied stdio buffers.
        execl(PROBE_PATH, PROBE_PATH, directory.c_str(), name, wait.c_str(), wanted.c_str(), (char*)nullptr);
        _exit(127);
    }
    // The parent must drop its write end, or the pipe would never reach end of file after the
    // child exits and ReadLine would wait out its whole timeout.
    close(fds[1]);
    return {pid, fds[0]};
}

// The next line the probe prints, or "" after timeoutMs.
std::string ReadLine(const Probe& probe, int timeoutMs = 5000) {
    using namespace std::chrono;
    // Bytes are read one at a time, so nothing past the newline is taken from the pipe and the
    // next call starts on the following line.
    std::string line;
    auto end = steady_clock::now() + milliseconds(timeoutMs);
    for (;;) {
        // The time left is recomputed on every byte, so the whole call stays within timeoutMs
        // however the line arrives.
        int left = (int)duration_cast<milliseconds>(end - steady_clock::now()).count();
        pollfd p = {probe.out, POLLIN, 0};
        // A timeout or a poll error gives "" even if part of a line was already read.
        if (left <= 0 || poll(&p, 1, left) <= 0) return "";
        char c;
        // End of file (the probe exited) or a failed read returns whatever was collected, possibly
        // nothing.
        if (read(probe.out, &c, 1) != 1) return line;
        if (c == '\n') return line;
        line += c;
    }
}

// Exit code, or -1 when it did not end within timeoutMs (it is then killed).
int Finish(Probe& probe, int timeoutMs = 5000) {
    // Checks with WNOHANG every 10 ms; waited counts the sleeps rather than measured time.
    int status = 0;
    for (int waited = 0; waitpid(probe.pid, &status, WNOHANG) == 0; waited += 10) {
        if (waited >= timeoutMs) {
            // The probe is killed and then reaped, so no zombie is left, and its pipe is still
            // closed on this path.
            kill(probe.pid, SIGKILL);
            waitpid(probe.pid, &status, 0);
            close(probe.out);
            return -1;
        }
        usleep(10000);
    }
    close(probe.out);
    // A probe ended by a signal also gives -1, the same value as a timeout.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Each test gets a fresh directory under /tmp from mkdtemp, removed with everything in it
// afterwards, so sockets and files never pass from one test to another.
class SingleInstance : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array rather
        // than a pointer to a literal.
        char pattern[] = "/tmp/velquin-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // Removal errors are swallowed so that a failed cleanup does not fail the test.
        std::filesystem::remove_all(directory, ignored);
    }
    // Builds directory + "/" + name; Path("Game.socket") is the socket of the class name "Game".
    std::string Path(const char* name) const { return directory + "/" + name; }
    std::string directory;
};

// The owner waits up to 5000 ms; the second start waits 0 ms, so it can only answer, and that
// answer must reach the first as "activated".
TEST_F(SingleInstance, SecondStartActivatesTheFirstAndEnds) {
    Probe first = StartProbe(directory, "Game", 5000);
    ASSERT_EQ(ReadLine(first), "owned");
    struct stat info;
    // lstat, so that a symlink in the socket's place would be inspected itself rather than
    // followed.
    ASSERT_EQ(lstat(Path("Game.socket").c_str(), &info), 0);
    // Only the owner may read or write the socket: mode 0600.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    Probe second = StartProbe(directory, "Game", 0);
    EXPECT_EQ(ReadLine(second), "answered");
    EXPECT_EQ(Finish(second), 0);
    EXPECT_EQ(ReadLine(first), "activated");
    EXPECT_EQ(Finish(first), 0);
    // The first removed its socket on the way out: the next start owns.
    EXPECT_NE(lstat(Path("Game.socket").c_str(), &info), 0);
    // With the socket gone, a new start must claim ownership again.
    Probe third = StartProbe(directory, "Game", 0);
    EXPECT_EQ(ReadLine(third), "owned");
    Finish(third);
}

// Binding creates the socket file; closing it without listen leaves a path on disk that refuses
// every connection, as a killed owner would.
TEST_F(SingleInstance, LeftoversOfACrashAreClearedButOtherFilesAreNot) {
    // A socket nobody listens on, as a killed instance leaves it.
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    snprintf(address.sun_path, sizeof address.sun_path, "%s", Path("Stale.socket").c_str());
    ASSERT_EQ(bind(fd, (sockaddr*)&address, sizeof address), 0);
    close(fd);
    Probe stale = StartProbe(directory, "Stale", 0);
    EXPECT_EQ(ReadLine(stale), "owned");
    // The stale path is taken over, and the test expects exit code 1 here, distinct from the 0 of
    // the activated owner above and the 2 of the refused start below.
    EXPECT_EQ(Finish(stale), 1);

    // A plain file in the socket's place is not ours to delete.
    FILE* file = fopen(Path("Plain.socket").c_str(), "w");
    ASSERT_NE(file, nullptr);
    fclose(file);
    Probe plain = StartProbe(directory, "Plain", 0);
    // A regular file is not cleared, so no channel can be made under that name.
    EXPECT_EQ(ReadLine(plain), "unavailable");
    EXPECT_EQ(Finish(plain), 2);
    // The plain file must still be there afterwards.
    EXPECT_TRUE(std::filesystem::is_regular_file(Path("Plain.socket")));
}

// Eight probes under one name start together, each willing to own for 10000 ms and wanting 7
// requests, one from each of the other seven.
TEST_F(SingleInstance, SimultaneousStartsElectExactlyOneOwner) {
    std::vector<Probe> probes;
    for (int i = 0; i < 8; i++) probes.push_back(StartProbe(directory, "Race", 10000, 7));
    int owners = 0, answered = 0;
    for (Probe& probe : probes) {
        // Each probe's first line is read in start order, waiting up to the default 5000 ms each.
        std::string result = ReadLine(probe);
        owners += result == "owned";
        answered += result == "answered";
    }
    EXPECT_EQ(owners, 1);
    EXPECT_EQ(answered, 7);
    // 15000 ms covers the owner's 10000 ms wait; every exit code, the owner's included, must be 0.
    for (Probe& probe : probes) EXPECT_EQ(Finish(probe, 15000), 0);  // the owner was activated
}

// The channel is claimed in this process, so the test can act as raw clients and check exactly
// what ServeInstanceRequest returns.
TEST_F(SingleInstance, SilentOrWrongClientsDoNotActivateNorBlock) {
    InstanceChannel channel;
    ASSERT_EQ(ClaimInstanceIn(directory.c_str(), "Quiet", &channel), InstanceOwned);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    snprintf(address.sun_path, sizeof address.sun_path, "%s", channel.socketPath);

    // "" stands for a client that connects and sends nothing; the others are requests that are not
    // the accepted one.
    for (const char* request : {"", "hello\n", "activate-now\n", "ACTIVATE\n"}) {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(connect(fd, (sockaddr*)&address, sizeof address), 0);
        // For the empty request nothing is sent, so the owner has to give up on a silent peer.
        if (*request) {
            ASSERT_GT(send(fd, request, strlen(request), 0), 0);
        }
        auto start = std::chrono::steady_clock::now();
        // Each bad or silent client must be turned down, not taken as an activation.
        EXPECT_FALSE(ServeInstanceRequest(&channel, 1000)) << request;
        // Serving with a 1000 ms limit must come back within 3 s, so a client that never finishes
        // cannot hold the owner.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << request;
        close(fd);
    }
    // With no connection pending and a 0 ms limit, the call returns false at once.
    EXPECT_FALSE(ServeInstanceRequest(&channel, 0));  // nothing pending

    Probe second = StartProbe(directory, "Quiet", 0);
    // Served before the probe's line is read, because the probe reports "answered" only after the
    // owner has replied.
    EXPECT_TRUE(ServeInstanceRequest(&channel, 5000));
    EXPECT_EQ(ReadLine(second), "answered");
    EXPECT_EQ(Finish(second), 0);
    CloseInstanceChannel(&channel);
    // Once the channel is closed, serving reports nothing.
    EXPECT_FALSE(ServeInstanceRequest(&channel, 0));
}

TEST_F(SingleInstance, AnotherUsersProcessIsRefused) {
    // Switching to another uid needs root; other users skip the test.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    // Some containers forbid changing the user even to root.
    pid_t probe = fork();
    // A throwaway child checks that setgid and setuid work here; the gid is changed first, since
    // after the uid is dropped the process may no longer change it.
    if (probe == 0) _exit(setgid(NOBODY) != 0 || setuid(NOBODY) != 0 ? 10 : 0);
    int probeStatus = 0;
    waitpid(probe, &probeStatus, 0);
    if (!WIFEXITED(probeStatus) || WEXITSTATUS(probeStatus) != 0) GTEST_SKIP() << "this machine forbids changing the user";
    InstanceChannel channel;
    ASSERT_EQ(ClaimInstanceIn(directory.c_str(), "Mine", &channel), InstanceOwned);

    // Even with the directory and the socket opened to everybody, a request
    // from another uid is turned away by the peer check.
    chmod(directory.c_str(), 0777);
    chmod(channel.socketPath, 0666);
    pid_t child = fork();
    if (child == 0) {
        if (setgid(NOBODY) != 0 || setuid(NOBODY) != 0) _exit(10);
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        snprintf(address.sun_path, sizeof address.sun_path, "%s", channel.socketPath);
        // A failed connect gives exit code 11, which fails the expectation below, because the peer
        // check would then not have been exercised.
        if (connect(fd, (sockaddr*)&address, sizeof address) != 0) _exit(11);
        // The owner may hang up before the request is even sent.
        if (send(fd, "activate\n", 9, MSG_NOSIGNAL) != 9) _exit(0);
        char answer[8];
        // Any byte received back means the owner answered the foreign request.
        _exit(recv(fd, answer, sizeof answer, 0) > 0 ? 13 : 0);  // 13: it was answered
    }
    // The foreign request must not count as an activation.
    EXPECT_FALSE(ServeInstanceRequest(&channel, 5000));
    int status = 0;
    waitpid(child, &status, 0);
    // The child must exit normally; a signal death would hide what it saw.
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // And another user's start never counts as answered.
    child = fork();
    if (child == 0) {
        if (setgid(NOBODY) != 0 || setuid(NOBODY) != 0) _exit(10);
        InstanceChannel theirs;
        // Exit 13 marks a claim that came back as answered.
        _exit(ClaimInstanceIn(directory.c_str(), "Mine", &theirs) == InstanceAnswered ? 13 : 0);
    }
    // The owner serves for up to 500 ms so the foreign claim gets a chance to be answered; the
    // result does not matter, only the child's exit code.
    ServeInstanceRequest(&channel, 500);
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    CloseInstanceChannel(&channel);
}

// Each case states whether EnsurePrivateDirectory accepts the path; a path that does not exist yet
// is created.
TEST_F(SingleInstance, PrivateDirectoryMustBeARealDirectoryOfOursClosedToOthers) {
    std::string ours = Path("ours");
    ASSERT_EQ(mkdir(ours.c_str(), 0700), 0);
    std::string open = Path("open");
    ASSERT_EQ(mkdir(open.c_str(), 0700), 0);
    // Set with chmod after mkdir, so the mode is exactly 0755 whatever the umask.
    ASSERT_EQ(chmod(open.c_str(), 0755), 0);
    // A symlink to an acceptable directory, so only the fact that it is a link can make it
    // refused.
    ASSERT_EQ(symlink(ours.c_str(), Path("link").c_str()), 0);
    fclose(fopen(Path("file").c_str(), "w"));
    struct Case {
        std::string path;
        bool usable;
    } cases[] = {
        {Path("new"), true},   // made with mode 0700
        {ours, true},
        {open, false},         // others may enter
        {Path("link"), false}, // never through a symlink
        {Path("file"), false},
        {Path("missing/deeper"), false},
        {"", false},
    };
    // With umask 0, a mode wider than 0700 passed to mkdir would show up in the check below.
    mode_t oldMask = umask(0);  // a permissive umask must not leak into the new directory
    // The paths are checked in table order; "new" does not exist until its case runs.
    for (const Case& c : cases) EXPECT_EQ(EnsurePrivateDirectory(c.path.c_str()), c.usable) << c.path;
    umask(oldMask);
    struct stat info;
    ASSERT_EQ(lstat(Path("new").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(lstat(open.c_str(), &info), 0);
    // A refused directory keeps its mode instead of being tightened.
    EXPECT_EQ(info.st_mode & 0777, 0755u);  // refused, not changed

    // Only root can give a directory to another owner; it must be refused even though its mode is
    // 0700.
    if (geteuid() == 0) {
        std::string theirs = Path("theirs");
        ASSERT_EQ(mkdir(theirs.c_str(), 0700), 0);
        ASSERT_EQ(chown(theirs.c_str(), NOBODY, NOBODY), 0);
        EXPECT_FALSE(EnsurePrivateDirectory(theirs.c_str()));
    }
}

TEST_F(SingleInstance, RuntimeDirectoryIsUsedOnlyWhenPrivate) {
    // The old value is copied into a string, because the pointer getenv returns may not survive
    // the setenv calls below.
    const char* saved = getenv("XDG_RUNTIME_DIR");
    std::string savedValue = saved ? saved : "";
    char path[4096];
    // The expected fallback is /tmp/velquin- followed by the effective uid in decimal.
    std::string fallback = "/tmp/velquin-" + std::to_string(geteuid());

    setenv("XDG_RUNTIME_DIR", directory.c_str(), 1);
    // The fixture directory is 0700 from mkdtemp, so as a runtime directory it is used as it
    // stands.
    ASSERT_TRUE(PrivateInstanceDirectory(path, sizeof path));
    EXPECT_EQ(std::string(path), directory);

    // Once others can enter it, the runtime directory is passed over for the fallback.
    chmod(directory.c_str(), 0755);
    ASSERT_TRUE(PrivateInstanceDirectory(path, sizeof path));
    EXPECT_EQ(std::string(path), fallback);
    // A relative value is also passed over.
    setenv("XDG_RUNTIME_DIR", "relative/dir", 1);
    ASSERT_TRUE(PrivateInstanceDirectory(path, sizeof path));
    EXPECT_EQ(std::string(path), fallback);

    // The variable is restored, or removed if it was unset, so later tests see the environment as
    // before.
    if (saved)
        setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

// Each name's socket must land directly in the directory; the cases show that dots, slashes and
// spaces each become '_' while letters and '_' stay, so "../../etc/passwd" gives
// "______etc_passwd".
TEST_F(SingleInstance, ClassNamesStayInsideTheDirectory) {
    struct Case {
        const char* name;
        const char* file;
    } cases[] = {
        {"Vireldon_VELQUINWINCE", "Vireldon_VELQUINWINCE.socket"},
        {"../../etc/passwd", "______etc_passwd.socket"},
        {"a b/c", "a_b_c.socket"},
        {"", "instance.socket"},
    };
    // Each channel is closed before the next claim.
    for (const Case& c : cases) {
        InstanceChannel channel;
        ASSERT_EQ(ClaimInstanceIn(directory.c_str(), c.name, &channel), InstanceOwned) << c.name;
        EXPECT_EQ(std::string(channel.socketPath), Path(c.file));
        CloseInstanceChannel(&channel);
    }
    // A path too long for a socket address is refused, not cut short.
    std::string deep = directory + "/" + std::string(120, 'd');
    ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
    InstanceChannel channel;
    EXPECT_EQ(ClaimInstanceIn(deep.c_str(), "Game", &channel), InstanceUnavailable);
    // A refused claim leaves no listening descriptor behind.
    EXPECT_EQ(channel.listenFd, -1);
}

}  // namespace
