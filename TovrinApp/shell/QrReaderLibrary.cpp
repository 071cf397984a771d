#include "shell/QrReaderLibrary.hpp"

#include <cstddef>
#include <dlfcn.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace tovrin {
namespace {

// Chinese in every interface language, as the scan's other failures.
std::string unavailable(const char* name, const std::string& reason) {
    return std::string("无法加载二维码识别模块 ") + name + (reason.empty() ? "" : "：" + reason);
}

// The folders the dynamic linker searches for the program's own libraries:
// LD_LIBRARY_PATH, the program's run path (with its private library folder),
// the system's folders. dlopen would search them too, but only for a caller
// that is the program itself; under a sanitizer the caller is the sanitizer's
// runtime, whose run path names nothing.
std::vector<std::string> programSearchFolders() {
    std::vector<std::string> folders;
    void* program = dlopen(nullptr, RTLD_NOW);
    Dl_serinfo size{};
    if (program == nullptr || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0) {
        return folders;
    }
    std::vector<std::max_align_t> buffer(size.dls_size / sizeof(std::max_align_t) + 1);
    auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
    *info = size;
    if (dlinfo(program, RTLD_DI_SERINFOSIZE, info) != 0 ||
        dlinfo(program, RTLD_DI_SERINFO, info) != 0) {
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
    for (const std::string& folder : programSearchFolders()) {
        std::string path = folder + "/" + name;
        struct stat status {};
        if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            return path;
        }
    }
    return name;
}

} // namespace

QrReaderLibrary QrReaderLibrary::open(const char* name) {
    void* module = dlopen(modulePath(name).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* reason = dlerror();
        throw QrReaderError(unavailable(name, reason != nullptr ? reason : ""));
    }
    auto interface =
        reinterpret_cast<TovrinQrReaderInterface>(dlsym(module, "tovrin_qr_reader_interface"));
    QrReaderLibrary library{};
    library.read = reinterpret_cast<TovrinQrRead>(dlsym(module, "tovrin_qr_read"));
    // A module left from another release may read differently or not at all.
    if (interface == nullptr || library.read == nullptr ||
        interface() != TOVRIN_QR_READER_INTERFACE) {
        dlclose(module);
        throw QrReaderError(unavailable(name, "版本不符"));
    }
    return library;
}

const QrReaderLibrary& QrReaderLibrary::get() {
    static std::mutex mutex;
    static std::optional<QrReaderLibrary> library;
    const std::lock_guard lock(mutex);
    if (!library) {
        library = open(moduleName);
    }
    return *library;
}

} // namespace tovrin
