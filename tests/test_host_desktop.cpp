// The desktop host's executable directory and document viewer.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/host_desktop.h"

namespace {

// Reads the whole file in 512-byte chunks. A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::string text;
    if (FILE* file = fopen(path.c_str(), "r")) {
        char buffer[512];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
        fclose(file);
    }
    return text;
}

// Children of this process that have ended but were not collected.
int Zombies() {
    int count = 0;
    // Each numeric entry in /proc is one process, and its stat line gives its state and parent.
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string stat = ReadFile(entry.path().string() + "/stat");
        // The search uses the last ')' because the command name in parentheses may itself contain
        // spaces or ')'. The state is two characters after it, and the parent pid starts at four.
        size_t close = stat.rfind(')');
        if (close == std::string::npos || close + 4 >= stat.size()) continue;
        char state = stat[close + 2];
        long parent = atol(stat.c_str() + close + 4);
        // Only ended children of this test process are counted, whoever started them.
        count += state == 'Z' && parent == getpid();
    }
    return count;
}

}  // namespace

TEST(HostDesktop, ExecutableDirectoryIsFoundFromAnyCurrentDirectory) {
    std::string before = std::filesystem::current_path();
    // The directory is found from "/", where any lookup relative to the current directory would
    // fail. The old directory is restored before the asserts, so a failure cannot leave the
    // process in "/".
    ASSERT_EQ(chdir("/"), 0);
    std::string directory = ExecutableDirectoryOfProcess();
    ASSERT_EQ(chdir(before.c_str()), 0);
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(directory + "test_host_desktop"));
}

TEST(HostDesktop, ViewerGetsThePathAsOneArgumentWithoutAShell) {
    char pattern[] = "/tmp/velquin-viewer-XXXXXX";
    // mkdtemp replaces the XXXXXX in place and returns null on failure.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string bin = pattern;
    struct RemovedAtEnd {
        std::string path;
        // The directory is removed even when an ASSERT leaves early. The error_code overload
        // reports problems instead of throwing.
        ~RemovedAtEnd() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } removed{bin};
    std::string log = bin + "/arguments";
    // A stand-in for xdg-open that writes down what it was given.
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\n"
                                     << "for a in \"$@\"; do printf '%s|' \"$a\"; done > " << log << ".part\n"
                                     << "/bin/mv " << log << ".part " << log << "\n";
    // The script must be executable to be found through PATH.
    chmod((bin + "/xdg-open").c_str(), 0755);
    struct PathRestored {
        // PATH is saved here, or an empty string if it is unset, and restored when the test ends
        // by any path.
        std::string value = getenv("PATH") ? getenv("PATH") : "";
        ~PathRestored() { setenv("PATH", value.c_str(), 1); }
    } pathRestored;

    // With only the temporary directory on PATH, the script is the xdg-open that gets run.
    setenv("PATH", bin.c_str(), 1);
    struct Case {
        const char* path;
        const char* received;
    } cases[] = {
        {"/opt/velquin/Help.htm", "/opt/velquin/Help.htm|"},
        {"/a b/$(touch x); rm -rf ~ `id` *.htm", "/a b/$(touch x); rm -rf ~ `id` *.htm|"},
        {"-h", "./-h|"},  // not taken for an option
    };
    for (const Case& c : cases) {
        // The old log is removed so the wait below can only see output from this call.
        std::filesystem::remove(log);
        ASSERT_TRUE(OpenWithDesktopViewer(c.path)) << c.path;
        // The viewer runs without the call waiting for it, so the log is polled for up to 500 × 10
        // ms. The script's final mv makes the log appear complete at once.
        for (int i = 0; i < 500 && !std::filesystem::exists(log); i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(ReadFile(log), c.received);
    }
    // An empty path and a null path are both refused before anything is started.
    EXPECT_FALSE(OpenWithDesktopViewer(""));
    EXPECT_FALSE(OpenWithDesktopViewer(nullptr));

    setenv("PATH", "/nonexistent", 1);
    EXPECT_FALSE(OpenWithDesktopViewer("/opt/velquin/Help.htm"));  // no viewer: reported, no crash

    // The viewers have ended and nobody waited for them here: the host
    // collected them.
    int zombies = Zombies();
    // Allows up to 2 s for the host to collect the ended children.
    for (int i = 0; i < 200 && zombies > 0; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        zombies = Zombies();
    }
    EXPECT_EQ(zombies, 0);
}
