/*
 * Protects the process's memory before any application code runs.
 */
#include "platform/ProcessPrivacy.hpp"
#include "shell/DesktopMain.hpp"

int main(int argc, char** argv) {
    tovrin::ProcessPrivacy::protectProcessMemory();
    return tovrin::runDesktopApplication(argc, argv);
}
