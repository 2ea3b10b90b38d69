#include "app/cli/cli.h"

#include <CLI/CLI.hpp>

#include "app/version.h"

namespace tilvar {

int runCommandLine(int argc, char** argv) {
    CLI::App app{"tilvar arranges the windows of a display"};
    app.set_version_flag("--version", std::string(kVersion) + " (" + kBuildNumber + ")");
    CLI11_PARSE(app, argc, argv);
    return 0;
}

}  // namespace tilvar
