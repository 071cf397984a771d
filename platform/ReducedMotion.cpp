#include "platform/ReducedMotion.hpp"

#include <gio/gio.h>

namespace tovrin {
namespace {

constexpr const char* interfaceSchema = "org.gnome.desktop.interface";
constexpr const char* animationsKey = "enable-animations";

// Looking the schema up first: GSettings aborts the process on a schema or
// key that is not installed.
GSettings* openInterfaceSettings() {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr) {
        return nullptr;
    }
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, interfaceSchema, TRUE);
    if (schema == nullptr) {
        return nullptr;
    }
    const bool hasKey = g_settings_schema_has_key(schema, animationsKey) != FALSE;
    g_settings_schema_unref(schema);
    return hasKey ? g_settings_new(interfaceSchema) : nullptr;
}

} // namespace

bool desktopPrefersReducedMotion() {
    // One object for the process: it follows the setting as it changes.
    static GSettings* const settings = openInterfaceSettings();
    return settings != nullptr && g_settings_get_boolean(settings, animationsKey) == FALSE;
}

} // namespace tovrin
