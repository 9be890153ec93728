// The program's own directory and the optional Info.dat line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/host_headless.h"
#include "shell/shell.h"

// Writes the bytes to a temporary file and rewinds it so ReadInfoLine reads from the start. The
// returned line is freed here, and a null result becomes "<absent>", which keeps an empty file
// apart from an empty first line.
static std::string ReadLineOf(const std::string& bytes) {
    FILE* file = tmpfile();
    fwrite(bytes.data(), 1, bytes.size(), file);
    rewind(file);
    char* line = ReadInfoLine(file);
    fclose(file);
    std::string result = line ? line : "<absent>";
    free(line);
    return result;
}

// Each case expects the first line with its newline kept. A UTF-8 mark is dropped, UTF-16 in
// either byte order comes out as UTF-8, and bad bytes, a NUL or a lone surrogate each become the
// replacement character.
TEST(InfoFile, FirstLineInEveryEncoding) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string line;
    } cases[] = {
        {"plain", "www.example.org\nsecond line\n", "www.example.org\n"},
        {"last line without end", "www.example.org", "www.example.org"},
        {"empty first line", "\nsecond\n", "\n"},
        {"empty file", "", "<absent>"},
        {"utf-8 mark", "\xEF\xBB\xBFvelquin.example\n", "velquin.example\n"},
        {"utf-16 little endian", std::string("\xFF\xFEw\0w\0\n\0x\0", 10), "ww\n"},
        {"utf-16 big endian", std::string("\xFE\xFF\0a\0\xE9\0\n", 8), "a\xC3\xA9\n"},
        {"broken utf-8 and a nul", std::string("a\xC3(\0b\n", 6), "a\xEF\xBF\xBD(\xEF\xBF\xBD" "b\n"},
        {"lone surrogate", std::string("\xFF\xFE\x00\xD8x\0", 6), "\xEF\xBF\xBDx"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadLineOf(c.bytes), c.line) << c.name;
}

// A 5000-character line comes back as exactly 2047 characters with no newline.
TEST(InfoFile, LongLineIsCutAtItsBuffer) {
    std::string line = ReadLineOf(std::string(5000, 'x') + "\n");
    EXPECT_EQ(line, std::string(2047, 'x'));
}

TEST(AppDirectory, FilesAreFoundBesideTheProgramOnly) {
    UseHeadlessHost();
    HeadlessSetExecutableDirectory("/opt/velquin/");
    FindAppDirectory();
    char path[64];
    // The directory already ends in a slash, so the file name is appended directly.
    ASSERT_TRUE(AppFilePath("Info.dat", path, sizeof(path)));
    EXPECT_STREQ(path, "/opt/velquin/Info.dat");
    char small[8];
    // Eight bytes cannot hold the joined path, so the call fails and leaves an empty string.
    EXPECT_FALSE(AppFilePath("Background.bmp", small, sizeof(small)));
    EXPECT_STREQ(small, "");

    // A directory longer than we can hold gives no directory, not a cut one.
    std::string longDirectory = "/" + std::string(5000, 'd') + "/";
    HeadlessSetExecutableDirectory(longDirectory.c_str());
    FindAppDirectory();
    EXPECT_STREQ(shell.appDirectory, "");
}

TEST(InfoFile, ReadFromTheProgramDirectory) {
    char pattern[] = "/tmp/velquin-info-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // The trailing slash matches how AppFilePath joins names onto the directory.
    std::string directory = std::string(pattern) + "/";
    UseHeadlessHost();
    HeadlessSetExecutableDirectory(directory.c_str());
    FindAppDirectory();
    ReadInfoFile();
    // ReadInfoFile is called again after the file exists, so it must read afresh each time.
    EXPECT_EQ(shell.infoLine, nullptr) << "a missing file is fine";
    std::string path = directory + "Info.dat";
    FILE* file = fopen(path.c_str(), "wb");
    fputs("https://velquin.example/\nmore\n", file);
    fclose(file);
    ReadInfoFile();
    ASSERT_NE(shell.infoLine, nullptr);
    EXPECT_STREQ(shell.infoLine, "https://velquin.example/\n");
    // The file goes first because rmdir only removes an empty directory.
    remove(path.c_str());
    rmdir(pattern);
}
