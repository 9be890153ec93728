// velquin-replay SCRIPT: plays the real game on the headless host from a
// script of stylus, key and command instructions, one a line. Players send
// such scripts with bug reports; the play-through tests use them too.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/replay_script.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: velquin-replay SCRIPT  (SCRIPT may be - for standard input)\n");
        return 2;
    }
    FILE* script = strcmp(argv[1], "-") == 0 ? stdin : fopen(argv[1], "r");
    if (!script) {
        fprintf(stderr, "velquin-replay: cannot open %s: %s\n", argv[1], strerror(errno));
        return 2;
    }
    if (!StartReplayGame()) {
        fprintf(stderr, "velquin-replay: the game did not start\n");
        return 1;
    }

    ReplayOutcome outcome = RunReplaySource([script](std::string* line) {
        line->clear();
        int c;
        while ((c = fgetc(script)) != EOF && c != '\n') *line += (char)c;
        return c != EOF || !line->empty();
    });
    if (!outcome.error.empty()) {
        fprintf(stderr, "velquin-replay: %s\n", outcome.error.c_str());
        return 1;
    }
    if (script != stdin) fclose(script);
    return 0;
}
