#include "shell/DesktopMain.hpp"

int main(int argc, char** argv) {
    return tovrin::runDesktopApplication(argc, argv);
}
