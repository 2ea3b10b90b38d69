#include "app/cli/cli.h"

int main(int argc, char** argv) {
    return tilvar::runCommandLine(argc, argv);
}
