#include "core/model/VaultData.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Arbitrary bytes through the vault document decoder: only DecodingError may
// come out, and the text written for a document that decodes must read back
// and write again byte for byte (the first write drops what the times of
// decoding carry below the second). The walk that checks a save must agree
// with decoding: the written text matches the document read back from it,
// and the input matches that document only where decoding the input gives it
// (not where a missing date or id is filled anew at each reading).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tovrin;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const json::Document tree = json::Document::parse(text);
        const json::Value root(tree, tree.root(), json::Path::root());
        const VaultData vault = json::Codec<VaultData>::decode(root);
        const std::string written = json::encodeDocument(vault);
        const auto reread = json::decodeDocument<VaultData>(written);
        if (json::encodeDocument(reread) != written) {
            __builtin_trap();
        }
        const json::Document writtenTree = json::Document::parse(written);
        if (!json::Codec<VaultData>::matches(
                json::Value(writtenTree, writtenTree.root(), json::Path::root()), reread,
                reread.updatedAt)) {
            __builtin_trap();
        }
        if (json::Codec<VaultData>::matches(root, reread, reread.updatedAt) && vault != reread) {
            __builtin_trap();
        }
    } catch (const json::DecodingError&) {
    }
    return 0;
}
