// Test stub of a started program: appends its arguments, one a line, to the file named by
// QBK_LAUNCH_RECORD, then a line "end".
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const char* path = std::getenv("QBK_LAUNCH_RECORD");
    if (!path) return 1;
    std::FILE* f = std::fopen(path, "a");
    if (!f) return 1;
    for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
    std::fprintf(f, "end\n");
    std::fclose(f);
    return 0;
}
