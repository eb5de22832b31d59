/*
 * Joins the code name of each KeyId, in id order, into one string built on the first call and kept
 * from then on, so the returned pointer stays valid.
 */
#include "platform/web/web_keys.h"

#include <string>

#include "platform/hostkit/keys.h"

namespace platform {

namespace {

std::string build_names() {
    std::string names;
    for (int id = 0; id < KEY_ID_COUNT; ++id) {
        const char* code = key_code_name(KeyId(id));
        if (id) names += ' ';
        names += code ? code : "-";
    }
    return names;
}

}  // namespace

const char* key_code_names() {
    static const std::string names = build_names();
    return names.c_str();
}

}  // namespace platform
