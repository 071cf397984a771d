#include "core/base/ModuleLibrary.hpp"

#include <cstddef>
#include <dlfcn.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace tovrin {
namespace {

constexpr const char* versionMismatch = "版本不符";

// The folders a module may lie in: the program's private library folder,
// beside its own folder as installed (and as tovrin-app lies in the build
// tree), then those the dynamic linker searches for the program's libraries
// (LD_LIBRARY_PATH, a run path, the system's), where test programs find it.
// dlopen would search the latter itself, but only for a caller that is the
// program; under a sanitizer the caller is the sanitizer's runtime.
std::vector<std::string> moduleFolders() {
    std::vector<std::string> folders;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        folders.push_back((program.parent_path() / TOVRIN_MODULE_DIR_FROM_PROGRAM).string());
    }
    void* self = dlopen(nullptr, RTLD_NOW);
    Dl_serinfo size{};
    if (self == nullptr || dlinfo(self, RTLD_DI_SERINFOSIZE, &size) != 0) {
        return folders;
    }
    std::vector<std::max_align_t> buffer(size.dls_size / sizeof(std::max_align_t) + 1);
    auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
    *info = size;
    if (dlinfo(self, RTLD_DI_SERINFOSIZE, info) != 0 || dlinfo(self, RTLD_DI_SERINFO, info) != 0) {
        return folders;
    }
    for (unsigned i = 0; i < info->dls_cnt; ++i) {
        folders.emplace_back(info->dls_serpath[i].dls_name);
    }
    return folders;
}

// `name` in the first of the program's folders that holds it; `name` alone
// when it has a folder of its own or no folder holds it.
std::string modulePath(const char* name) {
    if (std::string_view(name).find('/') != std::string_view::npos) {
        return name;
    }
    for (const std::string& folder : moduleFolders()) {
        std::string path = folder + "/" + name;
        struct stat status {};
        if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            return path;
        }
    }
    return name;
}

} // namespace

ModuleLibrary ModuleLibrary::open(const char* name, const char* interfaceFunction,
                                  int interfaceVersion) {
    void* handle = dlopen(modulePath(name).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        throw ModuleLibraryError(reason != nullptr ? reason : "");
    }
    using Interface = int (*)();
    auto interface = reinterpret_cast<Interface>(dlsym(handle, interfaceFunction));
    if (interface == nullptr || interface() != interfaceVersion) {
        dlclose(handle);
        throw ModuleLibraryError(versionMismatch);
    }
    return ModuleLibrary(handle);
}

void* ModuleLibrary::address(const char* symbol) const {
    void* address = dlsym(handle_, symbol);
    if (address == nullptr) {
        throw ModuleLibraryError(versionMismatch);
    }
    return address;
}

} // namespace tovrin
