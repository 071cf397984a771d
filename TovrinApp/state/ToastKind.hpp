#pragma once

namespace tovrin {

// What a toast reports, which decides its symbol and colour: a success the
// check mark, a failure the exclamation mark in red, a plain notice (nothing
// found, nothing to do) the information sign.
enum class ToastKind { success, failure, info };

} // namespace tovrin
