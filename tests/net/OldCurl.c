/* A libcurl.so.4 of a release the client refuses: it answers the version
 * query and has nothing else. */
#include <curl/curl.h>

static char version[] = "7.74.0";
static curl_version_info_data info = {
    .age = CURLVERSION_NOW, .version = version, .version_num = 0x074a00};

curl_version_info_data* curl_version_info(CURLversion stamp) {
    (void)stamp;
    return &info;
}
