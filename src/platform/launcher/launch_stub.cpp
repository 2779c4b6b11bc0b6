// Test stub of a started program: appends its arguments, one a line, to the file named by
// QBK_LAUNCH_RECORD, then the database password when it has inherited one, then a line "end".
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const char* path = std::getenv("QBK_LAUNCH_RECORD");
    if (!path) return 1;
    std::FILE* f = std::fopen(path, "a");
    if (!f) return 1;
    for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
    // What it was given that it should not have been.
    if (const char* secret = std::getenv("QBKVANTA_DB_PASSWORD")) std::fprintf(f, "QBKVANTA_DB_PASSWORD=%s\n", secret);
    std::fprintf(f, "end\n");
    std::fclose(f);
    return 0;
}
