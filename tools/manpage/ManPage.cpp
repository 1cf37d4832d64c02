// Writes the manual page deepcave(6) for the build to install: man-page VERSION FILE.
#include <cstdio>
#include <fstream>

#include "engine/platform/ManPage.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: man-page VERSION FILE\n");
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << engine::manPage(argv[1]);
    out.close();
    if (!out) {
        std::fprintf(stderr, "man-page: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
