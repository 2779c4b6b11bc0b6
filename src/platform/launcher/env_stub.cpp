// Test stub of a started program: appends its arguments ("arg X", one a line) and its whole
// environment ("env NAME=VALUE", one a line) to the file named by QBK_LAUNCH_RECORD, then a line
// "end".
#include <cstdio>
#include <cstdlib>

extern char** environ;

int main(int argc, char** argv) {
    const char* path = std::getenv("QBK_LAUNCH_RECORD");
    if (!path) return 1;
    std::FILE* f = std::fopen(path, "a");
    if (!f) return 1;
    for (int i = 1; i < argc; ++i) std::fprintf(f, "arg %s\n", argv[i]);
    for (char** e = environ; e && *e; ++e) std::fprintf(f, "env %s\n", *e);
    std::fprintf(f, "end\n");
    std::fclose(f);
    return 0;
}
