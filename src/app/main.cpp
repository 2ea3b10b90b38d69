/*
 * Program entry point: hands argc and argv to runCommandLine and returns its exit status.
 */
#include "app/entry/entry.h"

int main(int argc, char** argv) {
    return tilvar::runCommandLine(argc, argv);
}
